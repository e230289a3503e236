#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "testkit/NimraServer.h"

// The stand-in of the instant-messaging server over the messaging server:
// the mail and social service's log-in (IM+1571: user id, mail alias, user
// name, result code and text; IM+1570: the mail alias and the password's
// digest, upper-case MD5 hex, checked against the stand-in password's) and
// the user's log-on lists: own details (IM+1500), three teams of twenty
// friends (IM+1504) and their states (IM+1505), a black list (IM+1510), two
// permanent groups and a system group (IM+1502), ten recent contacts
// (LOG+1806), a pending friend request (IM+1501) and two offline messages
// (LOG+1801). Bodies are the test kit's own: big-endian integers, texts as
// a Word byte count and UTF-8, lists after a Word count. Each request is a
// journal line "<command> <sender> <key fields>"; the digest is never
// written.
namespace testkit::standin {

class ImServer {
public:
    static constexpr uint32_t kIM = 0x45400000;
    static constexpr uint32_t kLOG = 0x45700000;
    // The friends' ids follow the user's; the first, "李静", is online.
    static constexpr int kFriendCount = 20;

    struct Account {
        uint32_t userId = 0;
        std::string mailAlias;
        std::string name;
        std::string password;
    };

    ImServer(Account account, std::filesystem::path journal);

    // The answer to one request; nullopt for what it does not serve.
    std::optional<NimraReply> answer(const NimraRequest& request);

    // The bodies it answers with (tests compare with them).
    static std::string mailBody(uint32_t userId, const std::string& alias, const std::string& name, uint16_t code,
                                const std::string& text);
    static std::string loginBody(uint32_t userId, uint16_t code, const std::string& text);
    static std::string digestOf(const std::string& password);

private:
    void record(const std::string& line);

    Account account_;
    std::filesystem::path journal_;
    std::mutex mutex_;
};

}  // namespace testkit::standin

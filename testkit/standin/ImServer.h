#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "testkit/NimraServer.h"

// The stand-in of the instant-messaging server's mail and social service
// log-in, over the messaging server: the account's mail information
// (IM+1571: user id, mail alias, user name, result code and text) and the
// log-in (IM+1570: the mail alias and the password's digest, upper-case
// MD5 hex, checked against the stand-in password's). Bodies are the test
// kit's own: big-endian integers, texts as a Word byte count and UTF-8.
// Each request is a journal line "<command> <sender> <key fields>"; the
// digest is never written.
namespace testkit::standin {

class ImServer {
public:
    static constexpr uint32_t kIM = 0x45400000;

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

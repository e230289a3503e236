#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/nimra/uIBaseNimraClient.h"
#include "im/protocol/uIMClient.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/time/Clock.h"
#include "testkit/NimraServer.h"
#include "testkit/TempDir.h"

// What the IM core's tests share: a user folder of their own with the IM
// log on, and a loopback messaging server with two users logged in through
// the real messaging client library, each with an IM core over it.
namespace imtest {

// The test's user folder, IM user "tester", the IM log on; undone after.
class IMFolder {
public:
    IMFolder();
    ~IMFolder();
    const testkit::TempDir& dir() const { return FDir; }
    // Today's IM log, as UTF-8 lines.
    std::vector<std::string> logLines() const;
    bool logHas(const std::string& ALine) const;
    int logCount(const std::string& ALine) const;

private:
    testkit::TempDir FDir{"im"};
};

// The server roles' base commands (IM+n is kIM + n).
inline constexpr std::uint32_t kIM = 0x45400000, kLOG = 0x45700000, kSTATE = 0x06D00000, kNIMRA = 0x00A00000,
                               kFILE = 0x45800000, kMQS = 0x3F400000, kOEM = 0x58000000;

inline constexpr std::uint32_t kUserA = 20001;
inline constexpr std::uint32_t kUserB = 20002;
// A user the server knows but nobody logs in as.
inline constexpr std::uint32_t kUserAway = 20009;

// A server knowing A, B and the absent user; its application handler
// records every request it sees and answers by the test's rule.
class IMServer {
public:
    IMServer();
    testkit::NimraServer& server() { return *FServer; }
    // Stops the server: its port refuses connections from now on.
    void stop() { FServer.reset(); }
    // A logged-in client of the real library; null when it cannot log in.
    ZrPtr<IBaseNimraClient> connect(const std::string& AUser, std::uint16_t APort = 0);

    void answer(std::function<std::optional<testkit::NimraReply>(const testkit::NimraRequest&)> ARule);
    std::vector<testkit::NimraRequest> requests();
    // Those of one command.
    std::vector<testkit::NimraRequest> requestsOf(std::uint32_t ACommand);
    // Waits for the n-th request (1-based) to arrive.
    std::optional<testkit::NimraRequest> waitRequest(std::size_t n);

private:
    std::mutex FLock;
    std::vector<testkit::NimraRequest> FRequests;
    std::function<std::optional<testkit::NimraReply>(const testkit::NimraRequest&)> FRule;
    // Last: it goes first, joining the threads that record requests above.
    std::unique_ptr<testkit::NimraServer> FServer;
};

// Pumps the target until the condition holds (or the deadline passes).
bool pumpUntil(platform::MsgTarget& ATarget, const std::function<bool()>& ACondition,
               std::chrono::milliseconds ATimeout = std::chrono::seconds(10));
// Pumps for a while so late deliveries would show.
void pumpFor(platform::MsgTarget& ATarget, std::chrono::milliseconds AFor);

// The IM server's file-server part for transfer tests: 1901 answers the
// relay's loopback address, 1903 pairs the two identities on the relay
// (other requests get no answer).
std::optional<testkit::NimraReply> answerFileServer(
    const testkit::NimraRequest& ARequest, std::uint16_t ARelayPort,
    const std::function<void(const std::string& ASenderTag, const std::string& AReceiverTag, std::uint64_t ASize)>&
        APair);

// Big-endian pieces of literal bodies.
std::string be16(std::uint16_t v);
std::string be32(std::uint32_t v);
std::string text(const std::string& AUtf8);

}  // namespace imtest

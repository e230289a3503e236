/*
 * Gives the IM tests a private user folder, a loopback server with scripted answers, and helpers
 * that build or read big-endian bodies. A request reaches the application handler on a server
 * thread, is recorded under FLock, and is then answered by the rule last set; tests wait on that
 * record and read copies of it. Replies that come back through a message target are seen only
 * while the test pumps it. The log helpers read the file back from disk, so they show what was
 * really written.
 */
#include "im/tests/IMTestSupport.h"

#include <thread>

#include "core/log/LogFiles.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/NimraClientLibrary.h"
#include "testkit/WaitFor.h"

namespace imtest {

IMFolder::IMFolder() {
    platform::paths::setUserDir(FDir.path());
    im::SetIMUserName("tester");
    im::SetIMLogPrefix("IM");
    im::TZrIMLog::FreeLog();
}

IMFolder::~IMFolder() {
    // The log is freed while the folder settings still stand; FDir itself is destroyed after this
    // body has run.
    im::TZrIMLog::FreeLog();
    im::SetIMLogPrefix("");
    platform::paths::setUserDir({});
}

std::vector<std::string> IMFolder::logLines() const {
    // The date is taken at the moment of reading: 5 January 2024 gives log/IM/IM20240105.log.
    const core::log::Stamp s = core::log::utc8(im::IMWallClock()());
    const std::string file = "log/IM/IM" + std::to_string(core::log::yyyymmdd(s)) + ".log";
    std::vector<std::string> lines;
    // The file holds CP936, so it is converted before tests compare it with their UTF-8 literals.
    for (const std::string& line : platform::text::splitLines(platform::text::cp936ToUtf8(FDir.read(file))))
        lines.push_back(line.size() > 19 ? line.substr(19) : line);  // after "yyyymmdd hh:mm:ss  "
    return lines;
}

bool IMFolder::logHas(const std::string& ALine) const { return logCount(ALine) > 0; }

int IMFolder::logCount(const std::string& ALine) const {
    int n = 0;
    // Counts whole lines equal to ALine, not lines containing it.
    for (const std::string& l : logLines())
        n += l == ALine;
    return n;
}

IMServer::IMServer() : FServer(std::make_unique<testkit::NimraServer>(testkit::NimraClientLibrary::get().privateKey)) {
    FServer->addUser("A", "session-a", kUserA);
    FServer->addUser("B", "session-b", kUserB);
    FServer->addUser("Away", "session-away", kUserAway);
    FServer->setAppHandler([this](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
        std::function<std::optional<testkit::NimraReply>(const testkit::NimraRequest&)> rule;
        {
            // The rule is copied under the lock but called after its release, so a rule may itself
            // call requests() or answer() without deadlock.
            std::lock_guard lock(FLock);
            FRequests.push_back(r);
            rule = FRule;
        }
        return rule ? rule(r) : std::nullopt;
    });
}

ZrPtr<IBaseNimraClient> IMServer::connect(const std::string& AUser, std::uint16_t APort) {
    // These names must match the ones given to addUser. After stop() a port must be passed, since
    // the default is read from FServer.
    const std::string session = AUser == "A" ? "session-a" : AUser == "B" ? "session-b" : "session-away";
    ZrPtr<IBaseNimraClient> c =
        testkit::NimraClientLibrary::get().makeClient(APort ? APort : FServer->port(), AUser, session);
    if (!c || !c->Connect(false))
        return nullptr;
    return c;
}

void IMServer::answer(std::function<std::optional<testkit::NimraReply>(const testkit::NimraRequest&)> ARule) {
    std::lock_guard lock(FLock);
    FRule = std::move(ARule);
}

std::vector<testkit::NimraRequest> IMServer::requests() {
    std::lock_guard lock(FLock);
    return FRequests;
}

std::vector<testkit::NimraRequest> IMServer::requestsOf(std::uint32_t ACommand) {
    std::vector<testkit::NimraRequest> out;
    for (const testkit::NimraRequest& r : requests())
        if (r.commandTag == ACommand)
            out.push_back(r);
    return out;
}

// n counts from the server's start and must be at least 1. Requests are only appended, so index n
// - 1 stays valid after the wait.
std::optional<testkit::NimraRequest> IMServer::waitRequest(std::size_t n) {
    if (!testkit::waitFor([&] { return requests().size() >= n; }))
        return std::nullopt;
    return requests()[n - 1];
}

bool pumpUntil(platform::MsgTarget& ATarget, const std::function<bool()>& ACondition,
               std::chrono::milliseconds ATimeout) {
    return testkit::waitFor(
        [&] {
            ATarget.pump();
            return ACondition();
        },
        ATimeout);
}

void pumpFor(platform::MsgTarget& ATarget, std::chrono::milliseconds AFor) {
    const auto end = std::chrono::steady_clock::now() + AFor;
    while (std::chrono::steady_clock::now() < end)
        ATarget.pumpFor(std::chrono::milliseconds(10));
}

std::string be16(std::uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

std::string be32(std::uint32_t v) {
    return be16(static_cast<std::uint16_t>(v >> 16)) + be16(static_cast<std::uint16_t>(v));
}

// The count is in bytes, not characters, and must fit 16 bits: 65,536 bytes would be written as
// count 0.
std::string text(const std::string& AUtf8) { return be16(static_cast<std::uint16_t>(AUtf8.size())) + AUtf8; }

namespace {

// With fewer than two bytes left it returns an empty text and leaves at unmoved; a count beyond
// the end yields what is left.
std::string readText(const std::string& s, std::size_t& at) {
    if (at + 2 > s.size())
        return {};
    const std::size_t n = std::size_t(std::uint8_t(s[at])) << 8 | std::uint8_t(s[at + 1]);
    std::string out = s.substr(at + 2, n);
    at += 2 + n;
    return out;
}

std::uint32_t readBe32(const std::string& s, std::size_t& at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && at < s.size(); ++i)
        v = v << 8 | std::uint8_t(s[at++]);
    return v;
}

}  // namespace

std::optional<testkit::NimraReply> answerFileServer(
    const testkit::NimraRequest& ARequest, std::uint16_t ARelayPort,
    const std::function<void(const std::string&, const std::string&, std::uint64_t)>& APair) {
    std::size_t at = 0;
    const std::string& b = ARequest.body;
    if (ARequest.commandTag == kFILE + 1901) {
        const std::string tag = readText(b, at);
        return testkit::NimraReply{2, text(tag) + text("127.0.0.1") + be16(ARelayPort) + be32(1)};
    }
    if (ARequest.commandTag == kFILE + 1903) {
        // Task tag, both users, file name, size, time, both identities, kind, text.
        const std::string tag = readText(b, at);
        // Results are dropped here just to move at to the next field.
        readBe32(b, at);
        readBe32(b, at);
        readText(b, at);
        const std::uint32_t size = readBe32(b, at);
        readText(b, at);
        const std::string sender = readText(b, at), receiver = readText(b, at);
        // Pairing comes before the reply, so the relay knows both identities when the client hears
        // back.
        APair(sender, receiver, size);
        return testkit::NimraReply{2, text(tag) + be16(0) + text("")};
    }
    return std::nullopt;
}

}  // namespace imtest

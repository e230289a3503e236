/*
 * Runs the client against a test server in the same process and checks login, key pinning, message
 * exchange, listeners, damaged frames and shutdown. Most tests set up the fixture's server with a
 * user or a handler, take a client from the fixture and compare what its callbacks collected.
 * Callbacks may run on the client's threads, so collected lists are guarded by a mutex and waitFor
 * polls them. That mutex must be free whenever the client is called, because the callbacks take it
 * too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

#include "msgframe/uSerialize.h"
#include "nimraclient/NimraProtocol.h"
#include "nimraclient/tests/NimraTestSupport.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "platform/paths/Paths.h"
#include "testkit/WaitFor.h"

using namespace std::chrono_literals;
using testkit::NimraDamage;
using testkit::waitFor;

namespace {

std::string textBody(const std::string& text) {
    // The length goes in front as two bytes, high byte first: "hi" becomes 00 02 68 69. Two bytes
    // hold lengths up to 65535.
    std::string s{static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF)};
    return s + text;
}

std::string readText(msgframe::TBaseNimraMessage& m) {
    msgframe::TStreamSerializer r;
    r.SetBuffer(&m.MessageBody());
    // Reading starts at the stream's current position, so it is set back to the start; a second
    // call on the same message then gives the same text. This expects the layout that textBody
    // writes.
    m.MessageBody().SetPosition(0);
    std::string t;
    r.StreamToAnsiString(t);
    return t;
}

// What a client reports while a test damages its frames: socket errors,
// the texts its listener gets, disconnects.
struct LinkWatch {
    // The handlers capture this, so a watch must stay where it was built. Its address also serves
    // as the key under which the listener is removed again.
    explicit LinkWatch(IBaseNimraClient& client) : c(client) {
        c.SetOnSocketError([this](IBaseNimraClient*, int32_t& code) {
            std::lock_guard<std::mutex> lock(m);
            errors.push_back(code);
        });
        c.SetOnDisConnect([this](IBaseNimraClient*) { ++disconnects; });
        c.AddMessageListener(
            [this](void*, msgframe::TBaseNimraMessage& msg) {
                std::lock_guard<std::mutex> lock(m);
                texts.push_back(readText(msg));
            },
            this);
    }
    ~LinkWatch() {
        // Takes back every handler that points into this object before its members go. The tests
        // declare the watch after the client pointer, so it is destroyed first and c still refers
        // to a living object, even after Free().
        c.RemoveMessageListener(this);
        c.SetOnSocketError(nullptr);
        c.SetOnDisConnect(nullptr);
    }
    IBaseNimraClient& c;
    std::mutex m;
    std::vector<int32_t> errors;
    std::vector<std::string> texts;
    std::atomic<int> disconnects{0};
};

int threadCount() {
    int n = 0;
    // Linux lists each thread of the process as one entry in this directory.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The process's threads but those serving the test server's connections.
std::set<int> threadIdsBut(const std::vector<int>& serving) {
    std::set<int> ids;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(std::stoi(e.path().filename().string()));
    // The server's connection threads start and end with its links, not with the client's own
    // threads, so they would disturb a comparison. An id that is no longer listed does no harm,
    // since erase ignores it.
    for (int id : serving)
        ids.erase(id);
    return ids;
}

}  // namespace

TEST(NimraClient, LogsInWithAgreedKeyAndHeartbeats) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 4711);
    auto c = f.makeClient();
    std::atomic<int> connects{0};
    c->SetOnConnect([&](IBaseNimraClient* sender) {
        EXPECT_EQ(sender, c.get());
        ++connects;
    });
    EXPECT_EQ(c->GetUserID(), "alice");  // the name until a login numbers it
    EXPECT_FALSE(c->GetConnected());
    ASSERT_TRUE(c->Connect(false));
    EXPECT_TRUE(c->GetConnected());
    // Checked without waiting: the connect handler has to have run by the time Connect returns.
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(c->GetUserID(), "4711");
    EXPECT_EQ(c->GetConnectedAddress(), "127.0.0.1");
    EXPECT_EQ(c->GetNegotiatedKey(1).size(), 16u);
    EXPECT_GT(c->GetConnectTime(), 40000.0);
    EXPECT_TRUE(f.server->isLoggedIn(4711));
    // Heartbeats keep a quiet link alive well past three intervals.
    ASSERT_TRUE(waitFor([&] { return f.server->heartbeatCount() >= 4; }, 5s));
    EXPECT_TRUE(c->GetConnected());
    // Still one login after the heartbeats, so the link was really kept and not quietly replaced
    // by a reconnect.
    EXPECT_EQ(f.server->loginCount(), 1);
    EXPECT_GE(c->NetTest(2000), 0);
    c->Free();
}

TEST(NimraClient, RefusesWrongServerKeyAndWrongLogin) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 1);
    // A server that signs with another key than the pinned one.
    auto impostor = f.makeImpostor(1);
    auto c = f.makeClient();
    c->SetNimraPort(impostor->port());
    std::vector<int32_t> errors;
    std::mutex m;
    c->SetOnSocketError([&](IBaseNimraClient*, int32_t& code) {
        std::lock_guard<std::mutex> lock(m);
        errors.push_back(code);
    });
    EXPECT_FALSE(c->Connect(false));
    EXPECT_FALSE(c->GetConnected());
    EXPECT_EQ(impostor->loginCount(), 0);
    // The login itself never reached the impostor.
    for (uint32_t cmd : impostor->commandsReceived())
        EXPECT_EQ(cmd, nimra::kCmdKeyAgreement);
    {
        // This block ends before the next Connect on purpose. The error handler locks the same
        // mutex, which is not recursive, so a lock held across the call would block it.
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(errors, std::vector<int32_t>{nimra::neServerNotAuthenticated});
        // Emptied so that the next comparison sees just the error of the wrong session id.
        errors.clear();
    }
    // The right server but a wrong session id.
    c->SetNimraPort(f.server->port());
    c->SetSessionId("stolen");
    EXPECT_FALSE(c->Connect(false));
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(errors, std::vector<int32_t>{nimra::neLoginRefused});
    }
    // No pinned key file at all: nothing is trusted.
    nimra::TNimraClientSettings s = f.settings();
    s.serverKeyFile = (f.dir / "missing.pem").string();
    auto d = zrMake<nimra::TNimraClient>(1, s);
    d->SetNimraAddress("127.0.0.1");
    d->SetNimraPort(f.server->port());
    d->SetUserID("alice");
    d->SetSessionId("s-1");
    EXPECT_FALSE(d->Connect(false));
    d->Free();
    c->Free();
}

TEST(NimraClient, OnlyLoginPhaseCommandsPassBeforeLogin) {
    // Goes through the whole range and not only the four allowed numbers, so a command that is let
    // through by mistake fails here with its number printed.
    for (uint32_t n = 0; n < 300; ++n) {
        const bool allowed = n == 1 || n == 2 || n == 4 || n == 162;
        EXPECT_EQ(nimra::AllowedBeforeLogin(nimra::NIMRA + n), allowed) << n;
    }
    NimraFixture f;
    auto c = f.makeClient();
    TAppRequest req;
    req.MakeEmptyRequest();
    EXPECT_FALSE(c->PostMessage(req));
    msgframe::TBaseNimraMessage resp;
    // The result is -1 as for a request that times out, so a caller cannot tell the two apart by
    // this value alone.
    EXPECT_EQ(c->SendMessage(req, 100, resp), -1);
    c->Free();
}

TEST(NimraClient, SendMessageAnswersCodesAndTimesOut) {
    NimraFixture f;
    f.server->setAppHandler([](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
        if (r.commandTag == 0x3EF00001)
            return testkit::NimraReply{2, textBody("echo:" + r.body.substr(2))};
        if (r.commandTag == 0x3EF00002) {
            // Braces make this a list of two characters, the bytes 00 07, and not a string of
            // repeated characters. They form the return code 7 in front of the text, which
            // SendMessage hands back below.
            std::string b{0, 7};
            return testkit::NimraReply{3, b + textBody("no rights")};
        }
        return std::nullopt;  // 0x3EF00003 is never answered
    });
    auto c = f.connected();
    TAppRequest echo(0x3EF00001, "hi");
    echo.MakeEmptyRequest();
    echo.SetCompressorId(1);  // compressed both ways
    msgframe::TBaseNimraMessage resp;
    EXPECT_EQ(c->SendMessage(echo, 2000, resp), 0);
    // Synchronous requests are numbered up to 4095 and posted ones from 4096, so the number alone
    // tells which kind of request an answer belongs to.
    EXPECT_LE(echo.NimraSerialNum(), 4095);
    EXPECT_EQ(resp.NimraSerialNum(), echo.NimraSerialNum());
    EXPECT_EQ(resp.MessageProp(), msgframe::mpResponse);
    EXPECT_EQ(readText(resp), "echo:hi");
    // The answer comes open and without the link's cipher or key.
    EXPECT_FALSE(resp.EncodeFunc());
    EXPECT_TRUE(resp.EncoderKey().empty());

    TAppRequest refused(0x3EF00002);
    refused.MakeEmptyRequest();
    EXPECT_EQ(c->SendMessage(refused, 2000, resp), 7);

    TAppRequest silent(0x3EF00003);
    silent.MakeEmptyRequest();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c->SendMessage(silent, 300, resp), -1);
    // Only the lower bound is checked, so a slow machine cannot fail the test, while giving up
    // before the timeout does.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    // The client's own range: unknown commands get the server's 404.
    TAppRequest unknown(nimra::NIMRA + 99);
    unknown.MakeEmptyRequest();
    EXPECT_EQ(c->SendMessage(unknown, 2000, resp), 404);
    // A refusal, a timeout and an unknown command each end just their own exchange; the link must
    // survive all three.
    EXPECT_TRUE(c->GetConnected());
    c->Free();
}

TEST(NimraClient, PostMessageNumbersAsyncSerialsAndListenersGetAnswers) {
    NimraFixture f;
    f.server->setAppHandler([](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
        // Sends the body back unchanged, length bytes included, so readText can read the answer as
        // it would the request.
        return testkit::NimraReply{2, r.body};
    });
    auto c = f.connected();
    std::mutex m;
    std::vector<std::pair<uint16_t, std::string>> got;
    // Only its address matters: it names the listener for removal and comes back to the callback
    // as sender.
    int key = 0;
    c->AddMessageListener(
        [&](void* sender, msgframe::TBaseNimraMessage& msg) {
            EXPECT_EQ(sender, &key);
            std::lock_guard<std::mutex> lock(m);
            got.emplace_back(msg.NimraSerialNum(), readText(msg));
        },
        &key);
    std::vector<uint16_t> serials;
    for (int i = 0; i < 3; ++i) {
        auto req = std::make_unique<TAppRequest>(0x3EF00001, "m" + std::to_string(i));
        req->MakeEmptyRequest();
        ASSERT_TRUE(c->PostMessage(*req));
        // PostMessage writes the number it gave out into the request, so it has to be read before
        // the request is freed at the end of this round.
        serials.push_back(req->NimraSerialNum());
    }  // each request is freed at once; the client sends its own copy
    EXPECT_EQ(serials, (std::vector<uint16_t>{4096, 4097, 4098}));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        return got.size() == 3;
    }));
    {
        std::lock_guard<std::mutex> lock(m);  // never held while calling the client
        EXPECT_EQ(got[0], (std::pair<uint16_t, std::string>{4096, "m0"}));
        EXPECT_EQ(got[2], (std::pair<uint16_t, std::string>{4098, "m2"}));
    }
    // The listener refers to locals that are destroyed before c, so it is removed while they still
    // exist.
    c->RemoveMessageListener(&key);
    c->Free();
}

TEST(NimraClient, ListenersGetPushesAndErrorRepliesButNotSyncAnswers) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 11);
    auto c = f.connected();
    struct Seen {
        int listener;
        uint16_t serial;
        int prop;
        int retCode;
        bool keyed;  // carries the link's cipher or key
    };
    std::mutex m;
    std::vector<Seen> seen;
    int a = 0, b = 0;
    auto listener = [&](int which) {
        // which is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns. The mutex and the list belong to the test body and can be taken by
        // reference.
        return [&, which](void*, msgframe::TBaseNimraMessage& msg) {
            int code = -1;
            // A message of another type has no return code and is recorded with -1, which keeps
            // the push apart from the error reply with its code 9.
            if (auto* common = dynamic_cast<msgframe::TCommonResponseMessage*>(&msg))
                code = common->RetCode();
            std::lock_guard<std::mutex> lock(m);
            const bool keyed = msg.EncodeFunc() || !msg.EncoderKey().empty();
            seen.push_back({which, msg.NimraSerialNum(), msg.MessageProp(), code, keyed});
        };
    };
    c->AddMessageListener(listener(1), &a);
    c->AddMessageListener(listener(2), &b);
    // Serial 100 lies in the synchronous range and no SendMessage waits for it, so it has to
    // vanish. It is sent first, so if it were passed on it would show up in seen[0].
    ASSERT_TRUE(f.server->sendTo(11, 0x3EF00010, msgframe::mpResponse, 100, textBody("sync, nobody waits")));
    ASSERT_TRUE(f.server->sendTo(11, 0x3EF00011, msgframe::mpRequest, 0, textBody("push")));
    // The list gives the bytes 00 09, the return code 9. Serial 5000 lies in the range of posted
    // requests, so this reply goes to the listeners.
    ASSERT_TRUE(f.server->sendTo(11, 0x3EF00012, msgframe::mpError, 5000, std::string{0, 9} + textBody("err")));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        // The push and the error reply each reach both listeners: 2 x 2 = 4 entries.
        return seen.size() == 4;
    }));
    {
        std::lock_guard<std::mutex> lock(m);
        // In registration order, each message to both listeners.
        EXPECT_EQ(seen[0].listener, 1);
        EXPECT_EQ(seen[1].listener, 2);
        EXPECT_EQ(seen[0].serial, 0);
        EXPECT_EQ(seen[2].serial, 5000);
        EXPECT_EQ(seen[2].prop, msgframe::mpError);
        EXPECT_EQ(seen[2].retCode, 9);
        for (const Seen& x : seen)
            EXPECT_FALSE(x.keyed);
    }
    c->Free();
}

TEST(NimraClient, DamagedFramesAreDroppedAndTheLinkStays) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 12);
    auto c = f.connected();
    LinkWatch w(*c);
    struct Case {
        NimraDamage damage;
        int32_t error;
    };
    const Case cases[] = {
        {NimraDamage::FlipCiphertext, nimra::neBodyRejected},
        {NimraDamage::Plain, nimra::neBodyRejected},
        {NimraDamage::ReplayCounter, nimra::neBodyRejected},
        {NimraDamage::BadExtCrc, nimra::neExtHeaderCrc},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(f.server->sendTo(12, 0x3EF00020, msgframe::mpRequest, 0, textBody("bad"), k.damage));
        // A sound frame follows each damaged one. That it arrives shows that the client dropped
        // exactly one frame and still finds where the next begins.
        ASSERT_TRUE(f.server->sendTo(12, 0x3EF00020, msgframe::mpRequest, 0, textBody("good")));
    }
    // An unknown push of the client's own range.
    ASSERT_TRUE(f.server->sendTo(12, nimra::NIMRA + 77, msgframe::mpRequest, 0, ""));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(w.m);
        // One good text for each of the four cases, and one error for each plus one for the
        // unknown command: 4 and 5.
        return w.texts.size() == 4 && w.errors.size() == 5;
    }));
    {
        std::lock_guard<std::mutex> lock(w.m);
        EXPECT_EQ(w.texts, std::vector<std::string>(4, "good"));
        EXPECT_EQ(w.errors, (std::vector<int32_t>{nimra::neBodyRejected, nimra::neBodyRejected, nimra::neBodyRejected,
                                                  nimra::neExtHeaderCrc, nimra::neUnknownCommand}));
    }
    EXPECT_TRUE(c->GetConnected());
    EXPECT_EQ(w.disconnects, 0);
    // Without this a quick reconnect could hide a lost link, since GetConnected would be true
    // again.
    EXPECT_EQ(f.server->loginCount(), 1);

    // A header that fails its checksum or announces a huge length loses the
    // stream: the link is closed and the client logs in again.
    for (NimraDamage d : {NimraDamage::BadHeaderCrc, NimraDamage::Oversized}) {
        // Read before the bad frame goes out, so that the login it provokes is seen as exactly one
        // more.
        const int logins = f.server->loginCount();
        // The server can send to user 12 only while that user is logged in, and in the second
        // round the link has just been made anew.
        ASSERT_TRUE(waitFor([&] { return f.server->isLoggedIn(12); }));
        ASSERT_TRUE(f.server->sendTo(12, 0x3EF00020, msgframe::mpRequest, 0, textBody("x"), d));
        ASSERT_TRUE(waitFor([&] { return f.server->loginCount() == logins + 1 && c->GetConnected(); }));
    }
    {
        std::lock_guard<std::mutex> lock(w.m);
        // Looks for the code anywhere in the list, because the list still holds the errors of the
        // cases above.
        EXPECT_NE(std::find(w.errors.begin(), w.errors.end(), nimra::neHeaderCrc), w.errors.end());
        EXPECT_NE(std::find(w.errors.begin(), w.errors.end(), nimra::neFrameLength), w.errors.end());
    }
    c->Free();
}

// Every header field the client reads is bound into the cipher's tag: a
// frame whose header was changed on the way, checksums made right again, is
// dropped with an error event and the link stays.
TEST(NimraClient, HeaderChangedInTransitIsDroppedAndTheLinkStays) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 14);
    auto c = f.connected();
    LinkWatch w(*c);
    struct Case {
        // Used only to name the field when its case fails.
        const char* field;
        // Offset of the byte in the frame and the bits to change in it. {2, 0x04} changes just the
        // TransmissionMode bit of property 0x35. For a field of several bytes it is the last one:
        // CommandTag fills bytes 3 to 6, so its offset is 6.
        testkit::NimraAlteration alter;
        bool compressed;
        // Every row expects neBodyRejected except ExtHeaderTag: a frame with another tag there is
        // turned away as an unknown command instead.
        int32_t error;
    };
    // Frame offsets of the fields (the push goes out with property 0x35 and
    // coder 0x10, or 0x11 when compressed).
    const Case cases[] = {
        {"StartTag", {0, 0x01}, false, nimra::neBodyRejected},
        {"MessageVersion", {1, 0x01}, false, nimra::neBodyRejected},
        {"MessageProp", {2, 0x03}, false, nimra::neBodyRejected},
        {"TransmissionMode", {2, 0x04}, false, nimra::neBodyRejected},
        {"MessageBound", {2, 0x10}, false, nimra::neBodyRejected},
        {"CommandTag", {6, 0x01}, false, nimra::neBodyRejected},
        {"CommandVersion", {7, 0x01}, false, nimra::neBodyRejected},
        {"SerialNum", {11, 0x01}, false, nimra::neBodyRejected},
        {"CompressorId", {12, 0x01}, true, nimra::neBodyRejected},
        {"CompressInMB", {12, 0x08}, false, nimra::neBodyRejected},
        {"EncodeInMB", {12, 0x80}, false, nimra::neBodyRejected},
        {"SrcAddress", {16, 0x01}, false, nimra::neBodyRejected},
        {"DstAddress", {20, 0x01}, false, nimra::neBodyRejected},
        {"ExtHeaderTag", {21, 0x01}, false, nimra::neUnknownCommand},
        {"NimraSerialNum", {29, 0x01}, false, nimra::neBodyRejected},
        {"SourceSocketHandle", {33, 0x01}, false, nimra::neBodyRejected},
        {"SourceUserId", {37, 0x01}, false, nimra::neBodyRejected},
        {"DestSocketHandle", {41, 0x01}, false, nimra::neBodyRejected},
        {"DestUserId", {45, 0x01}, false, nimra::neBodyRejected},
    };
    const size_t n = std::size(cases);
    for (const Case& k : cases) {
        ASSERT_TRUE(
            f.server->sendAltered(14, 0x3EF00020, msgframe::mpRequest, 0, textBody("bad"), k.alter, k.compressed));
        ASSERT_TRUE(f.server->sendTo(14, 0x3EF00020, msgframe::mpRequest, 0, textBody("good")));
    }
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(w.m);
        // With >= a surplus error also ends the wait and is then reported by the size check below,
        // instead of showing up as a bare timeout.
        return w.texts.size() >= n && w.errors.size() >= n;
    }));
    {
        std::lock_guard<std::mutex> lock(w.m);
        EXPECT_EQ(w.texts, std::vector<std::string>(n, "good"));
        // Has to be an ASSERT: the loop below indexes errors up to n and would read past the end
        // of a shorter list.
        ASSERT_EQ(w.errors.size(), n);
        // Errors are reported in the order the frames were sent, so entry i belongs to row i.
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(w.errors[i], cases[i].error) << cases[i].field;
    }
    EXPECT_TRUE(c->GetConnected());
    EXPECT_EQ(w.disconnects, 0);
    EXPECT_EQ(f.server->loginCount(), 1);
    c->Free();
}

// A key file that the quote server pushed comes from a sender nothing
// authenticates: it never stands in for the pinned key of the installation.
TEST(NimraClient, PushedServerKeyIsNeverTrusted) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 15);
    auto impostor = f.makeImpostor(15);

    // The install and user folders are settings of the whole process. The destructor sets them
    // back even when an ASSERT leaves the test early, so later tests do not look into this test's
    // folder.
    struct PathsGuard {
        explicit PathsGuard(const testkit::TempDir& dir) {
            platform::paths::setInstallRoot(dir / "install");
            platform::paths::setUserDir(dir / "user");
        }
        ~PathsGuard() {
            platform::paths::setInstallRoot({});
            platform::paths::setUserDir({});
        }
    } guard(f.dir);
    const std::string installed =
        f.dir.write("install/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(f.publicKey)).string();
    // Asked for only after the guard has set the folders, as the path depends on them.
    const std::filesystem::path pushed = platform::paths::pushedDir() / "NimraServerKey.pem";
    std::filesystem::create_directories(pushed.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a client can look for it.
    std::ofstream(pushed, std::ios::binary) << NimraAlgorithm::ed25519PublicKeyToPem(f.impostorKey);

    nimra::TNimraClientSettings s = f.settings();
    s.serverKeyFile = "NimraServerKey.pem";  // looked up under etc
    auto c = zrMake<nimra::TNimraClient>(1, s);
    c->SetNimraAddress("127.0.0.1");
    c->SetUserID("alice");
    c->SetSessionId("s-1");
    LinkWatch w(*c);
    // The impostor signs with the pushed key: refused, with or without the
    // installation's key beside it.
    for (bool withInstalled : {true, false}) {
        if (!withInstalled)
            std::filesystem::remove(installed);
        c->SetNimraPort(impostor->port());
        EXPECT_FALSE(c->Connect(false)) << withInstalled;
        // Taken after Connect and released at the end of the round, so the error handler can lock
        // it during the next attempt.
        std::lock_guard<std::mutex> lock(w.m);
        EXPECT_EQ(w.errors, std::vector<int32_t>{nimra::neServerNotAuthenticated}) << withInstalled;
        w.errors.clear();
    }
    // Both attempts ended before the login, so the impostor never saw the session id.
    EXPECT_EQ(impostor->loginCount(), 0);
    // The pinned key of the installation still proves the real server.
    f.dir.write("install/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(f.publicKey));
    c->SetNimraPort(f.server->port());
    EXPECT_TRUE(c->Connect(false));
    EXPECT_TRUE(f.server->isLoggedIn(15));
    c->Free();
}

TEST(NimraClient, ListenerMayCallBackIntoTheClient) {
    NimraFixture f;
    f.server->addUser("alice", "s-1", 13);
    f.server->setAppHandler([](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
        return testkit::NimraReply{2, r.body};
    });
    auto c = f.connected();
    std::atomic<int> calls{0};
    // Starts at 1 because 0 means success; otherwise the wait below could pass before the exchange
    // took place.
    std::atomic<int32_t> syncResult{1};
    int key = 0;
    c->AddMessageListener(
        [&](void*, msgframe::TBaseNimraMessage& msg) {
            // The server answers the message posted below, and that answer may reach this listener
            // too. Without the check it would post again and be counted as a second call.
            if (msg.CommandTag() != 0x3EF00030)
                return;
            ++calls;
            // Posting, a synchronous exchange and removing oneself from
            // inside a listener must not deadlock.
            TAppRequest again(0x3EF00031, "again");
            again.MakeEmptyRequest();
            EXPECT_TRUE(c->PostMessage(again));
            TAppRequest sync(0x3EF00032, "sync");
            sync.MakeEmptyRequest();
            msgframe::TBaseNimraMessage resp;
            // Waits for an answer from within the callback, so another thread must be able to
            // receive and deliver it meanwhile.
            syncResult = c->SendMessage(sync, 2000, resp);
            c->RemoveMessageListener(&key);
        },
        &key);
    ASSERT_TRUE(f.server->sendTo(13, 0x3EF00030, msgframe::mpRequest, 0, textBody("go")));
    // The second push shows that the removal took effect: it must not raise calls to 2.
    ASSERT_TRUE(f.server->sendTo(13, 0x3EF00030, msgframe::mpRequest, 0, textBody("go")));
    ASSERT_TRUE(waitFor([&] { return syncResult == 0; }));
    ASSERT_TRUE(waitFor([&] {
        auto cmds = f.server->commandsReceived();
        // Exactly one: a listener still registered for the second push would have posted a second
        // message.
        return std::count(cmds.begin(), cmds.end(), 0x3EF00031u) == 1;
    }));
    EXPECT_EQ(calls, 1);  // removed after the first
    c->Free();
}

TEST(NimraClient, FreeJoinsEveryThread) {
    NimraFixture f;
    // Taken once the fixture stands, so the server's basic threads are part of the baseline.
    const int before = threadCount();
    const std::set<int> idsBefore = threadIdsBut({});
    {
        auto c = f.makeClient("alice", "s-1", 8);
        // More than the 8 processing threads are already running before the client connects.
        EXPECT_GT(threadCount(), before + 8);
        ASSERT_TRUE(c->Connect(false));
        c->Free();
        // Compared at once, without waiting, because Free must have joined the client's threads
        // when it returns. Comparing ids instead of a count also catches a leftover thread that
        // happens to make up for one that ended.
        EXPECT_EQ(threadIdsBut(f.server->servingThreadIds()), idsBefore);
        // After Free everything fails softly.
        TAppRequest req;
        req.MakeEmptyRequest();
        // c still holds a reference, so the object exists and the calls are valid, although its
        // threads are gone.
        EXPECT_FALSE(c->PostMessage(req));
        EXPECT_FALSE(c->Connect(false));
        EXPECT_FALSE(c->GetConnected());
    }
    // Releasing the last reference frees a client that was never freed.
    { auto c = f.connected(); }
    // Here the server's connection threads are counted as well, and they end a little after the
    // link does, hence the wait.
    EXPECT_TRUE(waitFor([&] { return threadCount() == before; }));
}

TEST(NimraClient, AsyncSerialsWrapTo4096) {
    NimraFixture f;
    nimra::TNimraClientSettings s = f.settings();
    s.heartbeatIntervalMs = 60000;  // the stalled server must not look dead
    auto c = zrMake<nimra::TNimraClient>(1, s);
    c->SetNimraAddress("127.0.0.1");
    c->SetNimraPort(f.server->port());
    c->SetUserID("alice");
    c->SetSessionId("s-1");
    ASSERT_TRUE(c->Connect(false));
    f.server->stall(true);  // frames wait in the client's queue and the socket
    // One request is posted again and again; each PostMessage overwrites its serial with the next
    // number.
    TAppRequest req(0x3EF00040, "n");
    req.MakeEmptyRequest();
    // i is an int because a uint16_t never exceeds 65535 and the loop would not end. It posts
    // 65535 - 4096 + 1 = 61440 messages.
    for (int i = 4096; i <= 65535; ++i) {
        ASSERT_TRUE(c->PostMessage(req));
        ASSERT_EQ(req.NimraSerialNum(), i);
    }
    ASSERT_TRUE(c->PostMessage(req));
    // After 65535 comes 4096 and not 0, since the numbers below belong to synchronous requests.
    EXPECT_EQ(req.NimraSerialNum(), 4096);
    // Called while the server is still stalled, so Free must not depend on the server reading what
    // was queued.
    c->Free();
    f.server->stall(false);
}

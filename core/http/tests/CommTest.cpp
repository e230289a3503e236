#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/contracts/ICache.h"
#include "core/http/HostPolicy.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/http/tests/RawHttpServer.h"
#include "testkit/HttpProxy.h"
#include "testkit/HttpServer.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

using namespace core;
using namespace std::chrono_literals;

namespace {

// What a completion callback saw.
struct Outcome {
    // Guards the fields below, since the callback may run on another thread than the test that
    // polls them.
    std::mutex m;
    bool done = false;
    bool ok = false;
    bool hadStream = false;
    std::string body, err, content;
    // Set before the request is submitted; it tells onDone to take the stream over.
    bool keep = false;
    std::unique_ptr<std::string> kept;
    // Counts completions, so that a request answered twice is noticed.
    int calls = 0;
};

// Copies what the callback receives into the Outcome passed as user data. The stream comes as a
// reference to its owner, so the callback can take it. On success err carries the content type.
void onDone(bool ok, void* user, std::unique_ptr<std::string>& stream, bool& release, const std::string& err,
            const std::string& content) {
    auto* o = static_cast<Outcome*>(user);
    std::lock_guard lock(o->m);
    o->ok = ok;
    // Recorded before the stream may be moved away below, after which the pointer would be null.
    o->hadStream = stream != nullptr;
    if (stream)
        o->body = *stream;
    o->err = err;
    o->content = content;
    if (o->keep) {
        o->kept = std::move(stream);
        // Moving the stream out and clearing the flag go together: the flag reports that the
        // callback now owns the stream.
        release = false;
    }
    // Set under the same lock as the results, so a test that sees done through isDone also sees
    // the fields written before it.
    o->done = true;
    ++o->calls;
}

bool isDone(Outcome& o) {
    std::lock_guard lock(o.m);
    return o.done;
}

// Collects progress and completion notices. The test reads the vectors under the same mutex,
// because posts may come from request threads.
struct Target : ICommNotifyTarget {
    std::mutex m;
    std::vector<RequestNotify> notices;
    std::vector<std::int32_t> percents;
    void PostProgress(void*, std::int32_t percent) override {
        std::lock_guard lock(m);
        percents.push_back(percent);
    }
    void PostComplete(RequestNotify notice) override {
        std::lock_guard lock(m);
        notices.push_back(std::move(notice));
    }
    std::size_t count() {
        std::lock_guard lock(m);
        return notices.size();
    }
};

// A gate that holds server handlers until the test opens it.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // Each permit lets one held handler go, while open lets all pass for good.
    int permits = 0;
    int inside = 0;
    int maxInside = 0;
    void pass() {
        std::unique_lock lock(m);
        ++inside;
        // The highest number of handlers held at once shows how many requests really ran in
        // parallel.
        maxInside = std::max(maxInside, inside);
        // The wait ends after 20 seconds even without a release, so a failed test does not leave a
        // handler blocked for ever.
        cv.wait_for(lock, 20s, [this] { return open || permits > 0; });
        // A permit is used up only while the gate is closed. A handler that timed out without one
        // takes nothing.
        if (!open && permits > 0)
            --permits;
        --inside;
    }
    void releaseOne() {
        std::lock_guard lock(m);
        ++permits;
        // All waiters wake, but the condition is tested again under the lock, so one permit lets
        // one handler through and the others go back to waiting.
        cv.notify_all();
    }
    void release() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
    int maximum() {
        std::lock_guard lock(m);
        return maxInside;
    }
};

struct HttpCommFixture : ::testing::Test {
    ZrPtr<TGlobeCommIntfC> comm = zrMake<TGlobeCommIntfC>();
    std::shared_ptr<THostPolicy> policy = std::make_shared<THostPolicy>();

    void SetUp() override {
        // The entry names no port, so it covers whatever port a test server gets. "localhost" is
        // not listed and counts as a foreign host, although it reaches the same machine.
        policy->SetHosts({"127.0.0.1"});
        // An empty authority file leaves the system's authorities in force, and the omitted third
        // value keeps the default answer cap.
        comm->SetHttpSettings({policy, ""});
        comm->SetFixedHttpHeader("zelm.sessionid: S1\r\n");
    }
    void TearDown() override { comm->CleanUp(); }
};

}  // namespace

TEST_F(HttpCommFixture, SynchronousGetAndPostCarryTheVisibleBytes) {
    httptest::RawHttpServer raw;
    std::string body, err;
    ASSERT_TRUE(comm->ExecuteByGet("127.0.0.1", raw.port(), "/q?a=1", 5, body, err, false)) << err;
    EXPECT_EQ(body, "ok");
    // On success the error argument returns the content type.
    EXPECT_EQ(err, "text/plain");
    body = "pre:";
    ASSERT_TRUE(
        comm->ExecuteByPost("127.0.0.1:" + std::to_string(raw.port()), 0, "/p", "x=1&y=2", 5, body, err, false));
    EXPECT_EQ(body, "pre:ok");  // appended at the stream's position
    const auto seen = raw.requests();
    ASSERT_EQ(seen.size(), 2u);
    // rfind with position 0 matches at the very start only, which makes it a prefix test.
    EXPECT_EQ(seen[0].head.rfind("GET /q?a=1 HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(seen[0].head.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Win32)\r\n"), std::string::npos);
    // The line must end in a literal backslash, "r", backslash and "n", followed by the real line
    // break.
    EXPECT_NE(seen[0].head.find("\r\nContent-Type:application/x-www-form-urlencoded\\r\\n\r\n"), std::string::npos);
    EXPECT_NE(seen[0].head.find("\r\nzelm.sessionid: S1\r\n"), std::string::npos);
    EXPECT_EQ(seen[1].head.rfind("POST /p HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(seen[1].head.find("\r\nContent-Type:application/x-www-form-urlencoded\\r\\n\r\n"), std::string::npos);
    EXPECT_EQ(seen[1].body, "x=1&y=2");
}

TEST_F(HttpCommFixture, ErrorStatusesAreFailures) {
    testkit::HttpServer server;
    server.answer("GET", "/auth", testkit::httpAnswer(407, "proxy says no"));
    server.answer("GET", "/err", testkit::httpAnswer(500, "oops"));
    server.start();
    std::string body, err;
    EXPECT_FALSE(comm->ExecuteByGet("127.0.0.1", server.port(), "/missing", 5, body, err, false));
    EXPECT_EQ(err, "HTTP Error:404");
    EXPECT_EQ(body, "");
    EXPECT_FALSE(comm->ExecuteByGet("127.0.0.1", server.port(), "/auth", 5, body, err, false));
    // The text for 407 appears even though an ordinary server sent the status and no proxy was
    // involved.
    EXPECT_EQ(err, "代理身份验证失败，请检查代理用户名与密码。");
    EXPECT_FALSE(comm->ExecuteByPost("127.0.0.1", server.port(), "/err", "x", 5, body, err, false));
    EXPECT_EQ(err, "HTTP Error:404");  // no POST route
    EXPECT_EQ(body, "");
}

// A blocking transfer the caller stops from another thread ends at once,
// "Canceled", with nothing of the answer; unstopped, it gets the answer.
TEST_F(HttpCommFixture, ABlockingTransferStoppedFromAnotherThreadEndsAtOnce) {
    testkit::HttpServer server;
    testkit::HttpAnswer held = testkit::httpAnswer(200, "late");
    // The answer takes 20 seconds and the request allows 30, so ending within 10 can only come
    // from the stop flag.
    held.delay = 20s;
    server.answer("POST", "/held", held);
    server.answer("GET", "/now", testkit::httpAnswer(200, "now"));
    server.start();
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        // Waiting for the request to arrive makes the stop hit a transfer under way and not one
        // still to start.
        server.waitForRequests(1);
        stop = true;
    });
    std::string body, err;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(comm->ExecuteByPostStoppable("127.0.0.1", server.port(), "/held", "x", 30, body, err, false, stop));
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
    EXPECT_EQ(err, "Canceled");
    EXPECT_EQ(body, "");
    // The flag belongs to the caller and stays set until it is cleared here; otherwise the next
    // request would be stopped as well.
    stop = false;
    ASSERT_TRUE(comm->ExecuteByGetStoppable("127.0.0.1", server.port(), "/now", 5, body, err, false, stop)) << err;
    EXPECT_EQ(body, "now");
}

TEST(WininetConnection, MultipartUploadBytesAndStatus) {
    // 16 is below 200, so the remainder is the value itself and the second half doubles to 32, or
    // 0x20. For 1000 the remainder is 0 and both halves are equal.
    EXPECT_EQ(TShortInetConnection::Boundary(0x10), "---00000010-00000020");
    EXPECT_EQ(TShortInetConnection::Boundary(1000), "---000003e8-000003e8");
    EXPECT_EQ(TShortInetConnection::Boundary(1199), "---000004af-00000576");

    httptest::RawHttpServer raw;
    TShortInetConnection con;
    TWininetInfo info;
    info.wwiServerName = "127.0.0.1";
    info.wwiServerPort = raw.port();
    info.wwiScript = "/up";
    info.wwiVerb = wwvMPOST;
    info.wwiTimeOut = 5;
    info.wwiAttTarget = "upfile";
    info.wwiAttFile = "a.bin";
    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once.
    info.wwiAttMem = std::string("\x00\x01zz", 4);
    ASSERT_TRUE(con.Execute(info));
    EXPECT_EQ(con.Response(), "ok");
    const auto seen = raw.requests().at(0);
    const auto at = seen.head.find("\r\nContent-Type:multipart/form-data;boundary=---");
    ASSERT_NE(at, std::string::npos);
    // The matched text up to and including "boundary=" is 44 characters long with its leading line
    // break, and the boundary itself has 20.
    const std::string boundary = seen.head.substr(at + 44, 20);
    EXPECT_EQ(seen.body, "--" + boundary +
                             "\r\nContent-Disposition:form-data;name=\"upfile\";filename=\"a.bin\"\r\n"
                             "Content-Type:application/octet-stream\r\n\r\n" +
                             std::string("\x00\x01zz", 4) + "\r\n--" + boundary + "--\r\n");

    httptest::RawHttpServer refusing("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n\r\nbad");
    // Execute wrote its working copy back into info, but verb, script and attachment are unchanged
    // by that, so only the port needs replacing for the second upload.
    info.wwiServerPort = refusing.port();
    EXPECT_FALSE(con.Execute(info));
    // The server did answer, so the failure is filed under the status and not under the transfer.
    EXPECT_EQ(info.wwiCause, wwecStatus);
    EXPECT_EQ(info.wwiStatus, 500);
}

TEST(WininetConnection, TimeoutRuleAndHostPort) {
    for (auto [given, used] : {std::pair{0, 30}, {1, 1}, {30, 30}, {31, 30}, {-5, 30}, {255, 30}})
        EXPECT_EQ(EffectiveTimeoutSeconds(given), used) << given;

    testkit::HttpServer server;
    testkit::HttpAnswer slow = testkit::httpAnswer(200, "late");
    slow.delay = 4s;
    server.answer("GET", "/slow", slow);
    server.answer("GET", "/fast", testkit::httpAnswer(200, "fast"));
    server.start();
    THttpComm http;
    http.ServerName = "127.0.0.1:" + std::to_string(server.port());  // the port behind the colon wins
    http.ServerPort = 1;
    std::string body, err, content;
    const auto t0 = std::chrono::steady_clock::now();
    // 0x101: only the low 8 bits count, so one second (not 257, not 30).
    EXPECT_FALSE(http.HttpGet("/slow", 0x101, body, err, content, false));
    // The limit lies between the expected one-second time-out and the four seconds the server
    // waits, so a late answer cannot pass for a time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 3500ms);
    EXPECT_EQ(err, "The operation timed out");
    // Time-out 0 turns into 30 seconds and does not fail at once.
    EXPECT_TRUE(http.HttpGet("/fast", 0, body, err, content, false)) << err;
    EXPECT_EQ(body, "fast");

    http.ServerName = "127.0.0.1:abc";  // letters: the name is cut, the port kept
    http.ServerPort = server.port();
    // HttpGet appends to the stream, so the earlier "fast" has to go before the comparison.
    body.clear();
    EXPECT_TRUE(http.HttpGet("/fast", 5, body, err, content, false)) << err;
    EXPECT_EQ(body, "fast");
}

TEST_F(HttpCommFixture, SevenRequestsRunSixAtATimeAndAQueuedOneCanBeCanceled) {
    testkit::HttpServer server;
    Gate gate;
    server.on("GET", "/held", [&](const testkit::HttpRequest&) {
        gate.pass();
        return testkit::httpAnswer(200, "held");
    });
    server.start();

    auto target = std::make_shared<Target>();
    Outcome outcomes[9];
    std::uint32_t ids[9];
    auto submit = [&](int i) {
        // The empty argument is the progress receiver and the target after it gets the completion
        // notices.
        ids[i] =
            comm->ExecuteByGetAsync("127.0.0.1", server.port(), "/held", 10, &outcomes[i], onDone, {}, target, false);
    };
    for (int i = 0; i < 7; ++i)
        submit(i);
    // Numbers rise in the order of submission.
    for (int i = 1; i < 7; ++i)
        EXPECT_GT(ids[i], ids[i - 1]);
    // Both counts are needed: the server's shows that six requests arrived, and the other that
    // comm still counts them as running. Only then is the seventh certain to be queued.
    ASSERT_TRUE(testkit::waitFor([&] { return server.requestCount() == 6 && comm->RunningCount() == 6; }));
    EXPECT_TRUE(comm->IsJobBlocked(ids[6]));

    // One completes: the seventh starts in its place, still six at a time.
    gate.releaseOne();
    ASSERT_TRUE(testkit::waitFor([&] { return server.requestCount() == 7 && comm->RunningCount() == 6; }));
    EXPECT_EQ(gate.maximum(), 6);
    // Which of the six passes the gate is not fixed, so the test counts completions instead of
    // naming one.
    ASSERT_TRUE(testkit::waitFor([&] {
        int done = 0;
        for (int i = 0; i < 7; ++i)
            done += isDone(outcomes[i]);
        return done == 1;
    }));

    // A queued request cancelled: "Canceled" at once, no stream, Abort false.
    submit(7);
    EXPECT_TRUE(comm->IsJobBlocked(ids[7]));
    EXPECT_FALSE(comm->Abort(ids[7]));
    // Checked without waiting: cancelling a queued request runs its callback before Abort returns.
    ASSERT_TRUE(isDone(outcomes[7]));
    EXPECT_FALSE(outcomes[7].ok);
    EXPECT_FALSE(outcomes[7].hadStream);
    EXPECT_EQ(outcomes[7].err, "Canceled");
    EXPECT_FALSE(comm->IsJobBlocked(ids[7]));
    // A number that is already finished or was never given out is harmless to ask about and gives
    // false.
    EXPECT_FALSE(comm->Abort(ids[7]));
    EXPECT_FALSE(comm->Abort(999999));
    EXPECT_FALSE(comm->IsJobBlocked(999999));

    // A running request aborted: Abort true, the completion reports failure.
    EXPECT_TRUE(comm->Abort(ids[6]));
    ASSERT_TRUE(testkit::waitFor([&] { return isDone(outcomes[6]); }));
    EXPECT_FALSE(outcomes[6].ok);
    EXPECT_EQ(outcomes[6].err, "");  // an abort records no cause

    // The aborted request has ended for the caller, but its server handler still waits at the gate
    // and needs this release too.
    gate.release();
    ASSERT_TRUE(testkit::waitFor([&] {
        for (int i = 0; i < 8; ++i)
            if (!isDone(outcomes[i]))
                return false;
        return true;
    }));
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(outcomes[i].ok) << i;
        EXPECT_EQ(outcomes[i].body, "held");
        EXPECT_EQ(outcomes[i].err, "text/plain");
        EXPECT_EQ(outcomes[i].content, "text/plain");
    }
    // Waited for separately, since a finished callback does not yet prove that the notice has been
    // posted.
    ASSERT_TRUE(testkit::waitFor([&] { return target->count() == 8; }));
    std::lock_guard lock(target->m);
    for (const RequestNotify& n : target->notices) {
        // The user data is the address of the Outcome and so tells which request a notice belongs
        // to.
        if (n.pUserData == &outcomes[7]) {
            EXPECT_EQ(n.osErrInfo, "Canceled");
            EXPECT_EQ(n.ocStream, nullptr);
            EXPECT_FALSE(n.bRet);
        }
    }
}

TEST_F(HttpCommFixture, CallbackMayKeepTheStreamAndNoticesAreOwnedCopies) {
    testkit::HttpServer server;
    server.answer("GET", "/data", testkit::httpAnswer(200, std::string(100000, 'd'), "application/octet-stream"));
    server.start();
    auto target = std::make_shared<Target>();
    Outcome kept;
    kept.keep = true;
    // The same target is passed twice, first for progress and then for the completion notice.
    comm->ExecuteByGetAsync("127.0.0.1", server.port(), "/data", 5, &kept, onDone, target, target, false);
    ASSERT_TRUE(testkit::waitFor([&] { return target->count() == 1; }));
    std::lock_guard lock(target->m);
    const RequestNotify& n = target->notices[0];
    EXPECT_TRUE(n.bRet);
    EXPECT_FALSE(n.bReleaseStream);
    ASSERT_NE(n.ocStream, nullptr);
    // The callback has taken the original stream, yet the notice has all 100000 bytes, so it must
    // hold a copy of its own.
    EXPECT_EQ(n.ocStream->size(), 100000u);
    EXPECT_EQ(n.osErrInfo, "application/octet-stream");
    ASSERT_NE(kept.kept, nullptr);
    EXPECT_EQ(kept.kept->size(), 100000u);
    ASSERT_FALSE(target->percents.empty());
    // The server announces the length, so the last percentage is 100000 * 100 / 100000 = 100.
    EXPECT_EQ(target->percents.back(), 100);
}

TEST_F(HttpCommFixture, AReceiverThatHasGoneIsSkipped) {
    testkit::HttpServer server;
    testkit::HttpAnswer slow = testkit::httpAnswer(200, "late");
    slow.delay = 300ms;
    server.answer("GET", "/slow", slow);
    server.start();
    auto target = std::make_shared<Target>();
    Outcome outcome;
    comm->ExecuteByGetAsync("127.0.0.1", server.port(), "/slow", 5, &outcome, onDone, target, target, false);
    // This drops the last strong reference. The request holds only a weak handle, so the receiver
    // is gone when the answer arrives 300 milliseconds later, while the callback still runs.
    target.reset();  // the window closes before the answer comes
    ASSERT_TRUE(testkit::waitFor([&] { return isDone(outcome); }));
    EXPECT_TRUE(outcome.ok);
}

TEST_F(HttpCommFixture, SessionHeaderOnlyToOwnHosts) {
    testkit::HttpServer other;
    other.answer("GET", "/land", testkit::httpAnswer(200, "landed"));
    other.start();
    testkit::HttpServer own;
    own.redirect("/away", "http://localhost:" + std::to_string(other.port()) + "/land");
    own.start();
    std::string body, err;
    ASSERT_TRUE(comm->ExecuteByGet("127.0.0.1", own.port(), "/away", 5, body, err, false)) << err;
    EXPECT_EQ(body, "landed");
    EXPECT_EQ(own.requests().at(0).header("zelm.sessionid"), "S1");
    EXPECT_FALSE(other.requests().at(0).hasHeader("zelm.sessionid"));

    // A third-party host never gets it, not even directly.
    ASSERT_TRUE(comm->ExecuteByGet("localhost", other.port(), "/land", 5, body, err, false)) << err;
    EXPECT_FALSE(other.requests().at(1).hasHeader("zelm.sessionid"));
}

TEST(HostPolicy, SchemeHostAndPortAsTheEntryNamesThem) {
    THostPolicy p;
    p.SetHosts({"example.com", "http://news.example.org:8080/x", "10.0.0.1:80", "https://secure.example.net",
                "[::1]:9000", " ", "ftp://files.example.com", "host.example:x"});
    // Of the eight entries the blank one and the ftp one are dropped. The entry with the
    // unreadable port is kept without a port.
    EXPECT_EQ(p.Hosts().size(), 6u);
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com/a", true},
        {"https://example.com:8443/a", true},  // no scheme or port named: any
        {"http://NEWS.example.com/", true},    // a sub-domain of a name
        {"http://badexample.com/", false},
        {"http://example.com.evil.net/", false},
        {"http://news.example.org:8080/y", true},
        {"http://news.example.org/", false},        // another port
        {"https://news.example.org:8080/", false},  // another scheme
        {"http://example.org:8080/", false},
        {"http://10.0.0.1/", true},  // 80 is http's own
        {"http://10.0.0.1:81/", false},
        {"http://1.10.0.0.1/", false},  // addresses own no sub-domains
        {"https://secure.example.net:1234/", true},
        {"http://secure.example.net/", false},  // never in clear
        {"http://[::1]:9000/", true},
        {"http://[::1]:9001/", false},
        {"http://host.example:1/", true},  // a port that does not read is none
        {"ftp://example.com/", false},
        {"not a url", false},
    };
    for (const auto& [url, own] : cases)
        EXPECT_EQ(p.IsOwnUrl(url), own) << url;
}

TEST(HostPolicy, TheSessionHeaderRefusesBrokenIds) {
    EXPECT_EQ(SessionHeaderLine("S1"), "zelm.sessionid: S1");
    // Line breaks and other control characters would let an id add header lines of its own. The
    // explicit length of 3 keeps the zero byte inside its string.
    const std::string bad[] = {"",     "a\r\nX-Evil: 1",       "a\nb",  "a\r",
                               "a\tb", std::string("a\0b", 3), "a\x7f", std::string(kMaxSessionIdBytes + 1, 's')};
    for (const std::string& id : bad) {
        EXPECT_FALSE(IsValidSessionId(id)) << id;
        EXPECT_EQ(SessionHeaderLine(id), "") << id;
    }
    // The longest id allowed is still accepted, and "zelm.sessionid: " in front of it adds 16
    // characters.
    EXPECT_EQ(SessionHeaderLine(std::string(kMaxSessionIdBytes, 's')).size(), kMaxSessionIdBytes + 16);
}

TEST_F(HttpCommFixture, OversizedAnswersAndRefusedRedirectsSayWhy) {
    testkit::HttpServer other;
    other.answer("*", "/land", testkit::httpAnswer(200, "landed"));
    other.start();
    testkit::HttpServer server;
    server.answer("GET", "/big", testkit::httpAnswer(200, std::string(100000, 'b')));
    server.redirect("/moved", other.url("/land"), 307);
    server.start();
    // The cap of 65536 is below the 100000 bytes of the answer, and the error has to name that
    // cap.
    comm->SetHttpSettings({policy, "", 65536});
    std::string body, err;
    EXPECT_FALSE(comm->ExecuteByGet("127.0.0.1", server.port(), "/big", 5, body, err, false));
    EXPECT_NE(err.find("65536"), std::string::npos) << err;
    EXPECT_EQ(body, "");
    // Status 307 keeps method and body, so following it would hand the posted text to another
    // server. The request is refused, and the count below shows that nothing arrived there.
    EXPECT_FALSE(comm->ExecuteByPost("127.0.0.1", server.port(), "/moved", "password=x", 5, body, err, false));
    EXPECT_NE(err.find("redirect"), std::string::npos) << err;
    EXPECT_EQ(other.requestCount(), 0u);
    // Without a body the redirect is followed, without the session header.
    ASSERT_TRUE(comm->ExecuteByGet("127.0.0.1", server.port(), "/moved", 5, body, err, false)) << err;
    EXPECT_EQ(body, "landed");
    ASSERT_EQ(other.requestCount(), 1u);
    EXPECT_FALSE(other.requests()[0].hasHeader("zelm.sessionid"));
}

TEST_F(HttpCommFixture, ProxyForGetsSystemSettingForPosts) {
    testkit::HttpServer origin;
    origin.answer("GET", "/o", testkit::httpAnswer(200, "via"));
    origin.on("POST", "/o", [](const testkit::HttpRequest&) { return testkit::httpAnswer(200, "posted"); });
    origin.start();
    testkit::HttpProxy proxy;
    TProxyInfo info;
    info.FProxyType = 3;
    info.FProxyServer = "127.0.0.1";
    info.FProxyPort = proxy.port();
    comm->SetProxyInfo(info);
    EXPECT_EQ(comm->GetProxyInfo().FProxyPort, proxy.port());
    std::string body, err;
    ASSERT_TRUE(comm->ExecuteByGet("127.0.0.1", origin.port(), "/o", 5, body, err, false)) << err;
    EXPECT_EQ(body, "via");
    ASSERT_EQ(proxy.requests().size(), 1u);
    // A request through an HTTP proxy names the full URL as its target, which proves that it did
    // not go straight to the origin.
    EXPECT_EQ(proxy.requests()[0].target, "http://127.0.0.1:" + std::to_string(origin.port()) + "/o");
    body.clear();
    ASSERT_TRUE(comm->ExecuteByPost("127.0.0.1", origin.port(), "/o", "a", 5, body, err, false)) << err;
    EXPECT_EQ(body, "posted");
    // Still one: the POST ignored the proxy record given to comm.
    EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST_F(HttpCommFixture, TlsVerifiedAgainstTheConfiguredAuthority) {
    testkit::TestCa ca;
    testkit::HttpServer server(ca);
    server.answer("GET", "/s", testkit::httpAnswer(200, "secure"));
    server.start();
    std::string body, err;
    // The system's authorities do not know the test's: refused, never retried.
    EXPECT_FALSE(comm->ExecuteByGet("127.0.0.1", server.port(), "/s", 5, body, err, true));
    EXPECT_EQ(err, "The certificate authority is invalid or incorrect");
    // The handshake fails before any HTTP request is sent, so the server never counts one.
    EXPECT_EQ(server.requestCount(), 0u);
    // The settings are replaced as a whole, so the policy has to be given again along with the
    // authority file.
    comm->SetHttpSettings({policy, ca.caFile().string()});
    ASSERT_TRUE(comm->ExecuteByGet("127.0.0.1", server.port(), "/s", 5, body, err, true)) << err;
    EXPECT_EQ(body, "secure");
    // An HTTPS GET carries no form content-type line.
    EXPECT_FALSE(server.requests().at(0).hasHeader("Content-Type"));
}

// Six requests held by the server, two queued behind them: CleanUp answers
// every one exactly once as failed, the queued ones "Canceled" without a
// stream, in their order, and their notices come too.
TEST_F(HttpCommFixture, CleanUpAnswersEveryQueuedRequestOnceAsCancelled) {
    testkit::HttpServer server;
    Gate gate;
    server.on("GET", "/held", [&](const testkit::HttpRequest&) {
        gate.pass();
        return testkit::httpAnswer(200, "held");
    });
    server.start();
    auto target = std::make_shared<Target>();
    Outcome outcomes[8];
    for (Outcome& o : outcomes)
        ASSERT_NE(comm->ExecuteByGetAsync("127.0.0.1", server.port(), "/held", 10, &o, onDone, {}, target, false), 0u);
    ASSERT_TRUE(testkit::waitFor([&] { return server.requestCount() == 6 && comm->RunningCount() == 6; }));
    // Called while the gate is still closed, so CleanUp has to end the running requests without
    // their answers. The gate opens afterwards to let the server's handlers finish.
    comm->CleanUp();
    gate.release();
    // No waiting here: when CleanUp returns, every callback must already have run.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        std::lock_guard lock(outcomes[i].m);
        EXPECT_EQ(outcomes[i].calls, 1);
        EXPECT_FALSE(outcomes[i].ok);
    }
    for (int i : {6, 7}) {
        EXPECT_EQ(outcomes[i].err, "Canceled");
        EXPECT_FALSE(outcomes[i].hadStream);
    }
    {
        std::lock_guard lock(target->m);
        ASSERT_EQ(target->notices.size(), 8u);
        std::vector<void*> cancelled;
        for (const RequestNotify& n : target->notices)
            if (n.osErrInfo == "Canceled")
                cancelled.push_back(n.pUserData);
        // Comparing the addresses in sequence checks the order of the cancelled requests and not
        // just their number.
        EXPECT_EQ(cancelled, (std::vector<void*>{&outcomes[6], &outcomes[7]}));
    }
    // A second CleanUp finds nothing left to answer, so the callback count stays at one.
    comm->CleanUp();
    EXPECT_EQ(outcomes[7].calls, 1);
}

TEST_F(HttpCommFixture, AfterCleanUpNothingRuns) {
    comm->CleanUp();
    Outcome o;
    // 0 is the refusal: no request number is given out and nothing is queued.
    EXPECT_EQ(comm->ExecuteByGetAsync("127.0.0.1", 1, "/", 1, &o, onDone, {}, {}, false), 0u);
    EXPECT_FALSE(comm->IsJobBlocked(1));
    EXPECT_FALSE(comm->Abort(1));
    comm->CleanUp();
}

namespace {
// A cache with a single slot. SetObject stores whatever the key, but GetObject hands the object
// out only for "vasko"; the other lookups find nothing.
struct OneObjectCache : TZrRefCounted, IZrCache {
    ZrPtr<IZrUnknown> object;
    ZrPtr<IZrUnknown> GetObject(const std::string& key) override { return key == "vasko" ? object : nullptr; }
    void SetObject(const std::string&, ZrPtr<IZrUnknown> value) override { object = value; }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};
}  // namespace

TEST_F(HttpCommFixture, EveryClientFindsTheOnePolicyThroughTheCache) {
    ZrPtr<OneObjectCache> cache = zrMake<OneObjectCache>();
    // An empty cache and a null cache both give settings without a policy instead of failing.
    EXPECT_EQ(SharedHttpSettings(cache.get()).hostPolicy, nullptr);
    EXPECT_EQ(SharedHttpSettings(nullptr).hostPolicy, nullptr);
    // The cast to IComm names the interface through which the object becomes an IZrUnknown.
    cache->SetObject("vasko", ZrPtr<IZrUnknown>(static_cast<IComm*>(comm.get())));
    // Compares the pointers, so it must be the very same policy object and not an equal one.
    EXPECT_EQ(SharedHttpSettings(cache.get()).hostPolicy, policy);
}

TEST(WininetConnection, ProgressFollowsTheAnnouncedLength) {
    auto target = std::make_shared<Target>();
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    const std::string body(200000, 'p');
    // Without a Content-Length the closing of the connection marks the end of the body.
    httptest::RawHttpServer unannounced("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
    THttpComm http;
    http.ServerName = "127.0.0.1";
    http.ServerPort = unannounced.port();
    http.SetNotify(target, nullptr);
    http.OnDataReadSized = [&](std::int64_t total, std::int64_t moved) { sizes.emplace_back(total, moved); };
    std::string out, err, content;
    ASSERT_TRUE(http.HttpGet("/", 5, out, err, content, false)) << err;
    EXPECT_EQ(out, body);
    {
        std::lock_guard lock(target->m);
        for (std::int32_t p : target->percents)
            EXPECT_EQ(p, 0);  // no Content-Length: 0 throughout
        // Cleared so that the second request is judged by its own percentages, not by the zeros of
        // the first.
        target->percents.clear();
    }
    ASSERT_FALSE(sizes.empty());
    // The total stays 0 because it was never announced, while the moved count ends at the size of
    // the body.
    EXPECT_EQ(sizes.back(), std::make_pair(std::int64_t{0}, std::int64_t{200000}));

    httptest::RawHttpServer announced("HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + body);
    http.ServerPort = announced.port();
    out.clear();
    ASSERT_TRUE(http.HttpGet("/", 5, out, err, content, false)) << err;
    std::lock_guard lock(target->m);
    ASSERT_FALSE(target->percents.empty());
    EXPECT_EQ(target->percents.back(), 100);
    // Starts at 1 so that each value has a predecessor. Repeated values are allowed, but a
    // percentage must never fall.
    for (std::size_t i = 1; i < target->percents.size(); ++i)
        EXPECT_GE(target->percents[i], target->percents[i - 1]);
}

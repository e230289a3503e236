/*
 * Runs the broker client and its posting thread against a loopback HTTP server and checks the
 * bytes sent, the result code for the different answers, and how often a thread posts and
 * delivers. Answer, or a handler of the test's own, supplies the body. Post calls the client
 * directly, while RunThread goes through Thread::Start and brings the result back as a message on
 * the fixture's window. The reload and exit tests hold a request inside the server's handler until
 * the thread's flag is set.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "export/datacube/VantorE2Types.h"
#include "export/datacube/tests/DataCubeTestSupport.h"
#include "export/datacube/uZrPelmoDataServiceClient.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "shell/tests/VaskoRig.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/WaitFor.h"

namespace datacube {
namespace {

namespace pelmo = testkit::pelmo;
using datacubetest::RowsAnswer;
using Thread = TZrPelmoDataServiceThread;

// The shell's pool over a session that names the broker's server, and a
// loopback server behind it.
class PelmoClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        // The port is read after start(). Both spellings of the name lead to the same address, so
        // a lookup by either lands on this server.
        session->servers = {{"PelmoDATASERVER", "127.0.0.1:" + std::to_string(server.port())},
                            {"pelmodataserver", "127.0.0.1:" + std::to_string(server.port())}};
        net.attach(session);
    }
    void Answer(std::string ABody) {
        // Registered under the upper-cased path without the query, since that is how requests
        // arrive. The handler owns the body, which must outlast this call.
        server.on("POST", "/PELMO/DATABROKER.ASPX", [b = std::move(ABody)](const testkit::HttpRequest&) {
            return testkit::httpAnswer(200, b, "application/octet-stream");
        });
    }
    int Post(const std::string& ACommand = "report name=Misc.QuotationSequence zelmCodes=600000.SH") {
        TZrPelmoDataServiceClient client;
        client.OnSendMessage = [this](const std::string& AText) { log.push_back(AText); };
        // The 7 comes back as the "ID:7 " prefix of the log lines, and the URL's trailing blank is
        // what the request-line test expects to see escaped.
        return client.Post(net.pool.get(), "http://x/Pelmo/DataBroker.aspx?gourpname=stock ", ACommand, 7, true);
    }
    // Starts a thread and waits for its delivery on this thread.
    std::optional<Thread::TResult> RunThread(std::shared_ptr<Thread>* AThread = nullptr,
                                             const std::function<void(Thread&)>& AWhilePosting = {}) {
        // Written by messages that run while this thread pumps the window, so neither needs a
        // lock.
        std::optional<Thread::TResult> got;
        int deliveries = 0;
        const auto handle = window.handle();
        auto t = Thread::Start(net.pool, std::string("http://h") + kE2RequestPath, "report name=Misc.X", {},
                               [handle, &got, &deliveries](std::shared_ptr<Thread>, Thread::TResult r) {
                                   handle.post(platform::Message([&got, &deliveries, r = std::move(r)]() mutable {
                                       ++deliveries;
                                       got = std::move(r);
                                   }));
                               });
        if (AThread)
            *AThread = t;
        if (AWhilePosting)
            AWhilePosting(*t);
        // Ends on a delivery, or once the thread reports both IsPostData and IsExitting; an
        // exiting thread delivers nothing, so got alone would never end the wait.
        testkit::waitFor([&] {
            window.pumpFor(std::chrono::milliseconds(20));
            return got.has_value() || (t && t->IsPostData() && t->IsExitting());
        });
        // Pumps a little longer so that a wrong second delivery would still be counted. Zero
        // deliveries are allowed for the exit test.
        window.pumpFor(std::chrono::milliseconds(50));
        EXPECT_LE(deliveries, 1);
        return got;
    }

    // Declared first and therefore destroyed last, so the server outlives the pool that posts to
    // it.
    testkit::HttpServer server;
    shelltest::VaskoRig net;
    ZrPtr<shelltest::FakeSession> session = zrMake<shelltest::FakeSession>();
    platform::MsgTarget window;
    std::vector<std::string> log;
};

TEST_F(PelmoClientTest, BodyAndRequestLine) {
    Answer(RowsAnswer(1));
    EXPECT_EQ(Post("report name=Misc.X zelmCodes=浦发"), kPelmoOk);
    ASSERT_EQ(server.requestCount(), 1u);
    const testkit::HttpRequest r = server.requests()[0];
    // The path upper-cased as the pool posts it, the server's own spelling
    // kept, and the trailing blank escaped.
    EXPECT_EQ(r.target, "/PELMO/DATABROKER.ASPX?GOURPNAME=STOCK%20");
    const std::string command = platform::text::utf8ToCp936("report name=Misc.X zelmCodes=浦发");
    // The four-byte little-endian length counts bytes after conversion: 29 ASCII bytes plus two
    // for each of the two Chinese characters make 33, so the prefix is 33, 0, 0, 0. Filling just
    // the lowest byte works while the command stays short.
    const std::string length{static_cast<char>(command.size()), 0, 0, 0};
    EXPECT_EQ(r.body, length + command);
    EXPECT_EQ(E2RequestAction("http://h/Pelmo/DataBroker.aspx?gourpname=stock "),
              "/PELMO/DATABROKER.ASPX?GOURPNAME=STOCK%20");
}

TEST_F(PelmoClientTest, ResultCodesOfTheAnswers) {
    // The row limit is tried from both sides: kPelmoMaxRows rows pass and one more is refused.
    // Three columns leave out the value columns and keep these big answers small. A null logged
    // means the log is not checked.
    const struct {
        const char* what;
        std::string answer;
        int status;
        int code;
        const char* logged;
    } cases[] = {
        {"rows", RowsAnswer(3), 200, kPelmoOk, nullptr},
        {"the most rows", RowsAnswer(kPelmoMaxRows, 3), 200, kPelmoOk, nullptr},
        {"one row too many", RowsAnswer(kPelmoMaxRows + 1, 3), 200, kPelmoTooLarge, "Response data is too large."},
        {"empty", "", 200, kPelmoEmptyAnswer, "Return zero AStream Size"},
        {"garbage", "\x01\x02\x03", 200, kPelmoDecodeError, "Decode Error."},
        {"error header", pelmo::errorAnswer("bad code"), 200, kPelmoBrokerError, "Request Data Error:bad code"},
        {"server error", "x", 500, kPelmoPostError, "Post Data Error:"},
    };
    for (const auto& c : cases) {
        // The log is shared by the cases; a line left from an earlier one could otherwise satisfy
        // log.back().
        log.clear();
        server.on("POST", "/PELMO/DATABROKER.ASPX", [&c](const testkit::HttpRequest&) {
            return testkit::httpAnswer(c.status, c.answer, "application/octet-stream");
        });
        EXPECT_EQ(Post(), c.code) << c.what;
        if (c.logged) {
            ASSERT_FALSE(log.empty()) << c.what;
            EXPECT_NE(log.back().find(c.logged), std::string::npos) << c.what << ": " << log.back();
            // rfind with position 0 matches only at the start, so this is a starts-with test.
            EXPECT_EQ(log.back().rfind("ID:7 ", 0), 0u) << c.what;
        }
    }
}

TEST_F(PelmoClientTest, EmptyCommandOrUrlPostsNothing) {
    Answer(RowsAnswer(1));
    EXPECT_EQ(Thread::Start(net.pool, "http://h/x", "", {}, {}), nullptr);
    EXPECT_EQ(Thread::Start(net.pool, "", "report name=Misc.X", {}, {}), nullptr);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PelmoClientTest, ThreadDeliversTheDecodedAnswer) {
    Answer(RowsAnswer(4));
    const auto got = RunThread();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ReturnCode, kPelmoOk);
    ASSERT_TRUE(got->Response && got->Response->Report);
    EXPECT_EQ(got->Response->Report->RecCount(), 4);
}

// The first request is held in the handler, so SetReload surely falls into a running post. Each
// answer has as many rows as its request's number, which lets the row count tell which answer was
// delivered.
TEST_F(PelmoClientTest, ReloadDuringAPostPostsTwiceAndAnswersOnce) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    int seen = 0;
    server.on("POST", "/PELMO/DATABROKER.ASPX", [&](const testkit::HttpRequest&) {
        std::unique_lock lock(m);
        // Only the first request waits. The wait gives up the mutex, so the test can take it to
        // set release, and the predicate covers a release that comes before the wait.
        if (++seen == 1)
            cv.wait(lock, [&] { return release; });
        return testkit::httpAnswer(200, RowsAnswer(seen), "application/octet-stream");
    });
    std::shared_ptr<Thread> t;
    const auto got = RunThread(&t, [&](Thread& AThread) {
        // Without this wait the flag could be set before the first post had reached the server,
        // and the test would no longer cover a reload in mid-post.
        ASSERT_TRUE(server.waitForRequests(1));
        AThread.SetReload();
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    });
    ASSERT_TRUE(got);
    EXPECT_EQ(t->PostCount(), 2);
    EXPECT_EQ(server.requestCount(), 2u);
    // The answer delivered is the second post's.
    EXPECT_EQ(got->Response->Report->RecCount(), 2);
}

TEST_F(PelmoClientTest, ExitDuringAPostDeliversNothing) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    server.on("POST", "/PELMO/DATABROKER.ASPX", [&](const testkit::HttpRequest&) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        return testkit::httpAnswer(200, RowsAnswer(1), "application/octet-stream");
    });
    std::shared_ptr<Thread> t;
    // The post itself completes with a good answer after the release; the flag set meanwhile is
    // what keeps it from being delivered.
    const auto got = RunThread(&t, [&](Thread& AThread) {
        ASSERT_TRUE(server.waitForRequests(1));
        AThread.SetExitting();
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    });
    EXPECT_FALSE(got);
}

}  // namespace
}  // namespace datacube

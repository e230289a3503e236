/*
 * Drives the downloader against a local HTTP server and records the events it raises. A request
 * runs on the communication object's worker, which posts progress and the result to the
 * downloader's window; the handlers run only when the test thread pumps that window. The fixture
 * therefore pumps until enough end events have arrived before a test checks them.
 */
#include <gtest/gtest.h>

#include "core/download/ZrHttpDownLoader.h"
#include "core/http/HostPolicy.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

using namespace core;
using namespace std::chrono_literals;

namespace {

struct Ended {
    bool ok;
    std::string body, err;
    std::uint32_t data;
};

struct HttpDownLoaderFixture : ::testing::Test {
    ZrPtr<TGlobeCommIntfC> comm = zrMake<TGlobeCommIntfC>();
    testkit::HttpServer server;
    std::unique_ptr<TZrHttpDownLoader> dl;
    std::vector<Ended> ended;
    std::vector<std::pair<std::int32_t, std::uint32_t>> progress;

    void SetUp() override {
        server.answer("GET", "/data", testkit::httpAnswer(200, std::string(50000, 'd')));
        testkit::HttpAnswer slow = testkit::httpAnswer(200, "slow");
        // Longer than the 1 s time-out and shorter than the 5 s one used below, so the same path
        // serves both the time-out and the destroy case.
        slow.delay = 3s;
        server.answer("GET", "/slow", slow);
        server.on("POST", "/post",
                  [](const testkit::HttpRequest& q) { return testkit::httpAnswer(200, "echo:" + q.body); });
        server.start();
        dl = std::make_unique<TZrHttpDownLoader>(ZrPtr<IComm>(comm));
        dl->OnDownLoaderEndEvent = [this](bool ok, const std::string& body, const std::string& err,
                                          std::uint32_t data) {
            ended.push_back({ok, body, err, data});
        };
        dl->OnProgressEvent = [this](std::int32_t p, std::uint32_t data) { progress.emplace_back(p, data); };
    }
    void TearDown() override {
        // Must precede CleanUp, as the destructor may still abort a request through the
        // communication object.
        dl.reset();
        comm->CleanUp();
    }
    // Events arrive only when the owning thread pumps the window.
    bool pumpUntil(std::size_t endedCount) {
        return testkit::waitFor([&] {
            if (dl)
                dl->Window().pumpFor(20ms);
            return ended.size() >= endedCount;
        });
    }
};

}  // namespace

TEST_F(HttpDownLoaderFixture, GetReportsOnTheOwningThread) {
    dl->SetParams("127.0.0.1", server.port(), "/data", "");
    dl->FireRequest(42);
    EXPECT_TRUE(dl->HasOutstandingRequest());
    ASSERT_TRUE(testkit::waitFor([&] { return comm->RunningCount() == 0 && server.requestCount() == 1; }));
    EXPECT_TRUE(ended.empty());  // nothing runs behind the owner's back
    ASSERT_TRUE(pumpUntil(1));
    EXPECT_TRUE(ended[0].ok);
    EXPECT_EQ(ended[0].body.size(), 50000u);
    // On success the error text carries the answer's content type.
    EXPECT_EQ(ended[0].err, "text/plain");
    EXPECT_EQ(ended[0].data, 42u);
    EXPECT_FALSE(dl->HasOutstandingRequest());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(100, 42u));
    EXPECT_FALSE(dl->Abort());
}

TEST_F(HttpDownLoaderFixture, PostSendsLengthAndAnsiText) {
    dl->RequestType = rtPOST;
    dl->SetParams("127.0.0.1", server.port(), "/post", "代码=600000");
    dl->FireRequest(7);
    ASSERT_TRUE(pumpUntil(1));
    const std::string ansi = platform::text::utf8ToCp936("代码=600000");
    ASSERT_EQ(ansi.size(), 11u);
    // Two Chinese characters of 2 bytes each plus 7 ASCII bytes give 11, hence 0x0B. The explicit
    // 4 keeps the zero bytes, which would otherwise end the literal.
    EXPECT_EQ(server.requests().at(0).body, std::string("\x0B\0\0\0", 4) + ansi);
    EXPECT_TRUE(ended[0].ok);
}

TEST_F(HttpDownLoaderFixture, ANewRequestCancelsTheOutstandingOne) {
    dl->SetParams("127.0.0.1", server.port(), "/slow", "");
    dl->FireRequest(1);
    // The first request has to be running, or the second would have nothing to cancel.
    ASSERT_TRUE(server.waitForRequests(1));
    dl->SetParams("127.0.0.1", server.port(), "/data", "");
    dl->FireRequest(2);
    // The cancelled request reports its end too. Its serial 1 no longer matches 2, so its end step
    // leaves the newer request's id alone.
    ASSERT_TRUE(pumpUntil(2));
    ASSERT_EQ(ended.size(), 2u);
    int successes = 0;
    // The value passed to FireRequest tells the two ends apart, so their order does not matter.
    for (const Ended& e : ended) {
        if (e.ok) {
            ++successes;
            EXPECT_EQ(e.data, 2u);
        } else {
            EXPECT_EQ(e.data, 1u);
        }
    }
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(dl->HasOutstandingRequest());
}

TEST_F(HttpDownLoaderFixture, TimeoutAndDestroyWhileRunning) {
    dl->TimeoutSeconds = 1;  // 6 s in the program
    dl->SetParams("127.0.0.1", server.port(), "/slow", "");
    dl->FireRequest(9);
    ASSERT_TRUE(pumpUntil(1));
    EXPECT_FALSE(ended[0].ok);
    EXPECT_EQ(ended[0].data, 9u);

    ended.clear();
    dl->TimeoutSeconds = 5;
    dl->FireRequest(10);
    // The count includes the timed-out request, so 2 means this one has arrived.
    ASSERT_TRUE(server.waitForRequests(2));
    dl.reset();  // gone while its request runs: no event afterwards
    ASSERT_TRUE(testkit::waitFor([&] { return comm->RunningCount() == 0; }));
    EXPECT_TRUE(ended.empty());
}

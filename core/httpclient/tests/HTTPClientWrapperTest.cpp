/*
 * Drives the HTTP client wrapper against a local test server and checks what goes over the wire.
 * Before each test the fixture sets up the server's answers, starts it and gives the wrapper a
 * host policy, a user id and a session id. The tests then call Get or Post and compare the text
 * the caller collected with what was expected, and often the requests that the servers or the
 * proxy recorded.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/http/HostPolicy.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "testkit/HttpProxy.h"
#include "testkit/HttpServer.h"

using namespace core;
using namespace std::chrono_literals;

namespace {

struct HttpClientWrapperFixture : ::testing::Test {
    testkit::HttpServer server;
    TZrHTTPClientWrapper w;
    void SetUp() override {
        server.answer("GET", "/doc", testkit::httpAnswer(200, "document"));
        server.on("POST", "/doc",
                  [](const testkit::HttpRequest& q) { return testkit::httpAnswer(200, "posted:" + q.body); });
        server.redirect("/moved", "/doc");
        testkit::HttpAnswer slow = testkit::httpAnswer(200, "slow");
        // Longer than the 4 s limit in the stop test, so a call that merely waits for this answer
        // fails there.
        slow.delay = 5s;
        server.answer("GET", "/slow", slow);
        server.start();
        auto policy = std::make_shared<THostPolicy>();
        // Only this literal address is listed, so a URL with localhost counts as another host
        // although it reaches the same machine.
        policy->SetHosts({"127.0.0.1"});
        w.HttpSettings.hostPolicy = policy;
        w.UserId = "U1";
        w.SessionID = "S1";
    }
};

}  // namespace

TEST_F(HttpClientWrapperFixture, SessionHeadersAreFixedAtFirstUse) {
    std::int64_t worked = 0;
    w.OnWork = [&](TWorkMode, std::int64_t n) { worked = n; };
    std::string out;
    w.Get(server.url("/doc"), out);
    EXPECT_EQ(out, "document");
    EXPECT_EQ(worked, 8);
    // The first Get has already fixed the session headers, so S2 must not show up in the Post; the
    // content type can still change between calls.
    w.SessionID = "S2";
    w.SetContentType("text/xml");
    w.Post(server.url("/doc"), "<a/>", out);
    // Both bodies are in out: a call appends to the caller's string instead of replacing it, which
    // is why other tests clear it before they compare again.
    EXPECT_EQ(out, "documentposted:<a/>");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& q : seen) {
        EXPECT_EQ(q.header("UserName"), "U1");
        EXPECT_EQ(q.header("Zelm.SessionId"), "S1");
    }
    EXPECT_EQ(seen[1].header("Content-Type"), "text/xml");
}

TEST_F(HttpClientWrapperFixture, IdsWithALineBreakAreNotSent) {
    // Sent as it stands, the line break would end the header and start a new one. The test wants
    // the whole id left out, not cut at the break, so even UserName is absent.
    w.UserId = "U1\r\nX-Evil: 1";
    w.SessionID = "S1\nX-Other: 2";
    std::string out;
    w.Get(server.url("/doc"), out);
    const testkit::HttpRequest sent = server.requests().at(0);
    for (const char* name : {"X-Evil", "X-Other", "UserName", "Zelm.SessionId"})
        EXPECT_FALSE(sent.hasHeader(name)) << name;
}

TEST_F(HttpClientWrapperFixture, RedirectsErrorsAndStop) {
    std::string out;
    w.Get(server.url("/moved"), out);
    EXPECT_EQ(out, "document");
    try {
        w.Get(server.url("/missing"), out);
        FAIL();
    } catch (const EZrHttpError& e) {
        EXPECT_EQ(e.ErrorCode, 404);
    }
    std::thread stopper([&] {
        // The redirect took two requests and the missing page one, so the fourth is /slow. Waiting
        // for it makes sure Stop meets a call in progress.
        server.waitForRequests(3 + 1);
        w.Stop();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_THROW(w.Get(server.url("/slow"), out), EZrHttpError);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 4s);
    // The wrapper stays usable after a stop.
    out.clear();
    w.Get(server.url("/doc"), out);
    EXPECT_EQ(out, "document");
}

TEST_F(HttpClientWrapperFixture, SessionHeadersStayOffOtherHosts) {
    testkit::HttpServer other;
    other.answer("GET", "/x", testkit::httpAnswer(200, "x"));
    other.start();
    std::string out;
    w.Get("http://localhost:" + std::to_string(other.port()) + "/x", out);
    EXPECT_EQ(out, "x");
    EXPECT_FALSE(other.requests().at(0).hasHeader("Zelm.SessionId"));
    EXPECT_FALSE(other.requests().at(0).hasHeader("UserName"));
}

TEST_F(HttpClientWrapperFixture, ProxyWithDomainUser) {
    testkit::HttpProxy proxy;
    proxy.requireBasicAuth("DOM\\user", "pw");
    w.ProxyEnable = true;
    w.ProxyHost = "127.0.0.1";
    w.ProxyPort = proxy.port();
    // The blanks are trimmed and the result is written back to the fields; domain and user reach
    // the proxy joined by a backslash.
    w.AuthUserName = "  user ";
    w.AuthDomain = " DOM";
    w.AuthPassword = "pw";
    std::string out;
    w.Get(server.url("/doc"), out);
    EXPECT_EQ(out, "document");
    EXPECT_EQ(w.AuthUserName, "user");
    EXPECT_EQ(w.AuthDomain, "DOM");
    EXPECT_FALSE(proxy.requests().empty());

    TZrHTTPClientWrapper plain;
    plain.ProxyEnable = true;
    plain.ProxyHost = "127.0.0.1";
    plain.ProxyPort = proxy.port();
    plain.AuthUserName = "   ";  // blanks only: no proxy user, so the proxy refuses
    EXPECT_THROW(plain.Get(server.url("/doc"), out), EZrHttpError);

    TZrHTTPClientWrapper direct;  // proxy settings without the switch are not used
    direct.ProxyHost = "127.0.0.1";
    direct.ProxyPort = proxy.port();
    const std::size_t before = proxy.requests().size();
    out.clear();
    direct.Get(server.url("/doc"), out);
    EXPECT_EQ(out, "document");
    EXPECT_EQ(proxy.requests().size(), before);
}

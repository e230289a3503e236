#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/http/Http.h"
#include "platform/http/tests/RawHttpServer.h"
#include "testkit/HttpProxy.h"
#include "testkit/HttpServer.h"
#include "testkit/TcpServer.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

using namespace platform::http;
using namespace std::chrono_literals;

namespace {

Request get(std::string url) {
    Request r;
    r.url = std::move(url);
    r.connectTimeout = 5s;
    r.idleTimeout = 10s;
    return r;
}

}  // namespace

TEST(Http, GetSendsHeadersAndReportsStatus) {
    testkit::HttpServer server;
    server.answer("GET", "/a", testkit::httpAnswer(200, "hello", "text/html; charset=gbk"));
    server.start();

    Request r = get(server.url("/a?x=1"));
    r.userAgent = "Agent/1.0";
    r.headerLines = {"X-One: 1", "Content-Type:odd\\r\\n"};
    const Response resp = perform(r);
    ASSERT_TRUE(resp.completed()) << resp.errorText;
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, "hello");
    EXPECT_EQ(resp.contentType, "text/html; charset=gbk");
    EXPECT_EQ(resp.contentLength, 5);
    ASSERT_EQ(server.requestCount(), 1u);
    const testkit::HttpRequest seen = server.requests()[0];
    EXPECT_EQ(seen.target, "/a?x=1");
    EXPECT_EQ(seen.header("User-Agent"), "Agent/1.0");
    EXPECT_EQ(seen.header("X-One"), "1");
    EXPECT_EQ(seen.header("Content-Type"), "odd\\r\\n");
    EXPECT_FALSE(seen.hasHeader("Expect"));

    // An error status is a completed transfer with that status, body kept.
    const Response missing = perform(get(server.url("/none")));
    EXPECT_TRUE(missing.completed());
    EXPECT_EQ(missing.status, 404);
}

TEST(Http, PostBodyMultipartRangeAndGzip) {
    testkit::HttpServer server;
    server.on("POST", "/p", [](const testkit::HttpRequest& q) { return testkit::httpAnswer(200, "got:" + q.body); });
    server.answer("GET", "/z", [] {
        testkit::HttpAnswer a = testkit::httpAnswer(200, std::string(5000, 'z'));
        a.gzip = true;
        return a;
    }());
    server.start();

    Request post = get(server.url("/p"));
    post.method = "POST";
    post.body = std::string("a=1&b=\0x", 8);
    Response resp = perform(post);
    EXPECT_EQ(resp.body, "got:" + post.body);

    httptest::RawHttpServer raw;
    Request form = get(raw.url("/p"));
    form.method = "POST";
    form.multipart = {{"file", "data.bin", "application/octet-stream", "BYTES"}};
    resp = perform(form);
    EXPECT_EQ(resp.status, 200);
    ASSERT_EQ(raw.requests().size(), 1u);
    const auto seen = raw.requests()[0];
    EXPECT_NE(seen.head.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    EXPECT_NE(seen.body.find("name=\"file\"; filename=\"data.bin\""), std::string::npos);
    EXPECT_NE(seen.body.find("\r\n\r\nBYTES\r\n"), std::string::npos);

    resp = perform(get(server.url("/z")));
    EXPECT_EQ(resp.body, std::string(5000, 'z'));
    EXPECT_NE(server.requests().back().header("Accept-Encoding").find("gzip"), std::string::npos);

    Request ranged = get(raw.url("/r"));
    ranged.range = std::make_pair(std::int64_t{5}, std::int64_t{-1});
    perform(ranged);
    ranged.range = std::make_pair(std::int64_t{0}, std::int64_t{99});
    perform(ranged);
    ASSERT_EQ(raw.requests().size(), 3u);
    EXPECT_NE(raw.requests()[1].head.find("Range: bytes=5-\r\n"), std::string::npos);
    EXPECT_NE(raw.requests()[2].head.find("Range: bytes=0-99\r\n"), std::string::npos);
}

TEST(Http, ProgressAndStreamedBody) {
    testkit::HttpServer server;
    server.answer("GET", "/big", testkit::httpAnswer(200, std::string(300000, 'b')));
    server.start();
    Request r = get(server.url("/big"));
    std::int64_t lastNow = 0, total = 0;
    bool monotonic = true;
    r.onProgress = [&](const Progress& p) {
        monotonic = monotonic && p.downloadNow >= lastNow;
        lastNow = p.downloadNow;
        total = p.downloadTotal;
    };
    std::size_t streamed = 0;
    r.onData = [&](std::string_view piece) {
        streamed += piece.size();
        return true;
    };
    const Response resp = perform(r);
    ASSERT_TRUE(resp.completed());
    EXPECT_TRUE(resp.body.empty());
    EXPECT_EQ(streamed, 300000u);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(total, 300000);
}

TEST(Http, OwnHostHeadersNeverFollowARedirectToAnotherHost) {
    testkit::HttpServer other;
    other.answer("GET", "/land", testkit::httpAnswer(200, "landed"));
    other.start();
    testkit::HttpServer own;
    own.redirect("/same", "/land");
    own.answer("GET", "/land", testkit::httpAnswer(200, "home"));
    own.redirect("/away", "http://localhost:" + std::to_string(other.port()) + "/land");
    own.start();

    Request r = get(own.url("/same"));
    r.maxRedirects = 5;
    r.ownHostHeaderLines = {"Zelm.SessionId: S1"};
    r.isOwnUrl = [](std::string_view url) { return hostOfUrl(url) == "127.0.0.1"; };
    r.serverUser = "u";
    r.serverPassword = "p";
    Response resp = perform(r);
    EXPECT_EQ(resp.body, "home");
    EXPECT_EQ(resp.redirects, 1);
    ASSERT_EQ(own.requestCount(), 2u);
    EXPECT_EQ(own.requests()[1].header("Zelm.SessionId"), "S1");

    r.url = own.url("/away");
    resp = perform(r);
    EXPECT_EQ(resp.body, "landed");
    ASSERT_EQ(other.requestCount(), 1u);
    EXPECT_FALSE(other.requests()[0].hasHeader("Zelm.SessionId"));
    EXPECT_FALSE(other.requests()[0].hasHeader("Authorization"));
    EXPECT_EQ(own.requests().back().header("Zelm.SessionId"), "S1");

    // Without following, the redirect answer itself comes back.
    r.maxRedirects = 0;
    resp = perform(r);
    EXPECT_EQ(resp.status, 302);
    EXPECT_EQ(other.requestCount(), 1u);
}

// Another origin is another scheme, host or port: 127.0.0.2 is another host
// on the loopback, a second server on 127.0.0.1 another port.
TEST(Http, ARedirectToAnotherOriginCarriesNothingOfTheRequest) {
    testkit::HttpServer foreignHost;
    foreignHost.listenOn("127.0.0.2");
    foreignHost.answer("*", "/land", testkit::httpAnswer(200, "landed"));
    foreignHost.start();
    testkit::HttpServer foreignPort;
    foreignPort.answer("*", "/land", testkit::httpAnswer(200, "landed"));
    foreignPort.start();
    testkit::HttpServer own;
    own.answer("*", "/land", testkit::httpAnswer(200, "home"));
    own.start();
    foreignHost.redirect("/back", own.url("/land"));
    const auto isOwn = [&](std::string_view url) { return originOfUrl(url) == originOfUrl(own.url()); };

    // A body never leaves its origin, whatever the redirect's status.
    for (testkit::HttpServer* target : {&foreignHost, &foreignPort}) {
        for (int status : {301, 302, 303, 307, 308}) {
            own.redirect("/login", target->url("/land"), status);
            Request post = get(own.url("/login"));
            post.method = "POST";
            post.body = "username=u&password=secret";
            post.maxRedirects = 5;
            post.ownHostHeaderLines = {"zelm.sessionid: S1"};
            post.isOwnUrl = isOwn;
            const Response resp = perform(post);
            EXPECT_EQ(resp.failure, Failure::RedirectRefused) << target->url() << " " << status;
            EXPECT_FALSE(resp.errorText.empty());
            EXPECT_EQ(target->requestCount(), 0u) << target->url() << " " << status;
        }
    }

    // A request without a body follows, without what was meant for its origin.
    own.redirect("/away", foreignHost.url("/land"), 307);
    Request r = get(own.url("/away"));
    r.maxRedirects = 5;
    r.headerLines = {"Cookie: c=1", "authorization : Bearer t", "X-Plain: 1"};
    r.ownHostHeaderLines = {"zelm.sessionid: S1"};
    r.isOwnUrl = isOwn;
    r.serverUser = "u";
    r.serverPassword = "p";
    Response resp = perform(r);
    ASSERT_TRUE(resp.completed()) << resp.errorText;
    EXPECT_EQ(resp.body, "landed");
    ASSERT_EQ(foreignHost.requestCount(), 1u);
    const testkit::HttpRequest there = foreignHost.requests()[0];
    for (const char* name : {"zelm.sessionid", "Cookie", "Authorization"})
        EXPECT_FALSE(there.hasHeader(name)) << name;
    EXPECT_EQ(there.header("X-Plain"), "1");
    EXPECT_EQ(own.requests().back().header("zelm.sessionid"), "S1");

    // Sent back by the foreign server, the chain stays foreign.
    own.redirect("/round", foreignHost.url("/back"));
    r.url = own.url("/round");
    own.clearRequests();
    resp = perform(r);
    EXPECT_EQ(resp.body, "home");
    ASSERT_EQ(own.requestCount(), 2u);
    EXPECT_TRUE(own.requests()[0].hasHeader("zelm.sessionid"));
    EXPECT_FALSE(own.requests()[1].hasHeader("zelm.sessionid"));
    EXPECT_FALSE(own.requests()[1].hasHeader("Cookie"));
}

TEST(Http, HttpsNeverRedirectsToHttp) {
    testkit::HttpServer plain;
    plain.answer("GET", "/land", testkit::httpAnswer(200, "in clear"));
    plain.start();
    testkit::TestCa ca;
    testkit::HttpServer secure(ca);
    secure.redirect("/sector", plain.url("/land"));
    secure.start();

    Request r = get(secure.url("/sector"));
    r.caFile = ca.caFile().string();
    r.maxRedirects = 5;
    r.ownHostHeaderLines = {"zelm.sessionid: S1"};
    r.isOwnUrl = [](std::string_view url) { return hostOfUrl(url) == "127.0.0.1"; };
    const Response resp = perform(r);
    EXPECT_EQ(resp.failure, Failure::RedirectRefused);
    EXPECT_EQ(resp.status, 302);
    EXPECT_EQ(plain.requestCount(), 0u);
}

TEST(Http, AnswersPastTheCapFailAndAreFreed) {
    constexpr std::size_t cap = 1 << 20;
    testkit::HttpServer server;
    testkit::HttpAnswer endless = testkit::httpAnswer(200, std::string(64 * 1024, 'e'));
    endless.endless = true;
    server.answer("GET", "/endless", endless);
    // 16 MiB of zeros in some 16 KiB of gzip.
    testkit::HttpAnswer bomb = testkit::httpAnswer(200, testkit::gzipBytes(std::string(16 << 20, '\0')));
    bomb.headers = {{"Content-Encoding", "gzip"}};
    server.answer("GET", "/bomb", bomb);
    server.answer("GET", "/fits", testkit::httpAnswer(200, std::string(cap, 'f')));
    server.start();
    httptest::RawHttpServer announced("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nxx");

    for (const std::string& url : {server.url("/endless"), server.url("/bomb"), announced.url("/")}) {
        for (bool streamed : {false, true}) {
            Request r = get(url);
            r.maxBodyBytes = cap;
            std::size_t taken = 0;
            if (streamed)
                r.onData = [&](std::string_view piece) {
                    taken += piece.size();
                    return true;
                };
            const Response resp = perform(r);
            EXPECT_EQ(resp.failure, Failure::TooLarge) << url;
            EXPECT_NE(resp.errorText.find(std::to_string(cap)), std::string::npos) << resp.errorText;
            EXPECT_TRUE(resp.body.empty());
            EXPECT_EQ(resp.body.capacity(), std::string().capacity());
            EXPECT_LE(taken, cap);
        }
    }

    Request r = get(server.url("/fits"));
    r.maxBodyBytes = cap;
    EXPECT_EQ(perform(r).body.size(), cap);
}

TEST(Http, TheWholeExchangeHasADeadline) {
    testkit::HttpServer server;
    testkit::HttpAnswer trickle = testkit::httpAnswer(200, std::string(40, 't'));
    trickle.trickle = 200ms;  // never idle, eight seconds in all
    server.answer("GET", "/trickle", trickle);
    testkit::HttpAnswer hop = testkit::httpAnswer(302, "");
    hop.headers = {{"Location", "/second"}};
    hop.delay = 700ms;
    server.answer("GET", "/first", hop);
    testkit::HttpAnswer second = testkit::httpAnswer(200, "second");
    second.delay = 700ms;
    server.answer("GET", "/second", second);
    server.start();

    Request r = get(server.url("/trickle"));
    r.idleTimeout = 5s;
    r.totalTimeout = 1s;
    auto t0 = std::chrono::steady_clock::now();
    Response resp = perform(r);
    EXPECT_EQ(resp.failure, Failure::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);

    // Each hop within the time-out, both together beyond it.
    r = get(server.url("/first"));
    r.maxRedirects = 5;
    r.totalTimeout = 1s;
    t0 = std::chrono::steady_clock::now();
    resp = perform(r);
    EXPECT_EQ(resp.failure, Failure::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
    r.totalTimeout = 5s;
    EXPECT_EQ(perform(r).body, "second");
}

TEST(Http, TlsIsAlwaysVerified) {
    testkit::TestCa ca;
    testkit::HttpServer server(ca);
    server.answer("GET", "/s", testkit::httpAnswer(200, "secret"));
    server.start();

    Request r = get(server.url("/s"));
    r.caFile = ca.caFile().string();
    Response resp = perform(r);
    ASSERT_TRUE(resp.completed()) << resp.errorText;
    EXPECT_EQ(resp.body, "secret");

    testkit::TestCa stranger;
    r.caFile = stranger.caFile().string();
    resp = perform(r);
    EXPECT_EQ(resp.failure, Failure::Tls);
    EXPECT_TRUE(resp.body.empty());

    // Right authority, wrong name: the certificate is for another host.
    testkit::TestCa otherName({"files.example"});
    testkit::HttpServer misnamed(otherName);
    misnamed.answer("GET", "/s", testkit::httpAnswer(200, "secret"));
    misnamed.start();
    r.url = misnamed.url("/s");
    r.caFile = otherName.caFile().string();
    resp = perform(r);
    EXPECT_EQ(resp.failure, Failure::Tls);
}

TEST(Http, IdleTimeoutAndAbort) {
    testkit::HttpServer server;
    testkit::HttpAnswer slow = testkit::httpAnswer(200, "late");
    slow.delay = 4s;
    server.answer("GET", "/slow", slow);
    testkit::HttpAnswer stall = testkit::httpAnswer(200, std::string(1000, 's'));
    stall.stallAfter = 10;
    server.answer("GET", "/stall", stall);
    server.start();

    Request r = get(server.url("/stall"));
    r.idleTimeout = 1s;
    const auto t0 = std::chrono::steady_clock::now();
    Response resp = perform(r);
    EXPECT_EQ(resp.failure, Failure::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 4s);

    std::atomic<bool> abort{false};
    r = get(server.url("/slow"));
    r.abort = &abort;
    std::thread stopper([&] {
        server.waitForRequests(1);
        abort = true;
    });
    resp = perform(r);
    stopper.join();
    EXPECT_EQ(resp.failure, Failure::Aborted);
}

TEST(Http, HttpAndSocksProxiesAreUsed) {
    testkit::HttpServer origin;
    origin.answer("GET", "/o", testkit::httpAnswer(200, "origin"));
    origin.start();
    const std::string target = "127.0.0.1:" + std::to_string(origin.port());

    testkit::HttpProxy httpProxy;
    httpProxy.requireBasicAuth("pu", "pp");
    Request r = get(origin.url("/o"));
    r.proxy = {ProxyKind::Http, "127.0.0.1", httpProxy.port(), "", ""};
    Response resp = perform(r);
    EXPECT_EQ(resp.status, 407);
    r.proxy = {ProxyKind::Http, "127.0.0.1", httpProxy.port(), "pu", "pp"};
    resp = perform(r);
    ASSERT_TRUE(resp.completed()) << resp.errorText;
    EXPECT_EQ(resp.body, "origin");
    ASSERT_EQ(httpProxy.requests().size(), 3u);  // refused, challenged-and-retried
    EXPECT_EQ(httpProxy.requests().back().target, "http://" + target + "/o");

    std::mutex m;
    // SOCKS5 with user name and password (RFC 1928 / 1929).
    std::string socksUser;
    testkit::TcpServer socks([&](testkit::TcpConnection& c) {
        const std::string hello = c.readExactly(2);
        c.readExactly(static_cast<unsigned char>(hello[1]));
        c.write(std::string("\x05\x02", 2));
        const std::string auth = c.readExactly(2);
        const std::string user = c.readExactly(static_cast<unsigned char>(auth[1]));
        const std::string passLen = c.readExactly(1);
        c.readExactly(static_cast<unsigned char>(passLen[0]));
        {
            std::lock_guard lock(m);
            socksUser = user;
        }
        c.write(std::string("\x01\x00", 2));
        const std::string req = c.readExactly(4);
        std::string host;
        if (req[3] == 0x03) {
            const std::string len = c.readExactly(1);
            host = c.readExactly(static_cast<unsigned char>(len[0]));
        } else {
            c.readExactly(4);
        }
        const std::string portBytes = c.readExactly(2);
        const int port = (static_cast<unsigned char>(portBytes[0]) << 8) | static_cast<unsigned char>(portBytes[1]);
        auto up = testkit::TcpConnection::connect(static_cast<std::uint16_t>(port));
        c.write(std::string("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
        testkit::relay(c, *up);
    });
    r.proxy = {ProxyKind::Socks5, "127.0.0.1", socks.port(), "puser", "ppass"};
    resp = perform(r);
    ASSERT_TRUE(resp.completed()) << resp.errorText;
    EXPECT_EQ(resp.body, "origin");
    std::lock_guard lock(m);
    EXPECT_EQ(socksUser, "puser");
}

TEST(Http, ConnectionFailuresAreReported) {
    std::uint16_t closedPort;
    {
        testkit::TcpServer s;
        closedPort = s.port();
    }
    Response resp = perform(get("http://127.0.0.1:" + std::to_string(closedPort) + "/"));
    EXPECT_EQ(resp.failure, Failure::Connect);
    EXPECT_FALSE(resp.errorText.empty());
    resp = perform(get("ftp://127.0.0.1/x"));
    EXPECT_EQ(resp.failure, Failure::BadUrl);
}

TEST(Http, UrlHelpers) {
    EXPECT_EQ(hostOfUrl("http://News.Example.COM:8080/a?b"), "news.example.com");
    EXPECT_EQ(hostOfUrl("https://[::1]/"), "::1");
    EXPECT_EQ(hostOfUrl("not a url"), "");
    EXPECT_EQ(originOfUrl("HTTPS://Example.com/a"), (Origin{"https", "example.com", 443}));
    EXPECT_EQ(originOfUrl("http://[::1]:8080"), (Origin{"http", "::1", 8080}));
    EXPECT_EQ(originOfUrl("ftp://example.com/"), std::nullopt);
    EXPECT_EQ(percentEncode("A&B=C d/中"), "A%26B%3DC%20d%2F%E4%B8%AD");
    EXPECT_EQ(percentEncode("az-._~09"), "az-._~09");
}

#include "testkit/HttpProxy.h"
#include "testkit/HttpServer.h"
#include "testkit/TcpServer.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

using namespace std::chrono_literals;

namespace {

// A plain POSIX client socket, so the server side is checked against
// something that is not the kit itself.
class RawClient {
public:
    explicit RawClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~RawClient() { ::close(fd_); }
    int fd() const { return fd_; }
    void send(std::string_view s) {
        ASSERT_EQ(::send(fd_, s.data(), s.size(), MSG_NOSIGNAL), static_cast<ssize_t>(s.size()));
    }
    // Reads n bytes; fewer when the connection ends or 5 s pass.
    std::string recv(std::size_t n) {
        std::string out;
        while (out.size() < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            char buf[4096];
            ssize_t k = ::recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (k <= 0)
                break;
            out.append(buf, static_cast<std::size_t>(k));
        }
        return out;
    }
    // 0 on an orderly end of stream, -errno on an error, 1 when data came, -ETIMEDOUT after 5 s.
    int waitForEnd() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return -ETIMEDOUT;
        char c;
        ssize_t k = ::recv(fd_, &c, 1, 0);
        return k == 0 ? 0 : k < 0 ? -errno : 1;
    }

private:
    int fd_ = -1;
};

}  // namespace

TEST(TcpServer, ScriptedConnectionEchoesAndClosesOnCue) {
    testkit::TcpServer server;
    RawClient client(server.port());
    client.send("ping\n");
    auto conn = server.nextConnection();
    EXPECT_EQ(server.connectionCount(), 1u);
    EXPECT_EQ(conn->readUntil("\n"), "ping\n");
    EXPECT_THROW(conn->readExactly(1, 20ms), std::runtime_error);
    conn->write("pong");
    EXPECT_EQ(client.recv(4), "pong");

    client.send("abc");
    ASSERT_TRUE(conn->waitForBytes(3));
    EXPECT_EQ(conn->readAvailable(), "abc");
    conn->close();
    EXPECT_EQ(client.waitForEnd(), 0);
    EXPECT_THROW(server.nextConnection(20ms), std::runtime_error);
}

TEST(TcpServer, AConnectionNobodyReadsStallsTheSenderAndResetsOnCue) {
    testkit::TcpServer server;
    RawClient client(server.port());
    auto conn = server.nextConnection();
    ::fcntl(client.fd(), F_SETFL, O_NONBLOCK);
    std::string chunk(65536, 'x');
    std::size_t sent = 0;
    for (;;) {
        ssize_t k = ::send(client.fd(), chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (k < 0) {
            ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
            break;
        }
        sent += static_cast<std::size_t>(k);
    }
    EXPECT_FALSE(conn->stall(20ms));  // the peer is still there
    EXPECT_EQ(conn->readExactly(sent).size(), sent);
    conn->reset();
    ::fcntl(client.fd(), F_SETFL, 0);
    EXPECT_EQ(client.waitForEnd(), -ECONNRESET);
}

TEST(TcpServer, HandlerModeServesConnectionsOnTheirOwnThreads) {
    testkit::TcpServer server([](testkit::TcpConnection& c) {
        for (;;) {
            std::string line = c.readUntil("\n");
            if (line == "bad\n")
                throw std::runtime_error("bad frame");
            c.write("echo:" + line);
        }
    });
    auto a = testkit::TcpConnection::connect(server.port());
    auto b = testkit::TcpConnection::connect(server.port());
    b->write("two\n");
    a->write("one\n");
    EXPECT_EQ(a->readUntil("\n"), "echo:one\n");
    EXPECT_EQ(b->readUntil("\n"), "echo:two\n");
    EXPECT_EQ(server.connectionCount(), 2u);

    a->write("bad\n");
    EXPECT_TRUE(a->waitForPeerClose());  // the handler ended and its connection closed
    EXPECT_TRUE(testkit::waitFor([&] { return !server.handlerErrors().empty(); }));
    EXPECT_EQ(server.handlerErrors().front(), "bad frame");

    server.closeAll();
    EXPECT_TRUE(b->waitForPeerClose());
}

TEST(TcpServer, StoppingEndsStalledHandlersAndClosesTheirClients) {
    auto server = std::make_unique<testkit::TcpServer>([](testkit::TcpConnection& c) { c.stall(60s); });
    auto client = testkit::TcpConnection::connect(server->port());
    ASSERT_TRUE(server->waitForConnections(1));
    auto start = std::chrono::steady_clock::now();
    server.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(client->waitForPeerClose());
    EXPECT_THROW(testkit::TcpConnection::connect(client->peerPort(), 2s), std::runtime_error);
}

// --- HTTP ----------------------------------------------------------------------

namespace {

struct Fetch {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

struct FetchOptions {
    std::string caFile{};
    std::string proxy{};  // empty: direct, whatever the environment says
    std::string proxyUserPwd{};
    std::string postBody{};
    bool decodeGzip = false;
    bool followRedirects = false;
    long timeoutMs = 10000;
    std::vector<std::string> headers{};
};

Fetch fetch(const std::string& url, const FetchOptions& o = {}) {
    Fetch f;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, o.timeoutMs);
    curl_easy_setopt(c, CURLOPT_PROXY, o.proxy.c_str());
    if (!o.proxyUserPwd.empty()) {
        curl_easy_setopt(c, CURLOPT_PROXYUSERPWD, o.proxyUserPwd.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
    }
    if (!o.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, o.caFile.c_str());
    if (o.decodeGzip)
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    if (!o.postBody.empty()) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, o.postBody.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(o.postBody.size()));
    }
    curl_slist* hs = nullptr;
    for (const auto& h : o.headers)
        hs = curl_slist_append(hs, h.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, hs);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &f.body);
    curl_easy_setopt(
        c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
            static_cast<std::string*>(out)->append(p, s * n);
            return s * n;
        });
    f.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &f.status);
    curl_slist_free_all(hs);
    curl_easy_cleanup(c);
    return f;
}

}  // namespace

TEST(HttpServer, AnswersRoutesAndRecordsWhatItSaw) {
    testkit::HttpServer server;
    server.answer("GET", "/hello", {.status = 200, .body = "hi there", .headers = {{"X-Kit", "1"}}});
    server.on("POST", "/echo", [](const testkit::HttpRequest& r) {
        return testkit::HttpAnswer{.status = 201, .body = r.method + " " + r.target + " " + r.body};
    });
    server.answer("GET", "/broken", {.status = 500, .body = "oops"});
    server.answer("GET", "/packed", {.body = "packed text", .gzip = true});
    server.redirect("/old", "/hello");
    server.start();

    Fetch hello = fetch(server.url("/hello"), {.headers = {"X-Client: abc"}});
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hi there");

    Fetch echo = fetch(server.url("/echo?x=1"), {.postBody = std::string("a\0b", 3)});
    EXPECT_EQ(echo.status, 201);
    EXPECT_EQ(echo.body, std::string("POST /echo?x=1 a\0b", 18));

    EXPECT_EQ(fetch(server.url("/broken")).status, 500);
    EXPECT_EQ(fetch(server.url("/missing")).status, 404);
    Fetch moved = fetch(server.url("/old"), {.followRedirects = true});
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "hi there");
    EXPECT_EQ(fetch(server.url("/old")).status, 302);

    EXPECT_EQ(fetch(server.url("/packed"), {.decodeGzip = true}).body, "packed text");
    EXPECT_EQ(fetch(server.url("/packed")).body, testkit::gzipBytes("packed text"));

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].header("x-client"), "abc");
    EXPECT_FALSE(seen[0].hasHeader("REMOTE_ADDR"));
    EXPECT_EQ(seen[1].path, "/echo");
    EXPECT_EQ(seen[1].body, std::string("a\0b", 3));
    EXPECT_EQ(seen[7].header("Accept-Encoding"), "gzip");
}

TEST(HttpServer, SlowAndStalledAnswersHoldBackAndStopPromptly) {
    testkit::HttpServer server;
    server.answer("GET", "/slow", {.body = "late", .delay = 300ms});
    server.answer("GET", "/stall", {.body = "abcdef", .stallAfter = 3});
    server.answer("GET", "/never", {.body = "x", .delay = 60s});
    server.start();
    auto ask = [&](const char* path) {
        auto c = testkit::TcpConnection::connect(server.port());
        c->write(std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return c;
    };

    auto slow = ask("/slow");
    EXPECT_FALSE(slow->waitForBytes(1, 100ms));
    EXPECT_EQ(slow->readUntil("\r\n"), "HTTP/1.1 200 OK\r\n");
    slow->readUntil("\r\n\r\n");
    EXPECT_EQ(slow->readExactly(4), "late");

    auto stalled = ask("/stall");
    EXPECT_NE(stalled->readUntil("\r\n\r\n").find("Content-Length: 6\r\n"), std::string::npos);
    EXPECT_EQ(stalled->readExactly(3), "abc");
    EXPECT_THROW(stalled->readExactly(1, 100ms), std::runtime_error);

    auto never = ask("/never");
    ASSERT_TRUE(server.waitForRequests(3));
    auto start = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(stalled->waitForPeerClose());
    EXPECT_TRUE(never->waitForPeerClose());
}

TEST(HttpServer, HttpsVerifiesAgainstTheTestCaOnly) {
    testkit::TestCa ca;
    testkit::HttpServer server(ca);
    server.answer("GET", "/secure", {.body = "sealed"});
    server.start();
    ASSERT_EQ(server.url("/secure").rfind("https://127.0.0.1:", 0), 0u);

    Fetch ok = fetch(server.url("/secure"), {.caFile = ca.caFile().string()});
    EXPECT_EQ(ok.code, CURLE_OK) << curl_easy_strerror(ok.code);
    EXPECT_EQ(ok.body, "sealed");
    std::string byName = "https://localhost:" + std::to_string(server.port()) + "/secure";
    EXPECT_EQ(fetch(byName, {.caFile = ca.caFile().string()}).body, "sealed");

    testkit::TestCa stranger;
    EXPECT_EQ(fetch(server.url("/secure"), {.caFile = stranger.caFile().string()}).code,
              CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(fetch(server.url("/secure")).code, CURLE_PEER_FAILED_VERIFICATION);  // the system's CAs

    testkit::TestCa otherName({"server.test"});
    testkit::HttpServer misnamed(otherName);
    misnamed.answer("GET", "/secure", {.body = "sealed"});
    misnamed.start();
    EXPECT_EQ(fetch(misnamed.url("/secure"), {.caFile = otherName.caFile().string()}).code,
              CURLE_PEER_FAILED_VERIFICATION);
}

TEST(HttpProxy, ForwardsAbsoluteUrisAndTunnelsToLoopback) {
    testkit::TestCa ca;
    testkit::HttpServer plain;
    plain.answer("GET", "/x", {.body = "via proxy"});
    plain.start();
    testkit::HttpServer tls(ca);
    tls.answer("GET", "/y", {.body = "tunnelled"});
    tls.start();
    testkit::HttpProxy proxy;

    Fetch a = fetch(plain.url("/x"), {.proxy = proxy.url()});
    EXPECT_EQ(a.body, "via proxy");
    Fetch b = fetch(tls.url("/y"), {.caFile = ca.caFile().string(), .proxy = proxy.url()});
    EXPECT_EQ(b.code, CURLE_OK) << curl_easy_strerror(b.code);
    EXPECT_EQ(b.body, "tunnelled");

    auto seen = proxy.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, plain.url("/x"));
    EXPECT_EQ(seen[1].method, "CONNECT");
    EXPECT_EQ(seen[1].target, "127.0.0.1:" + std::to_string(tls.port()));
    EXPECT_EQ(plain.requests().at(0).header("Connection"), "close");
}

TEST(HttpProxy, AsksForCredentialsAndRefusesHostsOtherThanLoopback) {
    testkit::HttpServer plain;
    plain.answer("GET", "/x", {.body = "ok"});
    plain.start();
    testkit::HttpProxy proxy;
    proxy.requireBasicAuth("ann", "s3cret");

    EXPECT_EQ(fetch(plain.url("/x"), {.proxy = proxy.url()}).status, 407);
    Fetch wrong = fetch(plain.url("/x"), {.proxy = proxy.url(), .proxyUserPwd = "ann:nope"});
    EXPECT_EQ(wrong.status, 407);
    Fetch right = fetch(plain.url("/x"), {.proxy = proxy.url(), .proxyUserPwd = "ann:s3cret"});
    EXPECT_EQ(right.status, 200);
    EXPECT_EQ(right.body, "ok");
    EXPECT_FALSE(plain.requests().at(0).hasHeader("Proxy-Authorization"));

    // Spoken by hand, so no client ever tries the outside address itself.
    auto conn = testkit::TcpConnection::connect(proxy.port());
    conn->write(
        "GET http://192.0.2.1/ HTTP/1.1\r\nHost: 192.0.2.1\r\n"
        "Proxy-Authorization: Basic YW5uOnMzY3JldA==\r\n\r\n");
    EXPECT_EQ(conn->readUntil("\r\n"), "HTTP/1.1 403 Forbidden\r\n");
    EXPECT_EQ(plain.requestCount(), 1u);
}

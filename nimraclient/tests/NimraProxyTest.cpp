/*
 * Checks that a client reaches the loopback server through an HTTP, SOCKS5 or SOCKS4 proxy, and
 * directly when the version text names none. useProxy puts the proxy settings on the client, and
 * the next Connect uses them. The proxies run inside the test: the HTTP one records its requests,
 * while the SOCKS ones compare the client's bytes and then relay to the server. loginCount
 * confirms that the login arrived.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "nimraclient/tests/NimraTestSupport.h"
#include "testkit/HttpProxy.h"
#include "testkit/TcpServer.h"

namespace {

void useProxy(IBaseNimraClient& c, const std::string& version, uint16_t port, const std::string& user,
              const std::string& password) {
    c.SetProxyEnabled(true);
    c.SetProxyVersion(version);
    c.SetProxyServer("127.0.0.1");
    c.SetProxyPort(port);
    c.SetAuthUserName(user);
    c.SetAuthPassword(password);
}

// Network byte order, high byte first: 8080 is 0x1F90 and gives the bytes 1F 90.
std::string u16(uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

}  // namespace

TEST(NimraProxy, HttpConnectWithBasicCredentials) {
    NimraFixture f;
    testkit::HttpProxy proxy;
    proxy.requireBasicAuth("u", "p");
    auto c = f.makeClient();
    useProxy(*c, "Http", proxy.port(), "u", "wrong");
    EXPECT_FALSE(c->Connect(false));
    c->SetAuthPassword("p");
    ASSERT_TRUE(c->Connect(false));
    EXPECT_EQ(f.server->loginCount(), 1);
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "CONNECT");
    EXPECT_EQ(requests[1].target, "127.0.0.1:" + std::to_string(f.server->port()));
    EXPECT_EQ(requests[1].header("Proxy-Authorization"), "Basic dTpw");
    // Any other version text means a direct connection.
    c->SetProxyVersion("Direct?");
    ASSERT_TRUE(c->Connect(false));
    EXPECT_EQ(proxy.requests().size(), 2u);
    c->Free();
}

// Scripted SOCKS proxies check the client's bytes and relay to the server.
TEST(NimraProxy, Socks5AndSocks4Handshakes) {
    NimraFixture f;
    const uint16_t target = f.server->port();
    std::atomic<int> socks5Ok{0}, socks4Ok{0};
    testkit::TcpServer socks5([&](testkit::TcpConnection& conn) {
        if (conn.readExactly(4) != std::string{5, 2, 0, 2})
            return;
        conn.write(std::string{5, 2});
        if (conn.readExactly(7) != std::string{1, 2, 'u', 's', 2, 'p', 'w'})
            return;
        conn.write(std::string{1, 0});
        // Five bytes up to the name's length, nine characters of host text and a two-byte port
        // make 16.
        if (conn.readExactly(5 + 9 + 2) != std::string{5, 1, 0, 3, 9} + "127.0.0.1" + u16(target))
            return;
        auto up = testkit::TcpConnection::connect(target);
        // This reply has 4 + 2 + 2 = 8 bytes, not the 10 of an IPv4 reply; a client that assumes
        // 10 would swallow the first two bytes sent by the server.
        conn.write(std::string{5, 0, 0, 3, 1, 'x'} + u16(1));  // a domain-name bound address
        // Counted before the relay starts, since the login runs through the relay and Connect may
        // return while it is still open.
        ++socks5Ok;
        testkit::relay(conn, *up);
    });
    testkit::TcpServer socks4([&](testkit::TcpConnection& conn) {
        if (conn.readExactly(8 + 3) != std::string{4, 1} + u16(target) + std::string{127, 0, 0, 1} + "id" + '\0')
            return;
        auto up = testkit::TcpConnection::connect(target);
        conn.write(std::string{0, 0x5A, 0, 0, 0, 0, 0, 0});
        ++socks4Ok;
        testkit::relay(conn, *up);
    });
    auto c = f.makeClient();
    useProxy(*c, "Socks5", socks5.port(), "us", "pw");
    ASSERT_TRUE(c->Connect(false));
    EXPECT_EQ(socks5Ok, 1);
    useProxy(*c, "Socks4", socks4.port(), "id", "");
    ASSERT_TRUE(c->Connect(false));
    EXPECT_EQ(socks4Ok, 1);
    EXPECT_EQ(f.server->loginCount(), 2);
    c->Free();
}

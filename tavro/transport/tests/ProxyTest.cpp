#include "tavro/transport/tests/TransportFixture.h"

#include "testkit/ConnectProxy.h"
#include "testkit/QuoteServer.h"
#include "testkit/SocksProxy.h"

#include <cstring>

namespace tavro::test {
namespace {

using testkit::ConnectProxy;
using testkit::SocksProxy;

class ProxyTest : public TransportTest {
protected:
    CHQConnectSettings via(int32_t kind, uint16_t proxyPort) {
        auto s = settings(server_.address());
        s.proxyKind = kind;
        s.proxyHost = "127.0.0.1";
        s.proxyPort = std::to_string(proxyPort);
        s.proxyUser = "pu";
        s.proxyPassword = "pp";
        return s;
    }
    // Opens through the proxy; on success the quote server must see the login.
    int open(const CHQConnectSettings& s) {
        CHQSocket t(options());
        t.Configure(s, true);
        int r = t.Open();
        if (r == 0) {
            EXPECT_TRUE(server_.waitForType(80, ++logins_));
            EXPECT_EQ(t.targetText(), server_.address());
        }
        return r;
    }
    std::string portBytes() const { return std::string{char(server_.port() >> 8), char(server_.port() & 0xFF)}; }

    testkit::QuoteServer server_;
    size_t logins_ = 0;
};

TEST_F(ProxyTest, Socks4AndSocks4ASendTheResolvedAddressAndUser) {
    SocksProxy proxy(SocksProxy::Version::Socks4);
    proxy.requireCredentials("pu");
    EXPECT_EQ(open(via(kProxySocks4, proxy.port())), 0);
    EXPECT_EQ(open(via(kProxySocks4A, proxy.port())), 0);
    const std::string expected = std::string("\x04\x01", 2) + portBytes() + std::string("\x7F\x00\x00\x01pu\x00", 7);
    ASSERT_EQ(proxy.firstMessages().size(), 2u);
    EXPECT_EQ(proxy.firstMessages()[0], expected);
    EXPECT_EQ(proxy.firstMessages()[1], expected);

    proxy.refuseAll(true);  // answer 91
    EXPECT_EQ(open(via(kProxySocks4, proxy.port())), kProxyFailed);
}

TEST_F(ProxyTest, Socks5WithAndWithoutCredentials) {
    SocksProxy open5(SocksProxy::Version::Socks5);
    EXPECT_EQ(open(via(kProxySocks5, open5.port())), 0);  // method 0: no user/password step
    EXPECT_EQ(open5.firstMessages().at(0), std::string("\x05\x02\x00\x02", 4));
    EXPECT_EQ(open5.requests().at(0).user, "");

    SocksProxy guarded(SocksProxy::Version::Socks5);
    guarded.requireCredentials("pu", "pp");
    EXPECT_EQ(open(via(kProxySocks5, guarded.port())), 0);
    EXPECT_EQ(guarded.requests().at(0).user, "pu");
    EXPECT_EQ(guarded.requests().at(0).password, "pp");
    EXPECT_EQ(guarded.requests().at(0).port, server_.port());

    guarded.requireCredentials("pu", "other");
    EXPECT_EQ(open(via(kProxySocks5, guarded.port())), kProxyFailed);
}

TEST_F(ProxyTest, UnreachableProxyFails) {
    EXPECT_EQ(open(via(kProxySocks5, deadPort())), kProxyFailed);
    EXPECT_EQ(open(via(kProxyHttp, deadPort())), kProxyFailed);
}

TEST_F(ProxyTest, HttpConnectWithoutAuthentication) {
    ConnectProxy proxy;
    EXPECT_EQ(open(via(kProxyHttp, proxy.port())), 0);
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0],
              "CONNECT " + server_.address() + " HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    // Nothing but the login reaches the server through the tunnel (no stray
    // byte after the request).
    EXPECT_EQ(server_.frames().at(0).type, 80);
    EXPECT_TRUE(server_.handlerErrors().empty());
}

TEST_F(ProxyTest, HttpBasicWithDomain) {
    ConnectProxy proxy;
    proxy.requireBasic("pu", "pp", "d");
    auto s = via(kProxyHttp, proxy.port());
    s.proxyDomain = "d";
    EXPECT_EQ(open(s), 0);
    ASSERT_EQ(proxy.requests().size(), 2u);
    // base64("d\pu:pp")
    EXPECT_NE(proxy.requests()[1].find("\r\nProxy-Authorization: basic ZFxwdTpwcA==\r\n"), std::string::npos);
}

TEST_F(ProxyTest, HttpDigestWithAndWithoutQop) {
    for (bool qop : {true, false}) {
        ConnectProxy proxy;
        proxy.requireDigest("pu", "pp", "quotes", qop);
        EXPECT_EQ(open(via(kProxyHttp, proxy.port())), 0) << qop;
        EXPECT_EQ(open(via(kProxyHttp, proxy.port())), 0) << qop;
        ASSERT_EQ(proxy.requests().size(), 4u);
        const std::string r = proxy.requests()[1];
        const std::vector<std::string> keys =
            qop ? std::vector<std::string>{"username=",    "realm=",  "nonce=",    "uri=",   "qop=",
                                           "nc=00000001,", "cnonce=", "response=", "opaque="}
                : std::vector<std::string>{"username=", "realm=", "nonce=", "uri=", "response=", "opaque="};
        size_t at = r.find("Proxy-Authorization: Digest ");
        ASSERT_NE(at, std::string::npos);
        for (const auto& k : keys) {
            size_t next = r.find(k, at);
            ASSERT_NE(next, std::string::npos) << k;
            at = next;
        }
        EXPECT_EQ(r.find("cnonce=") == std::string::npos, !qop);
        if (qop) {
            // The client nonce is fresh on every request.
            auto nonces = proxy.clientNonces();
            ASSERT_EQ(nonces.size(), 2u);
            EXPECT_EQ(nonces[0].size(), 16u);
            EXPECT_NE(nonces[0], nonces[1]);
        }
    }
}

TEST_F(ProxyTest, TheStrongestSchemeThisBuildAnswersIsChosen) {
    {
        // NTLM over Basic, whichever comes first.
        ConnectProxy proxy;
        proxy.requireBasic("pu", "pp");
        proxy.requireNtlm("pu", "pp", "");
        EXPECT_EQ(open(via(kProxyHttp, proxy.port())), 0);
        EXPECT_NE(proxy.requests().at(1).find("Proxy-Authorization: NTLM "), std::string::npos);
    }
    {
        // Digest and Basic offered: Digest, whichever comes first.
        ConnectProxy proxy;
        proxy.requireBasic("pu", "pp");
        proxy.requireDigest("pu", "pp", "quotes", true);
        EXPECT_EQ(open(via(kProxyHttp, proxy.port())), 0);
        EXPECT_NE(proxy.requests().at(1).find("Proxy-Authorization: Digest "), std::string::npos);
    }
    // No security provider for these here.
    for (const char* only : {"Negotiate", "Kerberos"}) {
        ConnectProxy proxy;
        proxy.offer({only});
        proxy.alwaysChallenge(true);
        EXPECT_EQ(open(via(kProxyHttp, proxy.port())), kProxyAuthFailed) << only;
    }
    {
        ConnectProxy proxy;
        proxy.offer({"Bearer"});
        proxy.alwaysChallenge(true);
        EXPECT_EQ(open(via(kProxyHttp, proxy.port())), kProxyFailed);
    }
}

TEST_F(ProxyTest, HttpNtlmNegotiatesOnANewConnectionThenAnswersTheChallenge) {
    ConnectProxy proxy;
    proxy.requireNtlm("pu", "pp", "d");
    auto s = via(kProxyHttp, proxy.port());
    s.proxyDomain = "d";
    EXPECT_EQ(open(s), 0);
    auto r = proxy.requests();
    ASSERT_EQ(r.size(), 3u);
    // Negotiate: the Proxy-Connection line first, then the token.
    EXPECT_NE(r[1].find("Proxy-Connection: Keep-Alive\r\nProxy-Authorization: NTLM TlRMTVNTUAAB"), std::string::npos);
    // Authenticate: the token first, on the connection of the challenge.
    EXPECT_NE(r[2].find("\r\nProxy-Authorization: NTLM TlRMTVNTUAAD"), std::string::npos);
    EXPECT_NE(r[2].find("\r\nProxy-Connection: Keep-Alive\r\n\r\n"), std::string::npos);
    EXPECT_EQ(proxy.tunnels(), 1u);

    // A wrong password is refused and the attempt ends with -31.
    s.proxyPassword = "wrong";
    EXPECT_EQ(open(s), kProxyAuthFailed);
}

TEST_F(ProxyTest, ElevenChallengesEndTheAttempt) {
    ConnectProxy proxy;
    proxy.requireBasic("pu", "pp");
    proxy.alwaysChallenge(true);
    EXPECT_EQ(open(via(kProxyHttp, proxy.port())), kProxyAuthFailed);
    EXPECT_TRUE(testkit::waitFor([&] { return proxy.requests().size() == 11; }));
}

TEST_F(ProxyTest, StatusCodesOtherThanTheExpected) {
    ConnectProxy p401;
    p401.answerStatus(401);
    EXPECT_EQ(open(via(kProxyHttp, p401.port())), kProxyStatus401);
    ConnectProxy p503;
    p503.answerStatus(503);
    EXPECT_EQ(open(via(kProxyHttp, p503.port())), kProxyFailed);
}

TEST(ProxyAnswer, ParsesStatusSchemesAndDigestParameters) {
    ProxyAuthState st;
    EXPECT_EQ(ParseProxyAnswer("", st), kProxyFailed);
    EXPECT_EQ(ParseProxyAnswer("HTTP/1.1", st), kProxyFailed);
    const std::string answer =
        "HTTP/1.1 407 Auth\r\nProxy-Authenticate: Basic realm=\"other\"\r\n"
        "Proxy-Authenticate: Digest realm=\"r\", nonce=\"n1\", qop=\"auth,auth-int\", opaque=\"o\"\r\n\r\n";
    ASSERT_EQ(ParseProxyAnswer(answer, st), 0);
    EXPECT_EQ(st.status, 407);
    EXPECT_EQ(st.schemeName, "Digest");
    EXPECT_EQ(st.realm, "r");
    EXPECT_EQ(st.nonce, "n1");
    EXPECT_EQ(st.qop, "auth");
    EXPECT_EQ(st.opaque, "o");
    EXPECT_EQ(GetChallengeToken("Proxy-Authenticate: NTLM TlRMTVNTUAACAAAA\r\n", "NTLM"), "TlRMTVNTUAACAAAA");
    EXPECT_EQ(GetChallengeToken("Proxy-Authenticate: NTLM\r\n", "NTLM"), "");

    st.qop.clear();
    // Without qop: HA1, nonce and HA2 only.
    const std::string h = DigestAuthorization(st, "u", "p", "1.2.3.4:5", "0123456789abcdef");
    EXPECT_EQ(h.rfind("Proxy-Authorization: Digest username=\"u\",realm=\"r\",nonce=\"n1\",uri=\"1.2.3.4:5\","
                      "response=\"",
                      0),
              0u);
    EXPECT_NE(h.find("\",opaque=\"o\"\r\n"), std::string::npos);
    EXPECT_EQ(BasicCredentials("user", "pass", ""), "dXNlcjpwYXNz");
}

}  // namespace
}  // namespace tavro::test

#include "tavro/transport/NtlmAuth.h"

namespace tavro::test {
namespace {

std::string hex(const std::vector<uint8_t>& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (uint8_t x : b) {
        s += d[x >> 4];
        s += d[x & 15];
    }
    return s;
}

TEST(Ntlm, KnownAnswerHashes) {
    // The published NTLMv2 example: user "User", domain "Domain", password "Password".
    EXPECT_EQ(hex(NtlmNtHash("Password")), "a4f49c406510bdcab6824ee7c30fd852");
    EXPECT_EQ(hex(NtlmV2Hash("User", "Domain", "Password")), "0c868a403bfd7a93a3001ef22ef02e3f");
    NtlmAuth a;
    EXPECT_EQ(hex(a.FirstToken()).substr(0, 24), "4e544c4d5353500001000000");
    // A malformed challenge yields no token.
    EXPECT_TRUE(a.NextToken({}).empty());
    EXPECT_TRUE(a.NextToken(std::vector<uint8_t>(40, 0)).empty());
    std::vector<uint8_t> c(48, 0);
    std::memcpy(c.data(), "NTLMSSP", 8);
    c[8] = 2;
    c[40] = 0xFF;  // target info past the end
    c[44] = 40;
    EXPECT_TRUE(a.NextToken(c).empty());
}

}  // namespace
}  // namespace tavro::test

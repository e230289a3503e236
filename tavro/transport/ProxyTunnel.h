#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::net {
class TcpSocket;
}

// Tunnels through SOCKS4, SOCKS4A, SOCKS5 and HTTP CONNECT proxies.
namespace tavro {

// Result codes of the tunnel (the transport's codes).
constexpr int kTunnelUp = 0;
constexpr int kProxyStatus401 = -21;
constexpr int kProxyFailed = -30;
constexpr int kProxyAuthFailed = -31;

// What the proxy's last HTTP answer said.
struct ProxyAuthState {
    int32_t status = 0;
    int32_t schemeRank = 30;  // AuthSchemeRank of the chosen scheme; 30 none
    std::string schemeName;   // as the proxy wrote it
    std::string realm, algorithm, charset, qop, nonce, opaque;
};

// The ranks the proxy's scheme names carry (lower is tried first); 30 for an
// unknown name. Case is ignored.
int32_t AuthSchemeRank(std::string_view scheme);
// Whether this build can answer the scheme: Basic, Digest and NTLM.
// Negotiate and Kerberos have no security provider here.
bool AuthSchemeSupported(std::string_view scheme);

// Fills `state` from an answer header; 0, or -30 when the text is empty or
// has no blank. Among the offered schemes the strongest one this build can
// answer is kept (Digest over NTLM over Basic); an offered scheme it cannot answer is
// kept only when nothing else is offered.
int ParseProxyAnswer(std::string_view header, ProxyAuthState& state);
// The token after "Proxy-Authenticate: <scheme> "; empty when absent.
std::string GetChallengeToken(std::string_view answer, std::string_view scheme);

struct TunnelParams {
    int32_t kind = 0;          // 1 HTTP, 3 SOCKS4, 4 SOCKS4A, 5 SOCKS5
    std::string proxyAddress;  // dotted IPv4
    uint16_t proxyPort = 0;
    uint32_t serverAddress = 0;  // IPv4, host order
    uint16_t serverPort = 0;
    std::string target;  // "a.b.c.d:port"
    std::string user, password, domain;
    int64_t connectTimeoutMs = 21000;
    int64_t readTimeoutMs = 30000;
};

// Connects `socket` to the proxy and builds the tunnel: 0, -21, -30 or -31.
// `exchanges` counts the HTTP answers of this attempt (more than 10: -31).
int BuildTunnel(platform::net::TcpSocket& socket, const TunnelParams& params, ProxyAuthState& state,
                int32_t& exchanges);

// The Digest authorization header line for a CONNECT ("Proxy-Authorization:
// Digest ...\r\n"), with a given client nonce; for tests and BuildTunnel.
std::string DigestAuthorization(const ProxyAuthState& state, const std::string& user, const std::string& password,
                                const std::string& target, const std::string& clientNonce);
// A fresh random client nonce (16 hexadecimal digits).
std::string RandomClientNonce();
// "basic " credentials: base64 of [domain "\"] user ":" password.
std::string BasicCredentials(const std::string& user, const std::string& password, const std::string& domain);

}  // namespace tavro

#include "tavro/transport/ProxyTunnel.h"

#include "platform/net/TcpSocket.h"
#include "platform/text/Text.h"
#include "tavro/Support.h"
#include "tavro/TavroError.h"
#include "tavro/TavroLog.h"
#include "tavro/transport/NtlmAuth.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace tavro {

namespace {

using platform::net::TcpSocket;
using std::chrono::milliseconds;

constexpr size_t kAnswerLimit = 4096;
constexpr int32_t kMaxExchanges = 10;

// How strong a scheme is, for choosing among the offered ones.
int strength(std::string_view scheme) {
    using platform::text::asciiEqualNoCase;
    if (asciiEqualNoCase(scheme, "Negotiate"))
        return 5;
    if (asciiEqualNoCase(scheme, "Kerberos"))
        return 4;
    if (asciiEqualNoCase(scheme, "digest"))
        return 3;
    if (asciiEqualNoCase(scheme, "NTLM"))
        return 2;
    if (asciiEqualNoCase(scheme, "basic"))
        return 1;
    return 0;
}

size_t findNoCase(std::string_view text, std::string_view what, size_t from = 0) {
    if (what.empty() || text.size() < what.size())
        return std::string_view::npos;
    for (size_t i = from; i + what.size() <= text.size(); ++i)
        if (platform::text::asciiEqualNoCase(text.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

// The first token after `key`, ended by a blank, a comma or a double quote.
std::string paramValue(std::string_view header, std::string_view key) {
    size_t at = findNoCase(header, key);
    if (at == std::string_view::npos)
        return {};
    size_t i = at + key.size();
    while (i < header.size() && header[i] == '"')
        ++i;
    size_t end = i;
    while (end < header.size() && header[end] != ' ' && header[end] != ',' && header[end] != '"' &&
           header[end] != '\r' && header[end] != '\n')
        ++end;
    return std::string(header.substr(i, end - i));
}

// Reads until n bytes are there, the peer closes or the time is up; never
// more than n, so no byte of the tunnel is taken.
std::string readExactly(TcpSocket& s, size_t n, int64_t timeoutMs) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(timeoutMs);
    char buf[kAnswerLimit];
    while (got.size() < n) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || s.waitReadable(left) != 0)
            break;
        auto r = s.receive(buf, std::min(sizeof buf, n - got.size()));
        if (r.error != 0 || r.bytes == 0)
            break;
        got.append(buf, r.bytes);
    }
    return got;
}

// Reads an answer header: up to and including the blank line, at most 4096
// bytes; empty when none came complete.
std::string readHeader(TcpSocket& s, int64_t timeoutMs) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(timeoutMs);
    char buf[kAnswerLimit];
    while (got.find("\r\n\r\n") == std::string::npos && got.size() < kAnswerLimit) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || s.waitReadable(left) != 0)
            break;
        // A byte at a time: what follows the header belongs to the tunnel.
        auto r = s.receive(buf, 1);
        if (r.error != 0 || r.bytes == 0)
            break;
        got.append(buf, r.bytes);
    }
    size_t blank = got.find("\r\n\r\n");
    if (blank == std::string::npos)
        return {};
    return got.substr(0, blank + 4);
}

int connectProxy(TcpSocket& s, const TunnelParams& p) {
    return s.connect(p.proxyAddress, p.proxyPort, milliseconds(p.connectTimeoutMs));
}

std::string addressBytes(uint32_t address) {
    std::string b(4, '\0');
    b[0] = static_cast<char>(address >> 24);
    b[1] = static_cast<char>(address >> 16);
    b[2] = static_cast<char>(address >> 8);
    b[3] = static_cast<char>(address);
    return b;
}

std::string portBytes(uint16_t port) {
    std::string b(2, '\0');
    b[0] = static_cast<char>(port >> 8);
    b[1] = static_cast<char>(port);
    return b;
}

int socks4(TcpSocket& s, const TunnelParams& p) {
    // SOCKS4A goes the same way: the client resolved the server itself.
    std::string req = "\x04\x01";
    req += portBytes(p.serverPort);
    req += addressBytes(p.serverAddress);
    req += platform::text::utf8ToCp936(p.user);
    req.push_back('\0');
    if (s.sendAll(req) != 0)
        return kProxyFailed;
    std::string answer = readExactly(s, 8, p.readTimeoutMs);
    if (answer.size() < 8 || static_cast<uint8_t>(answer[1]) != 90)
        return kProxyFailed;
    return kTunnelUp;
}

int socks5(TcpSocket& s, const TunnelParams& p) {
    if (s.sendAll(std::string_view("\x05\x02\x00\x02", 4)) != 0)
        return kProxyFailed;
    std::string answer = readExactly(s, 2, p.readTimeoutMs);
    if (answer.size() < 2)
        return kProxyFailed;
    if (static_cast<uint8_t>(answer[1]) == 2) {
        std::string user = platform::text::utf8ToCp936(p.user);
        std::string password = platform::text::utf8ToCp936(p.password);
        if (user.size() > 255 || password.size() > 255)
            return kProxyFailed;
        std::string auth = "\x01";
        auth.push_back(static_cast<char>(user.size()));
        auth += user;
        auth.push_back(static_cast<char>(password.size()));
        auth += password;
        if (s.sendAll(auth) != 0)
            return kProxyFailed;
        std::string reply = readExactly(s, 2, p.readTimeoutMs);
        if (reply.size() < 2 || reply[1] != 0)
            return kProxyFailed;
    } else if (static_cast<uint8_t>(answer[1]) != 0) {
        return kProxyFailed;
    }
    std::string req("\x05\x01\x00\x01", 4);
    req += addressBytes(p.serverAddress);
    req += portBytes(p.serverPort);
    if (s.sendAll(req) != 0)
        return kProxyFailed;
    // The reply: 4 bytes, then the bound address by its type, then the port.
    std::string reply = readExactly(s, 4, p.readTimeoutMs);
    if (reply.size() < 4 || reply[1] != 0)
        return kProxyFailed;
    size_t rest = 0;
    switch (static_cast<uint8_t>(reply[3])) {
        case 1:
            rest = 4 + 2;
            break;
        case 4:
            rest = 16 + 2;
            break;
        case 3: {
            std::string len = readExactly(s, 1, p.readTimeoutMs);
            if (len.size() != 1)
                return kProxyFailed;
            rest = static_cast<uint8_t>(len[0]) + 2u;
            break;
        }
        default:
            return kProxyFailed;
    }
    if (readExactly(s, rest, p.readTimeoutMs).size() != rest)
        return kProxyFailed;
    return kTunnelUp;
}

std::string connectLine(const TunnelParams& p) { return "CONNECT " + p.target + " HTTP/1.1\r\n"; }

// One step after an answer: 0 tunnel up, > 0 a new request went out,
// or a failure code.
std::string base64Of(const std::vector<uint8_t>& bytes) {
    std::vector<char> out(bytes.size() / 3 * 4 + 8);
    size_t n = Base64Encode(bytes.data(), bytes.size(), out.data());
    return std::string(out.data(), n);
}

int authStep(TcpSocket& s, std::string_view header, const TunnelParams& p, ProxyAuthState& st, int32_t exchanges,
             NtlmAuth& ntlm) {
    if (ParseProxyAnswer(header, st) != 0)
        return kProxyFailed;
    if (st.status == 200)
        return kTunnelUp;
    if (st.status == 401)
        return kProxyStatus401;
    if (st.status != 407 || st.schemeRank == 30)
        return kProxyFailed;
    if (!AuthSchemeSupported(st.schemeName))
        return kProxyAuthFailed;  // no security provider for it here

    std::string req = connectLine(p) + "Proxy-Connection: Keep-Alive\r\n";
    if (platform::text::asciiEqualNoCase(st.schemeName, "NTLM")) {
        if (exchanges == 1) {
            // The answer to the plain request: negotiate on a new connection.
            connectProxy(s, p);
            ntlm.Reset();
            ntlm.AcquireCredentials(p.domain, p.user, p.password);
            req += "Proxy-Authorization: " + st.schemeName + " " + base64Of(ntlm.FirstToken()) + "\r\n\r\n";
        } else {
            const std::string challenge = GetChallengeToken(header, st.schemeName);
            if (challenge.empty())
                return kProxyAuthFailed;
            std::vector<uint8_t> bytes(challenge.size() / 4 * 3 + 4);
            bytes.resize(Base64Decode(challenge.data(), challenge.size(), bytes.data()));
            std::vector<uint8_t> token = ntlm.NextToken(bytes);
            if (token.empty())
                return kProxyAuthFailed;
            req = connectLine(p) + "Proxy-Authorization: " + st.schemeName + " " + base64Of(token) +
                  "\r\nProxy-Connection: Keep-Alive\r\n\r\n";
        }
    } else if (platform::text::asciiEqualNoCase(st.schemeName, "basic")) {
        req += "Proxy-Authorization: basic " + BasicCredentials(p.user, p.password, p.domain) + "\r\n\r\n";
        // The proxy may close after a 407: Basic starts on a new connection.
        connectProxy(s, p);
    } else {
        req += DigestAuthorization(st, p.user, p.password, p.target, RandomClientNonce()) + "\r\n";
    }
    if (s.sendAll(req) != 0)
        return kProxyFailed;
    return static_cast<int>(req.size());
}

int httpConnect(TcpSocket& s, const TunnelParams& p, ProxyAuthState& st, int32_t& exchanges) {
    st.schemeRank = 30;
    st.schemeName.clear();
    std::string req = connectLine(p) + "Proxy-Connection: Keep-Alive\r\n\r\n";
    if (s.sendAll(req) != 0)
        return kProxyFailed;
    NtlmAuth ntlm;
    for (;;) {
        if (++exchanges > kMaxExchanges)
            return kProxyAuthFailed;
        std::string header = readHeader(s, p.readTimeoutMs);
        if (header.empty())
            return kProxyFailed;
        int r = authStep(s, header, p, st, exchanges, ntlm);
        if (r <= 0)
            return r;
    }
}

}  // namespace

int32_t AuthSchemeRank(std::string_view scheme) {
    using platform::text::asciiEqualNoCase;
    if (asciiEqualNoCase(scheme, "basic"))
        return 1;
    if (asciiEqualNoCase(scheme, "Negotiate"))
        return 3;
    if (asciiEqualNoCase(scheme, "NTLM"))
        return 4;
    if (asciiEqualNoCase(scheme, "Kerberos"))
        return 5;
    if (asciiEqualNoCase(scheme, "digest"))
        return 10;
    return 30;
}

bool AuthSchemeSupported(std::string_view scheme) {
    using platform::text::asciiEqualNoCase;
    return asciiEqualNoCase(scheme, "basic") || asciiEqualNoCase(scheme, "digest") || asciiEqualNoCase(scheme, "NTLM");
}

int ParseProxyAnswer(std::string_view header, ProxyAuthState& st) {
    size_t blank = header.find(' ');
    if (header.empty() || blank == std::string_view::npos)
        return kProxyFailed;
    st.status = 0;
    for (size_t i = blank + 1; i < blank + 4 && i < header.size(); ++i) {
        if (header[i] < '0' || header[i] > '9')
            break;
        st.status = st.status * 10 + (header[i] - '0');
    }
    // Prefer the strongest scheme this build can answer; one it cannot
    // answer is kept only while nothing answerable is offered.
    static constexpr std::string_view kKey = "Proxy-Authenticate:";
    for (size_t at = findNoCase(header, kKey); at != std::string_view::npos;
         at = findNoCase(header, kKey, at + kKey.size())) {
        size_t i = at + kKey.size();
        while (i < header.size() && header[i] == ' ')
            ++i;
        size_t end = i;
        while (end < header.size() && header[end] != ' ' && header[end] != '\r' && header[end] != '\n')
            ++end;
        std::string name(header.substr(i, end - i));
        int32_t rank = AuthSchemeRank(name);
        if (rank == 30)
            continue;
        auto score = [](std::string_view n) { return (AuthSchemeSupported(n) ? 10 : 0) + strength(n); };
        if (st.schemeRank == 30 || score(name) > score(st.schemeName)) {
            st.schemeRank = rank;
            st.schemeName = name;
        }
    }
    // Digest parameters come from the Digest challenge when there is one,
    // so another scheme's realm never stands in for it.
    std::string_view scope = header;
    if (size_t d = findNoCase(header, "Proxy-Authenticate: Digest"); d != std::string_view::npos)
        scope = header.substr(d);
    st.qop = paramValue(scope, "qop=");
    st.realm = paramValue(scope, "realm=");
    st.nonce = paramValue(scope, "nonce=");
    st.algorithm = paramValue(scope, "algorithm=");
    st.charset = paramValue(scope, "charset=");
    st.opaque = paramValue(scope, "opaque=");
    return 0;
}

std::string GetChallengeToken(std::string_view answer, std::string_view scheme) {
    std::string key = "Proxy-Authenticate: " + std::string(scheme) + " ";
    size_t at = answer.find(key);
    if (at == std::string_view::npos)
        return {};
    size_t i = at + key.size();
    size_t end = i;
    while (end < answer.size() && answer[end] != '\r' && answer[end] != '\n' && answer[end] != ' ')
        ++end;
    return std::string(answer.substr(i, end - i));
}

std::string BasicCredentials(const std::string& user, const std::string& password, const std::string& domain) {
    std::string credentials = platform::text::utf8ToCp936(user) + ":" + platform::text::utf8ToCp936(password);
    if (!domain.empty())
        credentials = platform::text::utf8ToCp936(domain) + "\\" + credentials;
    std::vector<char> out(credentials.size() / 3 * 4 + 8);
    size_t n = Base64Encode(credentials.data(), credentials.size(), out.data());
    return std::string(out.data(), n);
}

std::string RandomClientNonce() {
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw ETavroError("no random bytes for a client nonce");
    char hex[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
    return std::string(hex, 16);
}

std::string DigestAuthorization(const ProxyAuthState& st, const std::string& user, const std::string& password,
                                const std::string& target, const std::string& clientNonce) {
    auto md5 = [](const std::string& s) { return Md5Hex(s.data(), static_cast<uint32_t>(s.size())); };
    const std::string u = platform::text::utf8ToCp936(user);
    const std::string ha1 = md5(u + ":" + st.realm + ":" + platform::text::utf8ToCp936(password));
    const std::string ha2 = md5("CONNECT:" + target);
    const std::string nc = "00000001";
    const bool auth = st.qop == "auth";
    const std::string response =
        auth ? md5(ha1 + ":" + st.nonce + ":" + nc + ":" + clientNonce + ":" + st.qop + ":" + ha2)
             : md5(ha1 + ":" + st.nonce + ":" + ha2);
    std::string h = "Proxy-Authorization: Digest ";
    h += "username=\"" + u + "\",";
    h += "realm=\"" + st.realm + "\",";
    h += "nonce=\"" + st.nonce + "\",";
    h += "uri=\"" + target + "\",";
    if (auth) {
        h += "qop=\"" + st.qop + "\",";
        h += "nc=" + nc + ",";
        h += "cnonce=\"" + clientNonce + "\",";
    }
    h += "response=\"" + response + "\",";
    h += "opaque=\"" + st.opaque + "\"\r\n";
    return h;
}

int BuildTunnel(TcpSocket& s, const TunnelParams& p, ProxyAuthState& st, int32_t& exchanges) {
    if (p.kind != 1 && p.kind != 3 && p.kind != 4 && p.kind != 5)
        return kProxyFailed;
    if (connectProxy(s, p) != 0)
        return kProxyFailed;
    switch (p.kind) {
        case 3:
        case 4:
            return socks4(s, p);
        case 5:
            return socks5(s, p);
        default:
            // The authentication's crypto failing is this side's fault, not
            // the proxy's: the attempt fails as a refused tunnel.
            try {
                return httpConnect(s, p, st, exchanges);
            } catch (const ETavroError& e) {
                LogLine(std::string("proxy tunnel: ") + e.what());
                return kProxyFailed;
            }
    }
}

}  // namespace tavro

#include "nimraclient/NimraProxy.h"

#include <arpa/inet.h>
#include <chrono>

#include "platform/net/TcpSocket.h"

namespace nimra {
namespace {

using platform::net::TcpSocket;
using Clock = std::chrono::steady_clock;

std::string base64(const std::string& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8 | uint8_t(in[i + 2]);
        out += {abc[v >> 18], abc[v >> 12 & 63], abc[v >> 6 & 63], abc[v & 63]};
    }
    if (i + 1 == in.size()) {
        const uint32_t v = uint8_t(in[i]) << 16;
        out += {abc[v >> 18], abc[v >> 12 & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8;
        out += {abc[v >> 18], abc[v >> 12 & 63], abc[v >> 6 & 63], '='};
    }
    return out;
}

// Reads exactly n bytes before the deadline: 0 or a Winsock code.
int32_t readExactly(TcpSocket& s, size_t n, std::string& out, Clock::time_point deadline) {
    out.clear();
    char buf[512];
    while (out.size() < n) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return platform::net::WSAETIMEDOUT;
        if (int rc = s.waitReadable(left))
            return rc;
        const auto r = s.receive(buf, std::min(sizeof buf, n - out.size()));
        if (r.error)
            return r.error;
        if (r.bytes == 0)
            return platform::net::WSAECONNRESET;
        out.append(buf, r.bytes);
    }
    return 0;
}

int32_t httpConnect(TcpSocket& s, const std::string& host, uint16_t port, const std::string& user,
                    const std::string& password, Clock::time_point deadline) {
    const std::string target =
        (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    std::string req = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!user.empty())
        req += "Proxy-Authorization: Basic " + base64(user + ":" + password) + "\r\n";
    req += "\r\n";
    if (int rc = s.sendAll(req))
        return rc;
    // The answer's head, byte by byte so no tunnel byte is taken with it.
    std::string head, one;
    while (head.size() < 8192 && (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)) {
        if (int rc = readExactly(s, 1, one, deadline))
            return rc;
        head += one;
    }
    // "HTTP/1.x 200 ..."
    const auto sp = head.find(' ');
    if (head.rfind("HTTP/", 0) != 0 || sp == std::string::npos || head.compare(sp + 1, 3, "200") != 0)
        return platform::net::WSAECONNREFUSED;
    return 0;
}

int32_t socks4(TcpSocket& s, bool resolveAtProxy, const std::string& host, uint16_t port, const std::string& user,
               Clock::time_point deadline) {
    in_addr addr{};
    const bool numeric = inet_pton(AF_INET, host.c_str(), &addr) == 1;
    if (!numeric && !resolveAtProxy)
        return platform::net::WSAHOST_NOT_FOUND;  // Socks4 carries IPv4 addresses only
    std::string req{4, 1, static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)};
    if (numeric)
        req.append(reinterpret_cast<const char*>(&addr), 4);
    else
        req += std::string{0, 0, 0, 1};
    req += user;
    req.push_back('\0');
    if (!numeric) {
        req += host;
        req.push_back('\0');
    }
    if (int rc = s.sendAll(req))
        return rc;
    std::string reply;
    if (int rc = readExactly(s, 8, reply, deadline))
        return rc;
    return reply[1] == 0x5A ? 0 : platform::net::WSAECONNREFUSED;
}

int32_t socks5(TcpSocket& s, const std::string& host, uint16_t port, const std::string& user,
               const std::string& password, Clock::time_point deadline) {
    const std::string hello = user.empty() ? std::string{5, 1, 0} : std::string{5, 2, 0, 2};
    if (int rc = s.sendAll(hello))
        return rc;
    std::string reply;
    if (int rc = readExactly(s, 2, reply, deadline))
        return rc;
    if (reply[0] != 5)
        return platform::net::WSAECONNREFUSED;
    if (reply[1] == 2 && !user.empty()) {
        if (user.size() > 255 || password.size() > 255)
            return platform::net::WSAEINVAL;
        std::string auth{1, static_cast<char>(user.size())};
        auth += user;
        auth.push_back(static_cast<char>(password.size()));
        auth += password;
        if (int rc = s.sendAll(auth))
            return rc;
        if (int rc = readExactly(s, 2, reply, deadline))
            return rc;
        if (reply[1] != 0)
            return platform::net::WSAECONNREFUSED;
    } else if (reply[1] != 0) {
        return platform::net::WSAECONNREFUSED;
    }
    if (host.size() > 255)
        return platform::net::WSAEINVAL;
    std::string req{5, 1, 0, 3, static_cast<char>(host.size())};
    req += host;
    req += std::string{static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)};
    if (int rc = s.sendAll(req))
        return rc;
    if (int rc = readExactly(s, 4, reply, deadline))
        return rc;
    if (reply[0] != 5 || reply[1] != 0)
        return platform::net::WSAECONNREFUSED;
    size_t rest = 0;
    std::string len;
    switch (reply[3]) {
        case 1:
            rest = 4 + 2;
            break;
        case 4:
            rest = 16 + 2;
            break;
        case 3:
            if (int rc = readExactly(s, 1, len, deadline))
                return rc;
            rest = static_cast<uint8_t>(len[0]) + 2u;
            break;
        default:
            return platform::net::WSAECONNREFUSED;
    }
    return readExactly(s, rest, reply, deadline);
}

}  // namespace

int32_t OpenProxyTunnel(TcpSocket& socket, const std::string& version, const std::string& host, uint16_t port,
                        const std::string& user, const std::string& password, int32_t timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (version == "Http")
        return httpConnect(socket, host, port, user, password, deadline);
    if (version == "Socks4" || version == "Socks4A")
        return socks4(socket, version == "Socks4A", host, port, user, deadline);
    if (version == "Socks5")
        return socks5(socket, host, port, user, password, deadline);
    return 0;  // direct
}

}  // namespace nimra

#pragma once

#include <cstdint>
#include <string>

#include "platform/net/TcpSocket.h"

namespace nimra {

// Opens a tunnel to host:port through a proxy on a socket already connected
// to that proxy: "Http" (CONNECT, Basic credentials when a user is given),
// "Socks4", "Socks4A" or "Socks5" (user name and password when given).
// 0 or a Winsock code (WSAECONNREFUSED when the proxy refuses, WSAETIMEDOUT).
int32_t OpenProxyTunnel(platform::net::TcpSocket& socket, const std::string& version, const std::string& host,
                        uint16_t port, const std::string& user, const std::string& password, int32_t timeoutMs);

}  // namespace nimra

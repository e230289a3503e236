#pragma once

#include <cstddef>
#include <cstdint>

// The connection record the host hands to Initialize and Connect. Texts are
// zero-terminated code page 936 bytes. Byte-exact: it crosses the library's
// exported functions.
namespace tavro {

struct ConnectInfo {
    int32_t serverCount;
    char servers[1000];
    int32_t clientType;
    int32_t idCount;  // at most 80
    int32_t ids[80];
    char user[32];
    int32_t proxyKind;  // 0 none, 1 HTTP CONNECT, 3 SOCKS4, 4 SOCKS4A, 5 SOCKS5
    char proxyHost[40];
    char proxyPort[8];
    char proxyUser[32];
    char proxyPassword[32];
    char proxyDomain[32];
    uint8_t autoReconnect;
};
static_assert(offsetof(ConnectInfo, clientType) == 1004);
static_assert(offsetof(ConnectInfo, ids) == 1012);
static_assert(offsetof(ConnectInfo, user) == 1332);
static_assert(offsetof(ConnectInfo, proxyKind) == 1364);
static_assert(offsetof(ConnectInfo, proxyHost) == 1368);
static_assert(offsetof(ConnectInfo, proxyPort) == 1408);
static_assert(offsetof(ConnectInfo, proxyUser) == 1416);
static_assert(offsetof(ConnectInfo, proxyDomain) == 1480);
static_assert(offsetof(ConnectInfo, autoReconnect) == 1512);
static_assert(sizeof(ConnectInfo) == 1516);

}  // namespace tavro

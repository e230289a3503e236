#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The client's own copy of the host's connection record and the parsed
// server list.
namespace tavro {

struct ConnectInfo;

// One quote server. Byte-exact: the line-quality cache stores these 64
// bytes per server in Tavro.ini.
struct ServerEntry {
    char host[40];  // zero-terminated, at most 39 characters
    char port[8];   // zero-terminated decimal, at most 7 characters
    int32_t group;  // 1 for the first group of the text ...; 99: failed the line test
    int32_t grade;  // 9 good, 5 slow or loaded, 0 failed or untested
    double reserved;
};
static_assert(sizeof(ServerEntry) == 64, "a server entry is 64 bytes");

constexpr int32_t kFailedGroup = 99;

enum ProxyKind : int32_t {
    kProxyNone = 0,
    kProxyHttp = 1,
    kProxySocks4 = 3,
    kProxySocks4A = 4,
    kProxySocks5 = 5,
};

// Texts are UTF-8 here (code page 936 in the host's record).
class CHQConnectSettings {
public:
    int32_t serverCount = 0;
    std::vector<ServerEntry> servers;
    std::string serverText;
    int32_t proxyKind = kProxyNone;
    std::string proxyHost;
    std::string proxyPort;
    int32_t clientType = 0;
    int32_t idCount = 0;
    std::vector<int32_t> ids;  // empty when the host gave none
    std::string userName;
    std::string proxyUser;
    std::string proxyPassword;
    std::string proxyDomain;
    uint8_t autoReconnect = 0;

    static CHQConnectSettings InitFromConnectInfo(const ConnectInfo& info);
    void AssignConnectInfo(const ConnectInfo& info);
    // Copies every field; an empty source array leaves this one's array.
    void Assign(const CHQConnectSettings& other);
    // Rebuilds the servers from the server text: groups in the order
    // written, servers within a group shuffled by a generator seeded with
    // the tick count times the number of entries.
    void ParseServerList();
};

// Parses `text` with a given seed (ParseServerList seeds from the clock).
std::vector<ServerEntry> ParseServerText(const std::string& text, uint64_t seed);

}  // namespace tavro

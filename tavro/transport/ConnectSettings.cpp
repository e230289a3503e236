/*
 * Turns the host's fixed-size connection record into settings held as UTF-8 strings and vectors,
 * and splits the server text into fixed-size entries. InitFromConnectInfo fills a fresh object
 * through AssignConnectInfo, which converts the texts first and then has ParseServerList build the
 * servers from serverText. The parsing itself depends only on its text and seed, so a given seed
 * repeats the same order with the same library. Assign copies one settings object into another.
 */
#include "tavro/transport/ConnectSettings.h"

#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "tavro/transport/ConnectInfo.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace tavro {

namespace {

// A fixed char field of the host's record as UTF-8 text (never reads past it).
std::string fieldText(const char* field, size_t size) {
    // A field filled to its last byte has no terminator; strnlen then yields the full size.
    size_t n = strnlen(field, size);
    return platform::text::cp936ToUtf8(std::string_view(field, n));
}

// Copies at most capacity - 1 bytes and terminates.
void setField(char* dst, size_t capacity, const std::string& value) {
    // Zeroing first leaves the last byte as terminator: a 45-character host in a 40-byte field
    // keeps its first 39 characters.
    std::memset(dst, 0, capacity);
    std::memcpy(dst, value.data(), std::min(value.size(), capacity - 1));
}

}  // namespace

std::vector<ServerEntry> ParseServerText(const std::string& text, uint64_t seed) {
    // Entries end at every separator, so n = separators + 1.
    struct Raw {
        std::string text;
        int32_t group;
    };
    std::vector<Raw> raw;
    int32_t group = 1;
    std::string current;
    for (char c : text) {
        // Both separators end an entry, but only ';' opens a new group: "a,b;c" gives a and b in
        // group 1 and c in group 2. Empty text still yields one entry, with an empty host.
        if (c == ';' || c == ',') {
            raw.push_back({current, group});
            current.clear();
            if (c == ';')
                ++group;
        } else {
            current += c;
        }
    }
    raw.push_back({current, group});

    const size_t n = raw.size();
    std::vector<size_t> index(n);
    for (size_t i = 0; i < n; ++i)
        index[i] = i;
    // Shuffle within each group's range only, so groups keep their order.
    std::mt19937_64 random(seed);
    // Each pass covers one run of equal group numbers. For "a,b;c" the runs are [0,2) and [2,3),
    // so a and b may swap while c stays last.
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end < n && raw[end].group == raw[start].group)
            ++end;
        std::shuffle(index.begin() + static_cast<std::ptrdiff_t>(start),
                     index.begin() + static_cast<std::ptrdiff_t>(end), random);
        start = end;
    }

    std::vector<ServerEntry> servers(n);
    for (size_t i = 0; i < n; ++i) {
        std::string entry;
        for (char c : raw[i].text)
            if (c != ' ' && c != '\r' && c != '\n')
                entry += c;
        std::string host = entry;
        std::string port = "443";
        if (auto colon = entry.find(':'); colon != std::string::npos) {
            host = entry.substr(0, colon);
            port = entry.substr(colon + 1);
        }
        // Entry i lands in its shuffled position, which lies within its own group's range.
        ServerEntry& s = servers[index[i]];
        std::memset(&s, 0, sizeof s);
        // Longer hosts and ports than the entry holds are cut.
        setField(s.host, sizeof s.host, host);
        setField(s.port, sizeof s.port, port);
        s.group = raw[i].group;
        s.grade = 0;
        s.reserved = 0.0;
    }
    return servers;
}

void CHQConnectSettings::ParseServerList() {
    const size_t separators = static_cast<size_t>(
        std::count_if(serverText.begin(), serverText.end(), [](char c) { return c == ';' || c == ','; }));
    const uint64_t seed = static_cast<uint64_t>(platform::systemClock().nowMs()) * (separators + 1);
    servers = ParseServerText(serverText, seed);
    // Replaces the count taken from the host's record with the number of entries parsed.
    serverCount = static_cast<int32_t>(servers.size());
}

void CHQConnectSettings::AssignConnectInfo(const ConnectInfo& info) {
    serverCount = info.serverCount;
    serverText = fieldText(info.servers, sizeof info.servers);
    proxyKind = info.proxyKind;
    proxyHost = fieldText(info.proxyHost, sizeof info.proxyHost);
    proxyPort = fieldText(info.proxyPort, sizeof info.proxyPort);
    clientType = info.clientType;
    // The record holds 80 ids, so the clamp also bounds the copy below.
    idCount = std::clamp(info.idCount, 0, 80);
    userName = fieldText(info.user, sizeof info.user);
    proxyUser = fieldText(info.proxyUser, sizeof info.proxyUser);
    proxyPassword = fieldText(info.proxyPassword, sizeof info.proxyPassword);
    proxyDomain = fieldText(info.proxyDomain, sizeof info.proxyDomain);
    autoReconnect = info.autoReconnect;
    // Needs serverText, so it runs after the texts are converted.
    ParseServerList();
    if (idCount > 0)
        ids.assign(info.ids, info.ids + idCount);
}

CHQConnectSettings CHQConnectSettings::InitFromConnectInfo(const ConnectInfo& info) {
    CHQConnectSettings s;
    s.AssignConnectInfo(info);
    return s;
}

void CHQConnectSettings::Assign(const CHQConnectSettings& other) {
    if (this == &other)
        return;
    serverCount = other.serverCount;
    // An empty source keeps the target's old servers; a caller wanting an exact copy must start
    // from a fresh object, as CHQSocket::Configure does.
    if (!other.servers.empty())
        servers = other.servers;
    serverText = other.serverText;
    proxyKind = other.proxyKind;
    proxyHost = other.proxyHost;
    proxyPort = other.proxyPort;
    clientType = other.clientType;
    idCount = other.idCount;
    if (!other.ids.empty())
        ids = other.ids;
    userName = other.userName;
    proxyUser = other.proxyUser;
    proxyPassword = other.proxyPassword;
    proxyDomain = other.proxyDomain;
    autoReconnect = other.autoReconnect;
}

}  // namespace tavro

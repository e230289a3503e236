#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IZrSession;

// Which servers are the system's own: the session's configured servers.
// Session headers (session id, user id) go only to them. An entry is a host
// name or address, optionally with a scheme and a port ("host",
// "host:8001", "https://host:8443/path"); a URL is own when its host matches
// (exactly, or a name at a dot boundary: "news.example.com" belongs to
// "example.com", "badexample.com" does not) and so do the scheme and port
// where the entry names them. One policy serves every HTTP client of the
// program; it is filled after login and read from any thread.
namespace core {

class THostPolicy {
public:
    struct Entry {
        std::string scheme;  // "http", "https", or empty for either
        std::string host;    // lower case, no brackets
        int port = 0;        // 0: any port
    };

    // Replaces the own servers. Entries that name no host, or a scheme other
    // than http and https, are ignored.
    void SetHosts(const std::vector<std::string>& hosts);
    void AddHost(std::string_view host);
    // The addresses of every server of the session's list.
    void SetHostsFromSession(IZrSession* session);
    std::vector<Entry> Hosts() const;

    bool IsOwnUrl(std::string_view url) const;

    // An entry as SetHosts reads it; nullopt when it names no host. A port
    // that is not a number from 1 to 65535 counts as none.
    static std::optional<Entry> ParseEntry(std::string_view entry);

private:
    mutable std::mutex mutex_;
    std::vector<Entry> hosts_;
};

}  // namespace core

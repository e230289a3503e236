#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class IZrSession;

// Which hosts are the system's own: the hosts of the session's configured
// servers. Session headers (session id, user id) go only to them, matched
// exactly or at a dot boundary ("news.example.com" belongs to "example.com",
// "badexample.com" does not). One policy serves every HTTP client of the
// program; it is filled after login and read from any thread.
namespace core {

class THostPolicy {
public:
    // Replaces the own hosts. Entries may be host names, "host:port" or
    // URLs; only their host part counts. Empty entries are ignored.
    void SetHosts(const std::vector<std::string>& hosts);
    void AddHost(std::string_view host);
    // The hosts of every server of the session's list.
    void SetHostsFromSession(IZrSession* session);
    std::vector<std::string> Hosts() const;

    bool IsOwnHost(std::string_view host) const;
    bool IsOwnUrl(std::string_view url) const;

    // The host part of "host", "host:port", "[v6]:port" or a URL, lower case.
    static std::string NormalizeHost(std::string_view entry);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> hosts_;
};

}  // namespace core

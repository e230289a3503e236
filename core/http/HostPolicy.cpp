#include "core/http/HostPolicy.h"

#include <algorithm>

#include "core/contracts/ISession.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace core {
namespace {
// An address is matched exactly; only names own their sub-domains.
bool isAddress(const std::string& host) {
    return host.find(':') != std::string::npos ||
           std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}
}  // namespace

std::string THostPolicy::NormalizeHost(std::string_view entry) {
    while (!entry.empty() && entry.front() == ' ')
        entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ')
        entry.remove_suffix(1);
    if (entry.find("://") != std::string_view::npos)
        return platform::http::hostOfUrl(entry);
    std::string_view host = entry.substr(0, entry.find('/'));
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        host = close == std::string_view::npos ? host.substr(1) : host.substr(1, close - 1);
    } else if (std::count(host.begin(), host.end(), ':') == 1) {
        host = host.substr(0, host.find(':'));
    }
    while (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    return platform::text::asciiLower(host);
}

void THostPolicy::SetHosts(const std::vector<std::string>& hosts) {
    std::vector<std::string> normalized;
    for (const auto& h : hosts) {
        std::string n = NormalizeHost(h);
        if (!n.empty())
            normalized.push_back(std::move(n));
    }
    std::lock_guard lock(mutex_);
    hosts_ = std::move(normalized);
}

void THostPolicy::AddHost(std::string_view host) {
    std::string n = NormalizeHost(host);
    if (n.empty())
        return;
    std::lock_guard lock(mutex_);
    hosts_.push_back(std::move(n));
}

void THostPolicy::SetHostsFromSession(IZrSession* session) {
    std::vector<std::string> hosts;
    if (session) {
        const std::int32_t n = session->GetServerCount();
        for (std::int32_t i = 0; i < n; ++i)
            if (const TZrServerItem* s = session->GetServer(i))
                hosts.push_back(s->FServerAddress);
    }
    SetHosts(hosts);
}

std::vector<std::string> THostPolicy::Hosts() const {
    std::lock_guard lock(mutex_);
    return hosts_;
}

bool THostPolicy::IsOwnHost(std::string_view host) const {
    const std::string h = NormalizeHost(host);
    if (h.empty())
        return false;
    std::lock_guard lock(mutex_);
    for (const auto& own : hosts_) {
        if (h == own)
            return true;
        if (!isAddress(own) && h.size() > own.size() && h.compare(h.size() - own.size(), own.size(), own) == 0 &&
            h[h.size() - own.size() - 1] == '.')
            return true;
    }
    return false;
}

bool THostPolicy::IsOwnUrl(std::string_view url) const { return IsOwnHost(platform::http::hostOfUrl(url)); }

}  // namespace core

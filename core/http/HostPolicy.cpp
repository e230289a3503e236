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

// Digits only (no sign, no blank): a port as a URL writes it.
int portOf(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<int>(platform::text::parseInteger(text, 0, 65535).value_or(0));
}

bool hostMatches(const std::string& own, const std::string& host) {
    if (host == own)
        return true;
    return !isAddress(own) && host.size() > own.size() &&
           host.compare(host.size() - own.size(), own.size(), own) == 0 && host[host.size() - own.size() - 1] == '.';
}

}  // namespace

std::optional<THostPolicy::Entry> THostPolicy::ParseEntry(std::string_view entry) {
    entry = platform::text::trim(entry, " \t");
    Entry e;
    if (const auto sep = entry.find("://"); sep != std::string_view::npos) {
        e.scheme = platform::text::asciiLower(entry.substr(0, sep));
        if (e.scheme != "http" && e.scheme != "https")
            return std::nullopt;
        entry.remove_prefix(sep + 3);
    }
    std::string_view host = entry.substr(0, entry.find_first_of("/?#"));
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        if (host.size() > close + 1 && host[close + 1] == ':')
            port = host.substr(close + 2);
        host = host.substr(1, close - 1);
    } else if (std::count(host.begin(), host.end(), ':') == 1) {
        port = host.substr(host.find(':') + 1);
        host = host.substr(0, host.find(':'));
    }
    while (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    if (host.empty())
        return std::nullopt;
    e.host = platform::text::asciiLower(host);
    e.port = portOf(port);
    return e;
}

void THostPolicy::SetHosts(const std::vector<std::string>& hosts) {
    std::vector<Entry> parsed;
    for (const auto& h : hosts)
        if (auto e = ParseEntry(h))
            parsed.push_back(std::move(*e));
    std::lock_guard lock(mutex_);
    hosts_ = std::move(parsed);
}

void THostPolicy::AddHost(std::string_view host) {
    auto e = ParseEntry(host);
    if (!e)
        return;
    std::lock_guard lock(mutex_);
    hosts_.push_back(std::move(*e));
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

std::vector<THostPolicy::Entry> THostPolicy::Hosts() const {
    std::lock_guard lock(mutex_);
    return hosts_;
}

bool THostPolicy::IsOwnUrl(std::string_view url) const {
    const auto origin = platform::http::originOfUrl(url);
    if (!origin)
        return false;
    std::string host = origin->host;
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    std::lock_guard lock(mutex_);
    return std::any_of(hosts_.begin(), hosts_.end(), [&](const Entry& own) {
        return hostMatches(own.host, host) && (own.scheme.empty() || own.scheme == origin->scheme) &&
               (own.port == 0 || own.port == origin->port);
    });
}

}  // namespace core

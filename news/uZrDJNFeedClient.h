#pragma once

// How the RSS reader fetches a feed of a host that is not one of the
// session's servers: a plain HTTP client that keeps the address as written
// (paths are case-sensitive), verifies TLS, follows only http(s) redirects,
// caps the answer and sends no session or user header. Feeds on a session
// alias go through the communication pool instead (FeedOnSessionAlias).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace news {

struct TZrFeedClientSettings {
    std::string CaFile;  // empty: the system's authorities
    std::size_t MaxBytes = 4 * 1024 * 1024;
    int MaxRedirects = 5;
    std::chrono::milliseconds Timeout{30000};
};

// The alias of a feed address whose host is one of the session's aliases
// ("http://NEWSSERVER/rss/a.xml" with "NEWSSERVER" known); empty otherwise.
std::string FeedOnSessionAlias(const std::string& AUrl, const std::vector<std::string>& AAliases);

// The feed's bytes on status 200; nullopt (and AError) otherwise.
std::optional<std::string> DownloadForeignFeed(const std::string& AUrl, const TZrFeedClientSettings& ASettings,
                                               std::string* AError = nullptr);

}  // namespace news

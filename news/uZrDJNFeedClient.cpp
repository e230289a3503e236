/*
 * Decides whether a feed address belongs to a session server and fetches other addresses directly
 * over HTTP. An empty result from FeedOnSessionAlias tells the caller to use DownloadForeignFeed.
 * Neither function keeps state between calls.
 */
#include "news/uZrDJNFeedClient.h"

#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace news {

std::string FeedOnSessionAlias(const std::string& AUrl, const std::vector<std::string>& AAliases) {
    std::string_view rest = AUrl;
    for (std::string_view scheme : {"http://", "https://"})
        if (platform::text::asciiLower(rest.substr(0, scheme.size())) == scheme)
            rest.remove_prefix(scheme.size());
    // The host ends before a port or query too: "NEWSSERVER:8080/a.xml" gives "NEWSSERVER".
    const std::string host(rest.substr(0, rest.find_first_of("/:?")));
    for (const std::string& alias : AAliases)
        if (!alias.empty() && platform::text::asciiEqualNoCase(alias, host))
            return alias;
    return {};
}

std::optional<std::string> DownloadForeignFeed(const std::string& AUrl, const TZrFeedClientSettings& ASettings,
                                               std::string* AError) {
    platform::http::Request request;
    request.url = AUrl;
    request.maxRedirects = ASettings.MaxRedirects;
    request.maxBodyBytes = ASettings.MaxBytes;
    request.caFile = ASettings.CaFile;
    request.connectTimeout = ASettings.Timeout;
    request.totalTimeout = ASettings.Timeout;
    // No own-host headers: a foreign server never sees the session.
    const platform::http::Response response = platform::http::perform(request);
    if (response.completed() && response.status == 200)
        return response.body;
    // The "status " prefix matters to ContextFeedFetcher: "status 404" counts as a refusal, other
    // text as a connection fault.
    if (AError)
        *AError = response.completed() ? "status " + std::to_string(response.status) : response.errorText;
    return std::nullopt;
}

}  // namespace news

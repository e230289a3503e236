/*
 * Classifies, trims, joins and splits addresses by plain text search, without looking anything up
 * or decoding escapes. The checks answer yes or no, and the other functions return strings of
 * their own, so results do not depend on the caller's buffer.
 */
#include "core/url/ServerAddress.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace core::url {

namespace {

// The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative there
// and count as control characters.
bool hasBlankOrControl(std::string_view AText) {
    return std::any_of(AText.begin(), AText.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == '\x7F'; });
}

}  // namespace

bool IsWebAddress(std::string_view AUrl) {
    const std::size_t colon = AUrl.find("://");
    if (colon == std::string_view::npos)
        return false;
    const std::string scheme = platform::text::asciiLower(AUrl.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return false;
    const std::string_view rest = AUrl.substr(colon + 3);
    // Without a path, query or fragment the search gives npos, and substr then takes all that is
    // left.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.front() == ':' || authority.front() == '@')
        return false;
    return !hasBlankOrControl(AUrl);
}

bool IsOpenableLink(std::string_view AUrl) {
    constexpr std::string_view kMail = "mailto:";
    // The size must be strictly greater, so a bare "mailto:" falls through to the web check, which
    // refuses it for lack of "://".
    if (AUrl.size() > kMail.size() && platform::text::asciiEqualNoCase(AUrl.substr(0, kMail.size()), kMail))
        return !hasBlankOrControl(AUrl);
    return IsWebAddress(AUrl);
}

std::string StripHttpPrefix(std::string_view AAddress) {
    constexpr std::string_view kHttp = "http://";
    if (AAddress.size() >= kHttp.size() && platform::text::asciiEqualNoCase(AAddress.substr(0, kHttp.size()), kHttp))
        AAddress.remove_prefix(kHttp.size());
    return std::string(AAddress);
}

std::string UrlOnAddress(std::string_view AAddress, std::string_view APath) {
    std::string url;
    if (AAddress.find("://") == std::string_view::npos)
        url = "http://";
    url += AAddress;
    url += APath;
    return url;
}

std::string GetURLPath(std::string_view AURL) {
    std::string upper = platform::text::asciiUpper(AURL);
    // A secured address loses its scheme too, so its path is the action.
    for (std::string_view scheme : {std::string_view("HTTP://"), std::string_view("HTTPS://")})
        if (upper.starts_with(scheme)) {
            upper.erase(0, scheme.size());
            break;
        }
    const std::size_t slash = upper.find('/');
    return slash == std::string::npos ? upper : upper.substr(slash);
}

TUrlParts SplitUrl(std::string_view AURL) {
    TUrlParts parts;
    // The views below point into this copy, so it must not change after the backslashes are
    // replaced.
    std::string url(AURL);
    std::replace(url.begin(), url.end(), '\\', '/');
    std::string_view rest = url;
    if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        parts.Protocol = rest.substr(0, scheme);
        rest.remove_prefix(scheme + 3);
        const std::size_t slash = rest.find('/');
        const std::string_view hostPort = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        const std::size_t colon = hostPort.find(':');
        parts.Host = hostPort.substr(0, colon);
        if (colon != std::string_view::npos)
            parts.Port = hostPort.substr(colon + 1);
    }
    const std::size_t last = rest.rfind('/');
    // The path keeps its last slash: "a/b.htm" splits into "a/" and "b.htm". Without any slash the
    // path is empty and becomes "/" below.
    const std::size_t docStart = last == std::string_view::npos ? 0 : last + 1;
    parts.Path = rest.substr(0, docStart);
    if (parts.Path.empty() || parts.Path.front() != '/')
        parts.Path.insert(0, "/");
    std::string_view document = rest.substr(docStart);
    if (const std::size_t hash = document.find('#'); hash != std::string_view::npos) {
        parts.Bookmark = document.substr(hash + 1);
        document = document.substr(0, hash);
    }
    parts.Document = document;
    return parts;
}

}  // namespace core::url

#include "core/url/ServerAddress.h"

#include "platform/text/Text.h"

namespace core::url {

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

}  // namespace core::url

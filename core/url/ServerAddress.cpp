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

}  // namespace core::url

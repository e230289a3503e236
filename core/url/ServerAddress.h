#pragma once

#include <string>
#include <string_view>

// Server addresses as the session's aliases give them ("http://1.2.3.4:8080"
// or "1.2.3.4:8080") and the URLs built on them.
namespace core::url {

// The address without a leading "http://"; any other scheme ("https://")
// stays, so a secured server is never reached in clear.
std::string StripHttpPrefix(std::string_view AAddress);

// "http://" + address + path for a bare address; an address that kept its
// scheme is used as it stands.
std::string UrlOnAddress(std::string_view AAddress, std::string_view APath);

}  // namespace core::url

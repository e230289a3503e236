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

// The action of a request to a URL: the URL upper-cased, without its
// scheme, from the first "/" on (the whole rest when it has none), as the
// communication pool posts it: "http://host/Pelmo/DataBroker.aspx?a=b" gives
// "/PELMO/DATABROKER.ASPX?A=B".
std::string GetURLPath(std::string_view AURL);

}  // namespace core::url

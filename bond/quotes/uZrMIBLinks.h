#pragma once

// The benchmark-rate page's address and the links of its web page that
// become terminal actions. Any thread.

#include <string>
#include <string_view>

namespace bond::quotes {

inline constexpr const char* kMIBServerAlias = "pelmodataserver";

// "http://" + the server + the page's path + "?&USERID=" + the user,
// percent-encoded so that it stays one value. The session id is not put in
// the address: the page's session header carries it.
std::string MarketRateInfoUrl(std::string_view AServer, std::string_view AUserID);

enum class TMIBLinkAction {
    Navigate,  // an ordinary page of the service
    KLine,     // "!KLINE(%22code%22)": that security's K-line
    Curve,     // a link neither to a page nor with a scheme: the rate curve
};
// What a link asks for; the code of a K-line link (upper-cased, at most 100
// characters) in ACode.
TMIBLinkAction MIBLinkAction(std::string_view AURL, std::string& ACode);

}  // namespace bond::quotes

/*
 * Builds the rate page's address and sorts a clicked link by its document part alone, upper-cased
 * first so that letter case does not matter. The K-line mark is looked for before the page and
 * scheme tests.
 */
#include "bond/quotes/uZrMIBLinks.h"

#include "core/url/ServerAddress.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace bond::quotes {

namespace {

void eraseAll(std::string& AText, std::string_view APart) {
    for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at))
        AText.erase(at, APart.size());
}

}  // namespace

std::string MarketRateInfoUrl(std::string_view AServer, std::string_view AUserID) {
    return "http://" + std::string(AServer) +
           "/Pelmo/web/Bond/InterestRate/MarketRateInfo.aspx?&USERID=" + platform::http::percentEncode(AUserID);
}

TMIBLinkAction MIBLinkAction(std::string_view AURL, std::string& ACode) {
    const std::string document = platform::text::asciiUpper(core::url::SplitUrl(AURL).Document);
    constexpr std::string_view kKLine = "!KLINE";
    if (const std::size_t at = document.find(kKLine); at != std::string::npos) {
        // "!KLINE(%22080005%22)" is cut to "(%22080005%22)" and ends as "080005". The cap of 100
        // characters is applied before the wrappers are erased, so they count towards it.
        ACode = document.substr(at + kKLine.size(), 100);
        eraseAll(ACode, "(%22");
        eraseAll(ACode, "%22)");
        return TMIBLinkAction::KLine;
    }
    if (document.find(".ASPX") == std::string::npos && document.find(':') == std::string::npos)
        return TMIBLinkAction::Curve;
    return TMIBLinkAction::Navigate;
}

}  // namespace bond::quotes

/*
 * Builds the addresses that the report centre opens and decides whether a link leads to a page
 * form, a browser, an error or nothing. ReportWebPageFor answers a few fixed words itself and
 * hands other text to InterpretCustomLink, which parses the link and resolves its macros. Server
 * aliases pass through AddressOfAlias, so the caller's TURCLinkEnv settles where they point. The
 * user and session ids are added only to addresses that IsOwnUrl accepts.
 */
#include "reportcentre/layout/URCWebLinks.h"

#include <cstdlib>

#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/URCCustomDT.h"

namespace reportcentre::layout {

namespace {

std::string AddressOfAlias(const TURCLinkEnv& AEnv, const std::string& AAlias) {
    return AEnv.AddressOf ? AEnv.AddressOf(AAlias) : AAlias;
}

// "http://" + the alias's address + the path (a qualified address keeps
// its scheme).
std::string OnAlias(const TURCLinkEnv& AEnv, const std::string& AAlias, std::string_view APath) {
    return core::url::UrlOnAddress(AddressOfAlias(AEnv, AAlias), APath);
}

bool IsWebUrl(std::string_view AUrl) { return core::url::IsWebAddress(AUrl); }

// The first pair with that key wins, whatever its letter case. The value comes back in lower case,
// and a missing key gives an empty text.
std::string ParamOf(const TZrURCParseResult& AResult, std::string_view AKey) {
    for (const TZrURCKeyValuePair& pair : AResult.ParamList)
        if (platform::text::asciiEqualNoCase(pair.Name, AKey))
            return platform::text::asciiLower(pair.Value);
    return {};
}

// A size key: its number, or 0 (keep) when it is none.
int SizeOf(const TZrURCParseResult& AResult, std::string_view AKey) {
    // Signs, spaces and units fail the digit test, so "800px" and "-5" both give 0.
    const std::string text = ParamOf(AResult, AKey);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<int>(platform::text::parseInteger(text, 0, 999999).value_or(0));
}

// Parses with the alias macros resolved; an unknown name becomes empty text. The user and session
// macros are filled only when AOwn is set, and "rppauth" stays empty in either case.
void ParseLink(std::string_view AText, const TURCLinkEnv& AEnv, bool AOwn, TZrURCParseResult& AResult) {
    TZrURCCustomDTParser parser;
    parser.SetOnMacroGetter([&AEnv, AOwn](const std::string& AMacro) {
        const std::string name = platform::text::asciiLower(AMacro);
        if (name == "userid")
            return AOwn ? AEnv.UserID : std::string();
        if (name == "session")
            return AOwn ? AEnv.SessionID : std::string();
        if (name == "rppauth")
            return std::string();
        for (const std::string& alias : AEnv.Aliases)
            if (platform::text::asciiLower(alias) == name)
                return AddressOfAlias(AEnv, alias);
        return std::string();
    });
    parser.Parse(AText, AResult);
}

}  // namespace

std::string WebReportUrl(std::string_view AReportID, const TURCLinkEnv& AEnv) {
    std::string url(AReportID);
    const std::string upper = platform::text::asciiUpper(url);
    std::size_t from = upper.starts_with("HTTP://") ? 7 : 0;
    const std::size_t slash = url.find('/', from);
    const std::string host = upper.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    const std::string rest = slash == std::string::npos ? std::string() : url.substr(slash);
    url = OnAlias(AEnv, host, rest);
    // The search runs over the finished address; without a closing bracket the text stays as it
    // is.
    const std::size_t open = url.find('[');
    const std::size_t close = open == std::string::npos ? std::string::npos : url.find(']', open);
    if (close != std::string::npos)
        url.replace(open, close - open + 1, AddressOfAlias(AEnv, url.substr(open + 1, close - open - 1)));
    return url;
}

TURCWebAction ReportWebPageFor(std::string_view AText, std::string_view AZelmCode, const TURCLinkEnv& AEnv) {
    TURCWebAction action;
    const std::size_t semi = AText.find(';');
    // A text whose first semicolon is its last character names no target, so the action stays
    // None.
    if (AText.empty() || (semi != std::string_view::npos && semi + 1 == AText.size()))
        return action;
    // Drops the market suffix: "600000.SH" gives "600000", and a code of three characters or fewer
    // gives an empty text.
    const std::string code(AZelmCode.substr(0, AZelmCode.size() > 3 ? AZelmCode.size() - 3 : 0));
    const std::string rpp = "/Zelmrpphost/default.aspx?&version=ZelmTembra_1_0&tabid=1&col=";
    action.Kind = TURCWebAction::Page;
    if (AText == "评级" || AText == "预测") {
        action.Module = AText == "评级" ? "SingleRating" : "SingleEPS";
        action.Url =
            OnAlias(AEnv, "rppserver",
                    rpp + (AText == "评级" ? "10101" : "10201") + "&module=" + action.Module + "&StockCode=" + code);
        return action;
    }
    if (AText == "报告连接" || AText == "报告链接") {
        action.Module = "SingleReport";
        // The address is built first because IsOwnUrl judges it; for a foreign server the userid
        // parameter stays but is empty.
        std::string url =
            OnAlias(AEnv, "zelmreportserver",
                    "/ZelmRCHost/report/reportqueryagent.aspx?quickquerycondition=StockCode&value=" + code);
        // The user's id goes to the system's own servers only.
        url += "&userid=" + (AEnv.IsOwnUrl && AEnv.IsOwnUrl(url) ? AEnv.UserID : std::string());
        action.Url = std::move(url);
        action.Caption = "Zelm资讯研究报告平台";
        action.Width = 1024;
        return action;
    }
    const std::string_view filing = "申报稿链接";
    const std::size_t at = AText.find(filing);
    if (at == std::string_view::npos)
        return InterpretCustomLink(AText, AEnv);
    action.Module = std::string(filing);
    // The separator after the word is skipped.
    const std::size_t from = at + filing.size() + 1;
    const std::string link = from < AText.size() ? std::string(AText.substr(from)) : std::string();
    action.Url = OnAlias(AEnv, "newsserver", "/zelmnet/" + link);
    return action;
}

TURCWebAction InterpretCustomLink(std::string_view AText, const TURCLinkEnv& AEnv) {
    TURCWebAction action;
    if (AText.empty())
        return action;
    // The protocol's name in lower case; the address keeps its case.
    std::string text(AText);
    if (const std::size_t scheme = text.find("://"); scheme != std::string::npos) {
        const std::size_t semi = text.rfind(';', scheme);
        const std::size_t start = semi == std::string::npos ? 0 : semi + 1;
        for (std::size_t i = start; i < scheme; ++i)
            text[i] = platform::text::asciiLower(text[i]);
    }
    // The first pass leaves the user and session macros empty, because the target address is known
    // only after parsing. A second pass fills them once IsOwnUrl has accepted that address.
    TZrURCParseResult result;
    ParseLink(text, AEnv, false, result);
    if (result.IsSyntxError) {
        action.Kind = TURCWebAction::Error;
        action.Message = "Please handle error:" + result.ErrorMsg;
        return action;
    }
    // The user and session macros only for the session's own servers.
    if (AEnv.IsOwnUrl && AEnv.IsOwnUrl(result.Url))
        ParseLink(text, AEnv, true, result);
    // Protocols other than these two fall through with Kind still None, and so does an http link
    // whose address fails IsWebUrl.
    if (result.Protcol == upHttp && IsWebUrl(result.Url)) {
        action.Kind = TURCWebAction::Page;
        action.Module = "Details";
        action.Url = result.Url;
        action.Caption = ParamOf(result, "title");
        action.Width = SizeOf(result, "width");
        action.Height = SizeOf(result, "height");
    } else if (result.Protcol == upIE && result.Url.size() > 5) {
        // "ie://" names the system's browser; what it opens is a web address.
        std::string url = result.Url.substr(5);
        if (!IsWebUrl(url))
            url = "http://" + url;
        action.Kind = TURCWebAction::Browser;
        action.Url = std::move(url);
    }
    return action;
}

}  // namespace reportcentre::layout

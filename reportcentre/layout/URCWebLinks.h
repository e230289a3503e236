#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The report centre's web addresses: web reports of a topic's list, the
// pages a report cell's link opens (ratings, forecasts, research reports,
// filings) and the custom links of report cells. Qt-free.
namespace reportcentre::layout {

struct TURCLinkEnv {
    // The configured address of a server alias (the alias itself when none).
    std::function<std::string(const std::string& AAlias)> AddressOf;
    // The session's server aliases, in its order (the links' macros).
    std::vector<std::string> Aliases;
    std::string UserID, SessionID;
    // Whether an address is one of the session's own servers: only those
    // get the user and session macros.
    std::function<bool(std::string_view AUrl)> IsOwnUrl;
};

// A web report's address: its host read as a server alias, and a bracketed
// alias in the rest replaced by its address (the first one).
std::string WebReportUrl(std::string_view AReportID, const TURCLinkEnv& AEnv);

// What following a report cell's link does.
struct TURCWebAction {
    enum TKind { None, Page, Browser, Error } Kind = None;
    // Page: "SingleRating", "SingleEPS", "SingleReport", "Details" or
    // "申报稿链接".
    std::string Module;
    std::string Url;
    std::string Caption;
    int Width = 0, Height = 0;  // 0 keeps the form's
    std::string Message;        // Error
};

// A cell's link text with the row's security code ("600000.SH").
TURCWebAction ReportWebPageFor(std::string_view AText, std::string_view AZelmCode, const TURCLinkEnv& AEnv);
// A custom link ("text;http://[alias]/path?title=...&width=800"): http
// opens the page form, ie the browser (http and https only); dialog, cmd,
// page and link open nothing; a syntax error gives its message and nothing
// else.
TURCWebAction InterpretCustomLink(std::string_view AText, const TURCLinkEnv& AEnv);

}  // namespace reportcentre::layout

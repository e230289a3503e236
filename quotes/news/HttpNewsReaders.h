#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/news/NewsRecords.h"

// The HTTP news lists' pure steps: the packed XML and binary answers of the
// news services, the dates they show, and what a news page's navigation may
// do (the session header, "!PAGE(" command links).
namespace quotes::news {

struct TGPStockNewsItem {
    std::int32_t ID = 0;
    std::string NewsDate;
    std::string URL;
    std::string Title;
    bool Browsed = false;
    std::string StockName;
};
using TGPStockNewsList = std::vector<TGPStockNewsItem>;

// "MM-DD HH:MM" from a date text of at least 12 characters ("yyyymmddHHMM..."),
// "MM-DD" alone for ids -1 and -2, empty for a shorter text.
std::string FormatXmlNewsDate(std::string_view ADate, std::int32_t AID);

// The rows of a packed XML answer: the "item" nodes of "items" in order. A
// stream that is empty, cannot be expanded or is no XML gives no rows.
TGPScrollNewsList ParseScrollNewsXml(std::string_view APacked);
TGPStockNewsList ParseStockNewsXml(std::string_view APacked);

// The rows of a packed binary channel answer (Int16 count, then per record
// nine Int32-length ANSI texts, little-endian). A length past 1023 reads as
// an empty text and its bytes are skipped; a record cut short ends the
// reading and the rows before it stay.
TGPScrollNewsList ParseScrollNewsBinary(std::string_view APacked);

// " MM-DD HH:MM" when the text reads as a date and time, else the text.
std::string FormatBinaryNewsDate(const std::string& ADate);

// What a news page does with a navigation it is about to make.
struct TNewsNavigation {
    bool Cancel = false;
    // Ask for the session header (only for the system's own servers).
    bool NeedSession = false;
    // A quote page to open: "KLINE" or "MINUTE" as written, and the code.
    std::optional<std::pair<std::string, std::string>> Page;
};

// AURL: the address navigated to; AIsOwnHost: whether it is one of the
// system's servers; AFromTrustedPage: whether the page it is navigated from
// may run terminal commands. A "!PAGE(" link is always cancelled; it opens a
// quote page only from a trusted page.
TNewsNavigation DecideNewsNavigation(const std::string& AURL, bool AIsOwnHost, bool AFromTrustedPage);

// The address a row of the HTTP news list opens: its URL with "usertype="
// and the login user type added for types "5" and "6" (after "?" when the
// address has none, else "&"); nullopt when it is no web address.
std::optional<std::string> ScrollNewsPageAddress(const std::string& AUrl, const std::string& ALoginUserType);

}  // namespace quotes::news

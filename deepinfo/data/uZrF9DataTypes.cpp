/*
 * Implements the attribute list and turns the texts of files and captions into enumerations,
 * report dates and time spans, and partly back. The list finds names by a linear search that
 * ignores ASCII case, and adding goes through that search to keep names unique. The conversions
 * keep no state between calls and answer unknown text with a default, an empty text or the input
 * itself instead of failing. Deleting from the list is the exception: it throws on a bad index.
 */
#include "deepinfo/data/uZrF9DataTypes.h"

#include "core/datetime/ServerClock.h"
#include "platform/text/Text.h"

namespace deepinfo::data {

using platform::text::asciiEqualNoCase;

// An existing item keeps its value and its first spelling: after "Name", adding "NAME" returns the
// item still called "Name".
TZrAttributeItem* TZrAttributes::Add(std::string_view AName) {
    const int i = IndexOf(AName);
    if (i >= 0)
        return &FItems[static_cast<std::size_t>(i)];
    FItems.emplace_back(std::string(AName));
    return &FItems.back();
}

TZrAttributeItem* TZrAttributes::Add(std::string_view AName, std::string_view AValue) {
    TZrAttributeItem* item = Add(AName);
    item->SetValue(std::string(AValue));
    return item;
}

// The -1 for an absent name is passed on as an index: Values turns it into an empty text, Delete
// into an exception.
int TZrAttributes::IndexOf(std::string_view AName) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (asciiEqualNoCase(FItems[i].Name(), AName))
            return static_cast<int>(i);
    return -1;
}

void TZrAttributes::Delete(int AIndex) {
    if (AIndex < 0 || AIndex >= Count())
        throw EListError("List index out of bounds (" + std::to_string(AIndex) + ")");
    FItems.erase(FItems.begin() + AIndex);
}

void TZrAttributes::Remove(std::string_view AName) { Delete(IndexOf(AName)); }

TZrAttributeItem* TZrAttributes::Items(int AIndex) {
    return AIndex >= 0 && AIndex < Count() ? &FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

const TZrAttributeItem* TZrAttributes::Items(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? &FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

// An absent item and one with an empty value look the same here; Exists tells them apart.
std::string TZrAttributes::Values(int AIndex) const {
    const TZrAttributeItem* item = Items(AIndex);
    return item ? item->Value() : std::string();
}

std::string TZrAttributes::ValueByName(std::string_view AName) const { return Values(IndexOf(AName)); }

TZrSecDataType StrToSecDataType(std::string_view AText) {
    struct Row {
        const char* text;
        TZrSecDataType type;
    };
    // The whole text must match, case aside and without trimming. Types such as dtTable, dtHref
    // and dtDoc have no text here, so "href" gives dtString.
    static constexpr Row kRows[] = {{"date", dtDate},        {"boolean", dtBoolean},   {"bool", dtBoolean},
                                    {"integer", dtInteger},  {"float", dtFloat},       {"decimal", dtFloat},
                                    {"pdf", dtPDF},          {"currency", dtCurrency}, {"quarter", dtQuarter},
                                    {"zelmtext", dtZelmText}};
    for (const Row& r : kRows)
        if (asciiEqualNoCase(AText, r.text))
            return r.type;
    return dtString;
}

TZrSubjectViewType StrToSubjectViewType(std::string_view AText) {
    return asciiEqualNoCase(AText, "three") ? svtShowEmbedded : svtShowTopLevel;
}

// Compared byte for byte, so a stray blank or a full-width bracket gives rpNormal.
TZrReportStyle StrToReportStyle(std::string_view AText) {
    if (AText == "销售百分比(%)")
        return rpMarket;
    if (AText == "资产百分比(%)")
        return rpAsset;
    if (AText == "同比增长率(%)")
        return rpCompare;
    if (AText == "环比增长率(%)")
        return rpQuarterCompare;
    return rpNormal;
}

namespace {
// Indexed by the ordinal of TZrHKReportType, so the order must follow the enumeration. The empty
// entry 0 belongs to rtHkAllReport.
constexpr const char* kHKReportCaptions[] = {"", "单季报", "年报", "中报", "一季报", "三季报"};
}

TZrHKReportType StrToHKReportType(std::string_view AText) {
    for (int i = 1; i <= rtHkQ3Report; ++i)
        if (AText == kHKReportCaptions[i])
            return static_cast<TZrHKReportType>(i);
    return rtHkAllReport;
}

std::string HKReportTypeToStr(TZrHKReportType AType) {
    // The bound keeps a value cast from a larger number from reading past the captions.
    return AType <= rtHkQ3Report ? kHKReportCaptions[AType] : std::string();
}

std::string_view ReportStyleAttribute(TZrReportStyle AStyle) {
    switch (AStyle) {
        case rpMarket:
            return "MP";
        case rpAsset:
            return "AP";
        case rpCompare:
            return "CV";
        case rpQuarterCompare:
            return "QCV";
        default:
            return {};
    }
}

namespace {

// Characters from..to (1-based, inclusive) as far as the text reaches.
std::string_view chars(std::string_view s, std::size_t from, std::size_t to) {
    // Without this test substr would throw for a start beyond the end. For "20091231", 5 to 8
    // becomes substr(4, 4), which is "1231"; "200912" gives just "12".
    if (from > s.size())
        return {};
    return s.substr(from - 1, to - from + 1);
}

}  // namespace

std::string ReportPeriodToText(std::string_view AReportDate, bool AQuarterStyle) {
    // The three arrays run in parallel: "20090930" matches entry 2 and gives "2009年第三季度" or "2009
    // 三季报". The report captions bring their own leading blank.
    static constexpr const char* kEnds[] = {"0331", "0630", "0930", "1231"};
    static constexpr const char* kQuarters[] = {"年第一季度", "年第二季度", "年第三季度", "年第四季度"};
    static constexpr const char* kReports[] = {" 一季报", " 中报", " 三季报", " 年报"};
    // Positions are fixed, so a date with hyphens matches no entry and comes back as it is.
    const std::string_view year = chars(AReportDate, 1, 4), monthDay = chars(AReportDate, 5, 8);
    for (int i = 0; i < 4; ++i)
        if (monthDay == kEnds[i])
            return std::string(year) + (AQuarterStyle ? kQuarters[i] : kReports[i]);
    return std::string(AReportDate);
}

std::string QuarterToReportDate(std::string_view AText) {
    if (AText.find('.') == std::string_view::npos)
        return std::string(AText);
    // The text holds at least the "." found above, so back() has a character to read.
    const char last = AText.back();
    // Cuts off the last two characters, taken to be the dot and the digit: "2009.3" leaves "2009".
    // The size test keeps a lone "." from wrapping the unsigned length.
    std::string out(AText.substr(0, AText.size() < 2 ? 0 : AText.size() - 2));
    switch (last) {
        case '1':
            return out + "0331";
        case '2':
            return out + "0630";
        case '3':
            return out + "0930";
        case '4':
            return out + "1231";
        default:
            return out;
    }
}

std::string ReportDateToQuarterNo(std::string_view AText) {
    // Hyphens go first so that the fixed positions fit: "2009-09-30" becomes "20090930", whose
    // "0930" gives "3".
    std::string plain;
    for (char c : AText)
        if (c != '-')
            plain += c;
    const std::string_view monthDay = chars(plain, 5, 8);
    if (monthDay == "0331")
        return "1";
    if (monthDay == "0630")
        return "2";
    if (monthDay == "0930")
        return "3";
    if (monthDay == "1231")
        return "4";
    return "0";
}

namespace {

std::string yyyymm(std::chrono::year_month ym) {
    // Year times 100 plus month keeps the month at two digits: March 2009 is 200903.
    return std::to_string(static_cast<int>(ym.year()) * 100 + static_cast<int>(static_cast<unsigned>(ym.month())));
}

// ISO 8601: the week of the Thursday of the day's week, counted in that
// Thursday's year.
int isoWeek(std::chrono::year_month_day AToday) {
    using namespace std::chrono;
    const sys_days day{AToday};
    const unsigned isoDay = weekday{day}.iso_encoding();  // Monday 1 .. Sunday 7
    // Friday 1 January 2010 has isoDay 5, so its Thursday is 31 December 2009. That lies 364 days
    // after 1 January 2009, and 364 / 7 + 1 makes week 53.
    const sys_days thursday = day + days{4 - static_cast<int>(isoDay)};
    const year_month_day t{thursday};
    const sys_days firstOfYear{t.year() / January / 1};
    return static_cast<int>((thursday - firstOfYear).count() / 7) + 1;
}

}  // namespace

std::string RelativeTimeToText(std::string_view ACaption, std::chrono::system_clock::time_point ANow) {
    using namespace std::chrono;
    const year_month_day today = core::ServerDay(ANow);
    const year_month thisMonth = today.year() / today.month();
    const int thisYear = static_cast<int>(today.year());
    if (ACaption == "本月")
        return yyyymm(thisMonth);
    if (ACaption == "本周")
        return std::to_string(isoWeek(today));
    if (ACaption == "近三月")
        return yyyymm(thisMonth - months{3});
    // Subtracting from a year_month carries over the year and has no day that could fall outside
    // the month: six months before February 2010 is "200908".
    if (ACaption == "近六月")
        return yyyymm(thisMonth - months{6});
    if (ACaption == "今年")
        return std::to_string(thisYear);
    // A span of N years counts the current one, so it starts N-1 years back.
    if (ACaption == "去年" || ACaption == "近两年")
        return std::to_string(thisYear - 1);
    if (ACaption == "近三年")
        return std::to_string(thisYear - 2);
    if (ACaption == "近五年")
        return std::to_string(thisYear - 4);
    return {};
}

}  // namespace deepinfo::data

/*
 * Holds the comparison's rules as functions without state of their own: names by family, dates,
 * query texts, value formatting and page addresses. For an index query, AssembleCommand expands
 * each parameter through ExpandParamValue, IndexQueryCommand wraps the result and IndexQueryBody
 * encodes it; IndexValueOfColumn then turns the answer's columns into shown text. The bank query
 * goes from BankProductsCommand to LengthPrefixedBody instead, and the two body formats are not
 * interchangeable. Text stays UTF-8 until one of the body functions converts it to code page 936.
 * Today's date is passed in, so results depend on the arguments alone.
 */
#include "export/fundcompare/FundCompareRules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/url/ServerAddress.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace fundcompare {

namespace {

using namespace std::chrono;
namespace text = platform::text;

std::string Trimmed(std::string_view s) { return std::string(text::trim(s)); }

// AWord must not be empty: an empty word is found at every position and the loop would not end.
// The search goes on from the cut, so a word formed by the joined ends can be left standing.
std::string RemoveAll(std::string AValue, std::string_view AWord) {
    for (std::size_t p = AValue.find(AWord); p != std::string::npos; p = AValue.find(AWord, p))
        AValue.erase(p, AWord.size());
    return AValue;
}

// An integer text, or 0 (the lenient reading most macros use).
int IntOr0(std::string_view s) { return text::parseInt32(s).value_or(0); }

std::string TwoDigits(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02u", v % 100);
    return b;
}

std::string YearText(year_month_day d) { return std::to_string(static_cast<int>(d.year())); }

std::string DateText(year_month_day d) {
    return YearText(d) + TwoDigits(static_cast<unsigned>(d.month())) + TwoDigits(static_cast<unsigned>(d.day()));
}

std::string Cp936ToUtf8(const std::string& s) { return text::cp936ToUtf8(s); }

}  // namespace

// Families share configurations: 2 with 5, and 3 with 4. An unknown type falls back to the fund
// file.
std::string IndexFileName(TMoudleType AType) {
    switch (AType) {
        case 2:
        case 5:
            return "BrokerCompare";
        case 3:
        case 4:
            return "PrivateSunScreenCompare";
        default:
            return "FundCompare";
    }
}

// Unlike the configurations, each of the types 1 to 5 has a file of its own, so a choice made for
// type 2 doesn't change the one for type 5, although both pick from the same functions.
std::string SelectedIndexFileName(TMoudleType AType) {
    switch (AType) {
        case 2:
            return "BrokerSelectedIndex.dat";
        case 3:
            return "PrivateSunSelectedIndex.dat";
        case 4:
            return "IntrustSelectedIndex.dat";
        case 5:
            return "FinancingSelectedIndex.dat";
        default:
            return "FundSelectedIndex.dat";
    }
}

std::string ProductNameLabel(TMoudleType AType) {
    switch (AType) {
        case 2:
        case 5:
            return "理财产品名称：";
        case 3:
            return "阳光私募产品名称：";
        case 4:
            return "信托产品名称：";
        default:
            return "基金名称：";
    }
}

std::string WindowCaption(TMoudleType AType) {
    switch (AType) {
        case 1:
            return "基金产品比较";
        case 2:
            return "券商集合理财产品比较";
        case 3:
            return "阳光私募产品比较";
        case 4:
            return "信托产品比较";
        case 5:
            return "理财产品比较";
        default:
            return {};
    }
}

std::string FundSubSectorName(TMoudleType AType) {
    switch (AType) {
        case 2:
            return "券商集合理财类";
        case 3:
            return "阳光私募类";
        case 4:
            return "信托产品类";
        default:
            return {};
    }
}

// The first three names repeat those of FundSubSectorName and must change together with them, as
// the match is exact. The fourth is excluded without belonging to a type.
bool IsExcludedFundSubSector(std::string_view AName) {
    return AName == "券商集合理财类" || AName == "阳光私募类" || AName == "信托产品类" || AName == "台湾基金市场类";
}

// Moves by calendar months and cuts the day to the target month's length: 31 January 2024 plus 1
// gives 29 February 2024. The year and month move first because the last day depends on where they
// land. Negative shifts cross the year as well: January minus 1 is December of the year before.
year_month_day AddMonths(year_month_day ADay, int AMonths) {
    const year_month moved = year_month(ADay.year(), ADay.month()) + months(AMonths);
    const day last = year_month_day_last(moved.year(), month_day_last(moved.month())).day();
    return year_month_day(moved.year(), moved.month(), std::min(ADay.day(), last));
}

// Month and day become one number to compare with the bounds: 10 May is 510. For type 1 in 2024
// that lies in 425 to 724 and gives "20240331"; for type 2, 10 January 2024 is 110 and gives
// "20230930". Types other than 1 and 2 have no table and get an empty text.
std::string ReportDateOf(year_month_day AToday, TMoudleType AType) {
    const unsigned mmdd = static_cast<unsigned>(AToday.month()) * 100 + static_cast<unsigned>(AToday.day());
    const std::string y = YearText(AToday), prev = std::to_string(static_cast<int>(AToday.year()) - 1);
    // The quarter whose reports are out by then: funds report within 24
    // days of a quarter's end, broker products within a month.
    struct Bound {
        unsigned from, to;
        bool lastYear;
        const char* date;
    };
    // Each table must cover the whole year without gaps, since a day outside all its ranges would
    // get an empty date. The loop below counts on exactly five rows in both.
    static constexpr Bound kFunds[] = {{425, 724, false, "0331"},
                                       {725, 1031, false, "0630"},
                                       {1101, 1231, false, "0930"},
                                       {101, 124, true, "0930"},
                                       {125, 424, true, "1231"}};
    static constexpr Bound kBroker[] = {{501, 731, false, "0331"},
                                        {801, 1031, false, "0630"},
                                        {1101, 1231, false, "0930"},
                                        {101, 131, true, "0930"},
                                        {201, 430, true, "1231"}};
    const Bound* table = AType == 1 ? kFunds : AType == 2 ? kBroker : nullptr;
    if (!table)
        return {};
    for (int i = 0; i < 5; ++i)
        if (mmdd >= table[i].from && mmdd <= table[i].to)
            return (table[i].lastYear ? prev : y) + table[i].date;
    return {};
}

// A value without a known word comes back unchanged. Otherwise the result replaces the whole
// value, and the text around the word serves at most as a shift: "$year-1" on 29 February 2024
// leaves "-1", moves 12 months back and gives "20230228". nullopt comes only from a "$month" whose
// shift is no integer; the other words that take a shift read such a text as 0.
std::optional<std::string> ExpandParamValue(const std::string& AValue, year_month_day AToday, TMoudleType AType) {
    static constexpr const char* kWords[] = {
        "$zelmcode",     "$now",        "$year",       "$month",         "$curYear",         "$curMonth",
        "$preStartYear", "$preEndYear", "$reportDate", "$preStartMonth", "$tomorrowDayMonth"};
    const char* word = nullptr;
    // The order of the array decides, not the place in the text: if a value holds two words, the
    // one listed first is used.
    for (const char* w : kWords)
        if (AValue.find(w) != std::string::npos) {
            word = w;
            break;
        }
    if (!word)
        return AValue;
    const std::string rest = RemoveAll(AValue, word);
    const std::string trimmed = Trimmed(rest);
    const std::string_view w = word;
    if (w == "$zelmcode")
        return std::string("zelmcode");
    if (w == "$now")
        return DateText(AToday);
    if (w == "$year")
        return DateText(trimmed.empty() ? AToday : AddMonths(AToday, 12 * IntOr0(trimmed)));
    if (w == "$month") {
        if (trimmed.empty())
            return DateText(AToday);
        const std::optional<std::int32_t> n = text::parseInt32(trimmed);
        if (!n)
            return std::nullopt;
        return DateText(AddMonths(AToday, *n));
    }
    // The shift counts months here, not years: "$curYear-3" on 10 February 2024 lands in November
    // 2023 and gives "2023"; "$curMonth-3" gives "11".
    if (w == "$curYear")
        return YearText(AddMonths(AToday, IntOr0(trimmed)));
    if (w == "$curMonth")
        return TwoDigits(static_cast<unsigned>(AddMonths(AToday, IntOr0(trimmed)).month()));
    if (w == "$preStartYear")
        return std::to_string(static_cast<int>(AToday.year()) + (trimmed.empty() ? 0 : IntOr0(trimmed))) + "0101";
    // Counts from last year: in 2024 the bare word gives "20231231" and "$preEndYear-1" gives
    // "20221231". A rest of one character is no shift, since a sign and a digit take two.
    if (w == "$preEndYear")
        return std::to_string(static_cast<int>(AToday.year()) - 1 + (trimmed.size() >= 2 ? IntOr0(trimmed) : 0)) +
               "1231";
    if (w == "$reportDate")
        return ReportDateOf(AToday, AType);
    // The same two-character rule holds for both words below. The base day is set before the
    // shift: on 30 January 2024, "$tomorrowDayMonth-1" first goes to 31 January and then to
    // "20231231".
    const int shift = trimmed.size() >= 2 ? IntOr0(trimmed) : 0;
    if (w == "$preStartMonth")
        return DateText(AddMonths(year_month_day(AToday.year(), AToday.month(), day(1)), shift));
    // "$tomorrowDayMonth"
    return DateText(AddMonths(year_month_day(sys_days(AToday) + days(1)), shift));
}

std::string IndexQueryCommand(const std::string& AFunctionPart, const std::string& AZelmCode) {
    return "x\t..matrix2 functions=[" + AFunctionPart + "] zelmcode=[" + AZelmCode + "]";
}

// The zero byte is part of the body, so its length is one more than that of the converted text.
std::string IndexQueryBody(const std::string& ACommand) {
    std::string body = text::utf8ToCp936(ACommand);
    body.push_back('\0');
    return body;
}

bool IsIndexFunction(std::string_view AFunctionType) { return text::asciiLower(AFunctionType) == "index"; }

// Builds two independent lists. IndexList takes the ticked ids of any function type; FunctionPart
// takes the index functions that have parameters, ticked or not. A command f with the values
// "$zelmcode" and "$now" becomes "f(zelmcode,20240510)" on 10 May 2024.
TAssembledCommand AssembleCommand(const std::vector<TIndexEntry>& AEntries, year_month_day AToday, TMoudleType AType) {
    TAssembledCommand out;
    for (const TIndexEntry& e : AEntries) {
        if (e.Ticked)
            out.IndexList += (out.IndexList.empty() ? "" : ",") + e.Id;
        if (!IsIndexFunction(e.FunctionType) || e.ParamValues.empty())
            continue;
        std::string values;
        bool ok = true;
        for (std::size_t i = 0; i < e.ParamValues.size() && ok; ++i) {
            const std::optional<std::string> v = ExpandParamValue(e.ParamValues[i], AToday, AType);
            // One bad parameter drops the whole function from FunctionPart and notes it in
            // Skipped, since a call with an argument missing would shift the others. Its id stays
            // in IndexList if it is ticked.
            if (!v) {
                ok = false;
                out.Skipped.push_back(e.Id + ": the parameter \"" + e.ParamValues[i] + "\" is no month shift");
                break;
            }
            values += (i ? "," : "") + *v;
        }
        if (!ok)
            continue;
        out.FunctionPart += (out.FunctionPart.empty() ? "" : ";") + e.Command + "(" + values + ")";
    }
    return out;
}

// Shows the first value of a column, or "-" where there is nothing to show. Text and date columns
// return early and ignore AResult; numbers go through it as one arithmetic step and are then
// formatted by the column's type.
std::string IndexValueText(const screener::broker::TPelmoReportColumn& AColumn, const std::string& AResult) {
    using namespace screener::broker;
    if (AColumn.DataType == qdtString || AColumn.DataType == qdtChar8Date) {
        if (AColumn.DataValues.empty())
            return "-";
        const std::string t = Trimmed(Cp936ToUtf8(ColumnValueToAnsiString(AColumn, 0)));
        return t.empty() || t == "-" ? "-" : t;
    }
    if (AColumn.DataValues.empty())
        return "-";
    // The null test must come before the arithmetic, because a scaled null value would no longer
    // equal the marker and would be shown as a figure.
    double v = ColumnValueToFloat(AColumn, 0);
    // Exactly the null value, or no number at all.
    if (std::isnan(v) || v == kPelmoNullFloat)
        return "-";
    // What is left after "$result" is an operator and its operand: "$result*100" leaves "*100", so
    // 0.25 becomes 25. A bare "$result" leaves nothing and the value stays as it is. An unknown
    // operator changes nothing either, but its operand must still read as a number.
    const std::string expr = Trimmed(RemoveAll(AResult, "$result"));
    if (!expr.empty()) {
        // An operand that is no number makes no figure (never a silent 0).
        const std::optional<double> read = platform::text::parseDecimal(std::string_view(expr).substr(1));
        if (!read)
            return "-";
        const double operand = *read;
        switch (expr[0]) {
            case '*':
                v *= operand;
                break;
            case '+':
                v += operand;
                break;
            case '-':
                v -= operand;
                break;
            case '/':
                // Division by zero is made NaN so that the finite check below turns it into "-",
                // as it does for an overflow.
                v = operand == 0 ? NAN : v / operand;
                break;
            default:
                break;
        }
        if (!std::isfinite(v))
            return "-";
    }
    switch (AColumn.DataType) {
        case qdtInteger:
        case qdtSmallInt:
            return core::format::FormatFixed(v, 2);
        case qdtFloat:
        case qdtDouble:
            return core::format::FormatNumber(v, 2);
        default:
            return core::format::FloatToStr(v);
    }
}

// The answer's first two columns come before the values, so value 0 is in column 2. A short answer
// or a null column gives "-" and not an error.
std::string IndexValueOfColumn(const std::vector<const screener::broker::TPelmoReportColumn*>& AColumns,
                               std::size_t AIndex, const std::string& AResult) {
    const std::size_t c = AIndex + 2;
    if (c >= AColumns.size() || !AColumns[c])
        return "-";
    return IndexValueText(*AColumns[c], AResult);
}

// Items are encoded one by one so that the commas between them stay separators; encoding the whole
// list at once could escape them too. Empty items are kept.
std::string EncodeCommaList(const std::string& AList) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = AList.find(',', start);
        // For the last item comma is npos; the length is then larger than what remains, and substr
        // cuts it to the end.
        out += platform::http::percentEncode(std::string_view(AList).substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        out += ',';
        start = comma + 1;
    }
    return out;
}

// Codes beyond kMaxComparedProducts are dropped silently, in the order given. Type 5 has no index
// list in its address, so AIndexList has no effect there. An unknown type gives an empty text.
std::string ComparePageUrl(TMoudleType AType, const std::string& AServerAddress, const std::string& AIndexList,
                           const std::vector<std::string>& ACodes) {
    std::string products;
    for (std::size_t i = 0; i < ACodes.size() && i < kMaxComparedProducts; ++i)
        products += (i ? "," : "") + platform::http::percentEncode(ACodes[i]);
    const std::string indexes = EncodeCommaList(AIndexList);
    std::string path;
    switch (AType) {
        case 1:
            path = "/fendralweb/FundCompare.aspx?indexList=" + indexes + "&fundList=" + products;
            break;
        case 2:
            path = "/fendralweb/BrokerProductCompare.aspx?indexList=" + indexes + "&productList=" + products;
            break;
        case 3:
        case 4:
            path = "/fendralweb/PrivateSunScreenProductCompare.aspx?indexList=" + indexes + "&productList=" + products;
            break;
        case 5:
            path = "/fendralweb/FinanceProductCompare.aspx?productList=" + products;
            break;
        default:
            return {};
    }
    return core::url::UrlOnAddress(AServerAddress, path);
}

// Replaces the host by a session server's address and keeps the protocol, port, path and document.
// A given AAlias is looked up directly and the URL's own host is ignored; without one, the host
// itself is taken as an alias, compared without regard to case, and the first server that matches
// is used.
std::string ResolveSessionServerUrl(const std::string& AURL, IZrSession* ASession, const std::string& AAlias) {
    if (AURL.empty() || !ASession)
        return AURL;
    const core::url::TUrlParts parts = core::url::SplitUrl(AURL);
    std::string address;
    if (!AAlias.empty()) {
        if (const TZrServerItem* s = ASession->GetServerByAlias(AAlias))
            address = s->FServerAddress;
    } else {
        for (std::int32_t i = 0; i < ASession->GetServerCount(); ++i) {
            const TZrServerItem* s = ASession->GetServer(i);
            if (s && text::asciiEqualNoCase(s->FServerAlias, parts.Host)) {
                address = s->FServerAddress;
                break;
            }
        }
    }
    return parts.Protocol + "://" + address + (parts.Port.empty() ? "" : ":" + parts.Port) + parts.Path +
           parts.Document;
}

// The alias stands in the host's place, in the form that ResolveSessionServerUrl looks up. It goes
// in as it is, while the role code is encoded as a query value.
std::string RecommendUrlTemplate(const std::string& AHostAlias, const std::string& ARoleCode) {
    return "http://" + AHostAlias +
           "/BrokerPlatformWeb/RecommendStock/RecommendMain.aspx?UserType=" + platform::http::percentEncode(ARoleCode) +
           "&Page=record";
}

// Square brackets mark where a value begins and ends in the command, so they are removed from
// issuers and keyword. Commas are kept, which means that an issuer with a comma reads as two.
std::string BankProductsCommand(const std::vector<std::string>& AIssuers, const std::vector<int>& AStates,
                                const std::vector<int>& ACurrencies, const std::string& AKeyword) {
    const auto clean = [](std::string s) {
        std::erase_if(s, [](char c) { return c == '[' || c == ']'; });
        return s;
    };
    std::string issuers;
    for (const std::string& i : AIssuers)
        issuers += (issuers.empty() ? "" : ",") + clean(i);
    // An empty list is sent as "0". Currencies are shifted by one, so the choices 0 and 2 become
    // "1,3" and the first choice doesn't look like the empty list; states go out as given.
    const auto list = [](const std::vector<int>& AItems, int AShift) {
        if (AItems.empty())
            return std::string("0");
        std::string s;
        for (int v : AItems)
            s += (s.empty() ? "" : ",") + std::to_string(v + AShift);
        return s;
    };
    return "report name=Fund.FundComparison.BankFinancingProducts issuer=[" + issuers + "] productState=[" +
           list(AStates, 0) + "] currencyType=[" + list(ACurrencies, 1) + "] productKey=[" + clean(AKeyword) + "]";
}

// Four length bytes, lowest first, then the text without a closing zero: 300 bytes of text begin
// with 2C 01 00 00. An empty command gives an empty body with no prefix.
std::string LengthPrefixedBody(const std::string& ACommand) {
    if (ACommand.empty())
        return {};
    // The length is taken after the conversion, as the same Chinese text takes a different number
    // of bytes in UTF-8.
    const std::string bytes = text::utf8ToCp936(ACommand);
    const auto n = static_cast<std::int32_t>(bytes.size());
    std::string body(4, '\0');
    for (int i = 0; i < 4; ++i)
        body[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(n) >> (8 * i)) & 0xFF);
    return body + bytes;
}

}  // namespace fundcompare

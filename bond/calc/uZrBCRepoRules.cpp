/*
 * Builds the text pieces that the repo and lending calculators append to their requests, and turns
 * a rate history answer into chart points. The tails are plain concatenation: single values pass
 * through keyValue, while tax, year-day and nested command texts go in as they come and must be
 * well formed already. Nothing here keeps state, so the functions can be called in any order.
 */
#include "bond/calc/uZrBCRepoRules.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bond/base/uZrB1CommandText.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::calc {

namespace broker = screener::broker;

namespace {

// " key=value" through the command builder; a value that could add, split or
// nest a key (a blank, "=", a bracket...) goes empty.
std::string keyValue(std::string_view AKey, std::string_view AValue) {
    base::TZrB1CommandText t{std::string()};
    // A refused value still sends its key, so the request keeps the same set of keys whatever the
    // user typed.
    if (!t.Add(AKey, AValue))
        t.Add(AKey, "");
    return t.Text();
}

}  // namespace

std::string BC3MainTail(int ACalcType, const std::string& ARepoCode, const std::string& ARepoTerm) {
    // The literal's closing blank and the one keyValue puts first give the two blanks before
    // "repoCode".
    return " version=2 calcType=" + std::to_string(ACalcType) + " " + keyValue("repoCode", ARepoCode) +
           keyValue("repoTerm", ARepoTerm);
}

// ATaxText is inserted unchecked, so it must bring its own leading blank, as the texts of
// TZrBCTaxCalc do (" Co=..."), or be empty.
std::string BC3CalcTail(const std::string& ARepoCode, const std::string& ATaxText, bool ASellRepo) {
    return " version=2" + keyValue("repoCode", ARepoCode) + ATaxText + " sellRepo=" + (ASellRepo ? "1" : "0") + " ";
}

std::string BC3SellTail(const std::string& ARepoCode, const std::string& ATaxText) {
    return " version=2" + keyValue("repoCode", ARepoCode) + ATaxText;
}

std::string BC4CommonTail(const std::string& ARepoCode) { return keyValue("repoCode", ARepoCode); }

std::string BC4CalcTail(const std::string& ARepoCode, const std::string& ATaxText) {
    return " version=2" + keyValue("repoCode", ARepoCode) + ATaxText;
}

std::string BC4AllBondTail(bool ATax) { return std::string(" tax=") + (ATax ? "1" : "0"); }

std::string BC4AddBondTail(const std::string& ABondName, const std::string& AVolume) {
    return keyValue("bondName", ABondName) + keyValue("volume", AVolume);
}

// AAddCommand is a whole command with blanks and "=" of its own; the brackets, not keyValue, keep
// its keys apart from the outer ones.
std::string BC4SellBondTail(const std::string& ATaxText, const std::string& AAddCommand) {
    return ATaxText + " [" + AAddCommand + "]";
}

std::string BC5TradeSettingTail(const std::string& ARepoCode, const std::string& AYearDaysText) {
    return " version=2" + keyValue("repoCode", ARepoCode) + AYearDaysText;
}

std::string BC5InvestmentPLTail(const std::string& ARepoCode, const std::string& ATaxText) {
    return " version=2" + ATaxText + keyValue("repoCode", ARepoCode);
}

// Makes the text acceptable as a single value: " A=1 B=2 " becomes "A＝1_B＝2". Working byte by byte
// is enough in UTF-8, where no byte of a multi-byte character equals a blank or "=".
std::string BC4TaxOPText(const std::string& AComText) {
    std::string out;
    for (const char c : platform::text::trim(AComText)) {
        if (c == ' ')
            out += '_';
        else if (c == '=')
            out += "＝";
        else
            out += c;
    }
    return out;
}

// --- lending ---------------------------------------------------------------------------

const std::vector<std::string> kBC6Codes = {"IBO001.IB", "IBO007.IB", "IBO014.IB", "IBO021.IB", "IBO1M.IB", "IBO2M.IB",
                                            "IBO3M.IB",  "IBO4M.IB",  "IBO6M.IB",  "IBO9M.IB",  "IBO1Y.IB"};

// "IBO1M.IB" gives 4. An unlisted code gives the same 0 as "IBO001.IB", so the result can index
// kBC6Codes but does not tell whether the code was found.
int BC6CodeIndex(const std::string& ACode) {
    for (std::size_t i = 0; i < kBC6Codes.size(); ++i)
        if (kBC6Codes[i] == ACode)
            return static_cast<int>(i);
    return 0;
}

std::string BC6HistoryCommand(const std::string& ACode) {
    return "report name=BC6.IBOHistoryQuote" + keyValue("zelmCode", ACode);
}

std::string BC6ChineseDate(int ADays) {
    using namespace std::chrono;
    // Day 0 is 1899-12-30, so 45292 gives "2024年01月01日"; the calendar types take care of month
    // lengths and leap years.
    const year_month_day ymd{sys_days{year{1899} / December / 30} + days{ADays}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d年%02u月%02u日", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
}

// For 45292 (2024-01-01) the range runs from 2022-12-31 to 2023-12-31; today itself is left out.
std::string BC6HistoryTitle(int ATodayDays) {
    return BC6ChineseDate(ATodayDays - 366) + "-" + BC6ChineseDate(ATodayDays - 1) + "  拆借利率走势";
}

namespace {

// Text columns are parsed, numeric ones are read directly. A numeric null arrives as a marker
// value, which would be charted as a real rate if it were not turned into a gap here.
std::optional<double> numberOf(const broker::TPelmoReportColumn& AColumn, int ARow) {
    if (broker::PelmoIsText(AColumn.DataType))
        return platform::text::parseDecimal(broker::ColumnValueToAnsiString(AColumn, ARow));
    const double v = broker::ColumnValueToFloat(AColumn, ARow);
    if (!std::isfinite(v) || v == broker::kPelmoNullFloat)
        return std::nullopt;
    return v;
}

}  // namespace

// An answer with the right columns and no records gives an empty list, which is not the same as
// the nullopt of an unusable answer.
std::optional<std::vector<TBC6RatePoint>> BC6RatePoints(const TStringList& AColumns,
                                                        const broker::TPelmoResponse* AResponse) {
    // The column positions are found in AColumns but used on the answer's columns, so equal counts
    // are what keeps both indexes below in range.
    if (!AResponse || !AResponse->Report || AResponse->Report->Columns.size() != AColumns.size())
        return std::nullopt;
    int date = -1, value = -1;
    for (std::size_t i = 0; i < AColumns.size(); ++i) {
        // The first column of a name wins when the name is repeated.
        if (AColumns[i] == "Date" && date < 0)
            date = static_cast<int>(i);
        if (AColumns[i] == "Value" && value < 0)
            value = static_cast<int>(i);
    }
    if (date < 0 || value < 0)
        return std::nullopt;
    const broker::TPelmoReportColumn& dates = *AResponse->Report->Columns[std::size_t(date)];
    const broker::TPelmoReportColumn& values = *AResponse->Report->Columns[std::size_t(value)];
    std::vector<TBC6RatePoint> points;
    const int count = AResponse->Report->RecCount();
    for (int i = 0; i < count; ++i)
        points.push_back({platform::text::cp936ToUtf8(broker::ColumnValueToAnsiString(dates, i)), numberOf(values, i)});
    return points;
}

// Mode 0 locks row 9 in both price columns and any other; mode 1 has no lower limit, while mode 2
// leaves column 1 editable again from row 9. An unknown mode locks nothing.
bool BC3MainCellReadOnly(int ACalcType, int ACol, int ARow) {
    switch (ACalcType) {
        case 0:
            return ARow == 9;
        case 1:
            return ACol == 2 && ARow >= 4;
        case 2:
            return ACol == 1 && ARow >= 4 && ARow <= 8;
        default:
            return false;
    }
}

}  // namespace bond::calc

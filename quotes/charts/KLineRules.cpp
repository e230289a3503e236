/*
 * Works out cycle order, back-fill dates, the visible price range, grid line counts and attach
 * lists from the arguments alone. Dates travel as yyyymmdd integers, and ToDays is the one
 * calendar check behind both the back-fill step and the text parser. CalcHighLow ends in
 * EnsureMinimumSpan, which callers can apply again after stretching a range.
 */
#include "quotes/charts/KLineRules.h"

#include "hqcalc/CycleDataCalc.h"
#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace quotes::charts {

namespace {

constexpr int kDay = hqcalc::ctDay;
constexpr int kYear = hqcalc::ctYear;
constexpr int k1Min = hqcalc::ct1Min;
constexpr int k60Min = hqcalc::ct60Min;

}  // namespace

bool CycleTypeAllowed(int cycle, bool showMinuteCycle) {
    if (cycle >= kDay && cycle <= kYear)
        return true;
    return showMinuteCycle && cycle >= k1Min && cycle <= k60Min;
}

// Stepping by one relies on hqcalc numbering the cycles without gaps from day through year to 60
// minutes. A value outside the permitted run restarts at day.
int NextCycleType(int cycle, bool showMinuteCycle) {
    const int last = showMinuteCycle ? k60Min : kYear;
    if (cycle < kDay || cycle >= last)
        return kDay;
    return cycle + 1;
}

int RequestSpanDays(int cycle) {
    switch (cycle) {
        case hqcalc::ct1Min:
            return 3;
        case hqcalc::ct5Min:
            return 6;
        case hqcalc::ct15Min:
            return 18;
        case hqcalc::ct30Min:
            return 36;
        case hqcalc::ct60Min:
            return 60;
        default:
            return 180;
    }
}

namespace {

using namespace std::chrono;

// Splits the number by decimal places and lets the calendar decide: 20240230 gives 30 February and
// so no value.
std::optional<sys_days> ToDays(int date) {
    const year_month_day ymd{year{date / 10000}, month{static_cast<unsigned>(date / 100 % 100)},
                             day{static_cast<unsigned>(date % 100)}};
    if (date <= 0 || !ymd.ok())
        return std::nullopt;
    return sys_days{ymd};
}

int FromDays(sys_days d) {
    const year_month_day ymd{d};
    return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(ymd.day()));
}

}  // namespace

// With 15-minute bars, 20240310 goes back 18 days to 20240221. A step that would pass the floor
// lands on it, and the next call then returns nothing, which ends the chain of back-fills.
std::optional<int> AdvanceDownloadStartDate(int startDate, int cycle) {
    const std::optional<sys_days> from = ToDays(startDate);
    if (!from || startDate <= kEarliestDownloadDate)
        return std::nullopt;
    const sys_days floor = *ToDays(kEarliestDownloadDate);
    return FromDays(std::max(floor, *from - days{RequestSpanDays(cycle)}));
}

// Exactly eight digits keep the value at 99999999 or less, so the sum cannot overflow an int.
// Digits that form no real date, such as 20240230, also give `now`.
int ParseDateText(std::string_view text, int now) {
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return now;
    int v = 0;
    for (char c : text)
        v = v * 10 + (c - '0');
    return ToDays(v) ? v : now;
}

std::string RequestDateText(int yyyymmdd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", yyyymmdd);
    return buf;
}

// Only the top moves: a flat range at 5 becomes 5 to 15.
void EnsureMinimumSpan(TPriceRange& r) {
    if (std::fabs(r.Highest - r.Lowest) < 1e-6)
        r.Highest = r.Lowest + 10;
}

TPriceRange CalcHighLow(std::span<const double> high, std::span<const double> low, int start, int viewed) {
    TPriceRange r;
    // Summed as long long so that a large start plus viewed cannot overflow.
    const long long end =
        std::min<long long>({static_cast<long long>(start) + std::max(0, viewed), static_cast<long long>(high.size()),
                             static_cast<long long>(low.size())});
    // A negative start skips the missing bars but still counts their places: with start -3, bar 0
    // has visible index 3. The strict comparisons keep the first of several equal extremes. If no
    // bar is in reach, the initial values come back, with Highest below Lowest.
    for (long long i = std::max(0, start); i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (high[at] > r.Highest) {
            r.Highest = high[at];
            r.HighestCycle = static_cast<int>(i - start);
        }
        if (low[at] < r.Lowest) {
            r.Lowest = low[at];
            r.LowestCycle = static_cast<int>(i - start);
        }
    }
    EnsureMinimumSpan(r);
    return r;
}

// 600 pixels give 5 lines; 240 would give 2 and is raised to 3.
int PriceAxisLineCount(int height) { return std::max(3, widgets::pixel::RoundHalfEven(height / 120.0)); }

std::vector<std::string> SplitAttachCodes(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view code = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // For a blank entry the search returns npos, and the min turns that into removing the
        // whole text. Trailing blanks stay: " A ,,B" gives "A " and "B".
        code.remove_prefix(std::min(code.find_first_not_of(' '), code.size()));
        if (!code.empty())
            out.emplace_back(code);
    }
    return out;
}

std::string JoinAttachCodes(const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& c : codes)
        out += (out.empty() ? "" : ",") + c;
    return out;
}

}  // namespace quotes::charts

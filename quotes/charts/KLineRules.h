#pragma once

// The price pane's pure rules: cycle switching, the span and floor of
// history back-fills, dates of the request texts, the value range of the
// visible bars and the number of price-axis graduations. Pure steps: they keep
// no state, so they are safe on any thread.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {

// The earliest date history is asked for.
inline constexpr int kEarliestDownloadDate = 18000101;
// A back-fill is wanted while fewer bars than this lie before the view.
inline constexpr int kBackfillMargin = 11;

// Day to year always; the minute cycles only when they are allowed.
bool CycleTypeAllowed(int cycle, bool showMinuteCycle);
// Day, week, month, year, then the minute cycles when allowed, then day.
int NextCycleType(int cycle, bool showMinuteCycle);
// Days one back-fill reaches back.
int RequestSpanDays(int cycle);
// The next back-fill start before `startDate` (yyyymmdd), never before
// 1800-01-01; none once there or for a date that does not exist.
std::optional<int> AdvanceDownloadStartDate(int startDate, int cycle);
// A "YYYYMMDD" text as yyyymmdd; `now` for anything else.
int ParseDateText(std::string_view text, int now);
// yyyymmdd as the "YYYYMMDD" text of a request.
std::string RequestDateText(int yyyymmdd);

struct TPriceRange {
    double Highest = -9999999;
    double Lowest = 9999999;
    int HighestCycle = 0;  // visible index of the highest high
    int LowestCycle = 0;
};
// Over at most `viewed` bars from `start`, never past either series' end;
// a flat range is made 10 high.
TPriceRange CalcHighLow(std::span<const double> high, std::span<const double> low, int start, int viewed);
void EnsureMinimumSpan(TPriceRange& r);

// The codes of an attach list ("A,B"): split at commas, leading blanks
// dropped, empty entries skipped; and joined back with commas.
std::vector<std::string> SplitAttachCodes(std::string_view text);
std::string JoinAttachCodes(const std::vector<std::string>& codes);

// Graduations of the fixed-count price axis on a plot `height` pixels high.
int PriceAxisLineCount(int height);

}  // namespace quotes::charts

#pragma once

// Places a regression object (line, band or channel) on the bars between its
// two points: the two points on the least-squares line of the closes, and
// for bands and channels the envelope points on the bar whose high lies
// furthest above the line and the bar whose low lies furthest below it.
// Pure steps: they keep no state, so they are safe on any thread.

#include <span>

namespace quotes::charts::lines {

class TUserLine;

// The bar series the placement reads: the bars' date-time values (the X of
// a point), closes, highs and lows, one per bar.
struct RegressionBars {
    std::span<const double> dates;
    std::span<const double> closes;
    std::span<const double> highs;
    std::span<const double> lows;
};

// False, leaving the line as it was (and logging why), when the line is not
// a regression kind, its bars lie outside the series, or the fit fails
// (fewer than two bars).
bool PlaceRegressionLine(TUserLine& line, const RegressionBars& bars);

}  // namespace quotes::charts::lines

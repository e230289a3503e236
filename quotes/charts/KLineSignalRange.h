#pragma once

// The range a buy/sell signal line needs in its indicator pane: the
// extremes of its listed items over the visible bars, widened to the pane's
// range and then by the room the signal letters take above the highs and
// below the lows. A pure step.

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quotes::charts {

struct TSignalRangeIn {
    int FirstVisible = 0;  // absolute bar of the first visible one
    int VisibleCount = 0;
    std::vector<std::span<const double>> Items;  // the line's listed items, per bar from bar 0
    std::span<const double> Signal;              // the line's own value per bar (0 none)
    double PaneHigh = 0;
    double PaneLow = 0;
    int LetterHeight = 0;  // pixels of one letter step
    int PaneHeight = 0;    // pixels
    // Letter steps a signal takes above the high (true) or below the low.
    std::function<double(bool AIsHigh, double ASignal)> Steps;
};

struct TSignalRange {
    double Highest = 0;
    double Lowest = 0;
};

// None when an item or the signal does not cover the visible bars, or no
// bar has every item.
std::optional<TSignalRange> SignalLineRange(const TSignalRangeIn& in);

}  // namespace quotes::charts

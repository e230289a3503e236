#pragma once

// The price pane's value range: the visible bars' own highest high and
// lowest low with the visible bars they lie on (the high and low labels
// point there), and the axis range, which also covers what the ready
// add-ins draw and is never flat. Recomputed with the pane's draw data, on
// the pane's thread.

#include "quotes/charts/KLineRules.h"

#include <functional>
#include <span>

namespace quotes::charts {

class TKLinePriceRange {
public:
    // Over at most `viewed` bars from `start`. `widen` stretches the range
    // with the add-ins' own; while it runs the axis range is the bars', so
    // an add-in with nothing of its own answers with theirs (not the last
    // computation's).
    void Calc(std::span<const double> high, std::span<const double> low, int start, int viewed,
              const std::function<void(TPriceRange&)>& widen);
    // New bars or a new cycle: the labels' bars are those of no view yet.
    void ResetBars() { m_bars.HighestCycle = m_bars.LowestCycle = 0; }

    // The axis range.
    double Highest() const { return m_axisHighest; }
    double Lowest() const { return m_axisLowest; }
    // The visible bars' own extremes and their visible indexes.
    double BarsHighest() const { return m_bars.Highest; }
    double BarsLowest() const { return m_bars.Lowest; }
    int HighestBar() const { return m_bars.HighestCycle; }
    int LowestBar() const { return m_bars.LowestCycle; }

private:
    TPriceRange m_bars{10, 0, 0, 0};
    double m_axisHighest = 10, m_axisLowest = 0;
};

}  // namespace quotes::charts

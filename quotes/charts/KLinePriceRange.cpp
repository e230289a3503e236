/*
 * Keeps the bars' own extremes apart from the axis range, which starts as a copy of them.
 */
#include "quotes/charts/KLinePriceRange.h"

namespace quotes::charts {

void TKLinePriceRange::Calc(std::span<const double> high, std::span<const double> low, int start, int viewed,
                            const std::function<void(TPriceRange&)>& widen) {
    m_bars = CalcHighLow(high, low, start, viewed);
    m_axisHighest = m_bars.Highest;
    m_axisLowest = m_bars.Lowest;
    TPriceRange r = m_bars;
    if (widen)
        widen(r);
    // CalcHighLow has already ensured a span, but `widen` may have changed it.
    EnsureMinimumSpan(r);
    m_axisHighest = r.Highest;
    m_axisLowest = r.Lowest;
}

}  // namespace quotes::charts

/*
 * Refits a regression object from the two bar indexes already in its m_anCycle. The closes between
 * those bars form a two-column table, TLinearRegression solves it, and the fitted values replace
 * the Y of the two end points. The line is written to only after the fit has succeeded, so a false
 * return leaves it unchanged.
 */
#include "quotes/charts/lines/RegressionLine.h"

#include "core/contracts/ZrExceptions.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/charts/lines/URegression.h"
#include "quotes/charts/lines/UUserLine.h"

#include <algorithm>
#include <vector>

namespace quotes::charts::lines {

bool PlaceRegressionLine(TUserLine& line, const RegressionBars& bars) {
    const int kind = line.m_nUserLineType;
    if (kind != ulTropicLine && kind != ulTropicArea && kind != ulTropicAlley)
        return false;
    const bool band = kind != ulTropicLine;
    const int c0 = line.m_anCycle[0];
    const int c1 = line.m_anCycle[1];
    const int first = std::min(c0, c1);
    const int last = std::max(c0, c1);
    // A plain line reads no highs or lows, so those two series may be shorter or empty for it.
    const auto n =
        static_cast<int>(std::min({bars.dates.size(), bars.closes.size(), band ? bars.highs.size() : bars.closes.size(),
                                   band ? bars.lows.size() : bars.closes.size()}));
    if (first < 0 || last >= n)
        return false;
    double b0 = 0;
    double b1 = 0;
    try {
        std::vector<double> table;
        table.reserve(static_cast<std::size_t>(last - first + 1) * 2);
        // X is the bar index itself: closes 10, 12, 14 on bars 5 to 7 give b1 = 2 and b0 = 0.
        for (int i = first; i <= last; ++i)
            table.insert(table.end(), {static_cast<double>(i), bars.closes[i]});
        TLinearRegression fit(table.data(), last - first + 1, 2);
        fit.Calculation();
        b0 = fit.GetAnswer(0);
        b1 = fit.GetAnswer(1);
    } catch (const Exception& e) {
        quotedata::LogQuoteError("regression line kept: " + e.Message());
        return false;
    }
    // Evaluated at c0 and c1, not first and last, so points drawn right to left keep their order.
    line.m_aptSelect[0].Y = b0 + b1 * c0;
    line.m_aptSelect[1].Y = b0 + b1 * c1;
    if (band) {
        int above = first;
        int below = first;
        for (int i = first; i <= last; ++i) {
            const double y = b0 + b1 * i;
            // Strict comparisons: of equally distant bars the earliest wins.
            if (bars.highs[i] - y > bars.highs[above] - (b0 + b1 * above))
                above = i;
            if (y - bars.lows[i] > (b0 + b1 * below) - bars.lows[below])
                below = i;
        }
        line.m_anCycle[2] = above;
        line.m_aptSelect[2] = {bars.dates[above], bars.highs[above]};
        line.m_anCycle[3] = below;
        line.m_aptSelect[3] = {bars.dates[below], bars.lows[below]};
    }
    return true;
}

}  // namespace quotes::charts::lines

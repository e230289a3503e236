// The room a buy/sell signal line takes in its pane: the listed items'
// extremes over the visible bars, the pane's range, and the letters above
// the highs and below the lows.

#include "quotes/charts/KLineSignalRange.h"

#include "widgets/indicators/UIndexLines.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

TEST(SignalLineRange, LettersWidenTheRangeByTheirLargestOvershoot) {
    // Bars 1 to 3 are visible: the items reach 12 and 9. A sell of 3 under
    // bar 1 needs 3.5 letter steps below its low, a signal of -3 over bar 3
    // 3.5 above its high; bar 2's signal of 1 needs 1.8 below, inside.
    const std::vector<double> a = {9, 10, 12, 11, 20};
    const std::vector<double> b = {8, 9, 10, 9, 1};
    const std::vector<double> signal = {0, 3, 1, -3, 0};
    TSignalRangeIn in;
    in.FirstVisible = 1;
    in.VisibleCount = 3;
    in.Items = {a, b};
    in.Signal = signal;
    in.LetterHeight = 10;
    in.PaneHeight = 100;
    in.Steps = [](bool high, double v) { return widgets::TIndexBSLine::GetBSTextHight(high, v); };
    struct Case {
        double paneHigh, paneLow;
        double highest, lowest;
    };
    const Case cases[] = {
        // One step is 10 px of 100 over 12 - 9: 0.3. Above: 11 + 1.05 is 0.05
        // past 12; below: 9 - 1.05 is 1.05 under 9.
        {11, 9.5, 12.05, 7.95},
        // A wider pane: one step is 1.0; 11 + 3.5 and 9 - 3.5 stay inside.
        {15, 5, 15, 5},
    };
    for (const Case& c : cases) {
        in.PaneHigh = c.paneHigh;
        in.PaneLow = c.paneLow;
        const std::optional<TSignalRange> r = SignalLineRange(in);
        ASSERT_TRUE(r.has_value()) << c.paneHigh;
        EXPECT_NEAR(r->Highest, c.highest, 1e-9) << c.paneHigh;
        EXPECT_NEAR(r->Lowest, c.lowest, 1e-9) << c.paneHigh;
    }
    // Series that end before the last visible bar are never read past.
    TSignalRangeIn shortItem = in;
    const std::vector<double> cut = {9, 10, 12};
    shortItem.Items = {a, cut};
    EXPECT_FALSE(SignalLineRange(shortItem).has_value());
    TSignalRangeIn shortSignal = in;
    shortSignal.Signal = std::span<const double>(signal).first(3);
    EXPECT_FALSE(SignalLineRange(shortSignal).has_value());
    TSignalRangeIn noHeight = in;
    noHeight.PaneHeight = 0;
    EXPECT_FALSE(SignalLineRange(noHeight).has_value());
}

}  // namespace
}  // namespace quotes::charts

// The chart panels' rules: gating, tabs, grid sizes, pages, cells,
// relation kinds and the intraday switch.

#include "quotes/chartpanels/ChartPanelRules.h"

#include <gtest/gtest.h>

namespace quotes::chartpanels {
namespace {

// With the flags at their defaults single presses are held back, and the third argument decides a
// double click: false lets it through, true stops it.
TEST(ChartPanels, FixedChartsKeepClicksUnlessAllowed) {
    const FixMouseFlags off;
    EXPECT_FALSE(PassesToChart(off, MouseKind::LeftDown, false));
    EXPECT_FALSE(PassesToChart(off, MouseKind::RightDown, false));
    EXPECT_TRUE(PassesToChart(off, MouseKind::DoubleClick, false));  // opens "kline2"
    EXPECT_FALSE(PassesToChart(off, MouseKind::DoubleClick, true));
    // With all three flags on, even a third argument of true stops nothing.
    const FixMouseFlags on{true, true, true};
    for (MouseKind k : {MouseKind::LeftDown, MouseKind::RightDown, MouseKind::DoubleClick})
        EXPECT_TRUE(PassesToChart(on, k, true));
}

TEST(ChartPanels, IndexTabsCarryTheIndicatorType) {
    const auto tabs = IndexTabs();
    ASSERT_EQ(tabs.size(), 32u);
    EXPECT_EQ(tabs.front().caption, "B3612");
    EXPECT_EQ(tabs.front().id, 2);
    EXPECT_EQ(tabs.back().caption, "BSTrend");
    // Ids 2 to 33 leave room for exactly 32 tabs, so a tab added in the middle would shift this
    // last id.
    EXPECT_EQ(tabs.back().id, 33);
    const auto macd = std::find_if(tabs.begin(), tabs.end(), [](const IndexTab& t) { return t.caption == "MACD"; });
    // The same 13 is what the tab strip tests pass to OnSelPage.
    EXPECT_EQ(macd->id, 13);
}

TEST(ChartPanels, GridSizesWalkOneChain) {
    // Ordered from 16 cells down to 2, with no 1x1. Of two equal sizes the wider comes first, as
    // 3x4 before 4x3.
    const std::vector<GridSize> chain{{4, 4}, {3, 4}, {4, 3}, {3, 3}, {2, 3}, {3, 2}, {2, 2}, {1, 2}, {2, 1}};
    GridSize g{4, 4};
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const auto next = GridUp(g);
        ASSERT_TRUE(next) << i;
        EXPECT_EQ(*next, chain[i]) << i;
        g = *next;
    }
    // The chain ends here with no value; it does not wrap round to 4x4.
    EXPECT_FALSE(GridUp(g));
    // The walk back begins one before the end, since g already holds the last size. The decrement
    // sits in the test so that index 0 is still checked with an unsigned counter.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        const auto next = GridDown(g);
        ASSERT_TRUE(next) << i;
        EXPECT_EQ(*next, chain[i]) << i;
        g = *next;
    }
    EXPECT_FALSE(GridDown(g));

    for (const GridMenuItem& item : GridMenu()) {
        // Each tag must turn back into the rows and columns its caption names.
        const GridSize s = GridOfMenuTag(item.tag);
        EXPECT_EQ(std::to_string(s.rows) + "x" + std::to_string(s.cols), item.caption);
    }
    EXPECT_EQ(GridMenu().size(), 9u);
}

TEST(ChartPanels, PagesAndCells) {
    // 20 codes in 3x3: 9-17, then 18-19 (seven empty boxes), then nothing.
    const GridSize g{3, 3};
    // A page is nine cells: 0 + 9 = 9 and 9 + 9 = 18 are below 20, but 27 is not, so the third
    // call finds nothing.
    auto start = PageDown(0, g, 20, false);
    ASSERT_TRUE(start);
    EXPECT_EQ(ShownIndexes(*start, g, 20), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17}));
    start = PageDown(*start, g, 20, false);
    ASSERT_TRUE(start);
    EXPECT_EQ(ShownIndexes(*start, g, 20), (std::vector<int>{18, 19}));
    EXPECT_FALSE(PageDown(*start, g, 20, false));
    // 18 - 9 = 9. From 4 the step would go below zero and stops at 0, and from 0 there is no page
    // up.
    EXPECT_EQ(PageUp(*start, g), 9);
    EXPECT_EQ(PageUp(4, g), 0);
    EXPECT_FALSE(PageUp(0, g));

    // The multi-cycle grid: the intraday chart and 1120-1127, then view 9 alone.
    EXPECT_EQ(ShownIndexes(0, g, kMultiCycleViews), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ViewCycle(1), 1120);
    EXPECT_EQ(ViewCycle(8), 1127);
    // With true as the last argument a start equal to the count is still a page: 0 + 9 = 9 is
    // accepted, 18 is not.
    start = PageDown(0, g, 9, true);
    ASSERT_TRUE(start);
    EXPECT_EQ(ShownIndexes(*start, g, kMultiCycleViews), (std::vector<int>{9}));
    EXPECT_EQ(ViewCycle(9), 1128);
    EXPECT_FALSE(PageDown(*start, g, 9, true));

    // 301 / 3 is cut to 100, so column 1 runs from 100 to 200 and the spare pixel stays unused.
    EXPECT_EQ(GridCell({0, 0, 301, 300}, g, 0, 1), (gfx::Rect{100, 0, 200, 100}));
    // The top is 20 + 62 = 82 and the bottom 82 + 62 = 144, one short of the rectangle's 145.
    EXPECT_EQ(GridCell({10, 20, 110, 145}, {2, 2}, 1, 1), (gfx::Rect{60, 82, 110, 144}));  // 62.5 -> 62
}

TEST(ChartPanels, RelationKindsAndTheIntradaySwitch) {
    // An entry without a colon, like "B", makes no kind, while "C:x", whose type is no number, is
    // kept with type 3.
    auto kinds = ParseRelativeTypes("A:1,B");
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].caption, "A");
    EXPECT_EQ(kinds[0].type, 1);
    kinds = ParseRelativeTypes("C:x");
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].type, 3);
    EXPECT_TRUE(ParseRelativeTypes("").empty());

    const struct {
        const char* value;
        bool have, exists, visible;
        bool newHave, swap;
    } cases[] = {
        {"false", true, true, false, false, true},  // the intraday chart shows: swap to the K-line
        {"FALSE", true, true, true, true, false},   // the K-line already shows
        {"False", false, false, false, false, false}, {"", false, true, true, true, false},
        {"TRUE", false, true, false, true, false},
    };
    for (const auto& c : cases) {
        // An empty value turns the flag on without a swap: gaining intraday data never moves the
        // user off the K-line chart in these cases.
        const MinuteSwitch s = OnHaveMinuteData(c.value, c.have, c.exists, c.visible);
        EXPECT_EQ(s.haveMinuteData, c.newHave) << c.value;
        EXPECT_EQ(s.swap, c.swap) << c.value;
    }
}

}  // namespace
}  // namespace quotes::chartpanels

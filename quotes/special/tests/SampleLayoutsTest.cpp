// The sample-figure widgets' pure steps.

#include "quotes/special/SampleLayouts.h"

#include <gtest/gtest.h>

namespace quotes::special::test {
namespace {

// Checks the sample widgets' arithmetic and fixed figures directly, with no frame or canvas. The
// first test covers bar widths, their split and the cases with no bar; the others cover the sample
// rows and the grid's size, labels and fitting rows. The tests share no state, but the two grid
// size calls reuse the same variables, so their order matters.
TEST(SampleLayoutsTest, CapitalBars) {
    // Inflow 100, outflow 300 (total 400) at a maximum of 400 in a 101-px cell:
    // bar (101 - 1) x 400 / 400 = 100, inflow share round(100 / 400 x 100) = 25.
    const TCapitalBar outDominates = CapitalInOutBar(400, 300, 400, 101, false);
    EXPECT_EQ(outDominates.BarWidth, 100);
    EXPECT_EQ(outDominates.Left, 75);  // the outflow share first
    EXPECT_EQ(outDominates.Right, 25);
    EXPECT_TRUE(outDominates.Painted);
    const TCapitalBar inDominates = CapitalInOutBar(400, 100, 800, 101, true);
    // Half the maximum gives half the bar: (101 - 1) x 400 / 800 = 50.
    EXPECT_EQ(inDominates.BarWidth, 50);
    EXPECT_EQ(inDominates.Left, 38);  // round(300 / 400 x 50) = 37.5 -> 38
    EXPECT_EQ(inDominates.Right, 12);
    EXPECT_FALSE(CapitalInOutBar(100, 0, 400, 101, true).Painted);  // no outflow: one part empty
    // A maximum of 0 leaves nothing to scale by, so the bar counts as unpainted.
    EXPECT_FALSE(CapitalInOutBar(100, 10, 0, 101, true).Painted);
    EXPECT_EQ(CapitalNetBarWidth(3520.45 / 2, 3520.45, 101), 50);
    EXPECT_EQ(CapitalNetBarWidth(10, 0, 101), 0);
}

TEST(SampleLayoutsTest, CapitalSamples) {
    const auto items = SectorCapitalSamples();
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(items[0].SectorName, "test");
    EXPECT_EQ(items[6].SectorName, "test7");
    EXPECT_DOUBLE_EQ(items[29].CapitalIn, 300 * 30 + 39.89);
    EXPECT_EQ(items[29].SectorID, "30");
    EXPECT_EQ(SectorCapitalClickSample("4").SectorName, "wwww");
}

TEST(SampleLayoutsTest, ColorGrid) {
    int cols = 0, rows = 0;
    ASSERT_TRUE(ColorGridSize(3, cols, rows));
    EXPECT_EQ(cols, 25);
    EXPECT_EQ(rows, 30);
    EXPECT_FALSE(ColorGridSize(7, cols, rows));
    EXPECT_EQ(cols, 25);  // kept
    EXPECT_EQ(ColorGridRowTitle(0), "行业0");
    EXPECT_EQ(ColorGridLabel(3, 1), "T31");
    EXPECT_EQ(ColorGridLabel(3, 24), "T324");
    EXPECT_EQ(ColorGridVisibleRows(200, 20, 30), 8);  // (200 - 38) / 20
    // (2000 - 38) / 20 would be 98 rows, capped at the 30 that exist.
    EXPECT_EQ(ColorGridVisibleRows(2000, 20, 30), 30);
    // 20 - 38 is negative; the count stops at 0.
    EXPECT_EQ(ColorGridVisibleRows(20, 20, 30), 0);
}

}  // namespace
}  // namespace quotes::special::test

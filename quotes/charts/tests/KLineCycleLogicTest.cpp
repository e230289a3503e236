#include "quotes/charts/KLineCycleLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quotes::charts {
namespace {

// A plot of `slots` bar slots over `width` pixels, left column 10, bottom row
// 210, 200 rows for values 0..100, holding `total` bars.
TKLineCycleLogic Plot(int width, int slots, int total, double org = 0) {
    TKLineCycleLogic l;
    l.SetMapOfWindow(10, 210, width, 200);
    l.SetTotalCycle(total);
    l.SetCycleCount(slots);
    l.SetAxisInfo(slots, 100, org, 0);
    return l;
}

TEST(KLineCycleLogic, BarWidthGapAndHalfFollowThePitch) {
    struct Case {
        double pitch;
        int width, gap, half;
    } cases[] = {{9, 7, 2, 4}, {8, 7, 1, 4}, {5, 3, 2, 2}, {2, 1, 1, 1}, {1, 1, 0, 0}, {0.5, 1, 0, 0}, {20, 15, 5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        TKLineCycleLogic l = Plot(static_cast<int>(c.pitch * 100), 100, 0);
        EXPECT_EQ(l.KLineWidth(), c.width);
        EXPECT_EQ(l.KLineIndent(), c.gap);
        EXPECT_EQ(l.HalfKLine(), c.half);
        EXPECT_EQ(l.KLineWidth() % 2, 1);
    }
}

TEST(KLineCycleLogic, SixTenthsRule) {
    struct Case {
        double v;
        int r;
    } cases[] = {{2.59, 2}, {2.6, 3}, {3.0, 3}, {0.0, 0}, {-1.7, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TruncSixTenths(c.v), c.r) << c.v;
}

TEST(KLineCycleLogic, ZeroSlotsKeepTheWidthsAndRefuseZoomIn) {
    TKLineCycleLogic l = Plot(900, 100, 50);
    l.SetCycleCount(0);
    EXPECT_EQ(l.KLineWidth(), 7);
    EXPECT_EQ(l.KLineIndent(), 2);
    EXPECT_FALSE(l.ZoomIn());
}

TEST(KLineCycleLogic, ColumnsOfBarsMatchTheirSlots) {
    TKLineCycleLogic l = Plot(900, 100, 100);
    EXPECT_EQ(l.ColumnOf(1), 10 + 5);  // bar 0: Trunc(1 * 9) + 10 - 4
    EXPECT_EQ(l.GetXPosByViewdCycle(0), 10 + 5);
    EXPECT_EQ(l.GetXPosByViewdCycle(99), 10 + 900 - 4);
    // Scrolled forward by 20 bars: bar 20 takes the first column.
    l.SetAxisInfo(100, 100, -20, 0);
    EXPECT_EQ(l.ColumnOf(21), 10 + 5);
    EXPECT_EQ(l.StartCycle(), 20);
}

TEST(KLineCycleLogic, DefaultCountIsANinePixelPitch) {
    struct Case {
        int width, count;
    } cases[] = {{8, 0}, {9, 1}, {900, 100}, {905, 100}};
    for (const Case& c : cases) {
        TKLineCycleLogic l;
        l.SetMapOfWindow(0, 100, c.width, 100);
        EXPECT_EQ(l.GetDefaultCycleCount(), c.count) << c.width;
    }
}

TEST(KLineCycleLogic, DefaultCyclePutsTheLastBarOffsetSlotsFromTheRightEdge) {
    TKLineCycleLogic l;
    l.SetMapOfWindow(0, 100, 900, 100);
    l.SetTotalCycle(500);
    l.SetDefaultCycle(-1);
    EXPECT_EQ(l.CycleCount(), 100);
    EXPECT_EQ(l.XOrg(), 100 - 1 - 500);
    EXPECT_EQ(l.StartCycle(), 401);
    EXPECT_EQ(l.GetViewedKLineCount(), 99);
    EXPECT_EQ(l.KLineWidth(), 7);

    l.SetTotalCycle(20);  // all fit: the view starts at the first bar
    l.SetDefaultCycle(50);
    EXPECT_EQ(l.XOrg(), 0);
    EXPECT_EQ(l.GetViewedKLineCount(), 20);
}

TEST(KLineCycleLogic, StartCycleNeverNegativeAndViewedCountBounded) {
    struct Case {
        double org;
        int slots, total, start, viewed;
    } cases[] = {{5, 10, 100, 0, 10}, {0, 10, 3, 0, 3}, {-95, 10, 100, 95, 5}, {-2.4, 10, 100, 2, 10}};
    for (const Case& c : cases) {
        TKLineCycleLogic l = Plot(100, c.slots, c.total, c.org);
        EXPECT_EQ(l.StartCycle(), c.start) << c.org;
        EXPECT_EQ(l.GetViewedKLineCount(), c.viewed) << c.org;
    }
}

TEST(KLineCycleLogic, LockedScrollingStaysInsideTheData) {
    // 10 slots, offset 1, 100 bars: origins run from 0 to 9 - 100 = -91.
    TKLineCycleLogic l = Plot(90, 10, 100, -50);
    struct Step {
        int offset;
        bool changed;
        double org;
    } steps[] = {{-10, true, -60}, {100, true, 0}, {5, false, 0}, {-500, true, -91}, {-1, false, -91}, {1, true, -90}};
    for (const Step& s : steps) {
        EXPECT_EQ(l.OffsetKLineXOrg(s.offset), s.changed) << s.offset;
        EXPECT_EQ(l.XOrg(), s.org) << s.offset;
    }
    EXPECT_TRUE(l.SetKLineNewOrg(-1000));
    EXPECT_EQ(l.XOrg(), -91);

    TKLineCycleLogic fits = Plot(90, 10, 5);
    EXPECT_FALSE(fits.OffsetKLineXOrg(-1));
    EXPECT_FALSE(fits.SetKLineNewOrg(3));
    EXPECT_EQ(fits.XOrg(), 0);

    fits.SetLockRange(false);
    EXPECT_TRUE(fits.SetKLineNewOrg(3));
    EXPECT_EQ(fits.XOrg(), 3);
}

TEST(KLineCycleLogic, NewBarsKeepAScrolledViewsDistanceFromTheEnd) {
    struct Case {
        double org;
        int slots, oldTotal, newTotal;
        double org2;
    } cases[] = {
        {-50, 10, 100, 103, -53},  // scrolled: start moves with the new bars
        {0, 10, 100, 103, -3},     // at the first bar but data longer than the view
        {0, 10, 5, 9, 0},          // room 4 holds 4 new bars
        {0, 10, 5, 11, -2},        // room 4, 6 new bars: 2 past the room
        {-50, 10, 100, 100, -50},  // unchanged count
    };
    for (const Case& c : cases) {
        TKLineCycleLogic l = Plot(90, c.slots, c.oldTotal, c.org);
        const int width = l.KLineWidth();
        l.SetNewTotalCycle(c.newTotal);
        EXPECT_EQ(l.XOrg(), c.org2) << c.oldTotal << "->" << c.newTotal;
        EXPECT_EQ(l.TotalCycle(), c.newTotal);
        EXPECT_EQ(l.KLineWidth(), width);
    }
}

TEST(KLineCycleLogic, ZoomSteps) {
    struct Case {
        bool in;
        int width, slots, total;
        double org;
        bool changed;
        int slots2;
        double org2;
    } cases[] = {
        {true, 900, 11, 100, -89, true, 10, -89 - 1}, {true, 900, 10, 100, -90, false, 10, -90},
        {true, 900, 5, 100, -95, false, 5, -95},       // below the floor: nothing
        {true, 900, 100, 50, 0, true, 66, 0},          // all fit, still room
        {true, 900, 60, 100, -41, true, 40, -61},      // last visible bar keeps its place
        {true, 900, 90, 100, -5, true, 60, -35},       // start moves by the slots given up
        {true, 900, 90, 100, -20, true, 60, -41},      // past the end (unlocked origin): realigned
        {false, 900, 1, 100, 0, false, 1, 0},          // 1 * 1.5 truncates to 1
        {false, 900, 20, 1000, -500, true, 30, -490},  // right end stays
        {false, 900, 20, 1000, -5, true, 30, 0},       // would pass the first bar
        {false, 900, 80, 100, -21, true, 101, 0},      // capped at all bars + offset
        {false, 900, 150, 50, 0, true, 200, 0},        // few bars: capped at twice the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.in ? "in " : "out ") << c.slots << " of " << c.total);
        TKLineCycleLogic l = Plot(c.width, c.slots, c.total, c.org);
        EXPECT_EQ(c.in ? l.ZoomIn() : l.ZoomOut(), c.changed);
        EXPECT_EQ(l.CycleCount(), c.slots2);
        EXPECT_EQ(l.XOrg(), c.org2);
    }
}

TEST(KLineCycleLogic, BarRecordsPlaceBodiesAndWicks) {
    // 200 rows for 0..100: a value v lies 2v rows above row 210.
    TKLineCycleLogic l = Plot(900, 100, 100);
    TKLineData d;
    l.FillKLineData(1, 80, 20, 30, 60, 70, d);
    EXPECT_EQ(d.XPos, 15);
    EXPECT_EQ(d.nHigh, 50);
    EXPECT_EQ(d.nLow, 170);
    EXPECT_EQ(d.nTop, 150);  // open, the lower price
    EXPECT_EQ(d.nBottom, 90);
    EXPECT_TRUE(d.bRed);
    EXPECT_FALSE(d.bRise);

    l.FillKLineData(2, 80, 20, 60, 30, 30, d);  // falling, level with the previous close
    EXPECT_EQ(d.XPos, 24);
    EXPECT_EQ(d.nTop, 150);  // close, the lower price
    EXPECT_EQ(d.nBottom, 90);
    EXPECT_FALSE(d.bRed);
    EXPECT_TRUE(d.bRise);
}

// The rows of a series at once are RowOf's one by one, on axes of many
// lengths: values whose rows fall on whole pixels, just beside them, at the
// axis's origin, past the clamp and not numbers.
TEST(KLineCycleLogic, RowsOfASeriesAreRowOfEach) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const double axis : {100.0, 3.0, 0.7, 1e-7, 123456.789, 1e300}) {
        SCOPED_TRACE(axis);
        TKLineCycleLogic l;
        l.SetMapOfWindow(10, 210, 900, 617);
        l.SetTotalCycle(100);
        l.SetCycleCount(100);
        l.SetAxisInfo(100, axis, 0, 9.87);
        std::vector<double> values = {9.87, 0, -1, 1e300, -1e300, nan, inf, -inf, 5e-324};
        for (int k = -700; k <= 700; ++k) {
            const double v = 9.87 + axis * k / 617.0;  // on a whole pixel, up to rounding
            values.insert(values.end(), {v, std::nextafter(v, -inf), std::nextafter(v, inf)});
        }
        for (int k = 0; k < 3000; ++k)
            values.push_back(9.87 + axis * std::sin(k * 0.37) * 1.3);
        std::vector<int> rows(values.size());
        l.RowsOf(values.data(), static_cast<int>(values.size()), rows.data());
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(rows[i], l.RowOf(values[i])) << i << ": " << values[i];
    }
}

TEST(KLineCycleLogic, ResetClearsAllButTheLock) {
    TKLineCycleLogic l = Plot(900, 100, 500, -20);
    l.SetOffset(5);
    l.SetLockRange(false);
    l.Reset();
    EXPECT_EQ(l.CycleCount(), 0);
    EXPECT_EQ(l.TotalCycle(), 0);
    EXPECT_EQ(l.KLineWidth(), 0);
    EXPECT_EQ(l.HalfKLine(), 0);
    EXPECT_EQ(l.Offset(), 1);
    EXPECT_EQ(l.XOrg(), 0);
    EXPECT_EQ(l.XLen(), 0);
    EXPECT_FALSE(l.LockRange());
}

TEST(KLineCycleLogic, HugeValuesStayInsideThePixelRange) {
    TKLineCycleLogic l = Plot(900, 100, 100);
    TKLineData d;
    l.FillKLineData(1, 1e300, -1e300, 0, 0, 0, d);
    EXPECT_LT(d.nHigh, 0);
    EXPECT_GT(d.nLow, 0);
}

}  // namespace
}  // namespace quotes::charts

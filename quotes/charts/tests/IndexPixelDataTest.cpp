/*
 * Checks how index values become rows, bars, circles and candles for the visible bars, and how
 * value ranges, volume axes and reference lines are chosen. Most tests build a Pane, hand its
 * coordinate and view to a fill function with series indexed by absolute bar, and compare the
 * output, which is indexed from the first visible bar. With the view starting at bar 2, series
 * element 2 therefore lands in output element 0. Expected rows are written as 110 minus the
 * value's distance from -50, so they can be checked by hand.
 */
#include "quotes/charts/IndexPixelData.h"

#include "widgets/chart/CoordinateRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quotes::charts {
namespace {

using widgets::KDataArray;

// Values -50..50 over rows 110..10: row(v) = 110 - Trunc(v + 50), so 0 lies
// at row 60. Three visible bars in columns 5, 15, 25, starting at bar 2.
struct Pane {
    widgets::TVirtualCoordinate vc;
    KDataArray klines;
    TVisibleBars view;

    Pane() {
        vc.SetMapOfWindow(0, 110, 100, 100);
        vc.SetAxisInfo(3, 100, 0, -50);
        for (int x : {5, 15, 25}) {
            widgets::TKLineData k;
            k.XPos = x;
            klines.push_back(k);
        }
        // First bar, bar count, records, first valid bar. The pointer refers to this object's own
        // klines, so a copied Pane would still point into the original; build a new one instead.
        view = {2, 3, &klines, 0};
    }
};

// Walks the numbers between the four kinds as well, so widening the predicate by accident fails
// here.
TEST(IndexPixelData, VolumeKindsAreOnePredicate) {
    for (int kind = 0; kind <= 46; ++kind)
        EXPECT_EQ(IsVolumeKind(kind), kind == 1 || kind == 34 || kind == 36 || kind == 45) << kind;
}

TEST(IndexPixelData, PlainLineRowsAndBarsBeforeTheFirstValid) {
    Pane p;
    p.view.FirstValid = 3;
    const std::vector<double> v{9, 9, 10, 20, -30};
    widgets::CArray<int> out;
    ASSERT_TRUE(FillPlainLine(p.vc, p.view, v, out));
    ASSERT_EQ(out.Count(), 3);
    // Bar 2 comes before FirstValid, so it gets 0 instead of row 50, the place of its value 10.
    // Its slot stays, which keeps output and klines in step.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 110 - 70);
    EXPECT_EQ(out[2], 110 - 20);
}

TEST(IndexPixelData, ShortSeriesOrDisagreeingViewLeaveTheArray) {
    Pane p;
    widgets::CArray<int> out;
    // A marker value: a refused fill must neither clear the array nor append to it.
    out.Add(42);
    const std::vector<double> shortSeries{1, 2, 3, 4};  // bar 4 is missing
    EXPECT_FALSE(FillPlainLine(p.vc, p.view, shortSeries, out));
    const std::vector<double> full{1, 2, 3, 4, 5};
    TVisibleBars reloading = p.view;
    reloading.CycleCount = 2;  // price pane still holds 3 records
    EXPECT_FALSE(FillPlainLine(p.vc, reloading, full, out));
    TVisibleBars none = p.view;
    none.KLines = nullptr;
    EXPECT_FALSE(FillPlainLine(p.vc, none, full, out));
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0], 42);

    widgets::CArray<widgets::TCircleData> circles;
    EXPECT_FALSE(FillSARCircles(p.vc, p.view, full, shortSeries, 7, circles));
    EXPECT_EQ(circles.Count(), 0);
    KDataArray candles;
    widgets::CArray<int> data;
    // One short series among the five is enough to refuse the whole fill.
    EXPECT_FALSE(FillCandles(p.vc, p.view, {full, full, full, shortSeries, full}, candles, data));
    EXPECT_TRUE(candles.empty());
}

TEST(IndexPixelData, MACDBarsBySign) {
    // The visible values are 5, -4 and 0. Type 25 shows them as they are, 147 negates them, 149
    // keeps the positive and 150 the negative ones. A suppressed bar stays in the output with
    // value 0, its end on the base row 60, so the count remains 3.
    const std::vector<double> v{0, 0, 5, -4, 0};
    struct Case {
        int lineType;
        double shown[3];
    } cases[] = {{25, {5, -4, 0}}, {147, {-5, 4, 0}}, {149, {5, 0, 0}}, {150, {0, -4, 0}}};
    for (const Case& c : cases) {
        Pane p;
        widgets::CArray<widgets::TMACDBarData> out;
        ASSERT_TRUE(FillMACDBars(p.vc, p.view, c.lineType, v, out));
        ASSERT_EQ(out.Count(), 3);
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(testing::Message() << c.lineType << " bar " << d);
            EXPECT_EQ(out[d].X, p.klines[d].XPos);
            EXPECT_EQ(out[d].YBase, 60);
            EXPECT_EQ(out[d].Value, c.shown[d]);
            EXPECT_EQ(out[d].YValue, 60 - static_cast<int>(c.shown[d]));
        }
    }
    EXPECT_TRUE(IsMACDBarLineType(149));
    EXPECT_FALSE(IsMACDBarLineType(77));
}

TEST(IndexPixelData, SarCirclesGreenAtOrAboveTheCloseRedBelow) {
    Pane p;
    const std::vector<double> sar{0, 0, 10, 10, 10};
    const std::vector<double> close{0, 0, 9, 10, 11};
    widgets::CArray<widgets::TCircleData> out;
    ASSERT_TRUE(FillSARCircles(p.vc, p.view, sar, close, 7, out));
    ASSERT_EQ(out.Count(), 3);
    // Colours hold red in the lowest byte: 0x00009000 is green and 0x000000FF red. The middle bar,
    // SAR 10 against close 10, settles that equality counts as green.
    EXPECT_EQ(out[0].Color, 0x00009000u);
    EXPECT_EQ(out[1].Color, 0x00009000u);
    EXPECT_EQ(out[2].Color, 0x000000FFu);
    EXPECT_EQ(out[2].Radius, 3);
    EXPECT_EQ(out[2].Y, 110 - 60);
    EXPECT_EQ(out[2].X, 25);
}

TEST(IndexPixelData, TowerAndAmericanBarsTakeTheirItems) {
    Pane p;
    const std::vector<double> a{0, 0, 1, 2, 3}, b{0, 0, 11, 12, 13}, c{0, 0, 21, 22, 23};
    widgets::CArray<widgets::TTWRData> twr;
    ASSERT_TRUE(FillTWR(p.vc, p.view, a, b, c, twr));
    EXPECT_EQ(twr[1].X, 15);
    EXPECT_EQ(twr[1].Y1, 110 - 52);
    EXPECT_EQ(twr[1].Y2, 110 - 62);
    EXPECT_EQ(twr[1].Y3, 110 - 72);
    widgets::CArray<widgets::TAmericaData> am;
    // The series go in as high, low, close. For bar 4 they are 23, 3 and 13, far enough apart that
    // swapping two arguments would change the rows.
    ASSERT_TRUE(FillAmerica(p.vc, p.view, c, a, b, am));
    EXPECT_EQ(am[2].nHigh, 110 - 73);
    EXPECT_EQ(am[2].nLow, 110 - 53);
    EXPECT_EQ(am[2].nClose, 110 - 63);
    EXPECT_EQ(am[2].XPos, 25);
}

TEST(IndexPixelData, CandlesAndBuySellStates) {
    Pane p;
    const std::vector<double> high{0, 0, 30, 30, 30}, low{0, 0, 0, 0, 0};
    // Colour compares close with open, bRise compares close with the previous close. Bar 2 goes
    // from 10 to 20 and ends level with 20, so both hold; bar 3 falls from 20 to 10 and neither
    // does.
    const std::vector<double> open{0, 0, 10, 20, 15}, close{0, 0, 20, 10, 15}, prev{0, 0, 20, 20, 10};
    KDataArray candles;
    widgets::CArray<int> data;
    ASSERT_TRUE(FillCandles(p.vc, p.view, {high, low, open, close, prev}, candles, data));
    ASSERT_EQ(candles.size(), 3u);
    EXPECT_TRUE(candles[0].bRed);
    EXPECT_EQ(candles[0].nTop, 110 - 60);  // open, the lower price
    EXPECT_EQ(candles[0].nBottom, 110 - 70);
    EXPECT_TRUE(candles[0].bRise);  // level with the previous close
    EXPECT_FALSE(candles[1].bRed);
    EXPECT_EQ(candles[1].nTop, 110 - 60);  // close, the lower price
    EXPECT_FALSE(candles[1].bRise);
    EXPECT_TRUE(candles[2].bRed);  // open equal to close
    EXPECT_EQ(candles[2].nHigh, 110 - 80);
    EXPECT_EQ(candles[2].nLow, 110 - 50);
    EXPECT_EQ(data[0], 0);

    // Bar 2 before the first valid bar; 2.6 rounds to 3 (state 2), then 0.4
    // rounds to 0 and keeps it.
    p.view.FirstValid = 3;
    const std::vector<double> signal{0, 0, 1, 2.6, 0.4};
    // Works on the three candles filled above, so this test needs FillCandles to run first. The
    // rounded signal goes to data, the state to nRectStyle.
    ASSERT_TRUE(FillBuySellStates(p.view, signal, candles, data));
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(candles[0].nRectStyle, 0);
    EXPECT_EQ(data[1], 3);
    EXPECT_EQ(candles[1].nRectStyle, 2);
    EXPECT_EQ(data[2], 0);
    EXPECT_EQ(candles[2].nRectStyle, 2);
}

TEST(IndexPixelData, RangeOfFlatLinesIsTenHighAndNegatedTypes) {
    Pane p;
    // The 99s lie before the first visible bar and must not count. The visible 4s give no height
    // to draw in, so Finish raises High to 4 + 10.
    const std::vector<double> flat{99, 99, 4, 4, 4};
    TValueRange r;
    r.WidenBy(p.view, flat);
    r.Finish();
    EXPECT_EQ(r.Low, 4);
    EXPECT_EQ(r.High, 14);

    // Negation turns 1 into -1 and -3 into 3, so the smallest value supplies the high end. The NAN
    // is skipped, and the 1000s are out of view.
    const std::vector<double> v{1000, 1000, 1, -3, NAN};
    TValueRange n;
    n.WidenBy(p.view, v, true);
    n.Finish();
    EXPECT_EQ(n.High, 3);
    EXPECT_EQ(n.Low, -1);

    // A series shorter than the view is read up to its end only.
    const std::vector<double> shortSeries{0, 0, 7};
    TValueRange s;
    s.WidenBy(p.view, shortSeries);
    // Read before any Finish, which would lift a range holding just 7 to a high of 17.
    EXPECT_EQ(s.High, 7);

    // Nothing seen at all: 0 to 10, not the sentinels.
    TValueRange none;
    none.Finish();
    EXPECT_EQ(none.Low, 0);
    EXPECT_EQ(none.High, 10);
}

TEST(IndexPixelData, ReversedMappingPutsLargerValuesLower) {
    widgets::TVirtualCoordinate vc;
    vc.SetMapOfWindow(0, 10, 100, -100);  // bottom row at the top, height negative
    vc.SetAxisInfo(3, 100, 0, 0);
    // Row numbers grow downwards, so the greater row is the lower one on screen. In Pane, whose
    // height is positive, 80 would lie above 20.
    EXPECT_GT(RowOf(vc, 80), RowOf(vc, 20));
}

TEST(IndexPixelData, VolumeAxisAndReferenceLines) {
    double range = 0, unit = 0;
    widgets::TVolumeCoordinateRender::GetRoundVolume(1000, range, unit);
    ASSERT_GT(unit, 0);
    // The expected length is derived from GetRoundVolume itself, so the test pins the two-unit
    // minimum and not the rounding steps.
    EXPECT_EQ(VolumeAxisLength(1000), 1000 < 2 * unit ? 2 * unit : range);
    // Among a spread of highs, every one below two units gets exactly two.
    for (double h : {7.0, 123.0, 1001.0, 45678.0, 9.9e6}) {
        double rg = 0, u = 0;
        widgets::TVolumeCoordinateRender::GetRoundVolume(h, rg, u);
        const double len = VolumeAxisLength(h);
        EXPECT_GE(len, h) << h;
        if (u > 0 && h < 2 * u) {
            EXPECT_EQ(len, 2 * u) << h;
        }
    }

    // The whole number nearest to L fits the choice of split, while the lines divide L itself: 2.4
    // counts as 2 and gives halves, 2.5 counts as 3 and gives thirds. The last line is L in each
    // case.
    struct Case {
        double L;
        std::vector<double> lines;
    } cases[] = {{100, {50, 100}},
                 {99, {33, 66, 99}},
                 {99.4, {99.4 / 3, 2 * 99.4 / 3, 99.4}},
                 {2.4, {1.2, 2.4}},
                 {2.5, {2.5 / 3, 5.0 / 3, 2.5}}};
    for (const Case& c : cases) {
        const std::vector<double> got = VolumeRefLines(c.L);
        // Has to stop the test on a mismatch, as the loop below indexes c.lines by the size of
        // got.
        ASSERT_EQ(got.size(), c.lines.size()) << c.L;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.lines[i]) << c.L;
    }
    EXPECT_EQ(FixCountRefLines(90, 3), (std::vector<double>{30, 60, 90}));
    // A count of zero yields no lines, so callers need no check of their own before asking.
    EXPECT_TRUE(FixCountRefLines(90, 0).empty());
}

}  // namespace
}  // namespace quotes::charts

// The intraday chart's scaling: the reference price and range over the shown
// days, the flat and tick-rounded scales, volume scales, the suspension mark,
// the strength bars and the index and IOPV overlays.

#include "quotes/charts/minute/MinuteScaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quotes::charts {
namespace {

using widgets::TVirtualCoordinate;

// 482 x 330: the price area is the top 220 rows, two pixels per point of a
// 241-point day.
const gfx::Rect kPlot{0, 0, 482, 330};

TMinuteDayData Day(double prevClose, double high, double low, std::vector<double> prices) {
    TMinuteDayData d;
    d.PrevClose = prevClose;
    d.TodayHigh = high;
    d.TodayLow = low;
    d.Volume.assign(prices.size(), 100);
    d.Amount.assign(prices.size(), 1000);
    d.Average = prices;
    d.Price = std::move(prices);
    return d;
}

TMinuteScaleOptions Options() {
    TMinuteScaleOptions o;
    o.ScaleCount = 241;
    return o;
}

TMinuteScaleResult Scale(const std::vector<TMinuteDayData>& days, const TMinuteScaleOptions& o = Options(),
                         std::optional<TMinuteGlobalQuote> global = std::nullopt) {
    TMinuteScaleResult r;
    ScaleMinuteDays(o, global, days, kPlot, r);
    return r;
}

void ExpectRange(const TVirtualCoordinate& vc, double lo, double hi) {
    EXPECT_NEAR(vc.LogicYMin(), lo, 1e-9);
    EXPECT_NEAR(vc.LogicYMax(), hi, 1e-9);
}

TEST(MinuteScaling, TheScaleIsSymmetricAboutTheOldestDaysPreviousClose) {
    // Three days: the reference is the oldest day's previous close, 10.
    const TMinuteScaleResult r =
        Scale({Day(10.5, 10.6, 10.3, {10.4, 10.6}), Day(10.2, 10.4, 10.1, {10.3}), Day(10.0, 10.2, 9.9, {10.0, 10.1})});
    EXPECT_DOUBLE_EQ(r.Ref, 10.0);
    EXPECT_DOUBLE_EQ(r.High, 10.6);
    EXPECT_DOUBLE_EQ(r.Low, 9.9);
    ASSERT_EQ(r.Days.size(), 3u);
    for (const TMinuteDayGlyph& g : r.Days)
        ExpectRange(g.vcMinute, 9.4, 10.6);
    EXPECT_EQ(r.Days[0].Price, (std::vector<double>{10.4, 10.6}));
}

TEST(MinuteScaling, ADayWithoutPreviousCloseKeepsTheRangeAndGetsNoLines) {
    const TMinuteScaleResult r = Scale({Day(10, 10.2, 9.9, {10.1}), Day(0, 50, 1, {40, 41})});
    EXPECT_DOUBLE_EQ(r.Ref, 10);
    EXPECT_DOUBLE_EQ(r.High, 10.2);
    EXPECT_DOUBLE_EQ(r.Low, 9.9);
    EXPECT_TRUE(r.Days[1].Price.empty());
    EXPECT_TRUE(r.Days[1].Volume.empty());
    ExpectRange(r.Days[1].vcMinute, 9.8, 10.2);
}

TEST(MinuteScaling, FlatPricesSpanTenPercent) {
    const TMinuteScaleResult r = Scale({Day(10, 10, 10, {10, 10, 10})});
    ExpectRange(r.Days[0].vcMinute, 9, 11);
}

TEST(MinuteScaling, AGridStepUnderOneTickWidensToWholeTicks) {
    // 10.00 .. 10.01 on 220 rows: 30 rows are 0.0027, three steps of 0.0033,
    // less than the tick 0.01: three ticks either side of 10.
    TMinuteScaleResult r = Scale({Day(10, 10.01, 10, {10, 10.01})});
    ExpectRange(r.Days[0].vcMinute, 9.97, 10.03);
    // A precision of 1 (whole units) widens to three units.
    TMinuteScaleOptions o = Options();
    o.Precision = 1;
    r = Scale({Day(10, 10.2, 9.9, {10})}, o);
    ExpectRange(r.Days[0].vcMinute, 7, 13);
    // A price area under two steps high keeps the unrounded scale.
    TMinuteScaleResult low;
    ScaleMinuteDays(Options(), std::nullopt, std::vector{Day(10, 10.01, 10, {10})}, {0, 0, 482, 60}, low);
    ExpectRange(low.Days[0].vcMinute, 9.99, 10.01);
}

TEST(MinuteScaling, VolumeScales) {
    TMinuteDayData d = Day(10, 10.1, 9.9, {10, 10, 10});
    d.Volume = {0, 0, 0};
    EXPECT_DOUBLE_EQ(Scale({d}).Days[0].vcVolume.YAxisLen(), 1);
    // Negative amounts are drawn as 0; the amount series is short: the
    // missing bar reads 0.
    d.Amount = {-5, 300};
    TMinuteScaleOptions o = Options();
    o.ShowVolume = false;
    const TMinuteScaleResult r = Scale({d}, o);
    EXPECT_EQ(r.Days[0].Volume, (std::vector<double>{0, 300, 0}));
    EXPECT_DOUBLE_EQ(r.Days[0].vcVolume.YAxisLen(), 300);
    o.ShowVolumeOrAmount = false;
    EXPECT_DOUBLE_EQ(Scale({d}, o).Days[0].vcVolume.YAxisLen(), 1);
}

TEST(MinuteScaling, LeadIndexWidensTheRange) {
    TMinuteDayData d = Day(10, 10.2, 9.9, {10});
    d.LeadIndex = {0, 10.5, 9.5};
    TMinuteScaleOptions o = Options();
    o.ShowLeadIndexLine = true;
    const TMinuteScaleResult r = Scale({d}, o);
    EXPECT_DOUBLE_EQ(r.High, 10.5);
    EXPECT_DOUBLE_EQ(r.Low, 9.5);
    EXPECT_EQ(r.Days[0].LeadIndex, d.LeadIndex);
}

TEST(MinuteScaling, TheSuspensionMarkEndsAtItsPoint) {
    TMinuteGlobalQuote g{10, 10.2, 9.9, 0, 121};
    TMinuteScaleResult r = Scale({Day(10, 10.2, 9.9, {10})}, Options(), g);
    EXPECT_EQ(r.Suspension, 121);
    // Past 120 minutes one point more: 122 points of two pixels.
    EXPECT_EQ(r.rcSuspension, (gfx::Rect{1, 1, 244, 220}));
    g.SuspensionMinutes = 60;
    r = Scale({Day(10, 10.2, 9.9, {10})}, Options(), g);
    EXPECT_EQ(r.rcSuspension.right, 120);
    g.SuspensionMinutes = 0;
    EXPECT_EQ(Scale({Day(10, 10.2, 9.9, {10})}, Options(), g).Suspension, 0);
}

TEST(MinuteScaling, StrengthBarsStandOnThePreviousClose) {
    TMinuteDayData d = Day(10, 10.2, 9.8, {10, 10.1, 9.9});
    d.Strength = {0, 0.1};  // the third bar has no value: 0
    TMinuteScaleOptions o = Options();
    o.ShowLingXian = true;
    const TMinuteScaleResult r = Scale({d}, o);
    const TMinuteDayGlyph& g = r.Days[0];
    ASSERT_EQ(g.Bars.size(), 3u);
    const int base = g.vcMinute.Logic2Window({0, 10}).y;
    EXPECT_EQ(g.Bars[0].X, 0);
    EXPECT_EQ(g.Bars[1].X, 2);
    EXPECT_EQ(g.Bars[0].YBase, base);
    EXPECT_EQ(g.Bars[0].YValue, base);
    // 0.1 stands at 10 + 0.1 * (0.2 + 10) / 10 = 10.102.
    EXPECT_EQ(g.Bars[1].YValue, g.vcMinute.Logic2Window({1, 10.102}).y);
    EXPECT_EQ(g.Bars[2].YValue, base);
}

TEST(MinuteOverlays, IndexAndStockShareTheWiderPercentRange) {
    TMinuteScaleResult r = Scale({Day(10, 10.2, 9.8, {10})});
    TVirtualCoordinate index;
    ScaleIndexOverlay({3000, 3030, 2990, {3000, 3010}}, 241, r.Days[0].vcMinute, index);
    // Stock 2 %, index 1 %: both 2 %.
    ExpectRange(r.Days[0].vcMinute, 9.8, 10.2);
    ExpectRange(index, 2940, 3060);
    EXPECT_EQ(index.Rect(), r.Days[0].vcMinute.Rect());
    // The index wider: the stock follows it.
    ScaleIndexOverlay({3000, 3090, 3000, {3000}}, 241, r.Days[0].vcMinute, index);
    ExpectRange(r.Days[0].vcMinute, 9.7, 10.3);
    ExpectRange(index, 2910, 3090);
}

TEST(MinuteOverlays, AnIOPVFurtherOffWidensTheStock) {
    TMinuteScaleResult r = Scale({Day(10, 10.3, 9.7, {10})});
    TVirtualCoordinate iopv;
    const std::vector<double> near{10.0, 10.2};
    ASSERT_TRUE(ScaleIOPVOverlay(near, 10, 241, r.Days[0].vcMinute, iopv));
    ExpectRange(iopv, 9.7, 10.3);
    ExpectRange(r.Days[0].vcMinute, 9.7, 10.3);
    // 5 % off with a stock range of 3 %: both 5 %.
    const std::vector<double> far{10.0, 10.5};
    ASSERT_TRUE(ScaleIOPVOverlay(far, 10, 241, r.Days[0].vcMinute, iopv));
    ExpectRange(iopv, 9.5, 10.5);
    ExpectRange(r.Days[0].vcMinute, 9.5, 10.5);
    // Without a previous close the IOPV spans its own values.
    ASSERT_TRUE(ScaleIOPVOverlay(far, 0, 241, r.Days[0].vcMinute, iopv));
    ExpectRange(iopv, 10.0, 10.5);
    EXPECT_FALSE(ScaleIOPVOverlay({}, 10, 241, r.Days[0].vcMinute, iopv));
}

}  // namespace
}  // namespace quotes::charts

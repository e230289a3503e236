/*
 * Checks how ticks are folded into one row per shown price and how those rows become ratios and
 * bar lengths. Collect is handed the whole series on each call and keeps its rows between calls,
 * so the tests feed one object growing, repeated and shrunken series and then read Rows and
 * DrawBase. The last test checks the two free functions on their own.
 */
#include "quotes/widgets/DealPriceDistribution.h"
#include "testkit/NumberTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace quotes::widgets {
namespace {

// The text this returns decides which ticks share a row, so prices equal to two decimals are
// merged.
std::string TwoDecimals(double v) { return testkit::fixedC(v, 2); }

TEST(DealPriceDistribution, AggregatesPerShownPriceHighestFirst) {
    TDealPriceDistribution dist(TwoDecimals);
    // 9.80: outer 100 + inner 50; 10.20: outer 30, flag 2 adds 20 to the
    // total only; 10.201 formats as 10.20 and shares its row (inner 10).
    const std::vector<TDistributionTick> ticks = {
        {93000, 9.80, 100, 0}, {93001, 10.20, 30, 0},  {93002, 9.80, 50, 1},
        {93003, 10.20, 20, 2}, {93004, 10.201, 10, 1},
    };
    EXPECT_TRUE(dist.Collect(ticks));
    const auto rows = dist.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].Price, 10.20);  // not after 9.80 as its text would sort
    EXPECT_DOUBLE_EQ(rows[0].TotalVolume, 60);
    EXPECT_DOUBLE_EQ(rows[0].OuterVolume, 30);
    EXPECT_DOUBLE_EQ(rows[0].InnerVolume, 10);
    // The ratio is taken over the total, flag 2 volume included: 30 of 60 gives 50, where 30 of
    // outer plus inner would give 75.
    EXPECT_DOUBLE_EQ(BuyRatio(rows[0]), 50);
    EXPECT_DOUBLE_EQ(rows[1].Price, 9.80);
    EXPECT_DOUBLE_EQ(rows[1].TotalVolume, 150);
    // The base is the largest single outer or inner volume, here the outer 100 at 9.80, not that
    // row's total of 150.
    EXPECT_DOUBLE_EQ(dist.DrawBase(), 100);
}

TEST(DealPriceDistribution, IncrementalFoldMatchesFullFoldAtEverySplit) {
    const std::vector<TDistributionTick> ticks = {
        {93000, 10.00, 5, 0}, {93001, 10.01, 7, 1}, {93002, 10.00, 3, 1},
        {93003, 9.99, 4, 0},  {93004, 10.01, 2, 0}, {93005, 9.99, 6, 5},
    };
    TDealPriceDistribution full(TwoDecimals);
    full.Collect(ticks);
    // Split 0 starts from an empty series and the last split repeats the full one, so both ends of
    // the incremental path are covered.
    for (std::size_t split = 0; split <= ticks.size(); ++split) {
        TDealPriceDistribution inc(TwoDecimals);
        inc.Collect(std::span(ticks).first(split));
        inc.Collect(ticks);
        const auto a = inc.Rows();
        const auto b = full.Rows();
        ASSERT_EQ(a.size(), b.size()) << split;
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_DOUBLE_EQ(a[k].TotalVolume, b[k].TotalVolume) << split;
            EXPECT_DOUBLE_EQ(a[k].OuterVolume, b[k].OuterVolume) << split;
            EXPECT_DOUBLE_EQ(a[k].InnerVolume, b[k].InnerVolume) << split;
        }
    }
    // Nothing new: no change reported.
    EXPECT_FALSE(full.Collect(ticks));
}

TEST(DealPriceDistribution, ShrunkOrMismatchedSeriesRestartsButKeepsTheScale) {
    TDealPriceDistribution dist(TwoDecimals);
    dist.Collect(std::vector<TDistributionTick>{{93000, 10, 500, 0}, {93001, 11, 5, 1}});
    // A new day: fewer ticks, so the fold restarts.
    dist.Collect(std::vector<TDistributionTick>{{93000, 12, 7, 0}});
    ASSERT_EQ(dist.Count(), 1u);
    EXPECT_DOUBLE_EQ(dist.Rows()[0].TotalVolume, 7);
    // The 500 belongs to a row that is gone; the base outlives a restart and only Reset brings it
    // back to 0.
    EXPECT_DOUBLE_EQ(dist.DrawBase(), 500);
    // The last counted tick changed its time: refold from the first tick.
    dist.Collect(std::vector<TDistributionTick>{{93100, 12, 7, 0}, {93101, 12, 1, 0}});
    EXPECT_DOUBLE_EQ(dist.Rows()[0].TotalVolume, 8);
    dist.Reset();
    EXPECT_EQ(dist.Count(), 0u);
    EXPECT_DOUBLE_EQ(dist.DrawBase(), 0);
    EXPECT_FALSE(dist.Collect({}));
}

TEST(DealPriceDistribution, RatioAndBarLengths) {
    EXPECT_DOUBLE_EQ(BuyRatio(TDealPriceDataItem{}), 0);
    struct Case {
        double volume, base;
        int half, length;
    };
    // With a base of 0 the length is 0, so nothing is divided by it.
    const Case cases[] = {
        {100, 100, 40, 40},                   // the day's largest reaches the edge
        {50, 100, 40, 20},  {1, 100, 70, 2},  // 0.7 px draws 2
        {1, 100, 40, 1},                      // 0.4 px draws 1
        {0, 100, 40, 0},    {5, 0, 40, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistributionBarLength(c.volume, c.base, c.half), c.length) << c.volume;
}

}  // namespace
}  // namespace quotes::widgets

/*
 * Checks a single series apart from the grid: its state when new, the merging of user edits into
 * its values, the choice of the higher-frequency series and the statistics over an index range.
 * Merging is the part with lasting state, since it changes Values and records in UndoUserObss what
 * was there before. The range functions only read, and their ends are inclusive indexes into
 * Values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kovra/calc/tests/CalcTestKit.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;

TEST(SeriesTest, ConstructionGivesAFreshGuidAndTheDocumentedState) {
    TZrKovraWorkfileSeries a, b;
    EXPECT_FALSE(a.GUID == b.GUID);
    // The version of a GUID is kept in the top four bits of its third field, so the shift by 12
    // leaves just that digit.
    EXPECT_EQ(a.GUID.D3 >> 12, 4) << "random (version 4)";
    EXPECT_EQ(a.FuncIndex, -1);
    EXPECT_TRUE(a.VisibleInExcel);
    EXPECT_FALSE(a.IsDerived || a.IsBindRef || a.IsUpdateUI || a.IsCalced || a.IsDelReserved);
    EXPECT_EQ(a.POrigSeriesInfo, nullptr);
    EXPECT_TRUE(a.IsBlankSeries());
    SetFieldText(a.SeriesInfo().Description, "\xA1\xA1");  // the ideographic space in code page 936
    EXPECT_TRUE(a.IsBlankSeries());
    SetFieldText(a.SeriesInfo().Description, "GDP");
    EXPECT_FALSE(a.IsBlankSeries());
}

TEST(SeriesTest, UserObservationsSetInsertOverwriteAndDeleteWithOneUndoPerDate) {
    // Months January, March, April 2001 with 1, 3, 4.
    auto s = MakeSeries("M1", F::ftMonthly, Months(2001, 1, {1, 2, 3, 4}));
    // Taking out February leaves a gap inside the list, which the merge must fill in date order
    // and not at the end.
    s->Values.erase(s->Values.begin() + 1);
    const TZrKovraOneData feb = Months(2001, 2, {20})[0], mar = Months(2001, 3, {30})[0];
    const TZrKovraOneData jun = Months(2001, 6, {60})[0];
    s->UserObss.push_back({0, feb});                                   // between January and March: inserted
    s->UserObss.push_back({0, mar});                                   // overwrites March
    s->UserObss.push_back({0, jun});                                   // after the end: appended
    s->UserObss.push_back({1, Months(2001, 5, {0})[0]});               // no May: nothing
    s->UserObss.push_back({1, Months(2001, 4, {0})[0]});               // deletes April
    s->UserObss.push_back({0, Ob(9, D(2001, 8, 31), D(2001, 8, 1))});  // end before begin: ignored
    s->MergeUserObs();
    EXPECT_EQ(ValuesOf(s->Values), (std::vector<double>{1, 20, 30, 60}));
    EXPECT_EQ(EndsOf(s->Values), (std::vector<int>{D(2001, 1, 31), D(2001, 2, 28), D(2001, 3, 31), D(2001, 6, 30)}));
    EXPECT_EQ(s->Values[0].IsUserObs, 0);
    EXPECT_EQ(s->Values[1].IsUserObs, 1);
    // Six edits give four undo records, because deleting a missing month and an edit with reversed
    // dates change nothing. The records follow the order of the edits: February, March, June,
    // April.
    ASSERT_EQ(s->UndoUserObss.size(), 4u);
    // A begin date of zero marks a period that did not exist before, so undoing it means removing
    // the value and not restoring one.
    EXPECT_EQ(testkit::byCopy(s->UndoUserObss[0].Data.VBeginDate), 0) << "February had no value";
    EXPECT_EQ(testkit::byCopy(s->UndoUserObss[1].Data.Value), 3) << "March as it was";
    EXPECT_EQ(testkit::byCopy(s->UndoUserObss[1].Data.VBeginDate), D(2001, 3, 1));
    EXPECT_EQ(s->UndoUserObss[3].Action, 1);
    EXPECT_EQ(testkit::byCopy(s->UndoUserObss[3].Data.Value), 4);

    // Merging again overwrites the same dates and keeps the first undo records.
    s->MergeUserObs();
    EXPECT_EQ(ValuesOf(s->Values), (std::vector<double>{1, 20, 30, 60}));
    EXPECT_EQ(s->UndoUserObss.size(), 4u);
    EXPECT_EQ(testkit::byCopy(s->UndoUserObss[1].Data.Value), 3);
}

TEST(SeriesTest, HigherFrequencySeriesFollowsItsRules) {
    auto weekly = MakeSeries("W", F::ftWeekly, {Ob(1, 100, 106)});
    auto weeklyLater = MakeSeries("W2", F::ftWeekly, {Ob(1, 107, 113)});
    auto weeklySame = MakeSeries("W3", F::ftWeekly, {Ob(1, 100, 106)});
    auto monthly = MakeSeries("M", F::ftMonthly, {Ob(1, 100, 130)});
    auto annual = MakeSeries("A", F::ftAnnual, {Ob(1, 100, 465)});
    auto yearly = MakeSeries("Y", F::ftYearly, {Ob(1, 100, 465)});
    TZrKovraWorkfileSeries noInfo;
    EXPECT_EQ(HigherFrequencySeries(monthly.get(), weekly.get()), weekly.get());
    EXPECT_EQ(HigherFrequencySeries(weekly.get(), monthly.get()), weekly.get());
    // At equal frequency the series that ends later wins, 113 against 106; the first argument is
    // kept only when the ends are equal too.
    EXPECT_EQ(HigherFrequencySeries(weekly.get(), weeklyLater.get()), weeklyLater.get());
    EXPECT_EQ(HigherFrequencySeries(weekly.get(), weeklySame.get()), weekly.get()) << "the first on a tie";
    EXPECT_EQ(HigherFrequencySeries(nullptr, monthly.get()), monthly.get());
    // A newly made series without information is never chosen, so the result can be null and
    // callers must allow for that.
    EXPECT_EQ(HigherFrequencySeries(nullptr, &noInfo), nullptr);
    EXPECT_EQ(HigherFrequencySeries(monthly.get(), &noInfo), monthly.get());
    EXPECT_EQ(HigherFrequencySeries(yearly.get(), annual.get()), yearly.get()) << "annual reads as yearly";
}

TEST(SeriesTest, RangeStatistics) {
    auto s = MakeSeries("S", F::ftMonthly, Months(2001, 1, {1, 5, 3, 9}));
    // Sorted, the values are 1, 3, 5, 9, and an even count takes the middle pair: (3 + 5) / 2 = 4.
    // The first three values give 3 directly.
    EXPECT_EQ(s->RangeMedian(0, 3), 4);
    EXPECT_EQ(s->RangeMedian(0, 2), 3);
    EXPECT_TRUE(std::isnan(s->RangeMedian(2, 1)));
    EXPECT_EQ(s->RangeMin(0, 3), 1);
    EXPECT_EQ(s->RangeMax(-5, 10), 9) << "indexes outside the list are skipped";
    EXPECT_TRUE(std::isnan(s->RangeMin(7, 9)));
    EXPECT_EQ(s->RangeCount(1, 3), 3);
    EXPECT_EQ(s->RangeMean(0, 3), 4.5);
    // A reversed range gives a mean of 0, whereas the median of a reversed range is not a number.
    EXPECT_EQ(s->RangeMean(3, 0), 0);
    // Deviations -3.5, 0.5, -1.5, 4.5: squares 12.25 + 0.25 + 2.25 + 20.25 = 35, over ATo - AFrom = 3.
    EXPECT_DOUBLE_EQ(s->RangeVariance(0, 3), 35.0 / 3);
    EXPECT_DOUBLE_EQ(s->RangeStdDev(0, 3), std::sqrt(35.0 / 3));
    // With one item the divisor ATo - AFrom would be zero, so the sum is left undivided.
    EXPECT_EQ(s->RangeVariance(2, 2), 0) << "a single item: the plain sum";
    const std::uint64_t missing = 0xFFF8000000000000;
    const double m = s->RangeMedian(2, 1);
    // The bytes are compared because a NaN is not equal even to itself, and isnan would accept any
    // NaN and not just this exact pattern.
    EXPECT_EQ(std::memcmp(&m, &missing, 8), 0);
}

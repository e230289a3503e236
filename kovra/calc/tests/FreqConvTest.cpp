/*
 * Checks how a derived series is computed from a reference series of another frequency. convert
 * builds the pair and sets the method, Calc fills the derived values, and the tests compare them
 * with figures worked out by hand. Towards longer periods, the observations of a period are
 * combined into one; towards shorter ones, a value is spread over several. The functions that find
 * the first and last period are also called directly, since they decide which partial periods are
 * dropped.
 */
#include <gtest/gtest.h>

#include "kovra/calc/tests/CalcTestKit.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;
using M = TZrKovraTransformMethod;

namespace {

std::vector<double> seq(int from, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(from + i);
    return v;
}

// derived points to ref, so the two travel together. Moving a Conversion moves the owning pointers
// and not the series, so that link stays valid, and ref, declared first, is destroyed last.
struct Conversion {
    std::unique_ptr<TZrKovraWorkfileSeries> ref, derived;
};

// op becomes FuncIndex and goes with the target frequency: the dated tests pair 0 with annual, 3
// with quarterly, 4 with monthly, 5 with weekly and 7 with every day. Nothing is calculated yet,
// so a test can still set the month, day or observation number.
Conversion convert(TKovraObsList refValues, F refFreq, int op, F to, M method, bool useIncomplete = false) {
    Conversion c;
    c.ref = MakeSeries("R", refFreq, std::move(refValues));
    c.derived = Derive(*c.ref, op, to);
    c.derived->ParamsData.SetAMethod(method);
    c.derived->ParamsData.SetAUseIncomplete(useIncomplete);
    return c;
}

}  // namespace

TEST(FreqConvTest, MonthlyToAnnualTotals) {
    // 1..36 over January 2001 to December 2003: 1+..+12 = 78, 13+..+24 = 222, 25+..+36 = 366.
    Conversion c = convert(Months(2001, 1, seq(1, 36)), F::ftMonthly, 0, F::ftAnnual, M::tmTotal);
    c.derived->Calc(true);
    EXPECT_EQ(ValuesOf(c.derived->Values), (std::vector<double>{78, 222, 366}));
    EXPECT_EQ(EndsOf(c.derived->Values), (std::vector<int>{D(2001, 12, 31), D(2002, 12, 31), D(2003, 12, 31)}));
    EXPECT_EQ(testkit::byCopy(c.derived->Values[0].VBeginDate), D(2001, 1, 1));
    EXPECT_EQ(testkit::byCopy(c.derived->Props()->BeginDate), D(2001, 1, 1));
    // Calc(true) leaves no period groups behind, while Calc(false) below keeps one per result.
    EXPECT_TRUE(c.derived->PeriodGroupList.empty());

    // Ending 30 November 2003: 2003 only with AUseIncomplete, the sum of eleven months 25+..+35 = 330.
    for (bool u : {false, true}) {
        Conversion d = convert(Months(2001, 1, seq(1, 35)), F::ftMonthly, 0, F::ftAnnual, M::tmTotal, u);
        d.derived->Calc(false);
        EXPECT_EQ(ValuesOf(d.derived->Values),
                  u ? (std::vector<double>{78, 222, 330}) : (std::vector<double>{78, 222}));
        EXPECT_EQ(d.derived->PeriodGroupList.size(), u ? 3u : 2u) << "kept for the caller";
    }
}

TEST(FreqConvTest, RangesStartAtTheFirstWholePeriod) {
    // Every day from 15 March 2001 to 31 December 2002.
    TKovraObsList daily;
    for (int d = D(2001, 3, 15); d <= D(2002, 12, 31); ++d)
        daily.push_back(Ob(1, d, d));
    // The data misses the start of 2001, so that year is dropped and the first total is the 365
    // ones of 2002. In the same way the monthly series skips the partial March and starts with the
    // 30 days of April.
    Conversion annual = convert(daily, F::ftEveryday, 0, F::ftAnnual, M::tmTotal);
    annual.derived->Calc(true);
    EXPECT_EQ(EndsOf(annual.derived->Values), (std::vector<int>{D(2002, 12, 31)}));
    EXPECT_EQ(testkit::byCopy(annual.derived->Values[0].Value), 365);
    Conversion monthly = convert(daily, F::ftEveryday, 4, F::ftMonthly, M::tmTotal);
    monthly.derived->Calc(true);
    EXPECT_EQ(testkit::byCopy(monthly.derived->Values.front().VEndDate), D(2001, 4, 30));
    EXPECT_EQ(testkit::byCopy(monthly.derived->Values.front().Value), 30);
}

TEST(FreqConvTest, RangeFunctionsOfDates) {
    int b = 0, e = 0;
    // Calendar quarters with AMonth 2; quarters ending January, April ... with 0.
    ASSERT_TRUE(QuarterlyRangeOfDates(D(2001, 1, 1), D(2001, 12, 31), 2, false, b, e));
    EXPECT_EQ(b, D(2001, 1, 1));
    EXPECT_EQ(e, D(2001, 12, 31));
    // The quarter ending in January 2001 began before the data, so the range starts on 1 February.
    // The one ending in January 2002 is cut short and counts only in the call below that allows
    // incomplete periods.
    ASSERT_TRUE(QuarterlyRangeOfDates(D(2001, 1, 1), D(2001, 12, 31), 0, false, b, e));
    EXPECT_EQ(b, D(2001, 2, 1));
    EXPECT_EQ(e, D(2001, 10, 31));
    ASSERT_TRUE(QuarterlyRangeOfDates(D(2001, 1, 1), D(2001, 12, 15), 0, true, b, e));
    EXPECT_EQ(e, D(2002, 1, 31));
    // Weeks ending Friday (ADay 4) from Wednesday 3 January 2001.
    ASSERT_TRUE(WeeklyRangeOfDates(D(2001, 1, 3), D(2001, 1, 31), 4, false, b, e));
    EXPECT_EQ(b, D(2001, 1, 6));
    EXPECT_EQ(e, D(2001, 1, 26));
    ASSERT_TRUE(WeeklyRangeOfDates(D(2001, 1, 3), D(2001, 1, 31), 4, true, b, e));
    EXPECT_EQ(e, D(2001, 2, 2));
    // Any other day index ends weeks on Sunday: Monday 8 to Sunday 28 January.
    ASSERT_TRUE(WeeklyRangeOfDates(D(2001, 1, 3), D(2001, 1, 31), 9, false, b, e));
    EXPECT_EQ(b, D(2001, 1, 8));
    EXPECT_EQ(e, D(2001, 1, 28));
    // Years ending in March (AMonth 2) begin in April.
    ASSERT_TRUE(YearlyRangeOfDates(D(2001, 4, 1), D(2003, 2, 28), 2, false, b, e));
    EXPECT_EQ(b, D(2001, 4, 1));
    EXPECT_EQ(e, D(2002, 3, 31));
    ASSERT_TRUE(SemiAnnualRangeOfDates(D(2001, 2, 10), D(2002, 12, 31), 5, false, b, e));
    EXPECT_EQ(b, D(2001, 7, 1));
    EXPECT_EQ(e, D(2002, 12, 31));
    // Month indexes outside the rules give nothing.
    b = e = 7;
    EXPECT_FALSE(YearlyRangeOfDates(D(2001, 1, 1), D(2002, 1, 1), 11, false, b, e));
    EXPECT_FALSE(SemiAnnualRangeOfDates(D(2001, 1, 1), D(2002, 1, 1), 6, false, b, e));
    EXPECT_FALSE(QuarterlyRangeOfDates(D(2001, 1, 1), D(2002, 1, 1), -1, false, b, e));
    EXPECT_EQ(b, 7);
    // The series' own range from its reference's.
    Conversion r = convert(Months(2001, 3, seq(1, 14)), F::ftMonthly, 0, F::ftAnnual, M::tmTotal, true);
    ASSERT_TRUE(r.derived->SetConversionRange());
    EXPECT_EQ(testkit::byCopy(r.derived->Props()->BeginDate), D(2002, 1, 1));
    EXPECT_EQ(testkit::byCopy(r.derived->Props()->EndDate), D(2002, 12, 31));
    // Operation 7 begins on the reference's own first day, with no partial period to skip; 8 gives
    // no range.
    r.derived->FuncIndex = 7;
    ASSERT_TRUE(r.derived->SetConversionRange());
    EXPECT_EQ(testkit::byCopy(r.derived->Props()->BeginDate), D(2001, 3, 1));
    r.derived->FuncIndex = 8;
    EXPECT_FALSE(r.derived->SetConversionRange());
    Conversion q = convert(Months(2001, 1, seq(1, 12)), F::ftMonthly, 3, F::ftQuarterly, M::tmTotal);
    q.derived->ParamsData.SetAMonth(3);
    q.derived->Calc(true);
    EXPECT_TRUE(q.derived->Values.empty());
}

TEST(FreqConvTest, WeeklyFromWednesdayStartsOnSaturday) {
    TKovraObsList daily;
    for (int d = D(2001, 1, 3); d <= D(2001, 1, 31); ++d)
        daily.push_back(Ob(d - D(2001, 1, 3) + 1, d, d));  // 3 January is 1
    // The values number the days, so the result shows which day was picked: had the partial week
    // of 3 to 5 January been kept, the first value would be 1.
    Conversion c = convert(daily, F::ftEveryday, 5, F::ftWeekly, M::tmFirst);
    c.derived->ParamsData.SetADay(4);
    c.derived->Calc(true);
    ASSERT_FALSE(c.derived->Values.empty());
    EXPECT_EQ(testkit::byCopy(c.derived->Values[0].VBeginDate), D(2001, 1, 6));
    EXPECT_EQ(testkit::byCopy(c.derived->Values[0].VEndDate), D(2001, 1, 12));
    EXPECT_EQ(testkit::byCopy(c.derived->Values[0].Value), 4) << "Saturday 6 is the fourth day";
}

TEST(FreqConvTest, AggregationMethods) {
    // Monthly 2001: January..June = -3, -5, 7, 1, 2, 8 to calendar quarters.
    const struct {
        M method;
        std::vector<double> expected;
    } cases[] = {
        {M::tmTotal, {-1, 11}},   {M::tmAverage, {-1.0 / 3, 11.0 / 3}},
        {M::tmFirst, {-3, 1}},    {M::tmLast, {7, 8}},
        {M::tmNth, {-5, 2}},      {M::tmBiggest, {7, 8}},
        {M::tmSmallest, {-5, 1}}, {M::tmDistribute, {}},
        {M::tmAscending, {}},
    };
    for (const auto& c : cases) {
        // Month index 2 gives calendar quarters, and observation number 2 lets tmNth pick February
        // and May. tmDistribute and tmAscending spread values over shorter periods, so they give
        // nothing here.
        Conversion q = convert(Months(2001, 1, {-3, -5, 7, 1, 2, 8}), F::ftMonthly, 3, F::ftQuarterly, c.method);
        q.derived->ParamsData.SetAMonth(2);
        q.derived->ParamsData.SetAObs(2);
        q.derived->Calc(true);
        EXPECT_EQ(ValuesOf(q.derived->Values), c.expected) << static_cast<int>(c.method);
    }
    // tmBiggest of -3, -5 is -3; tmNth 2 of a quarter missing its middle month gives none.
    Conversion big = convert(Months(2001, 1, {-3, -5, -9}), F::ftMonthly, 3, F::ftQuarterly, M::tmBiggest);
    // A search for the largest value that started from 0 would give 0 for these three negatives.
    big.derived->ParamsData.SetAMonth(2);
    big.derived->Calc(true);
    EXPECT_EQ(ValuesOf(big.derived->Values), std::vector<double>{-3});
    TKovraObsList gap = Months(2001, 1, {1, 2, 3, 4, 5, 6});
    gap.erase(gap.begin() + 4);  // no May
    // June is the second observation still present in the gapped quarter, yet its 6 is not taken;
    // the first quarter alone gives a value.
    Conversion nth = convert(gap, F::ftMonthly, 3, F::ftQuarterly, M::tmNth);
    nth.derived->ParamsData.SetAMonth(2);
    nth.derived->ParamsData.SetAObs(2);
    nth.derived->Calc(true);
    EXPECT_EQ(ValuesOf(nth.derived->Values), std::vector<double>{2});
}

TEST(FreqConvTest, DisaggregationMethods) {
    const TKovraObsList quarters = Periods(F::ftQuarterly, {D(2001, 3, 31), D(2001, 6, 30)}, {10, 20});
    // tmAscending climbs in equal steps from the previous source value to the current one: 0 to 10
    // in the first quarter, then 10 to 20, so April is 10 + 10/3.
    Conversion asc = convert(quarters, F::ftQuarterly, 4, F::ftMonthly, M::tmAscending);
    asc.derived->Calc(true);
    const std::vector<double> got = ValuesOf(asc.derived->Values);
    const std::vector<double> want = {10.0 / 3, 20.0 / 3, 10, 10 + 10.0 / 3, 10 + 20.0 / 3, 20};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
    EXPECT_EQ(testkit::byCopy(asc.derived->Values[5].Value), 20) << "the last period gets the source value exactly";

    // With AOverYear and the second quarter in a new year the run starts from 0.
    const TKovraObsList across = Periods(F::ftQuarterly, {D(2001, 12, 31), D(2002, 3, 31)}, {10, 20});
    Conversion over = convert(across, F::ftQuarterly, 4, F::ftMonthly, M::tmAscending);
    // Without this option January 2002 would be 10 + 10/3; starting again from 0 makes it 20/3.
    over.derived->ParamsData.SetAOverYear(true);
    over.derived->Calc(true);
    const std::vector<double> o = ValuesOf(over.derived->Values);
    ASSERT_EQ(o.size(), 6u);
    EXPECT_DOUBLE_EQ(o[3], 20.0 / 3);
    EXPECT_DOUBLE_EQ(o[4], 40.0 / 3);
    EXPECT_EQ(o[5], 20);

    // tmDistribute splits a value evenly, so the three months add up to the quarter again, whereas
    // tmReplicate below repeats it whole.
    Conversion thirds = convert(quarters, F::ftQuarterly, 4, F::ftMonthly, M::tmDistribute);
    thirds.derived->Calc(true);
    EXPECT_DOUBLE_EQ(testkit::byCopy(thirds.derived->Values[0].Value), 10.0 / 3);
    EXPECT_DOUBLE_EQ(testkit::byCopy(thirds.derived->Values[5].Value), 20.0 / 3);
    Conversion rep = convert(quarters, F::ftQuarterly, 4, F::ftMonthly, M::tmReplicate);
    rep.derived->Calc(true);
    EXPECT_EQ(ValuesOf(rep.derived->Values), (std::vector<double>{10, 10, 10, 20, 20, 20}));
    Conversion wrong = convert(quarters, F::ftQuarterly, 4, F::ftMonthly, M::tmTotal);
    wrong.derived->Calc(true);
    EXPECT_TRUE(wrong.derived->Values.empty()) << "an aggregation method while disaggregating";

    // Monthly to daily: 1/31 of January, 1/28 of February per day.
    Conversion daily = convert(Months(2001, 1, {31, 56}), F::ftMonthly, 7, F::ftEveryday, M::tmDistribute);
    daily.derived->Calc(true);
    ASSERT_EQ(daily.derived->Values.size(), 59u);
    EXPECT_EQ(testkit::byCopy(daily.derived->Values[0].Value), 1);
    EXPECT_EQ(testkit::byCopy(daily.derived->Values[58].Value), 2);
    EXPECT_EQ(testkit::byCopy(daily.derived->Values[58].VEndDate), D(2001, 2, 28));
}

TEST(FreqConvTest, UndatedTargetGivesNothingAndKeepsTheRange) {
    Conversion c = convert(Months(2001, 1, {1, 2}), F::ftMonthly, 0, F::ftUndated, M::tmTotal);
    // The range is preset to numbers that data from 2001 would not produce, so finding 11 and 22
    // afterwards shows that Calc did not write it. HasData is 1 although there are no values.
    c.derived->SeriesInfo().Props.BeginDate = 11;
    c.derived->SeriesInfo().Props.EndDate = 22;
    c.derived->Calc(true);
    EXPECT_TRUE(c.derived->Values.empty());
    EXPECT_EQ(testkit::byCopy(c.derived->Props()->BeginDate), 11);
    EXPECT_EQ(testkit::byCopy(c.derived->Props()->EndDate), 22);
    EXPECT_EQ(c.derived->Props()->HasData, 1);
}

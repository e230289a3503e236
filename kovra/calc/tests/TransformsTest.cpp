/*
 * Checks the numbered series operations by their results, on small inputs whose answers can be
 * worked out by hand. The run helper turns a list of observations, a frequency and an optional
 * parameter setup into a calculation input, calls RunKovraOperation and hands back its values;
 * most tests then compare them through expectNear. Results also have to leave out what can't be
 * computed: a missing period, a zero base or an impossible parameter shortens or empties the list
 * and raises no error. Dates are checked separately where an operation moves or creates them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kovra/calc/tests/CalcTestKit.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

using ParamSetup = std::function<void(TZrKovraParamsData&)>;

// Runs operation op over a reference of frequency freq through the pure
// function (the derived series has the same frequency).
TKovraObsList run(int op, const TKovraObsList& ref, F freq, const ParamSetup& setup = {}, int latestEnd = 0) {
    // Parameters that setup doesn't touch keep their defaults, and many cases rely on that. The
    // input holds only a pointer to p, so p has to live until the operation returns.
    TZrKovraParamsData p;
    if (setup)
        setup(p);
    TKovraCalcInput in;
    in.Ref = ref;
    in.RefFreq = in.Freq = freq;
    // front and back are undefined on an empty list, so an empty reference leaves the begin and
    // end dates at their defaults.
    if (!ref.empty()) {
        in.RefBegin = in.Begin = ref.front().VBeginDate;
        in.RefEnd = in.End = ref.back().VEndDate;
    }
    in.Params = &p;
    // With latestEnd left at 0 this is the reference's own end, so nothing gets extended. A later
    // day makes the filling operations run on past the last observation.
    in.LatestEnd = std::max(latestEnd, in.End);
    return RunKovraOperation(op, in).Values;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    // A fatal assertion returns from this helper only. That keeps the loop below from indexing
    // past the shorter list, while the calling test goes on to its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << what << " #" << i;
}

}  // namespace

TEST(TransformsTest, ChangesPeriodOnPeriod) {
    // Up 10 from 100 is 10 %, and down 11 from 110 is -10 %. Over two periods only March has a
    // base: 99 - 100 = -1. The first observations, which have no base, give no result at all, so
    // the lists get shorter.
    const TKovraObsList m = Months(2001, 1, {100, 110, 99});
    const struct {
        int op;
        ParamSetup setup;
        std::vector<double> want;
        const char* what;
    } cases[] = {
        {8, [](auto& p) { p.SetANumberOfPeriods(1); }, {10, -10}, "PERCENTCHG by time frequency"},
        {8, [](auto& p) { p.SetANumberOfPeriods(1), p.SetABaseType(1); }, {10, -10}, "PERCENTCHG by visible data"},
        {9, [](auto& p) { p.SetANumberOfPeriods(1); }, {10, -11}, "DIFFERENCE"},
        {9, [](auto& p) { p.SetANumberOfPeriods(2); }, {-1}, "DIFFERENCE over two periods"},
        {10, [](auto& p) { p.SetANumberOfPeriods(1); }, {std::log(1.1) * 100, std::log(0.9) * 100}, "GROWTHRATE"},
        {8, [](auto& p) { p.SetANumberOfPeriods(0); }, {}, "no periods"},
    };
    for (const auto& c : cases)
        expectNear(ValuesOf(run(c.op, m, F::ftMonthly, c.setup)), c.want, c.what);

    // With ALOY December to January is no change within a year: DIFFERENCE
    // gives January's own value, PERCENTCHG nothing.
    const TKovraObsList dj = Months(2000, 12, {5, 7, 10});
    // December 2000 has nothing before it and drops out. January then gives 7, its own value, as a
    // difference, and February gives 10 - 7 = 3, or 3 / 7 as a percentage.
    const ParamSetup loy = [](auto& p) { p.SetANumberOfPeriods(1), p.SetALOY(true); };
    expectNear(ValuesOf(run(9, dj, F::ftMonthly, loy)), {7, 3}, "DIFFERENCE ALOY");
    expectNear(ValuesOf(run(8, dj, F::ftMonthly, loy)), {100.0 * 3 / 7}, "PERCENTCHG ALOY");

    // A base of 0 gives nothing; a missing month by time frequency gives nothing.
    expectNear(ValuesOf(run(8, Months(2001, 1, {0, 5, 6}), F::ftMonthly, cases[0].setup)), {20}, "zero base");
    TKovraObsList gap = Months(2001, 1, {1, 2, 3});
    gap.erase(gap.begin() + 1);
    // The setups are borrowed by position: cases[2] compares one period back by time frequency,
    // cases[1] one visible observation back, so reordering the rows changes these checks. March
    // has no February to compare with, but the previous visible value is January's: 3 - 1 = 2.
    expectNear(ValuesOf(run(9, gap, F::ftMonthly, cases[2].setup)), {}, "gap by time frequency");
    expectNear(ValuesOf(run(9, gap, F::ftMonthly, cases[1].setup)), {2}, "gap by visible data");
}

TEST(TransformsTest, ChangesAnnualisedAndOverAYear) {
    // Quarterly 100 then 102, annual rate: F = 12 / 3 = 4, ((1.02)^4 - 1) x 100.
    const TKovraObsList q = Periods(F::ftQuarterly, {D(2001, 3, 31), D(2001, 6, 30)}, {100, 102});
    const ParamSetup annual = [](auto& p) { p.SetANumberOfPeriods(1), p.SetAIsAnnualRate(true); };
    const TKovraObsList r = run(8, q, F::ftQuarterly, annual);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(testkit::byCopy(r[0].Value), 8.243216, 1e-6);
    // An annual rate multiplies a difference and compounds a percentage: (102 - 100) x 4 = 8 here,
    // against 8.24 above.
    expectNear(ValuesOf(run(9, q, F::ftQuarterly, annual)), {8}, "DIFFERENCE x 4");

    // Over a year on monthly data: January 2002 against January 2001.
    std::vector<double> v;
    // Fourteen months from January 2001 leave just January and February 2002 with a month a year
    // earlier: 112 - 100 and 113 - 101.
    for (int i = 0; i < 14; ++i)
        v.push_back(100 + i);
    const ParamSetup overYear = [](auto& p) { p.SetAIsOverAPeriod(true), p.SetANumberOfPeriods(12); };
    expectNear(ValuesOf(run(9, Months(2001, 1, v), F::ftMonthly, overYear)), {12, 12}, "a year back");

    // Working days: Monday 1 March 2004 looks for Saturday 1 March 2003,
    // which falls between Friday 28 February and Monday 3 March: the later.
    TKovraObsList days;
    // Each value is its own day number, so a difference tells which day served as the base. The
    // data starts on 20 February, so both neighbours of the missing Saturday are present.
    for (int d = D(2003, 2, 20); d <= D(2004, 3, 1); ++d)
        if (IsWorkday(d))
            days.push_back(Ob(d, d, d));
    const TKovraObsList y = run(9, days, F::ftDaily, overYear);
    ASSERT_FALSE(y.empty());
    EXPECT_EQ(testkit::byCopy(y.back().VEndDate), D(2004, 3, 1));
    // 1 March 2004 less 3 March 2003 is 364 days; taking the Friday before would give 367.
    EXPECT_EQ(testkit::byCopy(y.back().Value), D(2004, 3, 1) - D(2003, 3, 3));
}

TEST(TransformsTest, MovingAndCentredAverages) {
    const ParamSetup three = [](auto& p) { p.SetAPeriods(3); };
    expectNear(ValuesOf(run(11, Months(2001, 1, {1, 2, 3, 4}), F::ftMonthly, three)), {2, 3}, "MOVAVG");
    expectNear(ValuesOf(run(12, Months(2001, 1, {1, 2, 3, 4}), F::ftMonthly, three)), {6, 9}, "ROLLSUM");
    TKovraObsList gap = Months(2001, 1, {1, 2, 3, 4, 5, 6});
    // Only April to June is still an unbroken span of three, with mean (4 + 5 + 6) / 3 = 5.
    // Averaging the last three rows whatever their dates would give two more results.
    gap.erase(gap.begin() + 2);  // no March: every span over it is broken
    expectNear(ValuesOf(run(11, gap, F::ftMonthly, three)), {5}, "MOVAVG across a missing month");
    // (0.5 x 1 + 2 + 3 + 4 + 0.5 x 5) / 4 = 3
    expectNear(ValuesOf(run(15, Months(2001, 1, {1, 2, 3, 4, 5}), F::ftMonthly, [](auto& p) { p.SetAPeriods(4); })),
               {3}, "CMOVAVG 4");
    // An odd count needs no half weights at the ends: each result is the plain mean of a month and
    // its two neighbours, and the first and last months drop out.
    expectNear(ValuesOf(run(15, Months(2001, 1, {1, 2, 3, 4, 5}), F::ftMonthly, three)), {2, 3, 4}, "CMOVAVG 3");
    expectNear(ValuesOf(run(11, Months(2001, 1, {1, 2}), F::ftMonthly, [](auto& p) { p.SetAPeriods(-1); })), {},
               "no periods");
}

TEST(TransformsTest, HendersonIsASymmetricWeightedAverage) {
    // A straight line comes back as the line where the window is whole.
    std::vector<double> line;
    // The line is 2, 5, 8 up to 26. A window of five loses two points at each end, so the results
    // run from the third value, 8, to the seventh, 20.
    for (int i = 0; i < 9; ++i)
        line.push_back(2 + 3 * i);
    const ParamSetup five = [](auto& p) { p.SetAPeriods(5); };
    const TKovraObsList r = run(16, Months(2001, 1, line), F::ftMonthly, five);
    expectNear(ValuesOf(r), {8, 11, 14, 17, 20}, "the line");
    // The result carries the date of the window's middle month, March, and not that of its last
    // month, May.
    EXPECT_EQ(testkit::byCopy(r.front().VEndDate), D(2001, 3, 31));
    // Weights -0.0734, 0.2937, 0.5594, 0.2937, -0.0734 (fixtures/calc_fixtures.py).
    expectNear(ValuesOf(run(16, Months(2001, 1, {3, 8, 1, 9, 4, 7, 2}), F::ftMonthly, five)),
               {5.038461538461538, 5.4020979020979025, 6.716783216783217}, "HENDERSON 5");
    expectNear(
        ValuesOf(run(16, Months(2001, 1, {3, 8, 1, 9, 4, 7, 2}), F::ftMonthly, [](auto& p) { p.SetAPeriods(4); })),
        {5.038461538461538, 5.4020979020979025, 6.716783216783217}, "an even count takes the next odd");
    TKovraObsList gap = Months(2001, 1, line);
    // Taking out May, the middle of nine months, leaves four on either side, so no five
    // consecutive months remain.
    gap.erase(gap.begin() + 4);
    EXPECT_TRUE(run(16, gap, F::ftMonthly, five).empty()) << "no result over a broken window";
}

TEST(TransformsTest, CumulativeAndSmoothing) {
    const TKovraObsList m = Months(2001, 11, {1, 2, 3, 4});  // November 2001 to February 2002
    expectNear(ValuesOf(run(13, m, F::ftMonthly)), {1, 3, 6, 10}, "ACCUMULATE");
    // The year's restart falls on the third observation: January begins again at 3, and February
    // makes 3 + 4 = 7.
    expectNear(ValuesOf(run(13, m, F::ftMonthly, [](auto& p) { p.SetARSLOY(true); })), {1, 3, 3, 7}, "by year");
    // The running mean restarts in the same place: 1, (1 + 2) / 2, then 3 and (3 + 4) / 2.
    expectNear(ValuesOf(run(50, m, F::ftMonthly, [](auto& p) { p.SetARSLOY(true); })), {1, 1.5, 3, 3.5}, "ACCAVG");
    // x0 = 1 + 0.9 x 10 = 10; x1 = 2 + 0.9 x 10 = 11
    expectNear(ValuesOf(run(14, m, F::ftMonthly, [](auto& p) { p.SetAInitialValue(10), p.SetARate(0.1); })),
               {10, 11, 12.9, 15.61}, "CAPITALIZE");
    // The first value starts the smoothing unchanged; then 0.5 x 4 + 0.5 x 2 = 3 and 0.5 x 6 + 0.5
    // x 3 = 4.5.
    expectNear(ValuesOf(run(17, Months(2001, 1, {2, 4, 6}), F::ftMonthly, [](auto& p) { p.SetAAlpha(0.5); })),
               {2, 3, 4.5}, "EXPSMOOTH");
}

TEST(TransformsTest, SeasonalAdjustmentAndIndex) {
    // Quarterly March 2001 to December 2002 (fixtures/calc_fixtures.py).
    const std::vector<int> ends = {D(2001, 3, 31), D(2001, 6, 30), D(2001, 9, 30), D(2001, 12, 31),
                                   D(2002, 3, 31), D(2002, 6, 30), D(2002, 9, 30), D(2002, 12, 31)};
    const TKovraObsList q = Periods(F::ftQuarterly, ends, {10, 20, 30, 40, 14, 22, 26, 44});
    // Each expected figure is the value times the overall mean over the mean of its own quarter.
    // The first quarters, 10 and 14, have mean 12 and all eight values 25.75, so the first result
    // is 10 x 25.75 / 12 = 21.4583.
    expectNear(ValuesOf(run(18, q, F::ftQuarterly)),
               {21.458333333333332, 24.523809523809526, 27.589285714285715, 24.523809523809526, 30.041666666666668,
                26.976190476190474, 23.910714285714285, 26.976190476190474},
               "SEASONADJUST quarterly");
    // Monthly: two Januaries 2 and 6 (mean 4) and two Februaries 4 and 4; overall mean 4.
    const TKovraObsList m =
        Periods(F::ftMonthly, {D(2001, 1, 31), D(2001, 2, 28), D(2002, 1, 31), D(2002, 2, 28)}, {2, 4, 6, 4});
    expectNear(ValuesOf(run(18, m, F::ftMonthly)), {2, 4, 6, 4}, "SEASONADJUST monthly");
    EXPECT_TRUE(run(18, m, F::ftWeekly).empty());

    // INDEX to the mean of February and March (4 and 6) with base 100.
    const TKovraObsList x = Months(2001, 1, {2, 4, 6, 10});
    const ParamSetup base = [](auto& p) {
        // The fraction of a day has to be dropped for February, which ends on the 28th, to count
        // in the base. The base mean is then 5, and 2 / 5 x 100 = 40.
        p.SetBeginDate(D(2001, 2, 28) + 0.75), p.SetBaseValue(100), p.SetPeriods(2);
    };
    expectNear(ValuesOf(run(19, x, F::ftMonthly, base)), {40, 80, 120, 200}, "INDEX");
    // Three periods from March would need May, which isn't there; a partial base gives no index.
    EXPECT_TRUE(run(19, x, F::ftMonthly, [](auto& p) { p.SetBeginDate(D(2001, 3, 31)), p.SetPeriods(3); }).empty());
    // Converting NaN to an integer is undefined in C++, so such a begin date has to be refused
    // before it becomes a day number.
    EXPECT_TRUE(run(19, x, F::ftMonthly, [](auto& p) { p.SetBeginDate(std::nan("")), p.SetPeriods(1); }).empty());
}

TEST(TransformsTest, FunctionsConstantsAndRounding) {
    // The three values sit at the edges of the functions' domains. Logarithms drop -1 and 0, the
    // square root drops -1 alone, and the reciprocal drops 0, while the other observations still
    // come through.
    const TKovraObsList m = Months(2001, 1, {-1, 0, 100});
    const struct {
        int op;
        double k;
        std::vector<double> want;
    } cases[] = {
        {20, 0, {std::log(100.0)}}, {21, 0, {2}},
        {22, 0, {0, 10}},           {23, 0, {std::exp(-1.0), 1, std::exp(100.0)}},
        {24, 0, {0.1, 1, 1e100}},   {25, 0, {-1, 0.01}},
        {47, 0, {-1, 0, 100}},      {42, 2, {1, 2, 102}},
        {43, 2, {-3, -2, 98}},      {44, 2, {-2, 0, 200}},
        {45, 2, {-0.5, 0, 50}},     {45, 0, {}},
        {46, 0.5, {0, 10}},         {46, 2, {1, 0, 10000}},
    };
    for (const auto& c : cases)
        expectNear(ValuesOf(run(c.op, m, F::ftMonthly, [&](auto& p) { p.SetAKConstant(c.k); })), c.want,
                   OperNameOf(c.op).c_str());
    // EXP overflow drops the observation and goes on.
    expectNear(ValuesOf(run(23, Months(2001, 1, {1000, 0}), F::ftMonthly)), {1}, "overflow");

    const struct {
        double r;
        // Negative counts are places after the decimal point and positive ones are powers of ten
        // before it: -1 rounds to tenths, 2 to hundreds. Ties go to the even digit, so 2.5 gives
        // 2, 3.5 gives 4 and 1250 gives 1200. Ten to the 400th is beyond a double, so the two
        // extreme counts can't be reached by plain scaling.
        int decimals;
        double want;
    } rounding[] = {{2.25, -1, 2.2}, {2.35, -1, 2.4}, {2.125, -2, 2.12}, {2.5, 0, 2}, {3.5, 0, 4},
                    {1250, 2, 1200}, {1350, 2, 1400}, {-2.5, 0, -2},     {7, 400, 0}, {1.23456, -400, 1.23456}};
    for (const auto& c : rounding) {
        const TKovraObsList r =
            run(31, Months(2001, 1, {c.r}), F::ftMonthly, [&](auto& p) { p.SetADecimals(c.decimals); });
        ASSERT_EQ(r.size(), 1u);
        // Compared exactly, so the result must be the very double written in the table, with no
        // scaling error left in it.
        EXPECT_EQ(testkit::byCopy(r[0].Value), c.want) << c.r << " to " << c.decimals;
    }
}

TEST(TransformsTest, LagExtractAndChangeSample) {
    const TKovraObsList m = Months(2001, 1, {1, 2});
    const TKovraObsList lag = run(26, m, F::ftMonthly, [](auto& p) { p.SetATerm(1); });
    ASSERT_EQ(lag.size(), 2u);
    EXPECT_EQ(testkit::byCopy(lag[0].VBeginDate), D(2001, 2, 1)) << "a month-based begin stays the first of its month";
    EXPECT_EQ(testkit::byCopy(lag[0].VEndDate), D(2001, 2, 28));
    // A shift of two billion months must drop the observations instead of overflowing into a day
    // that looks valid.
    EXPECT_TRUE(run(26, m, F::ftMonthly, [](auto& p) { p.SetATerm(2000000000); }).empty()) << "past the day range";
    EXPECT_TRUE(run(26, m, F::ftUndated, [](auto& p) { p.SetATerm(1); }).empty());

    const TKovraObsList x = Months(2001, 1, {1, 2, 3, 4});
    // Both limits carry a time of day. February ends on day 28 and would fall before a begin date
    // of 28.5, so the fraction must not take part in the comparison.
    expectNear(
        ValuesOf(run(29, x, F::ftMonthly,
                     [](auto& p) { p.SetABeginDate(D(2001, 2, 28) + 0.5), p.SetAEndDate(D(2001, 3, 31) + 0.9); })),
        {2, 3}, "EXTRACT");

    // CHANGES: re-dated to quarters ending 30 June 2001 on.
    const TKovraObsList c = run(30, x, F::ftMonthly, [](auto& p) {
        p.SetACSEndDate(static_cast<std::uint16_t>(D(2001, 6, 30))), p.SetAFreqType(5);
    });
    EXPECT_EQ(EndsOf(c), (std::vector<int>{D(2001, 6, 30), D(2001, 9, 30), D(2001, 12, 31), D(2002, 3, 31)}));
    // The begin dates are rebuilt as well: the new quarter starts on 1 April, although the value
    // came from a single month.
    EXPECT_EQ(testkit::byCopy(c[0].VBeginDate), D(2001, 4, 1));
    EXPECT_EQ(testkit::byCopy(c[1].VBeginDate), D(2001, 7, 1));
    const TKovraObsList late = run(30, x, F::ftMonthly, [](auto& p) { p.SetACSEndDate(64990), p.SetAFreqType(1); });
    EXPECT_EQ(late.size(), 4u);
    const TKovraObsList over = run(30, x, F::ftMonthly, [](auto& p) { p.SetACSEndDate(64999), p.SetAFreqType(1); });
    // Four values go in, but the daily steps reach the limit after two, and the remaining
    // observations are dropped.
    EXPECT_EQ(EndsOf(over), (std::vector<int>{64999, 65000})) << "no end past 65000";
    EXPECT_TRUE(run(30, x, F::ftMonthly, [](auto& p) { p.SetACSEndDate(40000), p.SetAFreqType(0); }).empty())
        << "an undated step stacks no dates";
}

TEST(TransformsTest, FillGapsAndReplace) {
    TKovraObsList m = Months(2001, 1, {10, 0, 0, 40});
    m.erase(m.begin() + 1, m.begin() + 3);  // January 10, April 40
    const auto fill = [&](TZrKovraFillGapMethod method, int latestEnd = 0) {
        return ValuesOf(run(
            27, m, F::ftMonthly, [&](auto& p) { p.SetAFillGapMethod(method); }, latestEnd));
    };
    using G = TZrKovraFillGapMethod;
    // Ascending fills along the line between the neighbours, (40 - 10) / 3 = 10 a month, whereas
    // fgmLiner puts their mean, (10 + 40) / 2 = 25, into the whole gap.
    expectNear(fill(G::fgmAscending), {10, 20, 30, 40}, "fgmAscending");
    expectNear(fill(G::fgmLiner), {10, 25, 25, 40}, "fgmLiner");
    expectNear(fill(G::fgmNext), {10, 40, 40, 40}, "fgmNext");
    expectNear(fill(G::fgmSpecify), {10, 40}, "fgmSpecify without a value");
    // The last observation is April's, so a latest end of 30 June adds May and June, both with
    // April's 40.
    expectNear(fill(G::fgmPrev, D(2001, 6, 30)), {10, 10, 10, 40, 40, 40}, "fgmPrev extends to the latest end");
    const TKovraObsList filled = run(27, m, F::ftMonthly, [](auto& p) { p.SetAFillGapMethod(G::fgmPrev); });
    EXPECT_EQ(testkit::byCopy(filled[1].VBeginDate), D(2001, 2, 1));
    EXPECT_EQ(testkit::byCopy(filled[1].VEndDate), D(2001, 2, 28));
    EXPECT_EQ(ValuesOf(run(27, m, F::ftUndated)), (std::vector<double>{10, 40})) << "an undated step fills nothing";

    // Weekends skipped on everyday data: Friday 5 to Monday 8 January 2001.
    const TKovraObsList days = {Ob(1, D(2001, 1, 5), D(2001, 1, 5)), Ob(4, D(2001, 1, 8), D(2001, 1, 8))};
    // With weekends omitted, Friday and Monday are neighbours and there is no gap; otherwise
    // Saturday and Sunday are filled in.
    EXPECT_EQ(run(27, days, F::ftEveryday, [](auto& p) { p.SetAOmitWE(true); }).size(), 2u);
    EXPECT_EQ(run(27, days, F::ftEveryday).size(), 4u);

    const TKovraObsList z = Months(2001, 1, {0, 5, 0, 7});
    expectNear(ValuesOf(run(28, z, F::ftMonthly, [](auto& p) { p.SetAValue("0"); })), {5, 7}, "zeros removed");
    // The search text is compared as a number, so " 0.0 " finds the zeros despite its spaces and
    // decimal.
    expectNear(ValuesOf(run(28, z, F::ftMonthly, [](auto& p) { p.SetAValue(" 0.0 "), p.SetAReplace("-1"); })),
               {-1, 5, -1, 7}, "zeros replaced");
    expectNear(ValuesOf(run(28, z, F::ftMonthly, [](auto& p) { p.SetAValue("abc"); })), {0, 5, 0, 7},
               "not a number counts as absent");
    // With no value to search for, the replacement goes to missing periods: February, March and,
    // through the later end, May. The stored 10 and 40 stay.
    expectNear(ValuesOf(run(
                   28, m, F::ftMonthly, [](auto& p) { p.SetAReplace("9"); }, D(2001, 5, 31))),
               {10, 9, 9, 40, 9}, "gaps and the extension get the number");
    expectNear(ValuesOf(run(
                   28, m, F::ftUndated, [](auto& p) { p.SetAReplace("9"); }, 60000)),
               {10, 40}, "an undated step fills nothing");
}

TEST(TransformsTest, PeriodToDate) {
    // Monthly November 2001 to February 2002: calendar years restart in
    // January; quarters under alignment 0 end in January and April.
    const TKovraObsList m = Months(2001, 11, {1, 2, 3, 4});
    // Type 8 restarts in January: 1, 1 + 2, then 3, 3 + 4. In the quarterly case below, the period
    // from November to January sums to 6 and February starts again at 4.
    expectNear(ValuesOf(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(8); })), {1, 3, 3, 7}, "annual");
    expectNear(ValuesOf(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(5); })), {1, 3, 6, 4}, "quarterly");
    // The stored alignment chooses the periods: quarters ending December
    // restart in January, years ending November restart in December.
    expectNear(ValuesOf(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(5), p.SetATypeIndex(2); })),
               {1, 3, 3, 7}, "quarters ending December");
    // The month alignments count from 0 for January, so 10 means November: it closes its year with
    // 1, and December starts the next with 2.
    expectNear(ValuesOf(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(7), p.SetATypeIndex(10); })),
               {1, 2, 5, 9}, "years ending November");
    expectNear(ValuesOf(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(6), p.SetATypeIndex(0); })),
               {1, 3, 6, 4}, "half-years ending January and July");
    // Days from Monday 1 January 2001: weeks ending Wednesday, and working
    // days (the weekend's values join the Monday).
    TKovraObsList days;
    for (int d = 0; d < 10; ++d)
        days.push_back(Ob(1, D(2001, 1, 1) + d, D(2001, 1, 1) + d));
    // Weekday alignments count from 0 for Monday, so 2 is Wednesday. The first week holds three of
    // the days, and the next runs from Thursday to Wednesday, up to 7.
    expectNear(ValuesOf(run(32, days, F::ftEveryday, [](auto& p) { p.SetAP2DFreqType(3), p.SetATypeIndex(2); })),
               {1, 2, 3, 1, 2, 3, 4, 5, 6, 7}, "weeks ending Wednesday");
    // Saturday, Sunday and Monday form one period that ends on the Monday, hence 1, 2, 3 in the
    // sixth to eighth places.
    expectNear(ValuesOf(run(32, days, F::ftEveryday, [](auto& p) { p.SetAP2DFreqType(2); })),
               {1, 1, 1, 1, 1, 1, 2, 3, 1, 1}, "working days");
    // Index 11 would be December by the same count, but type 7 doesn't take it; calendar years
    // come from type 8.
    EXPECT_TRUE(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(7), p.SetATypeIndex(11); }).empty())
        << "an alignment outside its rules";
    EXPECT_TRUE(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(3); }).empty()) << "a higher frequency";
    EXPECT_TRUE(run(32, m, F::ftMonthly, [](auto& p) { p.SetAP2DFreqType(0); }).empty()) << "undated";
}

TEST(TransformsTest, RescalingAndStandardisation) {
    // The inputs are larger than a signed 32-bit integer can hold, so the scaling has to stay in
    // floating point.
    expectNear(ValuesOf(run(35, Months(2001, 1, {3e9, 5e9}), F::ftMonthly,
                            [](auto& p) { p.SetAMinValue(0), p.SetAMaxValue(100); })),
               {0, 100}, "MINMAX");
    // Equal values have a range of 0, which would be the divisor.
    EXPECT_TRUE(run(35, Months(2001, 1, {3, 3}), F::ftMonthly).empty());
    // Mean 2, sample deviation 1 over 1, 2, 3.
    expectNear(ValuesOf(run(36, Months(2001, 1, {1, 2, 3}), F::ftMonthly)), {-1, 0, 1}, "standardised");
    // One value leaves n - 1 = 0 for the sample deviation, and two equal values have a deviation
    // of 0; neither can be divided by.
    EXPECT_TRUE(run(36, Months(2001, 1, {1}), F::ftMonthly).empty());
    EXPECT_TRUE(run(36, Months(2001, 1, {4, 4}), F::ftMonthly).empty());
}

TEST(TransformsTest, OperationsOutsideTheTableRunNothing) {
    const TKovraObsList m = Months(2001, 1, {1, 2});
    // -1 is the FuncIndex of a series that has no operation yet, and 51 comes right after 50,
    // which still runs above.
    for (int op : {-1, 51, 1000})
        EXPECT_TRUE(run(op, m, F::ftMonthly).empty()) << op;
}

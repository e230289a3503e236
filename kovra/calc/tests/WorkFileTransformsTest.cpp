/*
 * Checks the functions that define one series as a transformation of another. Most tests build a
 * pair of series, run one fill function on it, and read back what it wrote to the derived series:
 * the function index, the formula text, the unit, the dates and the raw parameter record. Fills
 * only describe the operation; where computed values matter, the test calls Calc on the derived
 * series afterwards and compares values and end dates. Two helpers describe expected parameter
 * records by byte offset, so a field stored at a wrong offset can't be hidden by an accessor that
 * uses the same offset. Pairs are mostly built afresh for each case, and where one is reused the
 * later checks depend on what the earlier fill left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/format/UILanguage.h"
#include "kovra/calc/ZrKovraWorkFileTransforms.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/core/ZrKovraCommon.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// A reference "S1" of a frequency and the series derived from it, filled as
// the work-file tree leaves a new series: a copy of the reference's record.
struct FillPair {
    // The pair owns both series. Fills take them by reference, reading from ref and writing to
    // derived, so the pair must outlive the checks on them.
    std::unique_ptr<TZrKovraWorkfileSeries> ref, derived;

    // Without values the reference has an empty observation list, which is enough for checks that
    // look only at the formula, the unit or the parameters. Tests of refused input rely on the
    // function index of a new pair being -1.
    explicit FillPair(F freq, TKovraObsList values = {}) {
        ref = MakeSeries("S1", freq, std::move(values));
        // The unit is set before the record is copied below, so derived also starts with "yuan". A
        // later empty unit therefore shows that the fill cleared it, and a later "yuan" that the
        // fill kept it.
        SetFieldText(ref->SeriesInfo().Props._Unit, "yuan");
        derived = Derive(*ref, -1, freq, "S1");
        derived->SeriesInfo() = ref->SeriesInfo();
    }
    // Returns an owned string, so a result stays valid after another fill rewrites the field, and
    // comparisons go by content.
    std::string formula() const { return std::string(FieldText(derived->SeriesInfo().Formula)); }
    std::string unit() const { return std::string(FieldText(derived->SeriesInfo().Props._Unit)); }
};

}  // namespace

TEST(WorkFileTransformsTest, FrequencyConversionsWriteOperationParametersAndFormula) {
    using M = TZrKovraTransformMethod;
    struct Case {
        const char* what;
        F from;
        // The user's side of the case; the fields after it are what the fill must derive from it.
        TKovraTranFrequencyChoice choice;
        int func;
        const char* formula;
        M method;
    };
    // The three type indexes are the same for every target, so a conversion must pick the one for
    // its own frequency and ignore the others. They count from zero while the formula counts from
    // one: 2 is written as 3, 10 as 11 and 4 as 5.
    const auto choice = [](F to, int agg, int disagg = 0) {
        TKovraTranFrequencyChoice c;
        c.NewFreq = to;
        c.Aggregation = agg;
        c.Disaggregation = disagg;
        c.QuarterlyTypeIndex = 2;
        c.YearlyTypeIndex = 10;
        c.WeeklyTypeIndex = 4;
        return c;
    };
    // Going to a lower frequency takes the method from Aggregation; going to a higher one, or
    // staying at the same, takes it from Disaggregation. The monthly to weekly row has aggregation
    // 0 and disaggregation 1 and must give REPLICATE, not TOTAL. The function index follows the
    // target frequency.
    const Case cases[] = {
        {"monthly to annual totals", F::ftMonthly, choice(F::ftAnnual, 0), 0, "ANNUAL(S1,~TOTAL)", M::tmTotal},
        {"quarters ending March, averaged", F::ftMonthly, choice(F::ftQuarterly, 1), 3, "QUARTERLY(3,S1,~AVERAGE)",
         M::tmAverage},
        {"years ending November", F::ftMonthly, choice(F::ftYearly, 3), 1, "YEARLY(11,S1,~LAST)", M::tmLast},
        {"monthly to weekly, replicated", F::ftMonthly, choice(F::ftWeekly, 0, 1), 5, "WEEKLY(5,S1,~REPLICATE)",
         M::tmReplicate},
        {"the same frequency takes the disaggregation", F::ftMonthly, choice(F::ftMonthly, 2, 2), 4,
         "MONTHLY(S1,~ASCENDING)", M::tmAscending},
        {"to working days", F::ftMonthly, choice(F::ftDaily, 0, 0), 6, "Working day(S1,~DISTRIBUTE)", M::tmDistribute},
    };
    for (const Case& c : cases) {
        FillPair p(c.from, Months(2001, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        FillKovraTranFrequency(c.choice, *p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, c.func) << c.what;
        EXPECT_EQ(p.formula(), c.formula) << c.what;
        EXPECT_EQ(p.derived->ParamsData.AMethod(), static_cast<int>(c.method)) << c.what;
        // The derived series takes the target frequency in its properties too, not just in its
        // formula and function index.
        EXPECT_EQ(p.derived->Props()->TimeFrequency, static_cast<int>(c.choice.NewFreq)) << c.what;
        // What an edit of the series shows again.
        const TKovraTranFrequencyChoice back = LoadKovraTranFrequency(*p.derived, {});
        // The second argument of the load is a default choice, so the frequency read back has to
        // come from the derived series.
        EXPECT_EQ(back.NewFreq, c.choice.NewFreq) << c.what;
        // The load must return the zero-based index 10, although the formula of this case says 11.
        if (c.func == 1) {
            EXPECT_EQ(back.YearlyTypeIndex, 10) << c.what;
        }
        // The parameter keeps the zero-based weekday 4, while the formula of the same case shows
        // 5.
        if (c.func == 5) {
            EXPECT_EQ(p.derived->ParamsData.ADay(), 4) << c.what;
        }
    }
    // The N'th: its n is kept in the parameters, not in the formula.
    FillPair w(F::ftWeekly);
    // Weekly to monthly lowers the frequency, so the method comes from the aggregation index, here
    // 4 for NTH.
    TKovraTranFrequencyChoice nth = choice(F::ftMonthly, 4);
    nth.Obs = 3;
    FillKovraTranFrequency(nth, *w.ref, *w.derived);
    EXPECT_EQ(w.derived->ParamsData.AMethod(), 4);
    EXPECT_EQ(w.derived->ParamsData.AObs(), 3);
    EXPECT_EQ(w.formula(), "MONTHLY(S1,~NTH)");
}

TEST(WorkFileTransformsTest, AnAnnualTotalIsComputedByTheEvaluator) {
    // Twenty-five months, January 2001 to January 2003: two whole years and one month over.
    FillPair p(F::ftMonthly, Months(2001, 1, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                              14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    TKovraTranFrequencyChoice annual;
    // Only the frequency is set. The sums expected below depend on the default aggregation being
    // the total.
    annual.NewFreq = F::ftAnnual;
    FillKovraTranFrequency(annual, *p.ref, *p.derived);
    // The provisional range: the whole years of the reference.
    EXPECT_EQ(testkit::byCopy(p.derived->Props()->BeginDate), D(2001, 1, 1));
    // The range is checked before Calc, so these are the dates the fill itself wrote. January 2003
    // has data but its year is incomplete, so the end stays at December 2002.
    EXPECT_EQ(testkit::byCopy(p.derived->Props()->EndDate), D(2002, 12, 31));
    p.derived->Calc(true);
    // 1+..+12 and 13+..+24; January 2003 alone is no whole year.
    EXPECT_EQ(ValuesOf(p.derived->Values), (std::vector<double>{78, 222}));
    // Each annual value is dated at the last day of its year. The second total, 222, is the first
    // one plus twelve times twelve: 78 + 144.
    EXPECT_EQ(EndsOf(p.derived->Values), (std::vector<int>{D(2001, 12, 31), D(2002, 12, 31)}));
}

TEST(WorkFileTransformsTest, SingleSeriesFunctionsConstantsAndReferences) {
    {
        FillPair p(F::ftMonthly);
        FillKovraMathFunction(25, *p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, 25);
        EXPECT_EQ(p.formula(), "1/S1");
        EXPECT_EQ(p.unit(), "") << "every math function clears the unit";
        // A second fill on the same pair replaces the first one whole: the formula is built from
        // the reference's name, so nothing of "1/S1" is left in it.
        FillKovraMathFunction(20, *p.ref, *p.derived);
        EXPECT_EQ(p.formula(), "LN(S1)");
    }
    {
        FillPair p(F::ftMonthly);
        // The sign of the lag is kept both in the parameter and in the formula.
        FillKovraLag(-2, *p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, 26);
        EXPECT_EQ(p.derived->ParamsData.APeriods(), -2);
        EXPECT_EQ(p.formula(), "LAG(S1,-2)");
    }
    {
        FillPair p(F::ftMonthly);
        // Operator 2 multiplies. The blanks around the number are accepted on input and left out
        // of the formula.
        ASSERT_TRUE(FillKovraKConstant(2, " 1.05 ", *p.ref, *p.derived));
        EXPECT_EQ(p.derived->FuncIndex, 44);
        EXPECT_DOUBLE_EQ(p.derived->ParamsData.AKConstant(), 1.05);
        EXPECT_EQ(p.formula(), "S1*1.05");
        EXPECT_EQ(p.unit(), "yuan") << "a constant keeps the unit";
        // 1.05 has no exact binary form, so the text must be the short decimal and not a long
        // expansion of the stored double.
        EXPECT_EQ(KovraShortestNumberText(1.05), "1.05");
        // Refused texts write nothing.
        for (const char* bad : {"", "  ", "abc", "1.0.5", "n/a", "1e999"}) {
            // The refused calls ask for operator 0 on a pair already filled with operator 2, so
            // even a partial write of the function would move the index away from 44. The text
            // "1e999" is well formed but too large for a double.
            EXPECT_FALSE(FillKovraKConstant(0, bad, *p.ref, *p.derived)) << bad;
            EXPECT_EQ(p.derived->FuncIndex, 44) << bad;
        }
        // An explicit plus sign is accepted as well as a minus.
        EXPECT_EQ(KovraParseNumber("+2"), 2.0);
        EXPECT_EQ(KovraParseNumber("-0.5"), -0.5);
    }
    {
        FillPair p(F::ftMonthly);
        FillKovraReference(*p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, 47);
        // A reference has no operands other than the series itself, so its name is kept as the
        // selected series.
        EXPECT_EQ(p.derived->ParamsData.SelectedSeries(), "S1");
        EXPECT_EQ(p.formula(), "S1");
    }
}

TEST(WorkFileTransformsTest, FormulasKeepAHundredBytesOfWholeCharacters) {
    FillPair p(F::ftMonthly);
    // Exactly a hundred bytes is the longest text kept unchanged.
    SetKovraFormula(*p.derived, std::string(100, 'a'));
    EXPECT_EQ(p.formula(), std::string(100, 'a'));
    // Each call uses another letter, so text left by the call before can't be taken for the new
    // result.
    SetKovraFormula(*p.derived, std::string(101, 'b'));
    EXPECT_EQ(p.formula(), std::string(100, 'b'));
    // A double-byte character across the end is dropped whole.
    SetKovraFormula(*p.derived, std::string(99, 'c') + "\xD6\xD0");
    // The text is 99 + 2 = 101 bytes. A plain cut at 100 would keep the first byte of the pair
    // alone, half a character, so the result is one byte shorter than the limit.
    EXPECT_EQ(p.formula(), std::string(99, 'c'));
}

TEST(WorkFileTransformsTest, GapsReplacementsRoundingAndNormalizing) {
    {
        FillPair p(F::ftMonthly);
        FillKovraFillGaps(TZrKovraFillGapMethod::fgmLiner, false, *p.ref, *p.derived);
        EXPECT_EQ(p.formula(), "FILLGAPS(S1,~Liner,0)");
        FillKovraFillGaps(TZrKovraFillGapMethod::fgmNext, true, *p.ref, *p.derived);
        EXPECT_EQ(p.formula(), "FILLGAPS(S1,~Next,1)");
        EXPECT_EQ(p.derived->FuncIndex, 27);
        // The parameter holds the method as a number, 2 for the next value, while the formula
        // holds its word.
        EXPECT_EQ(p.derived->ParamsData.AFillGapMethod(), 2);
        EXPECT_TRUE(p.derived->ParamsData.AOmitWE());
    }
    {
        FillPair p(F::ftMonthly);
        // An empty text to look for is valid here, unlike a blank constant, and leaves an empty
        // argument in the formula. The replacement must be a number; its leading blank is dropped
        // in the formula only.
        ASSERT_TRUE(FillKovraReplace("", " 0", *p.ref, *p.derived));
        EXPECT_EQ(p.formula(), "REPLACE(S1,,0)");
        EXPECT_EQ(p.derived->ParamsData.AReplace(), " 0") << "kept as typed";
        // Either text being non-numeric refuses the whole call.
        EXPECT_FALSE(FillKovraReplace("n/a", "0", *p.ref, *p.derived));
        EXPECT_FALSE(FillKovraReplace("1", "x", *p.ref, *p.derived));
        EXPECT_EQ(p.formula(), "REPLACE(S1,,0)") << "a refused text writes nothing";
    }
    {
        // Two places are stored as -2, the power of ten the evaluator rounds
        // to; halves go to the even neighbour: 2.125 to 2.12, 2.375 to 2.38.
        FillPair p(F::ftMonthly, Months(2001, 1, {2.125, 2.375}));
        // Both values are exact in binary, so they are true halves: in hundredths they are 212.5
        // and 237.5, which go to 212 and 238. Values such as 2.135 would test the error of the
        // double instead of the rule.
        FillKovraRound(2, *p.ref, *p.derived);
        EXPECT_EQ(p.formula(), "ROUND(S1,2)");
        EXPECT_EQ(p.derived->ParamsData.ADecimals(), -2);
        // Reading the places back turns the sign round again, so an edit shows the 2 that was
        // entered.
        EXPECT_EQ(KovraRoundPlacesOf(*p.derived), 2);
        p.derived->Calc(true);
        // Stops here if the count is wrong, because the lines below index into the list.
        ASSERT_EQ(p.derived->Values.size(), 2u);
        EXPECT_DOUBLE_EQ(testkit::byCopy(p.derived->Values[0].Value), 2.12);
        EXPECT_DOUBLE_EQ(testkit::byCopy(p.derived->Values[1].Value), 2.38);
    }
    {
        FillPair p(F::ftMonthly);
        // The three factors are max - min, min and max, in that order. For 0.5 to 1 this gives
        // S1*0.5 + MAX*0.5 - MIN*1, over the range: at the series' maximum it yields 1, at its
        // minimum 0.5.
        ASSERT_TRUE(FillKovraMinMax("0", "1", *p.ref, *p.derived));
        EXPECT_EQ(p.formula(), "MINMAX(S1*1+MAX(S1)*0-MIN(S1)*1)/RANGE(S1)");
        EXPECT_EQ(p.derived->FuncIndex, 35);
        ASSERT_TRUE(FillKovraMinMax("0.5", " 1 ", *p.ref, *p.derived));
        EXPECT_EQ(p.formula(), "MINMAX(S1*0.5+MAX(S1)*0.5-MIN(S1)*1)/RANGE(S1)");
        ASSERT_TRUE(FillKovraMinMax("0", "100", *p.ref, *p.derived));
        EXPECT_EQ(p.formula(), "MINMAX(S1*100+MAX(S1)*0-MIN(S1)*100)/RANGE(S1)");
        EXPECT_DOUBLE_EQ(p.derived->ParamsData.AMaxValue(), 100);
        // Covers a blank bound on either side and one that isn't a number. One bad bound is enough
        // to refuse.
        for (const auto& [lo, hi] : {std::pair{"", "1"}, {"0", " "}, {"a", "1"}})
            EXPECT_FALSE(FillKovraMinMax(lo, hi, *p.ref, *p.derived)) << lo << "|" << hi;
        FillKovraMeanStd(*p.ref, *p.derived);
        EXPECT_EQ(p.formula(), "(S1-MEAN(S1))/SDSMPL(S1)");
        EXPECT_EQ(p.derived->FuncIndex, 36);
    }
}

TEST(WorkFileTransformsTest, SumsAndSmoothing) {
    using K = TKovraSumsKind;
    struct Case {
        K kind;
        int periods;
        bool onlyThisYear;
        int func;
        const char* formula;
    };
    // The first two kinds work over a number of periods and show it in the formula. The
    // accumulating kinds take the this-year flag instead, and neither the flag nor the period
    // count appears in their text.
    const Case cases[] = {{K::skMovingAverage, 3, false, 11, "MOVAVG(S1,3)"},
                          {K::skRollingSum, 12, false, 12, "ROLLSUM(S1,12)"},
                          {K::skAccumulate, 4, true, 13, "ACCUMULATE(S1)"},
                          {K::skAccAverage, 4, false, 50, "ACCAVG(S1)"}};
    for (const Case& c : cases) {
        FillPair p(F::ftMonthly);
        // The base "abc" and the empty rate are deliberately unusable: only capitalizing reads
        // them, so these kinds must succeed regardless.
        ASSERT_TRUE(FillKovraSums(c.kind, c.periods, c.onlyThisYear, "abc", "", *p.ref, *p.derived)) << c.formula;
        EXPECT_EQ(p.derived->FuncIndex, c.func) << c.formula;
        EXPECT_EQ(p.formula(), c.formula);
        // The period count and the flag both start at offset 8 of the parameter record, so each
        // kind can be checked only through its own accessor; the other would read the same bytes
        // with another meaning.
        if (c.func == 11 || c.func == 12) {
            EXPECT_EQ(p.derived->ParamsData.APeriods(), c.periods) << c.formula;
        } else {
            EXPECT_EQ(p.derived->ParamsData.ARSLOY(), c.onlyThisYear) << c.formula;
        }
    }
    FillPair cap(F::ftMonthly);
    // The rate is valid here, so the refusal is due to the base text alone.
    EXPECT_FALSE(FillKovraSums(K::skCapitalize, 4, false, "abc", "0.1", *cap.ref, *cap.derived));
    EXPECT_EQ(cap.derived->FuncIndex, -1) << "nothing written";
    ASSERT_TRUE(FillKovraSums(K::skCapitalize, 4, false, " 100", "0.05 ", *cap.ref, *cap.derived));
    EXPECT_EQ(cap.formula(), "CAPITALIZE(S1,100,0.05)");
    EXPECT_DOUBLE_EQ(cap.derived->ParamsData.ARate(), 0.05);

    using S = TKovraSmoothingKind;
    FillPair sm(F::ftMonthly);
    // Blank, zero or non-numeric terms of the centre moving average, and
    // alphas outside 0 to 1, are refused.
    for (const char* bad : {"", "    ", "0", "-3", "x", "2.5"})
        EXPECT_FALSE(FillKovraSmoothing(S::skCentreMovingAverage, bad, "0.5", *sm.ref, *sm.derived)) << bad;
    // The term count is valid but not what this kind reads; the refusal comes from alpha,
    // including 1.01 just above the range.
    for (const char* bad : {"1.01", "-0.1", "", "a"})
        EXPECT_FALSE(FillKovraSmoothing(S::skExpSmoothing, "5", bad, *sm.ref, *sm.derived)) << bad;
    // One pair served every refused call above, so an index still at -1 shows that none of them
    // wrote its function.
    EXPECT_EQ(sm.derived->FuncIndex, -1);
    // The empty alpha doesn't matter to the centre moving average, just as the empty term count
    // below doesn't matter to exponential smoothing.
    ASSERT_TRUE(FillKovraSmoothing(S::skCentreMovingAverage, "    5", "", *sm.ref, *sm.derived));
    EXPECT_EQ(sm.formula(), "CMOVAVG(S1,5)");
    EXPECT_EQ(sm.derived->ParamsData.ATerm(), 5);
    // Both ends of the range are accepted. The loop finishes with 1, which is the alpha the next
    // formula check sees.
    for (const char* alpha : {"0", "1"})
        EXPECT_TRUE(FillKovraSmoothing(S::skExpSmoothing, "", alpha, *sm.ref, *sm.derived)) << alpha;
    EXPECT_EQ(sm.formula(), "EXPSMOOTH(S1,1)");
    ASSERT_TRUE(FillKovraSmoothing(S::skSeasonAdjust, "", "", *sm.ref, *sm.derived));
    EXPECT_EQ(sm.formula(), "SEASONADJUST(S1)");
    EXPECT_EQ(sm.derived->FuncIndex, 18);
}

TEST(WorkFileTransformsTest, IndexAndSample) {
    FillPair p(F::ftMonthly, Months(2001, 1, {1, 2, 3}));
    // The base date lies years after the reference's last observation in March 2001; the fill
    // records it without requiring it to be inside the data.
    ASSERT_TRUE(FillKovraIndex(D(2005, 12, 31), " 100", 1, *p.ref, *p.derived));
    EXPECT_EQ(p.formula(), "INDEX(S1,2005-12-31,100,1)");
    EXPECT_EQ(p.derived->FuncIndex, 19);
    EXPECT_EQ(p.derived->ParamsData.BeginDate(), D(2005, 12, 31));
    EXPECT_EQ(p.derived->ParamsData.BaseValue(), 100);
    EXPECT_EQ(p.unit(), "");
    // Base values 1 and 9999 pass; 0, blank and others are refused.
    for (const char* ok : {"1", "9999", "10000"})
        EXPECT_TRUE(KovraIndexBaseValid(ok)) << ok;
    // The base is a whole number from 1 to 10000, both ends included, so 10001 is the first value
    // above the range. It is stored as a 32-bit integer, which is why 1.5 can't be taken.
    for (const char* bad : {"0", "", "    ", "10001", "1.5", "x", "-1"})
        EXPECT_FALSE(FillKovraIndex(D(2005, 12, 31), bad, 1, *p.ref, *p.derived)) << bad;

    FillKovraExtract(D(2009, 12, 31), D(2010, 12, 31), *p.ref, *p.derived);
    EXPECT_EQ(p.formula(), "EXTRACT(S1,2009-12-31,2010-12-31)");
    EXPECT_EQ(p.derived->FuncIndex, 29);
    EXPECT_EQ(p.derived->ParamsData.AEndDate(), D(2010, 12, 31));
    // A monthly series ending 2010-12-31 proposes a year back.
    auto ending = MakeSeries("S2", F::ftMonthly, Months(2010, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    int begin = 0, end = 0;
    // Both dates are output arguments. The proposed end is the end of the last observation and the
    // start is the same day a year earlier, even though the data here begin only in January 2010.
    KovraDefaultSample(*ending, begin, end);
    EXPECT_EQ(end, D(2010, 12, 31));
    EXPECT_EQ(begin, D(2009, 12, 31));
}

TEST(WorkFileTransformsTest, TwoSeriesKeepTheWholeYIdentity) {
    FillPair p(F::ftMonthly);
    // Thirty characters, three times what the short identity field of an update or splice holds,
    // so a shortened identity is noticed.
    const std::string longId(30, 'Y');
    auto y = MakeSeries(longId, F::ftMonthly);
    SetFieldText(y->SeriesInfo().Props._Unit, "yuan");
    struct Case {
        int op;
        const char* formula;
        const char* unit;
    };
    const std::string Y = longId;
    // The first element names its type; the braces after it are converted to the same type.
    // Operators 0 to 4 map to function indexes 37 to 41.
    for (const Case& c : {Case{0, "+", "yuan"}, {1, "-", "yuan"}, {2, "*", ""}, {3, "/", ""}, {4, "", "%"}}) {
        FillKovraYSeries(c.op, *y, *p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, 37 + c.op);
        // Operator 4 is a percentage and has its own shape, with the reference multiplied by 100
        // first; the others simply put their sign between the two names.
        EXPECT_EQ(p.formula(), c.op == 4 ? "(S1*100)/" + Y : "S1" + std::string(c.formula) + Y);
        // Sum and difference keep a unit that both series share, product and quotient have none,
        // and the percentage sets its own.
        EXPECT_EQ(p.unit(), c.unit) << c.op;
        EXPECT_EQ(KovraYIdentityOf(*p.derived), Y) << "the whole identity, not ten characters";
        // Puts the unit back for the next pass, which would otherwise start with the blank or
        // percent sign this one left.
        SetFieldText(p.derived->SeriesInfo().Props._Unit, "yuan");
    }
    // Adding a series of another unit clears it.
    SetFieldText(y->SeriesInfo().Props._Unit, "%");
    FillKovraYSeries(0, *y, *p.ref, *p.derived);
    EXPECT_EQ(p.unit(), "");

    FillKovraUpdate(Y, D(2005, 1, 31), *p.ref, *p.derived);
    EXPECT_EQ(p.formula(), "UPDATE(S1," + Y + ")");
    EXPECT_EQ(p.derived->ParamsData.AYSeriesIdentity(), std::string(10, 'Y')) << "the short field as stored";
    EXPECT_EQ(p.derived->ParamsData.AYSeriesObsFrom(), D(2005, 1, 31));
    // The whole identity is read from a second place in the record, so the ten-character field
    // doesn't limit it.
    EXPECT_EQ(KovraYIdentityOf(*p.derived), Y);
    FillKovraSplice("S2", *p.ref, *p.derived);
    EXPECT_EQ(p.formula(), "SPLICE(S1,S2)");
    EXPECT_EQ(KovraYIdentityOf(*p.derived), "S2");
    // The splice's identity leaves the first day alone, and the day left by
    // the update goes: the evaluator reads it for both.
    EXPECT_EQ(p.derived->ParamsData.AYSeriesObsFrom(), 0);
    // The long identity is the hard case for the day field. The short field takes bytes 8 to 17
    // with its zero at 18, and the day follows at 19 and 20; thirty characters written there in
    // full would run over it and be read as a date.
    FillKovraSplice(Y, *p.ref, *p.derived);
    EXPECT_EQ(p.derived->ParamsData.AYSeriesObsFrom(), 0);
    EXPECT_EQ(KovraYIdentityOf(*p.derived), Y);

    const std::vector<std::string> ids = {"S1", "S2", "S3"};
    // The formula names the selection from last to first.
    EXPECT_EQ(KovraSumSelectedFormula(ids, false), "S3+S2+S1");
    EXPECT_EQ(KovraSumSelectedFormula(ids, true), "(S3+S2+S1)/n");
    // The stored list keeps the order of selection, one identity per line, although the formula
    // text runs the other way.
    FillKovraSumSelected(true, ids, true, false, true, *p.derived);
    EXPECT_EQ(p.derived->FuncIndex, 49);
    EXPECT_EQ(p.derived->ParamsData.SelectedSeries(), "S1\r\nS2\r\nS3");
    EXPECT_TRUE(p.derived->ParamsData.IsCalcNull());
    EXPECT_EQ(p.unit(), "") << "different units";
    // 255 characters with the line breaks fit, 256 do not.
    EXPECT_TRUE(KovraSelectionFits({std::string(120, 'a'), std::string(133, 'b')}));
    // The two line-break characters count: 120 + 2 + 133 = 255 and 120 + 2 + 134 = 256. With its
    // terminating zero the longest list fills the 256 bytes from offset 8 up to 264.
    EXPECT_FALSE(KovraSelectionFits({std::string(120, 'a'), std::string(134, 'b')}));
}

TEST(WorkFileTransformsTest, ChangesOverAYearAndPeriodOnPeriod) {
    struct Case {
        F freq;
        TKovraChangesChoice choice;
        const char* refFormula;
        const char* formula;
        int periods;
    };
    TKovraChangesChoice overYear;
    TKovraChangesChoice onPeriod;
    onPeriod.OverAYear = false;
    onPeriod.BaseType = 1;
    onPeriod.Periods = 3;
    onPeriod.AnnualRate = true;
    // Copies the over-a-year choice and asks for the limit as well, to show that the limit is
    // dropped in that mode.
    TKovraChangesChoice weeklyLoy = overYear;
    weeklyLoy.LimitOneYear = true;
    // Over a year, the period count comes from the frequency: 12 for monthly, 52 for weekly, 1 for
    // annual. Period on period, the count is the one chosen, and the formula also shows the base
    // type and the two flags. If the reference has a formula of its own, that text follows its
    // name.
    const Case cases[] = {
        {F::ftMonthly, overYear, "", "PERCENTCHG(S1,0,12)", 12},
        {F::ftMonthly, onPeriod, "", "PERCENTCHG(S1,1,3,1,0)", 3},
        {F::ftAnnual,
         [] {
             TKovraChangesChoice c;
             c.Kind = 0;
             return c;
         }(),
         "ANNUAL(S0,~TOTAL)", "PERCENTCHG(S1,ANNUAL(S0,~TOTAL),0,1)", 1},
        {F::ftWeekly, weeklyLoy, "", "PERCENTCHG(S1,0,52)", 52},
    };
    for (const Case& c : cases) {
        FillPair p(c.freq);
        // Set on the reference after the pair has copied its record, so a reference formula found
        // in the result was read from the reference by the fill.
        SetFieldText(p.ref->SeriesInfo().Formula, c.refFormula);
        FillKovraChanges(c.choice, *p.ref, *p.derived);
        EXPECT_EQ(p.formula(), c.formula);
        EXPECT_EQ(p.derived->FuncIndex, 8);
        EXPECT_EQ(p.unit(), "%");
        EXPECT_EQ(p.derived->ParamsData.ANumberOfPeriods(), c.periods) << c.formula;
        EXPECT_FALSE(p.derived->ParamsData.ALOY() && c.choice.OverAYear) << "over a year never limits";
    }
    FillPair d(F::ftQuarterly);
    TKovraChangesChoice diff;
    diff.Kind = 1;
    // A quarterly series compares four periods back, and kind 1 changes the function's name and
    // leaves the unit alone.
    FillKovraChanges(diff, *d.ref, *d.derived);
    EXPECT_EQ(d.formula(), "DIFFERENCE(S1,0,4)");
    EXPECT_EQ(d.unit(), "yuan") << "a difference keeps the unit";
    EXPECT_EQ(LoadKovraChanges(*d.derived).Kind, 1);
}

namespace {

// The parameter record a fill step should leave: the reference's (all zero
// here) with the given bytes set.
TZrKovraParamsData expectedParams(std::initializer_list<std::pair<int, std::uint8_t>> ABytes) {
    // Bytes that aren't listed keep their default zero, so a fill that writes an extra byte fails
    // the comparison too.
    TZrKovraParamsData p;
    for (const auto& [at, value] : ABytes)
        p.Bytes[at] = value;
    return p;
}

// Compares the whole record, including bytes that belong to no field of the operation under test.
bool sameParams(const TZrKovraParamsData& a, const TZrKovraParamsData& b) {
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
}

// A parameter record laid out by hand, field by field at its offset:
// integers little-endian, doubles as their eight IEEE bytes, texts with
// their terminating zero.
struct HandParams {
    // Starts with zero bytes, which the setters below rely on. Each setter returns the object, so
    // a record reads as one chain of offset and value.
    TZrKovraParamsData p;
    HandParams& u8(int at, std::uint8_t v) {
        p.Bytes[at] = v;
        return *this;
    }
    // Stores the lowest byte first. The value goes through an unsigned type so that shifting a
    // negative number is well defined: -2 becomes FE FF FF FF. Offsets need no alignment, as
    // fields such as the one at 9 follow the previous byte directly.
    HandParams& i32(int at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            p.Bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        return *this;
    }
    // Used for day numbers. Day 38383 is 95EF in hexadecimal, so EF goes to the first byte and 95
    // to the next.
    HandParams& u16(int at, std::uint16_t v) {
        p.Bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        p.Bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    // Copies the bytes as the machine holds the double, which also works at offsets that aren't a
    // multiple of eight.
    HandParams& f64(int at, double v) {
        std::memcpy(p.Bytes + at, &v, 8);
        return *this;
    }
    // The terminating zero isn't copied; it is the untouched byte after the text. Text must
    // therefore go over bytes that are still zero.
    HandParams& text(int at, const std::string& t) {
        std::memcpy(p.Bytes + at, t.data(), t.size());
        return *this;
    }
};

// The first differing byte of two records, for the failure message.
std::string firstDifference(const TZrKovraParamsData& a, const TZrKovraParamsData& b) {
    // The order of the arguments matters for the message: the first record is reported as written,
    // the second as built by hand.
    for (std::size_t i = 0; i < TZrKovraParamsData::kSize; ++i)
        if (a.Bytes[i] != b.Bytes[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a.Bytes[i]) + " written, " +
                   std::to_string(b.Bytes[i]) + " by hand";
    return "same";
}

}  // namespace

// One fill per parameter layout, its record compared byte for byte with one
// laid out by hand at the offsets the evaluator reads (the accessors are not
// used, so a field at a wrong offset shows).
TEST(WorkFileTransformsTest, EveryParameterLayoutIsItsHandBuiltRecord) {
    using Fill = std::function<void(TZrKovraWorkfileSeries & R, TZrKovraWorkfileSeries & S)>;
    const std::string longY(30, 'Y');
    // The choice is captured by copy, because the function is called long after this parameter has
    // gone.
    const auto tranFrequency = [](TKovraTranFrequencyChoice AChoice) -> Fill {
        return [AChoice](auto& R, auto& S) { FillKovraTranFrequency(AChoice, R, S); };
    };
    struct Case {
        const char* what;
        Fill fill;
        HandParams want;
    };
    // A row lists each nonzero byte the fill must leave, including defaults: the weekly row sets
    // no observation number, yet expects 1 at offset 9. Fields of different operations reuse the
    // same offsets from 8 on, so a record has meaning only together with its function index.
    const Case cases[] = {
        {"quarterly average: AMonth, AMethod, AObs, incomplete, over year",
         tranFrequency({.NewFreq = F::ftQuarterly,
                        .QuarterlyTypeIndex = 2,
                        .Aggregation = 1,
                        .Obs = 3,
                        .UseIncomplete = true,
                        .OverYear = true}),
         HandParams().i32(0, 2).u8(8, 1).i32(9, 3).u8(13, 1).u8(14, 1)},
        {"weekly replicated: ADay", tranFrequency({.NewFreq = F::ftWeekly, .WeeklyTypeIndex = 4, .Disaggregation = 1}),
         HandParams().i32(4, 4).u8(8, 8).i32(9, 1)},
        {"changes period on period",
         [](auto& R, auto& S) {
             FillKovraChanges(
                 {.OverAYear = false, .BaseType = 1, .Periods = 3, .AnnualRate = true, .LimitOneYear = true}, R, S);
         },
         HandParams().u8(8, 0).i32(9, 3).u8(13, 1).u8(14, 1).i32(15, 1)},
        {"rolling sum", [](auto& R, auto& S) { FillKovraSums(TKovraSumsKind::skRollingSum, 7, true, "", "", R, S); },
         HandParams().i32(8, 7)},
        {"accumulate", [](auto& R, auto& S) { FillKovraSums(TKovraSumsKind::skAccumulate, 7, true, "", "", R, S); },
         HandParams().u8(8, 1)},
        {"capitalize",
         [](auto& R, auto& S) { FillKovraSums(TKovraSumsKind::skCapitalize, 7, false, "100", "0.05", R, S); },
         HandParams().f64(8, 100).f64(16, 0.05)},
        {"centre moving average",
         [](auto& R, auto& S) { FillKovraSmoothing(TKovraSmoothingKind::skCentreMovingAverage, "5", "", R, S); },
         HandParams().i32(8, 5)},
        {"exponential smoothing",
         [](auto& R, auto& S) { FillKovraSmoothing(TKovraSmoothingKind::skExpSmoothing, "", "0.3", R, S); },
         HandParams().f64(8, 0.3)},
        // 2005-12-31 is day 38717 counted from 1899-12-30.
        {"index", [](auto& R, auto& S) { FillKovraIndex(D(2005, 12, 31), "100", 2, R, S); },
         HandParams().f64(8, 38717).i32(16, 100).i32(20, 2)},
        {"lag", [](auto& R, auto& S) { FillKovraLag(-2, R, S); }, HandParams().i32(8, -2)},
        {"fill gaps", [](auto& R, auto& S) { FillKovraFillGaps(TZrKovraFillGapMethod::fgmNext, true, R, S); },
         HandParams().u8(8, 2).u8(9, 1)},
        {"replace", [](auto& R, auto& S) { FillKovraReplace("1.5", " 0", R, S); },
         HandParams().text(8, "1.5").text(264, " 0")},
        // 40178 and 40543: 2009-12-31 and 2010-12-31.
        {"extract", [](auto& R, auto& S) { FillKovraExtract(D(2009, 12, 31), D(2010, 12, 31), R, S); },
         HandParams().f64(8, 40178).f64(16, 40543)},
        {"round to two places", [](auto& R, auto& S) { FillKovraRound(2, R, S); }, HandParams().i32(8, -2)},
        // 2005-01-31 is day 38383.
        {"update: ten characters and the first day, the whole identity at 264",
         [&](auto& R, auto& S) { FillKovraUpdate(longY, D(2005, 1, 31), R, S); },
         HandParams().text(8, std::string(10, 'Y')).u16(19, 38383).text(264, longY)},
        {"splice: as the update, without a first day", [&](auto& R, auto& S) { FillKovraSplice(longY, R, S); },
         HandParams().text(8, std::string(10, 'Y')).text(264, longY)},
        {"Y series",
         [&](auto& R, auto& S) {
             // This series lives only for the call, so the identity must be copied into the
             // record. Here it is stored whole at offset 8, unlike the update and the splice,
             // which keep ten characters there.
             auto y = MakeSeries(longY, F::ftMonthly);
             FillKovraYSeries(1, *y, R, S);
         },
         HandParams().text(8, longY)},
        {"min-max", [](auto& R, auto& S) { FillKovraMinMax("0", "0.5", R, S); }, HandParams().f64(8, 0).f64(16, 0.5)},
        {"constant", [](auto& R, auto& S) { FillKovraKConstant(2, "1.05", R, S); }, HandParams().f64(8, 1.05)},
        {"reference", [](auto& R, auto& S) { FillKovraReference(R, S); }, HandParams().text(8, "S1")},
        {"average of the selected",
         [](auto&, auto& S) {
             // Of the three flags after the list only the middle one is on, and it is the byte at
             // 265 in the expected record.
             FillKovraSumSelected(true, {"S1", "S2", "S3"}, false, true, false, S);
         },
         HandParams().text(8, "S1\r\nS2\r\nS3").u8(265, 1)},
    };
    for (const Case& c : cases) {
        FillPair p(F::ftMonthly, Months(2001, 1, {1, 2, 3}));
        // Fills that report success by their result have it ignored here; a refusal would still
        // show, because their expected records are not all zero.
        c.fill(*p.ref, *p.derived);
        EXPECT_TRUE(sameParams(p.derived->ParamsData, c.want.p))
            << c.what << ": " << firstDifference(p.derived->ParamsData, c.want.p);
    }
}

TEST(WorkFileTransformsTest, PeriodToDateWritesItsFrequencyAlignmentAndFirstWholePeriod) {
    // A monthly reference from February 2001 to January 2003.
    TKovraObsList months = Months(2001, 2, std::vector<double>(24, 1.0));
    struct Case {
        F period;
        int index;
        const char* formula;
        // Whether the frequency has an alignment. If it has none, the index given must be stored
        // as 0 and left out of the formula: annual is passed 4 and keeps nothing of it.
        bool aligned;
        int begin;
    };
    // The begin date is the first day of the first period wholly covered by the data from February
    // 2001. Quarters ending in March start in January, April and so on, so the first whole one
    // begins on 1 April. Years ending in November begin on 1 December, and calendar years on 1
    // January 2002.
    const Case cases[] = {
        {F::ftMonthly, 3, "PeriodToDate(S1,~MONTHLY)", false, D(2001, 2, 1)},
        {F::ftQuarterly, 2, "PeriodToDate(S1,~QUARTERLY,3)", true, D(2001, 4, 1)},
        {F::ftSemiAnnual, 5, "PeriodToDate(S1,~SEMIANNUAL,6)", true, D(2001, 7, 1)},
        {F::ftYearly, 10, "PeriodToDate(S1,~YEARLY,11)", true, D(2001, 12, 1)},
        {F::ftAnnual, 4, "PeriodToDate(S1,~ANNUAL)", false, D(2002, 1, 1)},
        {F::ftWeekly, 4, "PeriodToDate(S1,~WEEKLY,5)", true, D(2001, 2, 3)},  // the Saturday after a Friday
        {F::ftEveryday, 1, "PeriodToDate(S1,~EVERYDAY)", false, D(2001, 2, 1)},
        {F::ftDaily, 1, "PeriodToDate(S1,~DAILY)", false, D(2001, 2, 1)},
    };
    for (const Case& c : cases) {
        FillPair p(F::ftMonthly, months);
        FillKovraPeriodToDate(c.period, c.index, *p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, 32) << c.formula;
        EXPECT_EQ(p.formula(), c.formula);
        // The record holds the frequency at offset 8 and this index at 9.
        const auto index = static_cast<std::uint8_t>(c.aligned ? c.index : 0);
        EXPECT_TRUE(
            sameParams(p.derived->ParamsData, expectedParams({{8, static_cast<std::uint8_t>(c.period)}, {9, index}})))
            << c.formula;
        EXPECT_EQ(testkit::byCopy(p.derived->Props()->BeginDate), c.begin) << c.formula;
        EXPECT_EQ(p.derived->Props()->TimeFrequency, static_cast<int>(F::ftMonthly)) << "keeps its frequency";
        EXPECT_EQ(p.unit(), "yuan") << c.formula;
    }
}

TEST(WorkFileTransformsTest, ChangeSampleWritesItsStartFrequencyAndAlignment) {
    // The interface language is shared by the whole process, so it is remembered here and put back
    // after the loop for the tests that follow.
    const int saved = core::format::UILanguageID();
    struct Case {
        int language;
        int day;
        F freq;
        int index;
        const char* formula;
    };
    // The start is written in the manner of the frequency and the language: the same day in March
    // 2008 is 2008-03 under 2052 and Mar-2008 under 1033. Yearly and annual rows show the year
    // alone. Alignments appear counted from one.
    const Case cases[] = {
        {2052, D(2008, 3, 31), F::ftMonthly, 2, "CHANGES(S1,2008-03,~MONTHLY)"},
        {1033, D(2008, 3, 31), F::ftMonthly, 2, "CHANGES(S1,Mar-2008,~MONTHLY)"},
        {2052, D(2010, 3, 31), F::ftQuarterly, 2, "CHANGES(S1,2010-03,~QUARTERLY,3)"},
        {2052, D(2010, 1, 31), F::ftSemiAnnual, 0, "CHANGES(S1,2010-01,~SEMIANNUL,1)"},
        {2052, D(2009, 11, 30), F::ftYearly, 10, "CHANGES(S1,2009,~YEARLY,11)"},
        {1033, D(2010, 5, 14), F::ftWeekly, 4, "CHANGES(S1,14-May 2010,~WEEKLY,5)"},
        {1033, D(2010, 5, 20), F::ftEveryday, 4, "CHANGES(S1,2010/05/20,~EVERYDAY)"},
        {2052, D(2010, 12, 31), F::ftAnnual, 4, "CHANGES(S1,2010,~ANNUAL)"},
    };
    for (const Case& c : cases) {
        // Must come before the fill, since the date text is made while filling.
        core::format::SwitchUILanguage(c.language);
        FillPair p(F::ftMonthly, Months(2001, 1, {1, 2, 3}));
        FillKovraChangeSample(c.day, c.freq, c.index, *p.ref, *p.derived);
        EXPECT_EQ(p.derived->FuncIndex, 30) << c.formula;
        EXPECT_EQ(p.formula(), c.formula);
        // The record holds the day as 16 bits, low byte first, then the frequency and the
        // alignment. For 31 March 2008, day 39538, the bytes are 114 and 154, as 154 * 256 + 114 =
        // 39538.
        const bool aligned = KovraFreqHasType(c.freq);
        EXPECT_TRUE(
            sameParams(p.derived->ParamsData, expectedParams({{8, static_cast<std::uint8_t>(c.day & 0xFF)},
                                                              {9, static_cast<std::uint8_t>(c.day >> 8)},
                                                              {10, static_cast<std::uint8_t>(c.freq)},
                                                              {11, static_cast<std::uint8_t>(aligned ? c.index : 0)}})))
            << c.formula;
        EXPECT_EQ(p.derived->Props()->TimeFrequency, static_cast<int>(c.freq)) << c.formula;
    }
    // This is reached even after a mismatch because the loop uses only EXPECT checks; an ASSERT
    // there would return early and leave the language switched.
    core::format::SwitchUILanguage(saved);

    // The start proposed for a picked day: the latest end of a period on or
    // before it under the alignment.
    const struct {
        F freq;
        int index, day, want;
    } starts[] = {
        {F::ftQuarterly, 2, D(2010, 5, 20), D(2010, 3, 31)},
        {F::ftQuarterly, 2, D(2010, 6, 30), D(2010, 6, 30)},
        {F::ftQuarterly, 0, D(2010, 5, 20), D(2010, 4, 30)},
        {F::ftWeekly, 4, D(2010, 5, 20), D(2010, 5, 14)},  // Thursday back to Friday
        {F::ftWeekly, 3, D(2010, 5, 20), D(2010, 5, 20)},
        {F::ftSemiAnnual, 0, D(2010, 5, 20), D(2010, 1, 31)},
        {F::ftYearly, 10, D(2010, 5, 20), D(2009, 11, 30)},
        {F::ftMonthly, 0, D(2010, 5, 20), D(2010, 5, 20)},
    };
    // With index 0 quarters end in January, April, July and October, so 20 May 2010 goes back to
    // 30 April; with index 2 it goes back to 31 March. A day that already ends a period stays as
    // it is. The monthly row isn't moved to a month end at all.
    for (const auto& c : starts)
        EXPECT_EQ(KovraSampleEnd(c.freq, c.index, c.day), c.want) << static_cast<int>(c.freq) << " " << c.index;
}

TEST(WorkFileTransformsTest, PeriodToDateComputesTheSameSumsEachTime) {
    // Months February 2001 to January 2002 valued 1 to 12, summed within
    // quarters ending March, June, September and December: the first quarter
    // holds February and March only.
    std::vector<double> values;
    for (int v = 1; v <= 12; ++v)
        values.push_back(v);
    FillPair p(F::ftMonthly, Months(2001, 2, values));
    FillKovraPeriodToDate(F::ftQuarterly, 2, *p.ref, *p.derived);
    // The sum restarts with each quarter: 1 and 1+2, then 3, 3+4 and 3+4+5, and so on; the final
    // 12 is January 2002 alone. The incomplete first quarter is part of the result, although the
    // fill takes the first whole quarter as the begin date.
    const std::vector<double> want{1, 3, 3, 7, 12, 6, 13, 21, 9, 19, 30, 12};
    p.derived->Calc(true);
    EXPECT_EQ(ValuesOf(p.derived->Values), want);
    // Computing again (the next load) starts from the begin date the first
    // computation left: the same quarters.
    p.derived->Calc(true);
    EXPECT_EQ(ValuesOf(p.derived->Values), want);
    EXPECT_EQ(EndsOf(p.derived->Values), EndsOf(p.ref->Values)) << "the reference's dates";
}

TEST(WorkFileTransformsTest, AChangedSampleIsComputedByTheEvaluator) {
    FillPair p(F::ftMonthly, Months(2001, 1, {10, 20, 30}));
    // The picked day is first moved to a quarter end, here 31 March 2010, because the fill takes
    // the start as given.
    FillKovraChangeSample(KovraSampleEnd(F::ftQuarterly, 2, D(2010, 5, 20)), F::ftQuarterly, 2, *p.ref, *p.derived);
    p.derived->Calc(true);
    // The values are taken over by position, not aggregated: three months of 2001 become three
    // quarters from the new start, each with its value unchanged.
    EXPECT_EQ(ValuesOf(p.derived->Values), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(EndsOf(p.derived->Values), (std::vector<int>{D(2010, 3, 31), D(2010, 6, 30), D(2010, 9, 30)}));
    // The first observation begins with the quarter that ends on the chosen start, so its begin
    // date lies before that day.
    EXPECT_EQ(testkit::byCopy(p.derived->Values.front().VBeginDate), D(2010, 1, 1));
}

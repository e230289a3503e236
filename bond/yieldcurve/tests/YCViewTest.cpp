// What a curve display page draws and lists: series, spreads, scale and
// the merged grid.

#include <gtest/gtest.h>

#include "bond/yieldcurve/uZrYCCurveView.h"
#include "bond/yieldcurve/uZrYCSpaceLink.h"

namespace bond::yieldcurve {
namespace {

// The fixture builds a family with one group under it because captions and the tree checks read a
// curve's ancestors. The models are declared after the curves, so they are destroyed before the
// curves they point to.
struct Page : ::testing::Test {
    static void SetUpTestSuite() { RegisterYieldCurveModels(); }
    TBondCurves curves;
    TRiskGroup* family = new TRiskGroup(&curves);
    TRiskGroup* group = new TRiskGroup(&curves);
    std::vector<std::unique_ptr<TBondCurveModel>> models;
    const std::vector<double> keys = {1, 3, 5, 10, 20};

    Page() {
        family->NodeName = "Zelm收益率曲线";
        group->NodeName = "国债";
        family->Add(group);
    }
    // A flat yield curve at ALevel percent.
    TBondCurveModel* Flat(const std::string& AName, double ALevel, double AMaxYear = 20) {
        auto* curve = new TBondCurve(&curves);
        curve->NodeName = AName;
        curve->ModelType = "BCMTReturnRate";
        group->Add(curve);
        models.push_back(TBondCurveModel::CreateModel(curve));
        auto* fit = static_cast<TBondFitParamModel*>(models.back().get());
        // The parameter is a fraction while the rates come out in percent: a level of 3.25 goes in
        // as 3.25 / 100 = 0.0325.
        fit->HandleZelmCurveParamsFinished("20100105", {"", YCNumberText(ALevel / 100) + ",0,0,0", AMaxYear});
        fit->InitRateSeriesData();
        // The pointer is borrowed. The vector owns the model, and its growth moves the unique_ptr
        // but not the model, so earlier results stay valid.
        return fit;
    }
};

TEST_F(Page, OneCurveHasNoSpreadsAndTwoShowBarsInBasisPoints) {
    TBondCurveModel* a = Flat("甲", 3.0);
    const TYCChartPlan one = PlanCurveChart({{a, 0xFF0000}}, keys, false, true);
    ASSERT_EQ(one.Series.size(), 1u);
    EXPECT_EQ(one.ImageScale, 1.0);
    // The caption shows the family "Zelm收益率曲线" as "Zelm" and the date with dashes; PlanCurveChart
    // then appends the curve's index, 0.
    EXPECT_EQ(one.Series[0].Name, "甲(Zelm国债)[2010-01-05]0");
    const TYCGridTable oneGrid = PlanCurveGrid({{a, 0}}, keys, false, true, true);
    ASSERT_EQ(oneGrid.Bands.size(), 1u);
    EXPECT_EQ(oneGrid.Bands[0].Columns, (std::vector<std::string>{"利率(%)"}));
    EXPECT_EQ(oneGrid.Rows.size(), keys.size());

    TBondCurveModel* b = Flat("乙", 3.25);
    const TYCChartPlan two = PlanCurveChart({{a, 0xFF0000}, {b, 0x3399}}, keys, false, true);
    // Two curves give two rate series and one spread series, which comes last, at index 2.
    ASSERT_EQ(two.Series.size(), 3u);
    EXPECT_DOUBLE_EQ(two.ImageScale, 0.646);
    const TYCChartSeries& bars = two.Series[2];
    EXPECT_TRUE(bars.Spread);
    EXPECT_EQ(bars.Name, "利差1");
    // Terms that are not key years stay in the spread series as null points, so only the five key
    // years count as bars, each (3.25 - 3.0) * 100 = 25.
    int keyBars = 0;
    for (const TYCChartPoint& p : bars.Points)
        if (!p.IsNull) {
            ++keyBars;
            EXPECT_NEAR(p.Y, 25, 1e-9) << p.XLabel;
        }
    EXPECT_EQ(keyBars, 5);
    // Two curves without spreads keep the full scale.
    EXPECT_EQ(PlanCurveChart({{a, 0}, {b, 0}}, keys, false, false).ImageScale, 1.0);

    const TYCGridTable grid = PlanCurveGrid({{a, 0}, {b, 0}}, keys, false, true, true);
    // The first band has a rate column and the second a rate and a spread, 1 + 2 = 3, so
    // Numbers[2] is the second curve's spread.
    ASSERT_EQ(grid.ColumnCount(), 3);
    ASSERT_EQ(grid.Rows.size(), 5u);
    EXPECT_EQ(grid.Rows[0].Key, "1.0000");
    EXPECT_NEAR(*grid.Rows[0].Numbers[2], 25, 1e-9);
    EXPECT_EQ(PlanCurveGrid({{a, 0}, {b, 0}}, keys, false, false, true).Rows.size(), 200u)
        << "every series term when not only the key terms";
}

TEST_F(Page, SpreadsAgainstAMissingBaseAreZeroAndLaterTermsMergeInOrder) {
    // The largest finite double passes isfinite, so this case depends on IsNullDouble, while
    // infinity on the next line depends on the isfinite test.
    EXPECT_EQ(CalcRealRateDiff(3.2, 1.7976931348623157e308), 0);
    EXPECT_EQ(CalcRealRateDiff(3.2, std::numeric_limits<double>::infinity()), 0);
    EXPECT_DOUBLE_EQ(CalcRealRateDiff(3.2, 3.0), 20.000000000000018);

    // A 10-year base and a 20-year second curve: the base has no 15 or 20.
    TBondCurveModel* a = Flat("甲", 3.0, 10);
    TBondCurveModel* b = Flat("乙", 3.5, 20);
    const std::vector<double> k = {1, 5, 15, 20};
    // The base makes the rows for 1 and 5; the second curve fills those and appends 15 and 20,
    // which gives four rows.
    const TYCGridTable grid = PlanCurveGrid({{a, 0}, {b, 0}}, k, false, true, true);
    ASSERT_EQ(grid.Rows.size(), 4u);
    EXPECT_EQ(grid.Rows[2].Key, "15.0000");
    EXPECT_FALSE(grid.Rows[2].Numbers[0]) << "the base has no rate there";
    EXPECT_FALSE(grid.Rows[2].Numbers[2]) << "and so no spread";
    EXPECT_NEAR(*grid.Rows[1].Numbers[2], 50, 1e-9);

    const TYCChartPlan plan = PlanCurveChart({{a, 0}, {b, 0}}, k, false, true);
    // Unlike the grid, which leaves the spread cell empty, the chart keeps the key term as a null
    // point with Y at 0.
    for (const TYCChartPoint& p : plan.Series[2].Points)
        if (p.XLabel == "15.00") {
            EXPECT_TRUE(p.IsNull);
            EXPECT_EQ(p.Y, 0) << "0 against no base";
        }
}

TEST_F(Page, ShortTermPagesCountInDaysAndCurveClasses) {
    auto* st = new TRiskGroup(&curves);
    st->NodeID = kYCShortTermGroupID;
    st->NodeName = "短期利率曲线";
    auto* shibor = new TBondCurve(&curves);
    shibor->ModelType = "BCMTOTR";
    st->Add(shibor);
    // The parent's NodeID decides this, not its name or the model type. The group has no parent
    // here, so the grandparent check on the next line finds nothing.
    EXPECT_TRUE(IsShortTermCurve(shibor));
    EXPECT_FALSE(IsChinaBondCurve(shibor));
    models.push_back(TBondCurveModel::CreateModel(shibor));
    auto* otr = static_cast<TBCMTOTR*>(models.back().get());
    otr->HandleOtherCurveDataFinished("20100105", {{0.25, "", "", "", "", 1.8, 0.25}, {1, "", "", "", "", 2.2, 1}});
    otr->InitRateSeriesData();
    EXPECT_EQ(PlanCurveGrid({{otr, 0}}, {0.25, 1}, true, true, false).TermCaption, "期限(天)");
    const TYCChartPlan plan = PlanCurveChart({{otr, 0}}, {0.25, 1}, true, false);
    ASSERT_EQ(plan.Series.size(), 1u);
    EXPECT_FALSE(plan.Series[0].Smooth);
    EXPECT_EQ(plan.Series[0].Points.size(), 2u);
    // PlanCurveChart set this through GetTargetCurveRates because the page is a short-term one;
    // PlanCurveGrid does not touch the flag.
    EXPECT_TRUE(otr->IsShortTerm);
}

}  // namespace
}  // namespace bond::yieldcurve

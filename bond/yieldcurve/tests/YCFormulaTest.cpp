// The curve formulas and models against worked numbers, the service's
// comma lists and dates, and the system configuration.

#include <gtest/gtest.h>

#include <cmath>

#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "bond/yieldcurve/uZrYCModel.h"
#include "bond/yieldcurve/uZrYCSpace.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"

namespace bond::yieldcurve {
namespace {

// The first three values are the coefficients of t, t² and t³ in the discount factor; the fourth
// replaces the t³ coefficient past the knot.
const std::vector<double> kP = {-0.03, 0.0003, -0.000005, -0.000002};
const std::vector<double> kKnot = {5};

struct Registered : ::testing::Test {
    // CreateModel finds its classes in the registry, so the models are registered once, before the
    // first test of this fixture.
    static void SetUpTestSuite() { RegisterYieldCurveModels(); }
};

TEST(YCFormula, SpotForwardAndYieldSplineMatchWorkedNumbers) {
    struct Case {
        const char* what;
        std::optional<double> got;
        double want;
    };
    // For 7 years, past the knot at 5, d = 1 - 0.21 + 0.0147 - 0.001715 + (0.000005 - 0.000002) ×
    // 2³ = 0.803009. Its power -1/7 less 1 is 3.1838 percent. The forward rate compares two such
    // factors: (d(1) / d(1.5))² - 1 = 3.0867 percent. The yield spline is the rate itself, with a
    // constant term first and no root to take.
    const std::vector<Case> cases = {
        {"spot 1", SpotRate(kP, kKnot, 1), 3.061440077502},
        {"spot 7 (past the knot)", SpotRate(kP, kKnot, 7), 3.183764787454},
        {"spot 20", SpotRate(kP, kKnot, 20), 3.629799342508},
        {"forward 1 + 0.5", ForwardRate(kP, kKnot, 1, 0.5), 3.086661206344},
        {"forward 19.5 + 0.5", ForwardRate(kP, kKnot, 19.5, 0.5), 4.547991185933},
        {"p0 alone", SpotRate({-0.03, 0, 0}, {}, 1), 100 * (1 / 0.97 - 1)},
        {"yield spline 7", SplineYield({0.025, 0.002, -0.0001, 0.000002, 0.000001}, kKnot, 7), 3.4778},
        {"flat yield", SplineYield({0.03, 0, 0, 0}, {}, 12), 3.0},
        {"zero parameters", SpotRate({0, 0, 0}, {}, 3), 0},
    };
    // The functions return fractions while the wanted values are percentages, hence the factor
    // 100.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.got) << c.what;
        EXPECT_NEAR(100 * *c.got, c.want, 1e-9) << c.what;
    }
    EXPECT_NEAR(100 * *SpotRate({-0.03, 0, 0}, {}, 1), 3.0928, 5e-5);
}

TEST(YCFormula, AKnotAtTCountsNothingAndFailuresAreNull) {
    // d(5) with the knot at 5 equals the polynomial alone.
    const double poly = 1 + kP[0] * 5 + kP[1] * 25 + kP[2] * 125;
    EXPECT_DOUBLE_EQ(*DiscountFactor(kP, kKnot, 5), poly);
    // A failure is an empty optional, not a rate of 0: the zero parameters in the test above give
    // a real 0.
    EXPECT_FALSE(SpotRate(kP, kKnot, 0));                          // t = 0
    EXPECT_FALSE(SpotRate({}, {}, 1));                             // no parameters
    EXPECT_FALSE(SpotRate({-0.03, 0.0003, -0.000005}, kKnot, 7));  // no coefficient after the knot
    EXPECT_TRUE(SpotRate({-0.03, 0.0003, -0.000005}, kKnot, 4));   // before it all are there
    EXPECT_FALSE(SpotRate({-2, 0, 0}, {}, 2));                     // d(2) = -3: a root of a negative number
    EXPECT_FALSE(SplineYield({0.03, 0, 0, 0}, kKnot, 6));          // p4 missing
}

TEST(YCText, CommaListsDatesAndSplits) {
    // Blanks around a number are ignored and the empty item between two commas adds nothing, not a
    // zero.
    EXPECT_EQ(ParseDoubleList(" 1, 2.5,,3 "), (std::vector<double>{1, 2.5, 3}));
    EXPECT_TRUE(ParseDoubleList("").empty());
    EXPECT_EQ(ParseDoubleList("-0.03,3e-4"), (std::vector<double>{-0.03, 0.0003}));
    EXPECT_THROW(ParseDoubleList("1,x"), EConvertError);
    EXPECT_THROW(ParseDoubleList("1,+-5"), EConvertError) << "one sign";
    EXPECT_EQ(ParseDoubleList("+5,.5"), (std::vector<double>{5, 0.5}));
}

TEST(YCText, SplitKeepsInnerEmptyPartsOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // Only an empty last part is dropped: "a;" gives one part, but ";a" gives two, the first of
    // them empty.
    for (const Case& c : std::vector<Case>{{"a;;b", {"a", "", "b"}}, {"a;", {"a"}}, {"", {}}, {";a", {"", "a"}}}) {
        std::vector<std::string> got;
        SplitText(c.text, got, ';');
        EXPECT_EQ(got, c.parts) << c.text;
    }
    EXPECT_DOUBLE_EQ(YYYYMMDDToDate("20100105"), core::format::EncodeDate(2010, 1, 5));
    // Eight digits aren't enough; the day must exist in the calendar, and February has no 30th.
    EXPECT_THROW(YYYYMMDDToDate("20100230"), EConvertError);
    EXPECT_THROW(YYYYMMDDToDate("2010010x"), EConvertError);
    EXPECT_EQ(YCNumberText(0.5 * 12), "6");
}

TEST(YCConfig, OnlyTrueSetsASwitchAndAFailureKeepsWhatCameBefore) {
    TZrBondCurveSysConfig c;
    ASSERT_TRUE(c.LoadFromText(R"(<BondCurveConfig>
        <AllowCurveStatusManager Value="True"/><AllowSpaceManager Value="true"/>
        <BondTypes><Item>国债</Item><Item>金融债</Item></BondTypes>
        <BondCurveKeyYears><Item>0.5</Item><Item>1</Item><Item>30</Item></BondCurveKeyYears>
        <ShortTermKeyYears/>
        <YCTreeVersion Value="3"/></BondCurveConfig>)"));
    EXPECT_TRUE(c.AllowCurveStatusManager);
    // The value is compared with its case: "true" leaves the switch off, where "True" turns it on.
    EXPECT_FALSE(c.AllowSpaceManager);
    EXPECT_EQ(c.BondTypes, (TStringList{"国债", "金融债"}));
    EXPECT_EQ(c.BondCurveKeyYears, (std::vector<double>{0.5, 1, 30}));
    EXPECT_TRUE(c.ShortTermKeyYears.empty());
    EXPECT_EQ(c.YCTreeVersion, "3");

    TZrBondCurveSysConfig bad;
    EXPECT_FALSE(bad.LoadFromText(R"(<BondCurveConfig><AllowSpaceManager Value="True"/>
        <BondCurveKeyYears><Item>1</Item><Item>x</Item></BondCurveKeyYears>
        <ShortTermKeyYears><Item>0.1</Item></ShortTermKeyYears><YCTreeVersion Value="4"/></BondCurveConfig>)"));
    // Elements are taken in order up to the failure. The switch read before it stays set, the list
    // with the bad item stays empty, even without its valid 1, and what follows isn't read.
    EXPECT_TRUE(bad.AllowSpaceManager);
    EXPECT_TRUE(bad.BondCurveKeyYears.empty());
    EXPECT_TRUE(bad.ShortTermKeyYears.empty());
    EXPECT_TRUE(bad.YCTreeVersion.empty());

    TZrBondCurveSysConfig missing;
    EXPECT_FALSE(missing.LoadFromFile("/nonexistent/BondCurveSys.config"));
    EXPECT_FALSE(missing.AllowCurveStatusManager);
}

// A curve "国债" under "中债收益率曲线" / "国债曲线", and its forward curve.
struct CurveTree {
    // Members are initialized in the order they are declared, so curves must come before the nodes
    // that are built on it.
    TBondCurves curves;
    TRiskGroup* family = new TRiskGroup(&curves);
    TRiskGroup* group = new TRiskGroup(&curves);
    TBondCurve* curve = new TBondCurve(&curves);
    TBondCurve* forward = new TBondCurve(&curves);
    CurveTree() {
        family->NodeName = "中债收益率曲线";
        group->NodeName = "国债曲线";
        curve->NodeName = "国债";
        curve->NodeID = "ts";
        curve->ModelType = "BCMTTermStructure";
        forward->NodeName = "国债(远期)";
        forward->ModelType = "BCMTFutureRate";
        // This names the NodeID of the spot curve above; the forward model finds its term
        // structure by it, and an ID without a curve makes CreateModel throw.
        forward->RelatCurveID = "ts";
        family->Add(group);
        group->Add(curve);
        group->Add(forward);
    }
};

TEST_F(Registered, FittedSeriesCountsEndsAndKeyYears) {
    CurveTree tree;
    auto model = TBondCurveModel::CreateModel(tree.curve);
    auto* fit = dynamic_cast<TBondFitParamModel*>(model.get());
    ASSERT_TRUE(fit);
    fit->HandleZelmCurveParamsFinished("20100105", {"5", "-0.03,0.0003,-0.000005,-0.000002", 20});
    model->InitRateSeriesData();
    const TZrYCBondRates series = model->GetRateSeries();
    ASSERT_EQ(series.size(), 200u);
    // The last year is compared exactly: adding 0.1 two hundred times ends slightly above 20, so a
    // series computed as i × 0.1 would fail here.
    EXPECT_EQ(series.back().Year, 20.000000000000014);
    EXPECT_NEAR(model->CalcRate(1).Rate, 3.061440077502, 1e-9);
    EXPECT_TRUE(model->CalcRate(0).IsNull);

    // 1 and 3 lie near points of the series (0.1 steps add up unevenly), 0.55 and 2.25 don't; 50 is past the end.
    const TZrYCBondRates keyed = model->CalcSpecifyRates({0.55, 1, 2.25, 50});
    // The 200 points gain 0.55 and 2.25; 1 falls on a point already there and 50 is left out. With
    // 0.1 to 0.5 at indexes 0 to 4, the new 0.55 stands at 5.
    EXPECT_EQ(keyed.size(), 202u);
    EXPECT_NEAR(keyed[5].Year, 0.55, 1e-12);
    EXPECT_FALSE(keyed[5].IsNull);
    EXPECT_EQ(model->GetRateSeries().size(), 200u) << "the stored series is not changed";
    EXPECT_EQ(model->Caption(), "国债(中债收益国债曲线)[2010-01-05]");

    auto forwardModel = TBondCurveModel::CreateModel(tree.forward);
    auto* forward = dynamic_cast<TBCMTFutureRate*>(forwardModel.get());
    ASSERT_TRUE(forward && forward->TermStructure());
    forward->HandleZelmCurveParamsFinished("20100105", {"5", "-0.03,0.0003,-0.000005,-0.000002", 20});
    forward->InitRateSeriesData();
    const TZrYCBondRates fs = forward->GetRateSeries();
    // A forward rate at t needs the curve at t + 0.5 as well, so with 20 years of curve the points
    // end at 19.5.
    ASSERT_EQ(fs.size(), 195u);
    EXPECT_NEAR(fs.back().Rate, 100 * *ForwardRate(kP, kKnot, fs.back().Year, 0.5), 1e-12);
    // The number in brackets is the forward period in months, 0.5 × 12.
    EXPECT_EQ(forward->GetTradeDateText(), "2010-01-05(6)");
    // The parameters were handed to the forward model alone; it passes them on to its term
    // structure.
    EXPECT_EQ(forward->TermStructure()->GetTradeDate(), "20100105");
}

TEST_F(Registered, RegistryAndForwardWithoutTermStructure) {
    EXPECT_EQ(TBondCurveModel::EnumRegisterModelClass(),
              (TStringList{"BCMTTermStructure", "BCMTFutureRate", "BCMTReturnRate", "BCMTOTR"}));
    // The lookup ignores case, as the registered name is "BCMTOTR".
    EXPECT_EQ(TBondCurveModel::GetModelName("bcmtotr"), "OTR");
    EXPECT_THROW(TBondCurveModel::CreateModel("BCMTOTRKeyYear"), EAssertionFailed);
    CurveTree tree;
    tree.forward->RelatCurveID = "none";
    // Caught by hand because the message is checked too; ADD_FAILURE reports the case where
    // nothing is thrown.
    try {
        TBondCurveModel::CreateModel(tree.forward);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "没有找到该曲线对应的期限结构曲线");
    }
}

TEST_F(Registered, OnTheRunPointsAndKeyYears) {
    CurveTree tree;
    tree.curve->ModelType = "BCMTOTR";
    auto model = TBondCurveModel::CreateModel(tree.curve);
    auto* otr = dynamic_cast<TBCMTOTR*>(model.get());
    ASSERT_TRUE(otr);
    otr->HandleOtherCurveDataFinished("20100105", {{1, "a", "A1", "A1.IB", "甲", 2.1, 1},
                                                   {3, "b", "B3", "B3.IB", "乙", 2.6, 3},
                                                   {7.2, "c", "C7", "C7.IB", "丙", 3.3, 7.2}});
    otr->InitRateSeriesData();
    // The stored series has a slot for every step, most of them null, while GetRateSeries gives
    // only the three that hold a bond.
    EXPECT_EQ(otr->StoredRateSeries().size(), 500u);
    EXPECT_TRUE(otr->StoredRateSeries()[0].IsNull);
    EXPECT_EQ(otr->GetRateSeries().size(), 3u);
    EXPECT_TRUE(otr->CalcRate(2).IsNull);
    // Between two bonds the point is marked null yet carries a rate, that of the 3-year bond: 2.6,
    // not the 2.35 halfway from 2.1. Callers must look at IsNull before they use Rate.
    EXPECT_DOUBLE_EQ(otr->CalcRate(2).Rate, 2.6);
    EXPECT_FALSE(otr->CalcRate(3).IsNull);

    const TZrYCBondRates keyed = otr->CalcSpecifyRates({1, 3, 5});
    int filled = 0;
    for (const TZrYCBondRate& r : keyed)
        filled += r.IsNull ? 0 : 1;
    EXPECT_EQ(filled, 2) << "1 and 3 come from bonds; 5 has none";

    otr->IsShortTerm = true;
    EXPECT_EQ(otr->CalcSpecifyRates({1, 3, 5}).size(), 3u) << "the bond points, whatever is asked";
}

}  // namespace
}  // namespace bond::yieldcurve

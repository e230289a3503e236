/*
 * Pins the pure functions of the bond pricing rules with literal inputs and outputs. Command texts
 * are compared whole, so parameter names, their order and the number format are all part of what a
 * change must keep. A model is written as {kind, ModulesIndex, ArithmeticIndex}, and many checks
 * differ from their neighbour in just one of these, to show which one decides. The tests share no
 * fixture or state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "bond/pricing/uZrBPRules.h"

namespace bond::pricing {
namespace {

using K = TZrBPType;

// Rows with two sectors fix the order of the lookup: the option sector wins over the fixed-rate
// one (BP3), and a fixed sector wins over the floating one (BP1). A sector outside the lists, or
// none at all, gives no kind.
TEST(BPRules, KindBySectorsTriesTheOptionSectorFirst) {
    const struct {
        std::set<std::string> sectors;
        std::optional<K> want;
    } cases[] = {
        {{"所有含权债券", "固定利率债券"}, K::BP3},
        {{"固定利率债券"}, K::BP1},
        {{"贴现债券"}, K::BP1},
        {{"利随本清债券", "浮动利率债券"}, K::BP1},
        {{"浮动利率债券"}, K::BP2},
        {{"国债"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BPKindOf([&](const std::string& s) { return c.sectors.count(s) > 0; }), c.want);
    for (const char* t : {"Q", "Z", "ZC", "F", "DQ", "P"})
        EXPECT_TRUE(BPOptionTypeValid(t)) << t;
    // The match is exact: the lower case "q" and the doubled "ZZ" fail although "Q" and "Z" pass.
    for (const char* t : {"K", "", "q", "ZZ"})
        EXPECT_FALSE(BPOptionTypeValid(t)) << t;
    EXPECT_EQ(BPInvalidOptionMessage("K01.IB"), "无效债券代码: [K01.IB]");
    EXPECT_EQ(BPNoKindMessage("X.IB"), "X.IB已到期或未加入板块！");
    EXPECT_EQ(BPPickedCode("050220.IB[05国债20]"), "050220.IB");
    EXPECT_EQ(BPCodeDisplay("050220.IB", "05国债20"), "050220.IB[05国债20]");
    EXPECT_EQ(BPCodeDisplay("050220.IB", ""), "050220.IB");
}

TEST(BPRules, CommandsByKindAndModel) {
    const TBPParams p{"3.25,3.5", "0.1,0.2"};
    // Taken from the defaults rather than typed in, so the first check below also ties BP1's
    // default curve to its id.
    const std::string fixedCurve = BPKindDefaults(K::BP1).CurveId;
    EXPECT_EQ(BPCashCurveCommand({K::BP1, 0, 0}, "050220.IB", fixedCurve),
              "report name=BP.CashCurveData curveID={8BC06F53-71EF-411F-B1C2-D8459EBE0047} zelmCode=050220.IB "
              "isSpotRate=1");
    // For BP1, ModulesIndex 1 is the yield method, hence isSpotRate=0; index 0 above gives 1.
    EXPECT_EQ(BPCashCurveCommand({K::BP1, 1, 0}, "050220.IB", "C"),
              "report name=BP.CashCurveData curveID=C zelmCode=050220.IB isSpotRate=0");
    // BP2 counts its tree models from index 1, so index 2 is sent as priceModel=1. The third
    // number of the model becomes waveModel, and the bond code passed in does not appear.
    EXPECT_EQ(BPCashCurveCommand({K::BP2, 2, 1}, "060202.IB", "C"),
              "report name=BP.WaveCurveData curveID=C priceModel=1 waveModel=1");
    EXPECT_EQ(BPCashCurveCommand({K::BP3, 0, 0}, "061201.IB", "C"),
              "report name=BP.WaveCurveData curveID=C priceModel=0 waveModel=0");
    EXPECT_EQ(BPCashFlowCommand({K::BP2, 0, 0}, "060202.IB", "C"),
              "report name=BP.FutureCashFlow zelmCode=060202.IB curveID=C");
    // Same arguments as the forward-rate case above, but the curve is left out: only the
    // forward-rate method sends it.
    EXPECT_EQ(BPCashFlowCommand({K::BP3, 1, 0}, "061201.IB", "C"), "report name=BP.CashFlow zelmCode=061201.IB");
    EXPECT_EQ(BPStandardCurveCommand({K::BP1, 1, 0}, "C"), "report name=BP.StandardCurveData curveID=C isSpotRate=0");
    // isSpotRate belongs to BP1 alone; the same index under BP2 adds nothing.
    EXPECT_EQ(BPStandardCurveCommand({K::BP2, 1, 0}, "C"), "report name=BP.StandardCurveData curveID=C");
    EXPECT_EQ(BPPricingCommand({K::BP1, 0, 0}, "050220.IB", p),
              "report name=BP.FixedPricing zelmCode=050220.IB cashCurveRates=3.25,3.5");
    // Here p.Second travels as cashFlows and comes before the rates. In the tree models below the
    // same text travels as curveWaves and comes after them.
    EXPECT_EQ(BPPricingCommand({K::BP2, 0, 0}, "060202.IB", p),
              "report name=BP.FloatFuturePricing zelmCode=060202.IB cashFlows=0.1,0.2 cashCurveRates=3.25,3.5");
    EXPECT_EQ(BPPricingCommand({K::BP2, 2, 0}, "060202.IB", p),
              "report name=BP.FloatLBPricing zelmCode=060202.IB priceModel=1 curveRates=3.25,3.5 curveWaves=0.1,0.2");
    EXPECT_EQ(BPPricingCommand({K::BP3, 1, 0}, "061201.IB", p),
              "report name=BP.EOLBPricing zelmCode=061201.IB priceModel=1 curveRates=3.25,3.5 curveWaves=0.1,0.2");
    EXPECT_EQ(BPAnalysisCommand({K::BP3, 0, 0}, "061201.IB", "050602.IB", p),
              "report name=BP.EOLBAnalysis zelmCode=061201.IB refZelmCode=050602.IB priceModel=0 "
              "curveRates=3.25,3.5 curveWaves=0.1,0.2");
    // The reference "x" is dropped without an error, since only BP3 sends refZelmCode.
    EXPECT_EQ(BPAnalysisCommand({K::BP1, 0, 0}, "050220.IB", "x", p),
              "report name=BP.FixedAnalysis zelmCode=050220.IB cashCurveRates=3.25,3.5");
    EXPECT_EQ(BPSpreadCommand("3.1", "020005.IB"),
              "report name=BP.CalcYieldDiff theoryYield=3.1 refZelmCode=020005.IB");
    EXPECT_EQ(BPSpreadCommand("3.1", "  "), "") << "no reference bond, no spread";
    EXPECT_EQ(BPPriceToOASCommand({K::BP3, 0, 0}, "061201.IB", 99.5, p),
              "report name=BP.CalcOASByPrice zelmCode=061201.IB priceModel=0 dirtyPrice=99.5 curveRates=3.25,3.5 "
              "curveWaves=0.1,0.2");
    EXPECT_EQ(BPOASToPriceCommand({K::BP3, 1, 0}, "061201.IB", 12, p),
              "report name=BP.CalcPriceByOAS zelmCode=061201.IB priceModel=1 oas=12 curveRates=3.25,3.5 "
              "curveWaves=0.1,0.2");
    // What a typed code may not do: end a pair, add one, or be blank.
    for (const char* bad : {"050220.IB isSpotRate=0", "a=b", "", "  ", "x\"y"}) {
        // The three builders reach the refusal by different routes: a code followed by parameters,
        // a code alone, and the spread command, which adds its reference bond directly.
        EXPECT_EQ(BPPricingCommand({K::BP1, 0, 0}, bad, p), "") << bad;
        EXPECT_EQ(BPBasicInfoCommand(bad), "") << bad;
        EXPECT_EQ(BPSpreadCommand("1", bad), "") << bad;
    }
    // The code is good here, so the empty result can only come from the rates, whose space and '='
    // would otherwise add a second pair.
    EXPECT_EQ(BPPricingCommand({K::BP1, 0, 0}, "050220.IB", {"3.25 x=1", ""}), "") << "a rate text is checked too";
}

TEST(BPRules, QueryFrameNamesAndModelNumbers) {
    EXPECT_EQ(BPQueryBaseName("PnlFixPrice", {K::BP1, 0, 0}), "BP1FixPrice");
    EXPECT_EQ(BPQueryBaseName("PnlBPCashCurveData", {K::BP2, 0, 0}), "BP2BPCashCurveData");
    // Prefixes stack from the outside in: BDT, then the kind, then the panel name without its
    // first three letters.
    EXPECT_EQ(BPQueryBaseName("PnlBPCashCurveData", {K::BP2, 2, 0}), "BDTBP2BPCashCurveData");
    EXPECT_EQ(BPQueryBaseName("PnlStandardCurveData", {K::BP3, 1, 0}), "StandardCurveData");
    EXPECT_EQ(BPQueryBaseName("pnlRateDifference", {K::BP2, 1, 0}), "BDTRateDifference");
    // BP2 index 1 and BP3 index 0 are the same model and must send the same number, 0.
    EXPECT_EQ(BPPriceModel({K::BP2, 1, 0}), 0);
    EXPECT_EQ(BPPriceModel({K::BP2, 2, 0}), 1);
    EXPECT_EQ(BPPriceModel({K::BP3, 1, 0}), 1);
    EXPECT_TRUE(BPIsTreeModel({K::BP3, 0, 0}));
    EXPECT_FALSE(BPIsTreeModel({K::BP2, 0, 0}));
    EXPECT_TRUE(BPIsForwardRate({K::BP2, 0, 0}));
}

TEST(BPRules, CurveFilterKeepsOneFamilyAndTheRightAddsChinaBond) {
    using namespace analytics;
    // A set bit hides a kind, so the kinds shown are those whose bit is clear. The loop runs up to
    // and including ckCMRate, the highest bit the filter covers.
    auto shown = [](TQMACurveKinds f) {
        std::set<int> s;
        for (int k = 0; k <= ckCMRate; ++k)
            if (!(f >> k & 1))
                s.insert(k);
        return s;
    };
    EXPECT_EQ(shown(BPFilterCurveKinds({K::BP1, 1, 0}, false)), (std::set<int>{ckNone, ckZelmRate}));
    EXPECT_EQ(shown(BPFilterCurveKinds({K::BP1, 1, 0}, true)),
              (std::set<int>{ckNone, ckZelmRate, ckZBMaturityRoot, ckZBMaturity}));
    EXPECT_EQ(shown(BPFilterCurveKinds({K::BP1, 0, 0}, false)), (std::set<int>{ckNone, ckSpotRate}));
    EXPECT_EQ(shown(BPFilterCurveKinds({K::BP3, 0, 0}, true)),
              (std::set<int>{ckNone, ckSpotRate, ckZBSpotRoot, ckZBSpot}));
    EXPECT_EQ(BPFixedCurveFor(true).CurveId, "{9F0B61BB-A74E-4404-9FCC-6C20AF7389FC}");
}

TEST(BPRules, ShiftStartsFromTheDeliveredRatesAndStopsAtANonNumber) {
    const std::vector<std::string> delivered = {"3.25", "3.5"};
    // The shift is in hundredths of the rate's unit: 3.25 + 50/100 = 3.75, and 3.5 becomes "4"
    // with no trailing zeros.
    EXPECT_EQ(BPShiftCurve(delivered, "50").Texts, (std::vector<std::string>{"3.75", "4"}));
    EXPECT_EQ(BPShiftCurve(delivered, "10").Texts, (std::vector<std::string>{"3.35", "3.6"}));
    EXPECT_EQ(BPShiftCurve(delivered, "0.00").Texts, delivered);
    EXPECT_EQ(BPShiftCurve(delivered, "-25").Texts, (std::vector<std::string>{"3", "3.25"}));
    const TBPShift stopped = BPShiftCurve({"3.25", "－", "3.5"}, "50");
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Texts, (std::vector<std::string>{"3.75"})) << "rows before the bad one keep their shift";
    // An unreadable shift stops at the first row, so no text comes back, unlike a bad row further
    // down.
    EXPECT_TRUE(BPShiftCurve(delivered, "abc").Stopped);
    EXPECT_TRUE(BPShiftCurve(delivered, "abc").Texts.empty());
}

TEST(BPRules, ParametersComeFromTheShownTextsAndAnEmptyListKeepsThePrevious) {
    // Values that occur in none of the lists below, so a kept parameter can be told from a new
    // one.
    const TBPParams prev{"1", "2"};
    const std::vector<std::string> rates = {"3.1", "3.2", "3.3"}, waves = {"0.1", "0.2", "0.3"},
                                   flows = {"2.5", "102.5"};
    TBPParams bdt = BPCollectParams({K::BP2, 2, 0}, prev, rates, waves, flows);
    EXPECT_EQ(bdt.Rates, "3.1,3.2,3.3");
    EXPECT_EQ(bdt.Second, "0.1,0.2,0.3");
    // Two cash flows against three rates: the lists are joined separately and need not have equal
    // length.
    TBPParams fwd = BPCollectParams({K::BP2, 0, 0}, prev, rates, waves, flows);
    EXPECT_EQ(fwd.Second, "2.5,102.5");
    TBPParams fixed = BPCollectParams({K::BP1, 0, 0}, prev, rates, waves, flows);
    EXPECT_EQ(fixed.Rates, "3.1,3.2,3.3");
    EXPECT_EQ(fixed.Second, "2") << "the fixed-rate kind sends rates only";
    // Volatilities are supplied, yet Second stays "2": without rates the other lists are not
    // looked at.
    TBPParams none = BPCollectParams({K::BP3, 0, 0}, prev, {}, waves, flows);
    EXPECT_EQ(none.Rates, "1");
    EXPECT_EQ(none.Second, "2") << "no curve rows: nothing changes";
    TBPParams blankWaves = BPCollectParams({K::BP3, 0, 0}, prev, rates, {}, {});
    EXPECT_EQ(blankWaves.Second, "2");
}

TEST(BPRules, TrialChecksTheDirtyPriceRangeAndIgnoresAnUnchangedText) {
    using A = TBPTrialAction;
    using E = TBPTrialEdit;
    // Both bounds, 5 and 200, are allowed. The remembered text is trimmed before comparing ("100 "
    // equals "100"), and a text that is no number counts as out of range.
    const struct {
        E edit;
        const char* text;
        const char* remembered;
        A want;
    } cases[] = {
        {E::Price, "250", "100", A::PriceOutOfRange},
        {E::Price, "4", "100", A::PriceOutOfRange},
        {E::Price, "5", "100", A::PriceToOAS},
        {E::Price, "200", "100", A::PriceToOAS},
        {E::Price, "100", "100 ", A::Nothing},
        {E::Price, "abc", "100", A::PriceOutOfRange},
        {E::OAS, "12", "10", A::OASToPrice},
        {E::OAS, "10", "10", A::Nothing},
        {E::Other, "1", "2", A::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BPTrialAction(c.edit, c.text, c.remembered), c.want) << c.text;
}

TEST(BPRules, SpreadAnswerAndWorkbookLayout) {
    EXPECT_EQ(BPSpreadLabel("－"), "0.00");
    EXPECT_EQ(BPSpreadLabel(" "), "0.00");
    EXPECT_EQ(BPSpreadLabel("12.5"), "12.5");
    EXPECT_EQ(BPExpiredMessage("0", "020005.IB[02国债05]"), "证券：020005.IB[02国债05] 已到期！");
    EXPECT_EQ(BPExpiredMessage("1.2", "x"), std::nullopt);
    EXPECT_EQ(BPWorkbookSheets(K::BP1).size(), 5u);
    ASSERT_EQ(BPWorkbookSheets(K::BP3).size(), 6u);
    EXPECT_EQ(BPWorkbookSheets(K::BP3).back().Name, "买（卖权）日程");

    const auto numbered = BPSheetCells({"序号", "期限", "利率"}, {{"x", "1", "3.25"}, {"y", "2", "3.5"}}, true);
    auto at = [](const std::vector<TBPCell>& cells, int r, int c) {
        for (const TBPCell& cell : cells)
            if (cell.Row == r && cell.Col == c)
                return cell.Text;
        return std::string("<none>");
    };
    EXPECT_EQ(at(numbered, 0, 2), "利率");
    // The row number replaces the grid's own first cell, "x".
    EXPECT_EQ(at(numbered, 1, 0), "1");
    EXPECT_EQ(at(numbered, 2, 0), "2");
    EXPECT_EQ(at(numbered, 2, 2), "3.5");
    EXPECT_EQ(at(numbered, 5, 0), "数据来源：Zelm资讯") << "visible rows + 4, counted from 1";
    const auto plain = BPSheetCells({"a", "b"}, {{"first", "v"}}, false);
    EXPECT_EQ(at(plain, 1, 0), "first");
    const auto single = BPSheetCells({"a"}, {{"x"}, {"y"}}, true);
    EXPECT_EQ(at(single, 1, 0), "<none>") << "a grid of one column writes no data rows";
    // The footer row still counts the two rows that were not written: 2 + 3 = 5.
    EXPECT_EQ(at(single, 5, 0), "数据来源：Zelm资讯");
}

}  // namespace
}  // namespace bond::pricing

// The walk of the bond-pricing pages: 债券 → 债券定价 → 固定利率债券定价
// (Alt+B, P, F) opens "固定利率债券定价" on 050220.IB, priced on the
// stand-in's curve: its basic data above, the price, spread and analysis
// rows beside the cash flows and the curve, the pricing request among the
// bond service's.
#include <fstream>

#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

bool AskedBP(const apptest::Rig& ARig, const std::string& AHead) {
    std::ifstream in(ARig.UserFolder() / "standin" / "bond-requests.txt");
    for (std::string line; std::getline(in, line);)
        if (line.find(" " + AHead) != std::string::npos)
            return true;
    return false;
}

const ScreenEntry* BPItem(const Screen& AScreen, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "item" && e.text.rfind(ABegin, 0) == 0)
            return &e;
    return nullptr;
}

// The visible widget whose object name is AName.
const ScreenEntry* BPNamed(const Screen& AScreen, const std::string& AName) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == AName && e.rect.width() > 0)
            return &e;
    return nullptr;
}

}  // namespace

TEST_F(Tour, FixedRateBondPricingFromTheBondMenu) {
    Screen s = Step(
        "bp-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("bp-menu", [](const Screen& s) { return s.window("QMenu") && BPItem(s, "债券定价(P)"); });
    display->Key('p');
    Step("bp-submenu", [](const Screen& s) { return BPItem(s, "固定利率债券定价(F)") != nullptr; });
    display->Key('f');
    s = Step(
        "bp-fixed",
        [&](const Screen& s) {
            const ScreenEntry* page = BPNamed(s, "frmBPGlobalMainPage");
            const ScreenEntry* type = BPNamed(s, "lblBondTypeValue");
            return !s.window("QMenu") && page && page->title == "固定利率债券定价" && type && !type->text.empty() &&
                   s.textCell("理论价格") && s.textCell("麦考利久期") &&
                   AskedBP(rig, "report name=BP.FixedPricing zelmCode=050220.IB") &&
                   AskedBP(rig, "report name=BP.CalcYieldDiff");
        },
        60s);
    ASSERT_TRUE(BPNamed(s, "frmBPGlobalMainPage")) << s.raw();
    EXPECT_EQ(BPNamed(s, "frmBPGlobalMainPage")->title, "固定利率债券定价");
    const ScreenEntry* code = BPNamed(s, "edtZelmCode");
    ASSERT_TRUE(code) << s.raw();
    EXPECT_EQ(code->text.rfind("050220.IB[", 0), 0u) << code->text;
    // The basic data: the bond's type, coupon, term and market.
    for (const char* label : {"lblBondTypeValue", "lblInterestValue", "lblRemainsValue", "lblExchangeValue"}) {
        const ScreenEntry* value = BPNamed(s, label);
        ASSERT_TRUE(value) << label << s.raw();
        EXPECT_FALSE(value->text.empty()) << label;
    }
    EXPECT_EQ(BPNamed(s, "lblExchangeValue")->text, "银行间");
    // The price, market and analysis rows; the curve's first asked with the spot-rate method.
    for (const char* row : {"理论价格", "市场价格", "修正久期", "凸性"})
        EXPECT_TRUE(s.textCell(row)) << row;
    EXPECT_TRUE(AskedBP(rig,
                        "report name=BP.CashCurveData curveID={8BC06F53-71EF-411F-B1C2-D8459EBE0047} "
                        "zelmCode=050220.IB isSpotRate=1"));
    EXPECT_TRUE(AskedBP(rig, "report name=BP.BondBaseInfo zelmCode=050220.IB"));
    const ScreenEntry* spread = BPNamed(s, "LabRateDifference");
    ASSERT_TRUE(spread) << s.raw();
    EXPECT_NE(spread->text, "0.0") << "the spread against 020005.IB";
}

}  // namespace apptest::tour

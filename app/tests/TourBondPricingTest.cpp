// The walk of the bond-pricing pages: 债券 → 债券定价 → 固定利率债券定价
// (Alt+B, P, F) opens "固定利率债券定价" on 050220.IB, priced on the
// stand-in's curve: its basic data above, the price, spread and analysis
// rows beside the cash flows and the curve, the pricing request among the
// bond service's. The curve shifted by 50 bps through its edit's keys is
// what "计算" prices next; a floating-rate bond typed into the code edit
// through smart input switches the page to "浮动利率债券定价" and prices it,
// after the default bond.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"
#include "testkit/WaitFor.h"

namespace apptest::tour {

namespace {

const ScreenEntry* BPItem(const Screen& AScreen, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "item" && e.text.rfind(ABegin, 0) == 0)
            return &e;
    return nullptr;
}

// The first rate of each fixed-rate pricing request, in order.
std::vector<double> FirstRates(const apptest::Rig& ARig) {
    std::vector<double> out;
    const std::string key = "report name=BP.FixedPricing zelmCode=050220.IB cashCurveRates=";
    for (const std::string& line : BondRequests(ARig, {key}))
        out.push_back(testkit::strtodC(line.c_str() + line.find(key) + key.size(), nullptr));
    return out;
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
                   BondAsked(rig, "report name=BP.FixedPricing zelmCode=050220.IB") &&
                   BondAsked(rig, "report name=BP.CalcYieldDiff") && BPNamed(s, "LabRateDifference") &&
                   BPNamed(s, "LabRateDifference")->text != "0.0";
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
    EXPECT_TRUE(BondAsked(rig,
                          "report name=BP.CashCurveData curveID={8BC06F53-71EF-411F-B1C2-D8459EBE0047} "
                          "zelmCode=050220.IB isSpotRate=1"));
    EXPECT_TRUE(BondAsked(rig, "report name=BP.BondBaseInfo zelmCode=050220.IB"));
    const ScreenEntry* spread = BPNamed(s, "LabRateDifference");
    ASSERT_TRUE(spread) << s.raw();
    EXPECT_NE(spread->text, "0.0") << "the spread against 020005.IB";

    // The curve shift typed into its edit; Enter shifts, "计算" prices it.
    const ScreenEntry* shift = BPNamed(s, "edtNum");
    ASSERT_TRUE(shift) << s.raw();
    display->Click(shift->rect.centreX(), shift->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* e = BPNamed(s, "edtNum");
        return e && e->has("focus");
    });
    display->Key('a', keys::Control);
    display->Type("50");
    display->Key(keys::Return);
    s = Step("bp-shifted", [](const Screen& s) {
        const ScreenEntry* e = BPNamed(s, "edtNum");
        return e && e->text == "50.00";
    });
    const ScreenEntry* calc = BPNamed(s, "btnCalc1");
    ASSERT_TRUE(calc) << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    EXPECT_TRUE(testkit::waitFor([&] { return FirstRates(rig).size() >= 2; }, 30s));
    const std::vector<double> rates = FirstRates(rig);
    ASSERT_GE(rates.size(), 2u);
    EXPECT_NEAR(rates.back(), rates.front() + 0.5, 1e-9) << "50 bps on the delivered rate";

    // A floating-rate bond through the code edit's smart input.
    const ScreenEntry* code2 = BPNamed(s, "edtZelmCode");
    ASSERT_TRUE(code2) << s.raw();
    display->Click(code2->rect.centreX(), code2->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* e = BPNamed(s, "edtZelmCode");
        return e && e->has("focus") && e->text.empty();
    });
    display->Type("0");
    rig.WaitForScreen(
        [](const Screen& s) {
            const ScreenEntry* input = s.window("TfrmCommand");
            return input && input->has("active");
        },
        40s);
    display->Type("50228");
    Step("bp-smart-input", [](const Screen& s) { return s.window("TfrmCommand") && s.shows("050228.IB"); });
    display->Key(keys::Return);
    s = Step(
        "bp-floating",
        [&](const Screen& s) {
            const ScreenEntry* page = BPNamed(s, "frmBPGlobalMainPage");
            const ScreenEntry* code = BPNamed(s, "edtZelmCode");
            return page && page->title == "浮动利率债券定价" && code && code->text.rfind("050228.IB", 0) == 0 &&
                   s.textCell("理论价格") && BondAsked(rig, "report name=BP.FloatFuturePricing zelmCode=050228.IB");
        },
        60s);
    ASSERT_TRUE(BPNamed(s, "frmBPGlobalMainPage")) << s.raw();
    EXPECT_EQ(BPNamed(s, "frmBPGlobalMainPage")->title, "浮动利率债券定价") << s.raw();
    EXPECT_TRUE(s.shows("远期利率")) << s.raw();
    // The page priced its default bond before the typed one: the journal's
    // first pricing request is 050220.IB's, the floating bond's comes later.
    std::vector<std::string> priced;
    for (const std::string& line : BondRequests(rig, {}))
        for (const char* head :
             {"report name=BP.FixedPricing zelmCode=", "report name=BP.FloatFuturePricing zelmCode="})
            if (const std::size_t at = line.find(head); at != std::string::npos)
                priced.push_back(line.substr(at + std::strlen(head), 9));
    ASSERT_FALSE(priced.empty());
    EXPECT_EQ(priced.front(), "050220.IB");
    EXPECT_EQ(priced.back(), "050228.IB");
}

}  // namespace apptest::tour

// The walks of the repo calculators and the mini calculators: 买断式回购分析-
// 单券 (Alt+B, C, 4) with 考虑税费设定 ticked asks its calculation with the
// repo's fee keys and the bond's tax keys from the shipped settings (the
// seven-day inter-bank outright repo: per 10,000,000 and the back-stage fee
// of one bond), and shows the stand-in's fee; 质押式回购分析 (Alt+B, C, 3)
// docks the pledge-style calculator and, ticked, sends the pledge repo's
// fees. 迷你计算器 (Alt+B, M, 2 to 6) floats each calculator in its own
// window; the page's tool button 设定费率 opens the fee settings. The
// collateral dialog of 买断式回购分析-多券 adds a bond, edits its face amount
// from the row's menu and deletes the row after the confirmation.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/tests/TourBondRecord.h"
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

const ScreenEntry* BCFeeItem(const Screen& AScreen, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "item" && e.text.rfind(ABegin, 0) == 0)
            return &e;
    return nullptr;
}

const ScreenEntry* BCFeeNamed(const Screen& AScreen, const std::string& AName) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == AName && e.rect.width() > 0)
            return &e;
    return nullptr;
}

// The floating calculator of that caption (earlier ones stay open beside it).
const ScreenEntry* BCFeeMini(const Screen& AScreen, const std::string& ACaption) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "window" && e.cls.ends_with("TfrmBCMini") && e.title == ACaption)
            return &e;
    return nullptr;
}

const ScreenEntry* BCFeeCheckBox(const Screen& AScreen, const std::string& ACaption) {
    for (const ScreenEntry* b : AScreen.all("widget", "QCheckBox"))
        if (b->text == ACaption && b->rect.width() > 0)
            return b;
    return nullptr;
}

}  // namespace

TEST_F(Tour, TheRepoCalculatorsSendTheFeesOfTheShippedSettings) {
    Screen s = Step(
        "bcfee-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    // The one-bond outright repo, its seven-day inter-bank contract.
    OpenBondCalculator("bc3fee", "买断式回购分析-单券(4)", '4');
    s = Step(
        "bc3fee-docked",
        [&](const Screen& s) {
            return !s.window("QMenu") && BCFeeNamed(s, "frmBC3Frame") && BCFeeCheckBox(s, "考虑税费设定") &&
                   !BondRequests(rig, {" report name=BC3Calc ", "repoCode=OR007.IB"}).empty();
        },
        60s);
    ASSERT_TRUE(BCFeeCheckBox(s, "考虑税费设定")) << s.raw();
    EXPECT_TRUE(BondRequests(rig, {" report name=BC3Calc ", " FR="}).empty()) << "no fees before the box is ticked";
    // The collateral sold during the repo: ticking the fees asks the sale
    // again with the bond's own keys.
    const ScreenEntry* sellBox = BCFeeCheckBox(s, "卖出抵押券");
    ASSERT_TRUE(sellBox) << s.raw();
    display->Click(sellBox->rect.left + 8, sellBox->rect.centreY());
    const ScreenEntry* tax = BCFeeCheckBox(s, "考虑税费设定");
    display->Click(tax->rect.left + 8, tax->rect.centreY());
    const ScreenEntry* calc = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text == "计算" && b->rect.width() > 0)
            calc = b;
    ASSERT_TRUE(calc) << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    // The seven-day contract's front-stage fee per 10,000,000 and the back-
    // stage fee of one collateral bond; the treasury's income tax rates.
    s = Step(
        "bc3fee-calculated",
        [&](const Screen& s) {
            return !BondRequests(rig,
                                 {" report name=BC3Calc ", "repoCode=OR007.IB", " FR=10 BRS=100", " II=0 CG=0 RG=0"})
                        .empty() &&
                   s.textCell("税费合计(元)");
        },
        60s);
    const std::vector<std::string> fees = BondRequests(rig, {" report name=BC3Calc ", " FR=10 BRS=100"});
    ASSERT_FALSE(fees.empty()) << s.raw();
    EXPECT_NE(fees.back().find("zelmcode=080025.IB"), std::string::npos) << fees.back();
    // Each fee by hand from the shipped rules and the page's figures: the
    // repo's 10 per 10,000,000 of its first amount and 100 for its one bond
    // (a treasury: no income tax); the sale's inter-bank bond 25 per
    // 100,000,000 of the amount sold and 200 a trade, taken off the gain
    // over the page's cost on its face amount.
    const auto one = [](const Screen& AScreen, const std::string& ARow, std::size_t AAt) {
        for (const std::vector<double>& row : TourRowNumbers(AScreen, ARow))
            if (row.size() > AAt)
                return row[AAt];
        return std::nan("");
    };
    const auto repoFee = [&](const Screen& AScreen) { return 10 * one(AScreen, "结算金额(元)", 0) / 1e7 + 100; };
    const auto saleGain = [&](const Screen& AScreen) {
        const double amount = one(AScreen, "卖出金额(元)", 0);
        return (one(AScreen, "卖出净价(元)", 0) - one(AScreen, "净价(元)", 0)) * one(AScreen, "券面总额(万元)", 0) *
                   100 -
               (25 * amount / 1e8 + 200);
    };
    s = Step(
        "bc3fee-figures",
        [&](const Screen& s) {
            return !BondRequests(rig, {" report name=BC3Sell ", " FB=25 BB=200"}).empty() &&
                   std::fabs(one(s, "税费合计(元)", 0) - repoFee(s)) < 0.011 &&
                   std::fabs(one(s, "卖出损益(元)", 0) - saleGain(s)) < 0.011;
        },
        60s);
    EXPECT_NEAR(one(s, "税费合计(元)", 0), repoFee(s), 0.011) << TourRowsText(s, "结算金额(元)");
    EXPECT_NEAR(one(s, "卖出损益(元)", 0), saleGain(s), 0.011)
        << TourRowsText(s, "卖出金额(元)") << TourRowsText(s, "卖出净价(元)") << TourRowsText(s, "净价(元)")
        << TourRowsText(s, "券面总额(万元)");
    EXPECT_FALSE(BondRequests(rig, {" report name=BC3Sell ", " FB=25 BB=200"}).empty())
        << "the sale asked with the fees";

    // The pledge-style repo: the pledge contract's fees.
    OpenBondCalculator("bc5fee", "质押式回购分析(3)", '3');
    s = Step(
        "bc5fee-docked",
        [&](const Screen& s) {
            return !s.window("QMenu") && BCFeeNamed(s, "frmBC5Frame") && BCFeeCheckBox(s, "考虑税费设定") &&
                   !BondRequests(rig, {" report name=BC5PL "}).empty();
        },
        60s);
    ASSERT_TRUE(BCFeeNamed(s, "frmBC5Frame")) << s.raw();
    const std::vector<std::string> trades = BondRequests(rig, {" report name=BC5Trade "});
    ASSERT_FALSE(trades.empty());
    EXPECT_NE(trades.back().find(" Day="), std::string::npos) << "the repo's base days: " << trades.back();
    tax = BCFeeCheckBox(s, "考虑税费设定");
    display->Click(tax->rect.left + 8, tax->rect.centreY());
    calc = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text == "计算" && b->rect.width() > 0)
            calc = b;
    ASSERT_TRUE(calc) << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    s = Step(
        "bc5fee-calculated",
        [&](const Screen&) {
            return !BondRequests(rig, {" report name=BC5PL ", " BRS=100"}).empty();
        },
        60s);
    EXPECT_FALSE(BondRequests(rig, {" report name=BC5PL ", " FR=", " BRS=100"}).empty()) << s.raw();
}

TEST_F(Tour, TheMiniCalculatorsFloatAndTheFeeSettingsOpenFromThePage) {
    Screen s = Step(
        "mini-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    const struct {
        char key;
        const char* item;
        const char* caption;
        const char* frame;
    } minis[] = {
        {'2', "持有期收益分析(2)", "持有期收益分析", "frmBC2Frame"},
        {'3', "质押式回购分析(3)", "质押式回购分析", "frmBC5Frame"},
        {'4', "买断式回购分析-单券(4)", "买断式回购分析-单券", "frmBC3Frame"},
        {'5', "买断式回购分析-多券(5)", "买断式回购分析-多券", "frmBC4Frame"},
        {'6', "拆借分析(6)", "拆借分析", "frmBC6Frame"},
    };
    // The page's tool button 设定费率, on the docked lending calculator.
    OpenBondCalculator("mini-page", "拆借分析(6)", '6');
    s = Step(
        "mini-page-docked",
        [](const Screen& s) {
            for (const ScreenEntry* e : s.all("widget", "QToolButton"))
                if (e->text == "设定费率")
                    return !s.window("QMenu") && BCFeeNamed(s, "frmBC6Frame") != nullptr;
            return false;
        },
        60s);
    const ScreenEntry* settings = nullptr;
    for (const ScreenEntry* e : s.all("widget", "QToolButton"))
        if (e->text == "设定费率")
            settings = e;
    ASSERT_TRUE(settings) << s.raw();
    display->Click(settings->rect.centreX(), settings->rect.centreY());
    s = Step(
        "mini-fee-settings",
        [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmBCTaxRateEnactment");
            return w && w->title == "税费设定" && BCFeeItem(s, "国债 0.02 1 0.0001 0");
        },
        40s);
    EXPECT_TRUE(s.window("TfrmBCTaxRateEnactment")) << s.raw();
    display->Key(keys::Escape);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmBCTaxRateEnactment"); }, 20s);

    for (const auto& m : minis) {
        const std::string step = std::string("mini-") + m.key;
        display->Key('b', keys::Alt);
        Step(step + "-menu", [](const Screen& s) { return s.window("QMenu") && BCFeeItem(s, "迷你计算器(M)"); });
        display->Key('m');
        Step(step + "-submenu", [&](const Screen& s) { return BCFeeItem(s, m.item) != nullptr; });
        display->Key(static_cast<unsigned>(m.key));
        s = Step(
            step,
            [&](const Screen& s) { return !s.window("QMenu") && BCFeeMini(s, m.caption) && BCFeeNamed(s, m.frame); },
            60s);
        EXPECT_TRUE(BCFeeMini(s, m.caption)) << m.caption << s.raw();
    }
}

TEST_F(Tour, TheCollateralDialogAddsEditsAndDeletesARow) {
    Screen s = Step(
        "bc4row-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    OpenBondCalculator("bc4row", "买断式回购分析-多券(5)", '5');
    s = Step(
        "bc4row-docked",
        [&](const Screen& s) {
            return !s.window("QMenu") && BCFeeNamed(s, "frmBC4Frame") && Button(s, "增加抵押券") &&
                   !BondRequests(rig, {" report name=BC4Common "}).empty();
        },
        60s);
    const ScreenEntry* add = Button(s, "增加抵押券");
    ASSERT_TRUE(add) << s.raw();
    display->Click(add->rect.centreX(), add->rect.centreY());
    s = Step(
        "bc4row-dialog",
        [](const Screen& s) {
            return s.window("TfrmBC4BondManager") && InWindow(s, "TZrBCCodeEdit", "TfrmBC4BondManager");
        },
        40s);
    PickCodeThroughTheEdit(
        [](const Screen& AScreen) { return InWindow(AScreen, "TZrBCCodeEdit", "TfrmBC4BondManager"); }, s,
        "bc4row-smart-input", "010107", "010107.IB");
    s = Step(
        "bc4row-bond",
        [&](const Screen& s) {
            const ScreenEntry* e = InWindow(s, "TZrBCCodeEdit", "TfrmBC4BondManager");
            return !s.window("TfrmCommand") && e && e->text == "010107.IB" && Button(s, "保存并计算") &&
                   !BondRequests(rig, {" report name=BC4SellBond ", "010107.IB"}).empty();
        },
        60s);
    const ScreenEntry* save = Button(s, "保存并计算");
    ASSERT_TRUE(save) << s.raw();
    display->Click(save->rect.centreX(), save->rect.centreY());
    s = Step(
        "bc4row-added",
        [&](const Screen& s) {
            return !s.window("TfrmBC4BondManager") && s.textCell("010107.IB") &&
                   !BondRequests(rig, {" report name=BC4Calc ", "010107.IB"}).empty();
        },
        60s);
    const ScreenEntry* row = s.textCell("010107.IB");
    ASSERT_TRUE(row) << s.raw();

    // Edited from the row's menu: a new face amount, saved and calculated.
    display->Click(row->rect.centreX(), row->rect.centreY());
    display->Click(row->rect.centreX(), row->rect.centreY(), 3);
    s = Step("bc4row-menu", [](const Screen& s) { return s.window("QMenu") && BCFeeItem(s, "修改抵押券"); });
    ASSERT_TRUE(BCFeeItem(s, "修改抵押券")) << s.raw();
    // Its second item, by the keys.
    display->Key(keys::Down);
    display->Key(keys::Down);
    display->Key(keys::Return);
    s = Step(
        "bc4row-editing",
        [](const Screen& s) {
            const ScreenEntry* e = InWindow(s, "TZrBCCodeEdit", "TfrmBC4BondManager");
            return s.window("TfrmBC4BondManager") && e && e->text == "010107.IB" && BCFeeNamed(s, "edtVolume");
        },
        40s);
    const ScreenEntry* volume = BCFeeNamed(s, "edtVolume");
    ASSERT_TRUE(volume) << s.raw();
    display->Click(volume->rect.centreX(), volume->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* e = BCFeeNamed(s, "edtVolume");
        return e && e->has("focus");
    });
    display->Key('a', keys::Control);
    display->Type("3500");
    save = Button(s, "保存并计算");
    ASSERT_TRUE(save) << s.raw();
    display->Click(save->rect.centreX(), save->rect.centreY());
    s = Step(
        "bc4row-edited",
        [&](const Screen& s) {
            return !s.window("TfrmBC4BondManager") && s.textCell("010107.IB") &&
                   !BondRequests(rig, {" report name=BC4Calc ", "010107.IB", "3500"}).empty();
        },
        60s);
    EXPECT_FALSE(BondRequests(rig, {" report name=BC4Calc ", "010107.IB", "3500"}).empty()) << s.raw();

    // Deleted after the confirmation: the list is empty.
    row = s.textCell("010107.IB");
    ASSERT_TRUE(row) << s.raw();
    display->Click(row->rect.centreX(), row->rect.centreY());
    const ScreenEntry* del = Button(s, "删除抵押券");
    ASSERT_TRUE(del) << s.raw();
    display->Click(del->rect.centreX(), del->rect.centreY());
    // The collateral rows: the code's cells just above the delete button
    // (the bond's details on the right keep showing it).
    const int listBottom = del->rect.top;
    const auto listed = [listBottom](const Screen& s) {
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "text" && e.text == "010107.IB" && e.rect.top < listBottom && e.rect.top > listBottom - 160 &&
                e.rect.left < 600)
                return true;
        return false;
    };
    EXPECT_TRUE(listed(s));
    s = Step(
        "bc4row-confirm", [](const Screen& s) { return s.shows("确定要删除所选抵押券么？"); }, 20s);
    display->Key(keys::Return);
    s = Step(
        "bc4row-deleted", [&](const Screen& s) { return !s.shows("确定要删除所选抵押券么？") && !listed(s); }, 20s);
    EXPECT_FALSE(listed(s)) << s.raw();
}

}  // namespace apptest::tour

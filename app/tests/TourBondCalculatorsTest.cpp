// The walks of the bond calculators: 债券 → 债券计算器 → 持有期收益分析
// (Alt+B, C, 2) opens the holding-period calculator docked on 080025.IB
// with the stand-in's figures in its grids and its requests in the bond
// service's journal, and a bond typed into its code edit through the bonds'
// smart input is analysed next; 债券 → 迷你计算器 → 债券综合分析 (Alt+B, M, 1) opens
// the bond calculator in its own stay-on-top window, and the page's tool
// button 债券综合分析 docks it again. 设定税率 opens
// "税费设定" with the shipped rates of the Shanghai bond rows; a commission
// typed for 国债 and 确定(&O) write the user's B1TaxRateConfig.dat, which an
// independent reader reads back, and the dialog opened again shows it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/tests/TourBondRecord.h"
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

const ScreenEntry* Item(const Screen& AScreen, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "item" && e.text.rfind(ABegin, 0) == 0)
            return &e;
    return nullptr;
}

// The user's copy, wherever the user's folder is.
std::filesystem::path UserTaxFile(const std::filesystem::path& AUserFolder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(AUserFolder, ec))
        if (e.path().filename() == "B1TaxRateConfig.dat" && e.path().parent_path().filename() == "BC")
            return e.path();
    return {};
}

std::string PythonValue(const std::filesystem::path& AFile, const std::string& APath) {
    const char* src = std::getenv("TARSK_SOURCE_DIR");
    const std::string command = "/usr/bin/python3 " + std::string(src ? src : ".") +
                                "/bond/calc/tests/read_taxrate.py '" + AFile.string() + "' " + APath;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

const ScreenEntry* BCNamed(const Screen& AScreen, const std::string& AName) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == AName && e.rect.width() > 0)
            return &e;
    return nullptr;
}

// The day labels ("yy-mm-dd") a chart shows along its bottom, left to right.
std::vector<std::string> DayLabels(const Screen& AScreen, const ScreenEntry& AChart) {
    std::vector<std::string> out;
    for (const std::string& t : AScreen.texts(AChart))
        if (t.size() == 8 && t[2] == '-' && t[5] == '-' &&
            std::all_of(t.begin(), t.end(), [](char ch) { return ch == '-' || std::isdigit(ch); }))
            out.push_back(t);
    return out;
}

}  // namespace

void Tour::OpenBondCalculator(const std::string& AStep, const std::string& AItem, char AKey) {
    display->Key('b', keys::Alt);
    Step(AStep + "-menu", [](const Screen& s) { return s.window("QMenu") && Item(s, "债券计算器(C)"); });
    display->Key('c');
    Step(AStep + "-submenu", [&](const Screen& s) { return Item(s, AItem) != nullptr; });
    display->Key(static_cast<unsigned>(AKey));
}

TEST_F(Tour, HoldingPeriodAndMiniBondCalculatorsFromTheBondMenu) {
    Screen s = Step(
        "bc2-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("bc2-menu", [](const Screen& s) { return s.window("QMenu") && Item(s, "债券计算器(C)"); });
    display->Key('c');
    Step("bc2-submenu", [](const Screen& s) { return Item(s, "持有期收益分析(2)") && Item(s, "设定税率(T)"); });
    display->Key('2');
    s = Step(
        "bc2-docked",
        [&](const Screen& s) {
            const ScreenEntry* frame = BCNamed(s, "frmBC2Frame");
            const ScreenEntry* volume = BCNamed(s, "edtTradeVolume");
            return !s.window("QMenu") && frame && volume && volume->text == "100" && s.textCell("08附息国债25") &&
                   s.textCell("T+0") && s.textCell("持有期损益") && BondAsked(rig, "report name=BC2HoldingPL ") &&
                   BondAsked(rig, "report name=BC2CashFlow ");
        },
        60s);
    ASSERT_TRUE(BCNamed(s, "frmBC2Frame")) << s.raw();
    EXPECT_FALSE(s.window("TfrmBCMini")) << "docked in the page";
    EXPECT_EQ(BCNamed(s, "edtZelmCode")->text, "080025.IB");
    EXPECT_EQ(BCNamed(s, "edtCapitalCost")->text, "3.50");
    // The stand-in's rows: the base information, the trade setting's
    // labels and settlement, the holding P&L, the yields.
    for (const char* cell : {"债券简称", "08附息国债25", "交易日期", "净价(元)", "到期收益率(%)", "持有期收益率(%)",
                             "年化持有期收益率(%)", "持有天数", "182"})
        EXPECT_TRUE(s.textCell(cell)) << cell;
    for (const char* head : {"report name=BC2BaseInfo MD5Value=", "report name=BC2TradeSetting2 MD5Value=",
                             "report name=BC2TradeSetting Type=1 zelmcode=080025.IB",
                             "report name=BC2HoldingYield Type=1 zelmcode=080025.IB", "report name=BC2 Type=1"})
        EXPECT_TRUE(BondAsked(rig, head)) << head;

    // Another bond typed into the code edit goes through the bonds' smart input.
    PickCodeThroughTheEdit([](const Screen& AScreen) { return BCNamed(AScreen, "edtZelmCode"); }, s, "bc2-smart-input",
                           "010107", "010107.IB");
    s = Step(
        "bc2-typed",
        [&](const Screen& s) {
            const ScreenEntry* e = BCNamed(s, "edtZelmCode");
            return !s.window("TfrmCommand") && e && e->text == "010107.IB" && s.textCell("01国债07") &&
                   BondAsked(rig, "report name=BC2TradeSetting Type=1 zelmcode=010107.IB");
        },
        60s);
    EXPECT_TRUE(s.textCell("01国债07")) << s.raw();
    // Its coupon and remaining term are the bond's record's, as on every
    // page that shows the bond.
    const testkit::standin::WorldBond record = TourBondRecord("010107.IB");
    const double years = record.Years(testkit::standin::BondWorldToday());
    s = Step(
        "bc2-record",
        [&](const Screen& s) {
            return TourRowShows(s, "票面利率(%)", {{record.coupon, 4}}) &&
                   TourRowShows(s, "剩余期限(年)", {{years, 4}});
        },
        60s);
    EXPECT_TRUE(TourRowShows(s, "票面利率(%)", {{record.coupon, 4}}))
        << record.coupon << " " << TourRowsText(s, "票面利率(%)");
    EXPECT_TRUE(TourRowShows(s, "剩余期限(年)", {{years, 4}})) << years << " " << TourRowsText(s, "剩余期限(年)");

    // A funding cost typed into its edit reaches it, not the smart input,
    // and 计算 asks with it.
    const ScreenEntry* cost = BCNamed(s, "edtCapitalCost");
    const ScreenEntry* calc = BCNamed(s, "btnCalc");
    ASSERT_TRUE(cost && calc) << s.raw();
    display->Click(cost->rect.centreX(), cost->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* e = BCNamed(s, "edtCapitalCost");
        return e && e->has("focus");
    });
    display->Key('a', keys::Control);
    display->Type("4.25");
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    s = Step(
        "bc2-capital-cost",
        [&](const Screen& s) {
            const ScreenEntry* e = BCNamed(s, "edtCapitalCost");
            return e && e->text == "4.25" && BondAsked(rig, "report name=BC2TradeSetting Type=1 zelmcode=010107.IB") &&
                   !BondRequests(rig, {"CapitalCost=4.25"}).empty();
        },
        60s);
    EXPECT_FALSE(s.window("TfrmCommand")) << "the smart input stays closed";

    // With 考虑税费设定 ticked each side's fee is the bond's own by the
    // shipped rules, on the side's full amount of the face amount (100万元):
    // an inter-bank bond's 25 per 100,000,000 and 200 a trade, an exchange
    // treasury's commission of 0.02% (at least 1) and handling fee of 0.0001%.
    const auto interBank = [](double AAmount) { return 25 * AAmount / 1e8 + 200; };
    const auto exchange = [](double AAmount) { return std::max(0.02 * AAmount / 100, 1.0) + 0.0001 * AAmount / 100; };
    const auto feesAgree = [](const Screen& AScreen, const std::function<double(double)>& AFee) {
        for (const std::vector<double>& fees : TourRowNumbers(AScreen, "交易费用(元)"))
            for (const std::vector<double>& dirty : TourRowNumbers(AScreen, "全价(元)"))
                if (fees.size() == 2 && dirty.size() == 2 && std::fabs(fees[0] - AFee(dirty[0] * 100 * 100)) < 0.006 &&
                    std::fabs(fees[1] - AFee(dirty[1] * 100 * 100)) < 0.006)
                    return true;
        return false;
    };
    const ScreenEntry* tax = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QCheckBox"))
        if (b->text == "考虑税费设定" && b->rect.width() > 0)
            tax = b;
    ASSERT_TRUE(tax) << s.raw();
    ASSERT_FALSE(feesAgree(s, interBank)) << "no fees before the box is ticked";
    display->Click(tax->rect.left + 8, tax->rect.centreY());
    calc = BCNamed(s, "btnCalc");
    ASSERT_TRUE(calc) << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    s = Step(
        "bc2-fees-interbank",
        [&](const Screen& s) {
            return !BondRequests(rig, {" report name=BC2TradeSetting ", "zelmcode=010107.IB", " FB=25 BB=200"})
                        .empty() &&
                   feesAgree(s, interBank);
        },
        60s);
    EXPECT_TRUE(feesAgree(s, interBank)) << TourRowsText(s, "交易费用(元)") << TourRowsText(s, "全价(元)");
    // An exchange treasury of the walks' market typed into the code edit.
    std::string treasury;
    for (const testkit::standin::Security& b : testkit::standin::makeUniverse(1))
        if (treasury.empty() && b.code.starts_with("0195") && b.code.ends_with(".SH"))
            treasury = b.code;
    ASSERT_FALSE(treasury.empty());
    const std::string plain = treasury.substr(0, 6);
    PickCodeThroughTheEdit([](const Screen& AScreen) { return BCNamed(AScreen, "edtZelmCode"); }, s,
                           "bc2-exchange-input", plain, plain);
    s = Step(
        "bc2-fees-exchange",
        [&](const Screen& s) {
            const ScreenEntry* e = BCNamed(s, "edtZelmCode");
            return !s.window("TfrmCommand") && e && e->text == treasury &&
                   !BondRequests(rig, {" report name=BC2TradeSetting ", "zelmcode=" + treasury, " Co=0.02 CoSP=1"})
                        .empty() &&
                   feesAgree(s, exchange);
        },
        60s);
    EXPECT_TRUE(feesAgree(s, exchange)) << TourRowsText(s, "交易费用(元)") << TourRowsText(s, "全价(元)");

    // The bond calculator floats in its own window.
    display->Key('b', keys::Alt);
    Step("bc1-menu", [](const Screen& s) { return s.window("QMenu") && Item(s, "迷你计算器(M)"); });
    display->Key('m');
    Step("bc1-submenu", [](const Screen& s) { return Item(s, "债券综合分析(1)") && Item(s, "拆借分析(6)"); });
    display->Key('1');
    s = Step(
        "bc1-mini",
        [&](const Screen& s) {
            const ScreenEntry* mini = s.window("TfrmBCMini");
            const ScreenEntry* code = BCNamed(s, "edtZElmCode");
            return !s.window("QMenu") && mini && mini->title == "债券综合分析" && code && code->text == "080025.IB" &&
                   s.textCell("修正久期") && BondAsked(rig, "report name=BC1Calc ");
        },
        60s);
    const ScreenEntry* mini = s.window("TfrmBCMini");
    ASSERT_TRUE(mini) << s.raw();
    EXPECT_EQ(mini->rect.width(), 647);

    // The page's tool button docks it again, on its fixed-rate tab.
    const ScreenEntry* button = nullptr;
    for (const ScreenEntry& e : s.entries())
        if (e.kind == "widget" && e.cls == "QToolButton" && e.text == "债券综合分析")
            button = &e;
    ASSERT_TRUE(button) << s.raw();
    display->Click(button->rect.centreX(), button->rect.centreY());
    // On a loaded machine the window manager may take the first click to
    // give the main window back its focus from the stay-on-top one.
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmBCMini"); }, 10s).window("TfrmBCMini"))
        display->Click(button->rect.centreX(), button->rect.centreY());
    s = Step(
        "bc1-docked",
        [&](const Screen& s) {
            const ScreenEntry* frame = BCNamed(s, "frmBC1Frame");
            return !s.window("TfrmBCMini") && frame && frame->rect.width() > 1000 && s.textCell("基点价值") &&
                   s.textCell("08附息国债25");
        },
        60s);
    EXPECT_FALSE(s.window("TfrmBCMini")) << s.raw();
}

// 债券 → 债券计算器 → 买断式回购分析-单券 (Alt+B, C, 4) opens the one-bond
// outright repo calculator docked: its repo box holds the stand-in's outright
// contracts by market and no pledged-repo sector, and its requests carry the
// chosen inter-bank contract.
TEST_F(Tour, TheOutrightRepoCalculatorOffersTheOutrightContracts) {
    Screen s = Step(
        "bc3-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    OpenBondCalculator("bc3", "买断式回购分析-单券(4)", '4');
    s = Step(
        "bc3-docked",
        [&](const Screen& s) {
            return !s.window("QMenu") && BCNamed(s, "frmBC3Frame") && BCNamed(s, "cbbBuyType") &&
                   BondAsked(rig, "report name=BC3Main ");
        },
        60s);
    const ScreenEntry* box = BCNamed(s, "cbbBuyType");
    ASSERT_TRUE(box) << s.raw();
    // The seven-day inter-bank outright contract is the one asked about.
    EXPECT_FALSE(BondRequests(rig, {"report name=BC3Main ", "repoCode=OR007.IB"}).empty())
        << "a BC3Main request for OR007.IB";

    display->Click(box->rect.right - 8, box->rect.centreY());
    s = Step("bc3-repo-tree",
             [](const Screen& s) { return Item(s, "银行间回购") && Item(s, "银行间买断式回购") && Item(s, "OR007"); });
    EXPECT_TRUE(Item(s, "上交所买断式回购")) << s.raw();
    for (const char* pledged : {"银行间质押式回购", "上交所质押式回购", "深交所质押式回购", "R007", "GC001"})
        EXPECT_FALSE(Item(s, pledged)) << pledged;
    display->Key(keys::Escape);
}

TEST_F(Tour, TaxSettingsFromTheBondCalculatorsMenu) {
    Screen s = Step(
        "bc-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    auto openDialog = [&](const std::string& AName, const std::string& AShipped) {
        display->Key('b', keys::Alt);
        Step(AName + "-menu", [](const Screen& s) { return s.window("QMenu") && Item(s, "债券计算器(C)"); });
        display->Key('c');
        Step(AName + "-submenu", [](const Screen& s) { return Item(s, "设定税率(T)") != nullptr; });
        display->Key('t');
        return Step(
            AName,
            [&](const Screen& s) {
                const ScreenEntry* w = s.window("TfrmBCTaxRateEnactment");
                return w && w->title == "税费设定" && Item(s, AShipped) && Item(s, "可分离债 0.02 1 0.0001 0");
            },
            40s);
    };

    // The shipped rates of the Shanghai exchange's bond rows.
    s = openDialog("bc-tax", "国债 0.02 1 0.0001 0");
    const ScreenEntry* row = Item(s, "国债 0.02");
    ASSERT_TRUE(row) << s.raw();
    // The commission cell, right of the 65-pixel name column.
    display->DoubleClick(row->rect.left + 65 + 30, row->rect.centreY());
    Step("bc-tax-editing", [](const Screen& s) {
        // The table's own line editor, on the commission.
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "widget" && e.has("focus") && e.text == "0.02")
                return true;
        return false;
    });
    display->Key('a', keys::Control);
    display->Type("0.035");
    display->Key(keys::Return);
    Step("bc-tax-typed", [](const Screen& s) { return Item(s, "国债 0.035 1") != nullptr; });
    display->Key('o', keys::Alt);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmBCTaxRateEnactment"); }, 20s);

    const std::filesystem::path file = UserTaxFile(rig.UserFolder());
    ASSERT_FALSE(file.empty()) << "no user copy of B1TaxRateConfig.dat";
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.SHEBondExchangeTaxRates 0 Commission"), "0.035");
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.SHEBondExchangeTaxRates 5 Name"), "\"可分离债\"");

    // Opened again, the dialog shows the user's copy.
    s = openDialog("bc-tax-again", "国债 0.035 1 0.0001 0");
    EXPECT_TRUE(Item(s, "国债 0.035 1 0.0001 0")) << s.raw();
    display->Key(keys::Escape);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmBCTaxRateEnactment"); }, 20s);
}

// 债券 → 债券计算器 → 买断式回购分析-多券 (Alt+B, C, 5) opens the outright
// repo calculator for several bonds; 增加抵押券 opens its collateral dialog,
// whose code edit opens the bonds' smart input itself: 010107 typed there
// and Enter look the bond up on the stand-in (its short name shows), and
// 保存并计算 appends its row and calculates with it. 拆借分析 (Alt+B, C, 6)
// then shows the lending calculator, its chart titled with the past year
// and "拆借利率走势"; zoomed in by the wheel, a drag brings earlier days in.
TEST_F(Tour, TheCollateralDialogAndTheLendingRateChart) {
    Screen s = Step(
        "bc4-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    OpenBondCalculator("bc4", "买断式回购分析-多券(5)", '5');
    s = Step(
        "bc4-docked",
        [&](const Screen& s) {
            return !s.window("QMenu") && BCNamed(s, "frmBC4Frame") && Button(s, "增加抵押券") &&
                   BondAsked(rig, "report name=BC4Common ");
        },
        60s);
    const ScreenEntry* add = Button(s, "增加抵押券");
    ASSERT_TRUE(add) << s.raw();
    display->Click(add->rect.centreX(), add->rect.centreY());
    s = Step(
        "bc4-dialog",
        [](const Screen& s) {
            const ScreenEntry* dialog = s.window("TfrmBC4BondManager");
            return dialog && dialog->title == "增加抵押券" && InWindow(s, "TZrBCCodeEdit", "TfrmBC4BondManager");
        },
        40s);
    // The first digit opens the bonds' smart input at the dialog's code edit.
    PickCodeThroughTheEdit(
        [](const Screen& AScreen) { return InWindow(AScreen, "TZrBCCodeEdit", "TfrmBC4BondManager"); }, s,
        "bc4-smart-input", "010107", "010107.IB");
    s = Step(
        "bc4-dialog-bond",
        [&](const Screen& s) {
            const ScreenEntry* e = InWindow(s, "TZrBCCodeEdit", "TfrmBC4BondManager");
            const ScreenEntry* name = InWindow(s, "QLineEdit", "TfrmBC4BondManager");
            return !s.window("TfrmCommand") && e && e->text == "010107.IB" && name && name->text == "01国债07" &&
                   !BondRequests(rig, {"report name=BC4AddBond ", "010107.IB"}).empty() &&
                   !BondRequests(rig, {"report name=BC4SellBond ", "010107.IB"}).empty();
        },
        60s);
    const ScreenEntry* save = Button(s, "保存并计算");
    ASSERT_TRUE(save) << s.raw();
    display->Click(save->rect.centreX(), save->rect.centreY());
    s = Step(
        "bc4-collateral-row",
        [&](const Screen& s) {
            return !s.window("TfrmBC4BondManager") && s.textCell("010107.IB") &&
                   !BondRequests(rig, {"report name=BC4Invest ", "010107.IB"}).empty() &&
                   !BondRequests(rig, {"report name=BC4Calc ", "010107.IB"}).empty();
        },
        60s);
    EXPECT_TRUE(s.textCell("010107.IB")) << s.raw();

    // The lending calculator and its year of rates.
    OpenBondCalculator("bc6", "拆借分析(6)", '6');
    const auto chartOf = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* chart = BCNamed(s, "ZMChart1");
        return chart && chart->rect.height() > 100 ? chart : nullptr;
    };
    const auto titled = [&](const Screen& s) {
        const ScreenEntry* chart = chartOf(s);
        if (!chart)
            return false;
        const std::vector<std::string> texts = s.texts(*chart);
        return std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.size() > 40 && t.find("年") == 4 && t.find("日-") != std::string::npos &&
                   t.rfind("  拆借利率走势") == t.size() - std::string("  拆借利率走势").size();
        });
    };
    s = Step(
        "bc6-chart",
        [&](const Screen& s) {
            const ScreenEntry* chart = chartOf(s);
            return !s.window("QMenu") && BCNamed(s, "frmBC6Frame") && chart && titled(s) &&
                   DayLabels(s, *chart).size() >= 3 &&
                   BondAsked(rig, "report name=BC6.IBOHistoryQuote zelmCode=IBO001.IB");
        },
        60s);
    const ScreenEntry* chart = chartOf(s);
    ASSERT_TRUE(chart && titled(s)) << s.raw();
    const int x = chart->rect.centreX(), y = chart->rect.centreY();
    const std::vector<std::string> whole = DayLabels(s, *chart);
    ASSERT_GE(whole.size(), 3u) << s.raw();
    // The wheel zooms in round the pointer.
    for (int i = 0; i < 5; ++i) {
        display->Press(x, y, 4);
        display->Release(x, y, 4);
    }
    s = Step("bc6-zoomed", [&](const Screen& s) {
        const ScreenEntry* c = chartOf(s);
        const std::vector<std::string> days = c ? DayLabels(s, *c) : std::vector<std::string>{};
        return days.size() >= 2 && days.front() > whole.front() && days.back() < whole.back();
    });
    const std::vector<std::string> zoomed = DayLabels(s, *chartOf(s));
    ASSERT_GE(zoomed.size(), 2u) << s.raw();
    display->Drag(x - 120, y, x + 120, y);
    s = Step("bc6-dragged", [&](const Screen& s) {
        const ScreenEntry* c = chartOf(s);
        const std::vector<std::string> days = c ? DayLabels(s, *c) : std::vector<std::string>{};
        return !days.empty() && days.front() < zoomed.front();
    });
    EXPECT_TRUE(titled(s)) << "the title stays";
}

}  // namespace apptest::tour

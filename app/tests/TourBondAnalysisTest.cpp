// The walk of the liquidity page: 债券 → 债券分析 → 流动性分析 (Alt+B, A,
// L) opens it with the bond sectors in its tree; a double click on
// "固定利率债券" lists the sector's bonds, "提取数据" asks for their
// ranking and fills it. The risk-return page (Alt+B, A, R) draws the
// sector's scatter.
#include <QImage>
#include <fstream>

#include "app/tests/TourBondRecord.h"
#include "app/tests/TourKit.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace apptest::tour {

namespace {

// The visible widget of a class whose object name is AName.
const ScreenEntry* BANamedWidget(const Screen& AScreen, std::string_view AClass, const std::string& AName) {
    // Takes the first match with a width above zero, so an entry of the same class and name
    // without any width is passed over. The name is counted before it is read because at() throws
    // for an entry that has none.
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        if (w->values.count("name") && w->values.at("name") == AName && w->rect.width() > 0)
            return w;
    // A null result is an ordinary answer: the walks test for it in their wait conditions, where a
    // widget that is not there yet just means another look.
    return nullptr;
}

// The texts the grids paint.
std::vector<std::string> BAGridTexts(const Screen& AScreen) {
    // The texts of the grids with a width run together in one list, so callers can ask whether a
    // text is painted but not in which grid, row or column.
    std::vector<std::string> out;
    for (const ScreenEntry* g : AScreen.all("widget", "bond::base::ui::TZrB1GridView"))
        if (g->rect.width() > 0) {
            const std::vector<std::string> texts = AScreen.texts(*g);
            out.insert(out.end(), texts.begin(), texts.end());
        }
    return out;
}

// Compares whole texts: "010107.IB" is not found in a cell that reads "010107.IB[01国债07]".
bool BAHolds(const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
}

}  // namespace

// Proves the ranking twice, by the request in the bond service's journal and by the texts in the
// grids, since a request alone does not show that its answer was painted.
TEST_F(Tour, LiquidityRankingOfASectorFromTheBondMenu) {
    // The entry pointers found below point into the dump they were looked up in. Assigning s a new
    // dump ends their use, so tree, fixed and calc are looked up in the dump of the step just
    // before they are needed.
    Screen s = Step(
        "ba-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    // The letters that follow are menu keys, so each is pressed only after a dump shows the entry
    // it belongs to; sent earlier it could reach the main window instead.
    Step("ba-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券分析(A)"); });
    display->Key('a');
    Step("ba-submenu", [](const Screen& s) { return s.shows("流动性分析(L)") && s.shows("比较性分析(C)"); });
    display->Key('l');
    s = Step(
        "ba-flow-page",
        [&](const Screen& s) {
            // Inside the condition s is the dump being tried and hides the walk's own s, which
            // keeps its old value until the step returns.
            const ScreenEntry* tree = BANamedWidget(s, "QTreeWidget", "tvBondSector");
            return !s.window("QMenu") && tree && ItemBelow(s, *tree, "固定利率债券") && s.shows("流动性指标参数");
        },
        60s);
    const ScreenEntry* tree = BANamedWidget(s, "QTreeWidget", "tvBondSector");
    ASSERT_TRUE(tree) << s.raw();
    // The sector tree of this page must leave the repo class out. An empty tree cannot pass for
    // this, since the fixed-rate item is demanded right after.
    EXPECT_FALSE(ItemBelow(s, *tree, "回购类")) << s.raw();
    const ScreenEntry* fixed = ItemBelow(s, *tree, "固定利率债券");
    ASSERT_TRUE(fixed) << s.raw();
    display->DoubleClick(fixed->rect.centreX(), fixed->rect.centreY());
    s = Step(
        "ba-flow-sector",
        [&](const Screen& s) {
            // Two bonds and a column heading are awaited together, so a grid with only its header
            // or only a first row does not end the step.
            const std::vector<std::string> texts = BAGridTexts(s);
            return BAHolds(texts, "010107.IB") && BAHolds(texts, "050220.IB") && BAHolds(texts, "债券简称");
        },
        60s);
    {
        // The starting state for the ranking: with the heading 流动性指标 absent here, its presence
        // after the click can only come from the calculation.
        const std::vector<std::string> texts = BAGridTexts(s);
        EXPECT_TRUE(BAHolds(texts, "010107.IB")) << s.raw();
        EXPECT_FALSE(BAHolds(texts, "流动性指标")) << "the ranking is not shown yet";
    }
    const ScreenEntry* calc = BANamedWidget(s, "QToolButton", "btnCalc");
    ASSERT_TRUE(calc) << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    s = Step(
        "ba-flow-ranking",
        [&](const Screen& s) {
            // The journal entry and the new headings are both needed. The bond code is asked for
            // again because the sector list already showed it, and it must still stand beside the
            // ranking.
            const std::vector<std::string> texts = BAGridTexts(s);
            return BondAsked(rig, "report name=BABondFlow zelmCodeList=010107.IB") && BAHolds(texts, "流动性指标") &&
                   BAHolds(texts, "标准化换手率") && BAHolds(texts, "010107.IB") &&
                   BANamedWidget(s, "QToolButton", "btnCalc");
        },
        60s);
    const std::vector<std::string> texts = BAGridTexts(s);
    EXPECT_TRUE(BAHolds(texts, "流动性指标")) << s.raw();
    EXPECT_TRUE(BAHolds(texts, "050220.IB")) << s.raw();
    // Nothing was typed into the parameter panel, so these are the weights the page opens with;
    // they add up to 1 (0.3 + 0.3 + 0.4).
    EXPECT_TRUE(BondAsked(rig, "volumeWeight=0.3 tradeDaysWeight=0.3 turnoverRateWeight=0.4")) << s.raw();
}

}  // namespace apptest::tour

namespace apptest::tour {

// Keys typed into a slot of the comparison page reach the bonds' smart input;
// the picked bond stands in the slot as code[name] and goes into the query.
TEST_F(Tour, ComparisonSlotsTakeTypedBonds) {
    // The slot helper below captures this dump by reference: it finds its edit in it and replaces
    // it, so the second slot starts from the screen the first one left.
    Screen s = Step(
        "ba-compare-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("ba-compare-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券分析(A)"); });
    display->Key('a');
    Step("ba-compare-submenu", [](const Screen& s) { return s.shows("比较性分析(C)"); });
    display->Key('c');
    s = Step(
        "ba-compare-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && BANamedWidget(s, "QLineEdit", "edtBond1") && s.shows("比较方式");
        },
        60s);
    // Fills one slot: AName is the edit's object name, AKeys the bare digits, AShown the text the
    // edit must end with and AStep the prefix of the step names. It returns nothing, which the
    // ASSERT macros require of the function they stand in.
    const auto slot = [&](const std::string& AName, const std::string& AKeys, const std::string& AShown,
                          const std::string& AStep) {
        const ScreenEntry* edit = BANamedWidget(s, "QLineEdit", AName);
        ASSERT_TRUE(edit) << s.raw();
        display->Click(edit->rect.centreX(), edit->rect.centreY());
        // The click has to give the edit the focus before a key is sent, or the digits would go to
        // whichever widget had it.
        rig.WaitForScreen([&](const Screen& now) {
            const ScreenEntry* e = BANamedWidget(now, "QLineEdit", AName);
            return e && e->has("focus");
        });
        // Only the first digit goes to the edit itself, to open the smart input. For "010107" that
        // is "0", and "10107" follows once the input window is active; typed in one go, later
        // digits could arrive before the window takes the keyboard.
        display->Type(AKeys.substr(0, 1));
        rig.WaitForScreen(
            [](const Screen& now) {
                const ScreenEntry* input = now.window("TfrmCommand");
                return input && input->has("active");
            },
            40s);
        display->Type(AKeys.substr(1));
        // Return picks from the list, so the list must have caught up with the digits first: the
        // wait is for the code followed by two blanks, "010107.IB  ".
        Step(AStep + "-input",
             [&](const Screen& now) { return now.window("TfrmCommand") && now.shows(AKeys + ".IB  "); });
        display->Key(keys::Return);
        // Both conditions matter: the window gone shows that the choice was made, the exact text
        // that it landed in this slot and not the other.
        s = Step(AStep, [&](const Screen& now) {
            const ScreenEntry* e = BANamedWidget(now, "QLineEdit", AName);
            return !now.window("TfrmCommand") && e && e->text == AShown;
        });
        EXPECT_EQ(BANamedWidget(s, "QLineEdit", AName)->text, AShown) << s.raw();
    };
    // The order of the two calls shows in the request checked below, which names 010107.IB before
    // 080005.IB.
    slot("edtBond1", "010107", "010107.IB[01国债07]", "ba-compare-slot1");
    slot("edtBond2", "080005", "080005.IB[08国债05]", "ba-compare-slot2");
    const ScreenEntry* calc = BANamedWidget(s, "QToolButton", "btnCalc");
    ASSERT_TRUE(calc) << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    s = Step(
        "ba-compare-chart",
        [&](const Screen& s) {
            // An enabled export button stands for loaded data, and the second bond's code and
            // short name in the grids show that the answer covers both slots.
            const ScreenEntry* excel = BANamedWidget(s, "QToolButton", "btnExportExcel");
            return BondAsked(rig, "report name=BABondCompareAnalyse zelmCode=010107.IB,080005.IB") && excel &&
                   !excel->has("disabled") && BAHolds(BAGridTexts(s), "080005.IB") &&
                   BAHolds(BAGridTexts(s), "08国债05");
        },
        60s);
    EXPECT_TRUE(BAHolds(BAGridTexts(s), "01国债07")) << s.raw();
    EXPECT_TRUE(BANamedWidget(s, "tzmchart::TZMChart", "wcChart")) << s.raw();
    // 01国债07's coupon and remaining term are its record's, as on every page.
    const testkit::standin::WorldBond record = TourBondRecord("010107.IB");
    const double years = record.Years(testkit::standin::BondWorldToday());
    EXPECT_TRUE(TourRowShows(s, "01国债07", {{record.coupon, 4}, {years, 2}}))
        << record.coupon << " " << years << " " << TourRowsText(s, "01国债07");
}

}  // namespace apptest::tour

namespace apptest::tour {

// 债券 → 债券分析 → 风险收益散点图 (Alt+B, A, R): a double click on
// "固定利率债券" lists the sector's bonds, "提取数据" asks for their risk
// rows, draws the scatter and turns "导出Excel" on.
TEST_F(Tour, RiskReturnScatterOfASectorFromTheBondMenu) {
    Screen s = Step(
        "ba-risk-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("ba-risk-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券分析(A)"); });
    display->Key('a');
    Step("ba-risk-submenu", [](const Screen& s) { return s.shows("风险收益散点图(R)"); });
    display->Key('r');
    s = Step(
        "ba-risk-page",
        [&](const Screen& s) {
            // The tree and the chart are awaited together, as both are used later and either may
            // be made first.
            const ScreenEntry* tree = BANamedWidget(s, "QTreeWidget", "tvBondSector");
            return !s.window("QMenu") && tree && ItemBelow(s, *tree, "固定利率债券") &&
                   BANamedWidget(s, "tzmchart::TZMChart", "wcScatter");
        },
        60s);
    {
        // The button must start disabled, otherwise finding it enabled after the click would say
        // nothing about the load.
        const ScreenEntry* excel = BANamedWidget(s, "QToolButton", "btnExportExcel");
        ASSERT_TRUE(excel) << s.raw();
        EXPECT_TRUE(excel->has("disabled")) << "nothing loaded yet";
    }
    const ScreenEntry* tree = BANamedWidget(s, "QTreeWidget", "tvBondSector");
    ASSERT_TRUE(tree) << s.raw();
    const ScreenEntry* fixed = ItemBelow(s, *tree, "固定利率债券");
    ASSERT_TRUE(fixed) << s.raw();
    display->DoubleClick(fixed->rect.centreX(), fixed->rect.centreY());
    s = Step(
        "ba-risk-sector",
        [&](const Screen& s) {
            // The sign that the double click was taken is the item becoming current, not rows in a
            // grid as on the liquidity page. The tree is tested first because ItemBelow takes it
            // by reference.
            const ScreenEntry* t = BANamedWidget(s, "QTreeWidget", "tvBondSector");
            const ScreenEntry* item = t ? ItemBelow(s, *t, "固定利率债券") : nullptr;
            return item && item->has("current");
        },
        60s);
    const ScreenEntry* calc = BANamedWidget(s, "QToolButton", "btnCalc");
    ASSERT_TRUE(calc) << s.raw();
    // The caption is fixed here because the wait after the click asks for it again.
    EXPECT_EQ(calc->text, "提取数据") << s.raw();
    display->Click(calc->rect.centreX(), calc->rect.centreY());
    s = Step(
        "ba-risk-scatter",
        [&](const Screen& s) {
            const ScreenEntry* excel = BANamedWidget(s, "QToolButton", "btnExportExcel");
            const ScreenEntry* button = BANamedWidget(s, "QToolButton", "btnCalc");
            // The request, the enabled export button and the caption 提取数据 must hold in the same
            // dump; a button that shows another text keeps the wait going.
            return BondAsked(rig, "report name=BARisk zelmCodes=010107.IB") && excel && !excel->has("disabled") &&
                   button && button->text == "提取数据";
        },
        60s);
    const ScreenEntry* image = BANamedWidget(s, "QToolButton", "btnExportImg");
    ASSERT_TRUE(image) << s.raw();
    EXPECT_FALSE(image->has("disabled")) << s.raw();
    // Only the presence of the date parameter is checked, not its value, which the walk does not
    // know.
    EXPECT_TRUE(BondAsked(rig, "analyseDate=")) << s.raw();
    // The points in the series colour on the chart.
    const ScreenEntry* chart = BANamedWidget(s, "tzmchart::TZMChart", "wcScatter");
    ASSERT_TRUE(chart) << s.raw();
    // The dump tells of widgets and their texts, not of drawn points, so these are sought in a
    // screenshot, inside the rectangle the dump gives for the chart.
    const auto shot = testkit::binDir().parent_path() / "tour" / "ba-risk-probe.png";
    // Takes a new picture on each try, since the chart may be painted after the buttons change.
    // The threshold is tiny because scatter points cover little: on a chart of 1000 by 600 pixels
    // 0.00003 is 18 pixels.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(shot);
            return ColourShare(QImage(QString::fromStdString(shot.string())), chart->rect, 0xC0504D) > 0.00003;
        },
        30s));
    // The picture is only a probe. The check above is an EXPECT, so this line is reached and the
    // file removed even when the colour never came.
    std::filesystem::remove(shot);
}

}  // namespace apptest::tour

namespace apptest::tour {

// 债券 → 债券报价深度分析 (Alt+B, D) opens the quote-depth page on its bond
// tab: the stand-in's bonds listed, the first ticked and its quotes drawn on
// the tab's map (the price list below the map names it). Running the menu
// item again shows the same page without loading it again.
TEST_F(Tour, QuoteDepthPageFromTheBondMenu) {
    Screen s = Step(
        "qma-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("qma-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券报价深度分析(D)"); });
    display->Key('d');
    // Counts the visible pages instead of looking for one, so that a second page made by the menu
    // item would give 2. The whole condition is one truth value, which adds 1 or 0.
    const auto tabs = [](const Screen& s) {
        std::size_t n = 0;
        for (const ScreenEntry* w : s.all("widget"))
            n += w->values.count("name") && w->values.at("name") == "frmQMAQMABondAnalyse" && w->rect.width() > 0;
        return n;
    };
    // The label names the bond whose quotes the map shows, which a text dump can tell; the colour
    // on the chart is checked separately further down.
    const auto drawn = [](const Screen& s) {
        const ScreenEntry* label = BANamedWidget(s, "QLabel", "lblZelmCode");
        return label && label->text == "010107.IB[01国债07]";
    };
    s = Step(
        "qma-page",
        [&](const Screen& s) {
            const std::vector<std::string> grids = BAGridTexts(s);
            // The list, the label and the single page are awaited together because the list and
            // the first bond's quotes come from two separate requests.
            return !s.window("QMenu") && tabs(s) == 1 && s.shows("机构报价深度分析") && BAHolds(grids, "010107.IB") &&
                   BAHolds(grids, "08国债05") && drawn(s);
        },
        60s);
    ASSERT_EQ(tabs(s), 1u) << s.raw();
    EXPECT_TRUE(s.shows("报价深度分析")) << "the page's tool button" << s.raw();
    EXPECT_TRUE(BAHolds(BAGridTexts(s), "08国债05")) << "the stand-in's bonds listed" << s.raw();
    EXPECT_TRUE(drawn(s)) << "the first bond's quotes on the map" << s.raw();
    // 010107.IB's coupon and remaining term in the list are its record's, as
    // on every page.
    {
        const testkit::standin::WorldBond record = TourBondRecord("010107.IB");
        const double years = record.Years(testkit::standin::BondWorldToday());
        EXPECT_TRUE(TourRowShows(s, "010107.IB", {{record.coupon, 2}, {years, 2}}))
            << record.coupon << " " << years << " " << TourRowsText(s, "010107.IB");
    }
    EXPECT_TRUE(BondAsked(rig, "report name=QMA.BondAnalyse2 date=")) << s.raw();
    // The blank after the code ends the value: a request for several bonds would read
    // "010107.IB,080005.IB" there, so this holds the page to ticking the first bond alone.
    EXPECT_TRUE(BondAsked(rig, "report name=QMA.DetailPrice2 zelmCodes=010107.IB "))
        << "the first bond ticked" << s.raw();
    // Its bid quotes in their colour on the map's chart (kept as qma-bond-map.png).
    const ScreenEntry* chart = BANamedWidget(s, "tzmchart::TZMChart", "Chart");
    ASSERT_TRUE(chart) << s.raw();
    const auto shot = testkit::binDir().parent_path() / "tour" / "qma-bond-map.png";
    // As for the scatter, pictures are taken until the quotes' colour turns up; this last one
    // stays on disk.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(shot);
            return ColourShare(QImage(QString::fromStdString(shot.string())), chart->rect, 0xFF8080) > 0.00003;
        },
        30s));

    // Again from the menu: the same page, no second load.
    const auto loads = [&] { return BondAsked(rig, "report name=QMA.BondAnalyse2 "); };
    // Must be read before the menu item runs again, as it is what the journal is compared with at
    // the end.
    const std::size_t before = loads();
    display->Key('b', keys::Alt);
    Step("qma-menu-again", [](const Screen& s) { return s.window("QMenu") && s.shows("债券报价深度分析(D)"); });
    display->Key('d');
    // The page and its label already met their conditions before the menu opened, so what ends
    // this wait is the menu closing; the page must merely have stayed single and drawn.
    s = Step(
        "qma-page-again", [&](const Screen& s) { return !s.window("QMenu") && tabs(s) == 1 && drawn(s); }, 60s);
    EXPECT_EQ(tabs(s), 1u) << s.raw();
    EXPECT_EQ(loads(), before) << "the page was not made again";
}

}  // namespace apptest::tour

namespace apptest::tour {

// The analysis pages' fourth tool button leads to the risk-return page.
TEST_F(Tour, TheAnalysisPagesFourthToolButtonOpensTheRiskReturnPage) {
    Screen s = Step(
        "ba-tool-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("ba-tool-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券分析(A)"); });
    display->Key('a');
    Step("ba-tool-submenu", [](const Screen& s) { return s.shows("流动性分析(L)"); });
    display->Key('l');
    // Finds the button by its caption, not its object name. The return type is spelled out because
    // the pointer and nullptr would otherwise give the lambda two different types.
    const auto tool = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* w : s.all("widget", "QToolButton"))
            if (w->text == "债券风险收益散点图" && w->rect.width() > 0)
                return w;
        return nullptr;
    };
    // The parameter panel's text shows that the liquidity page is up, so the click below starts
    // from there and not from a risk-return page already open.
    s = Step(
        "ba-tool-flow", [&](const Screen& s) { return !s.window("QMenu") && tool(s) && s.shows("流动性指标参数"); },
        60s);
    ASSERT_TRUE(tool(s)) << s.raw();
    display->Click(tool(s)->rect.centreX(), tool(s)->rect.centreY());
    // The scatter chart is the mark of the risk-return page, the same widget the walk through the
    // menu waits for.
    s = Step(
        "ba-tool-risk", [&](const Screen& s) { return BANamedWidget(s, "tzmchart::TZMChart", "wcScatter") != nullptr; },
        60s);
    EXPECT_TRUE(BANamedWidget(s, "tzmchart::TZMChart", "wcScatter")) << s.raw();
}

}  // namespace apptest::tour

// The walk of the convertible-bond page: 债券 → 可转债综合分析 (Alt+B, V)
// opens it on the quote board with the clause progress below (names ending
// "转债"); with "债股走势对照" below, a bond picked on the board, then one in
// the balance reminder, shows that bond and its share there; "转债散点图" collapses the lower
// panel and draws the bonds in the series colour.
#include <QImage>
#include <fstream>

#include "app/tests/TourKit.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace apptest::tour {

namespace {

bool AskedCBA(const apptest::Rig& ARig, const std::string& AHead) {
    std::ifstream in(ARig.UserFolder() / "standin" / "bond-requests.txt");
    for (std::string line; std::getline(in, line);)
        if (line.find(" " + AHead) != std::string::npos)
            return true;
    return false;
}

// A tab of the page by its text.
const ScreenEntry* CBATab(const Screen& AScreen, const std::string& AText) {
    for (const ScreenEntry* bar : AScreen.all("widget", "QTabBar"))
        if (const ScreenEntry* tab = ItemBelow(AScreen, *bar, AText); tab && bar->rect.width() > 0)
            return tab;
    return nullptr;
}

// The visible widget of a class whose object name is AName.
// The class the screen dump gives the calculator's numeric edits.
constexpr std::string_view kNumberEdit = "bond::base::ui::TZrB1NumberEdit";

const ScreenEntry* Named(const Screen& AScreen, std::string_view AClass, const std::string& AName) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        if (w->values.count("name") && w->values.at("name") == AName && w->rect.width() > 0)
            return w;
    return nullptr;
}

}  // namespace

TEST_F(Tour, ConvertibleBondPageFromTheBondMenu) {
    Screen s = Step(
        "cba-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    display->Key('b', keys::Alt);
    Step("cba-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("可转债综合分析(V)"); });
    display->Key('v');
    s = Step(
        "cba-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && CBATab(s, "转债行情") && CBATab(s, "条款进度") && s.textCell("岭泰转债") &&
                   AskedCBA(rig, "report name=CBA.Progress");
        },
        60s);
    ASSERT_TRUE(s.textCell("岭泰转债")) << s.raw();
    EXPECT_TRUE(CBATab(s, "债股走势对照")) << s.raw();

    // The trends below, a bond of the balance reminder above.
    const ScreenEntry* trends = CBATab(s, "债股走势对照");
    ASSERT_TRUE(trends) << s.raw();
    display->Click(trends->rect.centreX(), trends->rect.centreY());
    s = Step("cba-trends", [&](const Screen& s) { return Named(s, "QLabel", "lblBond") != nullptr; });
    // A board row: the board lists the stand-in's convertibles.
    const ScreenEntry* board = Named(s, "QWidget", "pnlHQQuote");
    ASSERT_TRUE(board) << s.raw();
    const ScreenEntry* pick = nullptr;
    for (const ScreenEntry* t : s.textEntries(*board))
        if (t->text.size() > 6 && t->text.ends_with("转债") && t->rect.top > board->rect.top + 60 && !pick)
            pick = t;
    ASSERT_TRUE(pick) << s.raw();
    const std::string picked = pick->text;
    display->Click(pick->rect.centreX(), pick->rect.centreY());
    s = Step(
        "cba-board-picked",
        [&](const Screen& s) {
            const ScreenEntry* bond = Named(s, "QLabel", "lblBond");
            const ScreenEntry* stock = Named(s, "QLabel", "lblStock");
            return bond && stock && bond->text.ends_with(" " + picked) &&
                   stock->text.size() > std::string("正股：").size() + 4;
        },
        60s);
    ASSERT_TRUE(Named(s, "QLabel", "lblBond")) << s.raw();
    EXPECT_TRUE(Named(s, "QLabel", "lblBond")->text.ends_with(" " + picked)) << s.raw();
    const ScreenEntry* balance = CBATab(s, "余额提醒");
    ASSERT_TRUE(balance) << s.raw();
    display->Click(balance->rect.centreX(), balance->rect.centreY());
    s = Step(
        "cba-balance",
        [&](const Screen& s) {
            return s.shows("剩余规模(亿元)") && AskedCBA(rig, "report name=CBA.Balance") && s.textCell("岭泰转债");
        },
        60s);
    const ScreenEntry* row = s.textCell("岭泰转债");
    ASSERT_TRUE(row) << s.raw();
    display->Click(row->rect.centreX(), row->rect.centreY());
    s = Step(
        "cba-balance-picked",
        [&](const Screen& s) {
            const ScreenEntry* bond = Named(s, "QLabel", "lblBond");
            const ScreenEntry* stock = Named(s, "QLabel", "lblStock");
            return bond && stock && bond->text.find("110003.SH 岭泰转债") != std::string::npos &&
                   stock->text.find("正股：") == 0 && stock->text.size() > std::string("正股：").size() + 4;
        },
        60s);
    EXPECT_TRUE(Named(s, "QLabel", "lblStock")) << s.raw();

    // The calculator: a curve shift typed into its edit, Enter, asks again.
    const ScreenEntry* calculator = CBATab(s, "可转债计算器");
    ASSERT_TRUE(calculator) << s.raw();
    display->Click(calculator->rect.centreX(), calculator->rect.centreY());
    s = Step(
        "cba-calculator",
        [&](const Screen& s) {
            const ScreenEntry* e = Named(s, "QLineEdit", "edtSurplusTerm");
            return Named(s, kNumberEdit, "edtCurveMove") && e && !e->text.empty() &&
                   AskedCBA(rig, "report name=CBA.Calculator zelmCode=110003.SH");
        },
        60s);
    const ScreenEntry* shift = Named(s, kNumberEdit, "edtCurveMove");
    ASSERT_TRUE(shift) << s.raw();
    display->Click(shift->rect.centreX(), shift->rect.centreY());
    display->Key('a', keys::Control);
    display->Type("25");
    display->Key(keys::Return);
    s = Step(
        "cba-calculator-shifted",
        [&](const Screen& s) {
            const ScreenEntry* e = Named(s, kNumberEdit, "edtCurveMove");
            return e && e->text.rfind("25", 0) == 0 &&
                   AskedCBA(rig, "report name=CBA.Calculator zelmCode=110003.SH curveIndex=0") && [&] {
                       std::ifstream in(rig.UserFolder() / "standin" / "bond-requests.txt");
                       for (std::string line; std::getline(in, line);)
                           if (line.find(" BP=25 ") != std::string::npos)
                               return true;
                       return false;
                   }();
        },
        60s);
    EXPECT_EQ(Named(s, kNumberEdit, "edtCurveMove")->text.rfind("25", 0), 0u) << s.raw();

    // The scatter: the lower panel collapses, the bonds in the series colour.
    const ScreenEntry* scatter = CBATab(s, "转债散点图");
    ASSERT_TRUE(scatter) << s.raw();
    display->Click(scatter->rect.centreX(), scatter->rect.centreY());
    s = Step(
        "cba-scatter",
        [&](const Screen& s) {
            return s.first("widget", "tzmchart::TZMChart") && AskedCBA(rig, "report name=CBA.Scatter date=") &&
                   !CBATab(s, "条款进度");
        },
        60s);
    const ScreenEntry* chart = nullptr;
    for (const ScreenEntry* c : s.all("widget", "tzmchart::TZMChart"))
        if (c->rect.width() > 0)
            chart = c;
    ASSERT_TRUE(chart) << s.raw();
    EXPECT_FALSE(CBATab(s, "条款进度")) << "the lower panel is collapsed";
    const auto shot = testkit::binDir().parent_path() / "tour" / "cba-scatter-probe.png";
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(shot);
            return ColourShare(QImage(QString::fromStdString(shot.string())), chart->rect, 0xC0504D) > 0.00003;
        },
        30s));
    std::filesystem::remove(shot);
}

}  // namespace apptest::tour

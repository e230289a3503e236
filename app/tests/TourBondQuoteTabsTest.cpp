// The walks of the bond quote pages not walked elsewhere: 债券 → 债券报价 →
// 银行间现券报价 (Alt+B, Q, I) lists the stand-in's bonds by name, and its tool
// button 报价深度分析 opens the quote-depth page with its map; 债券远期交易 (W)
// shows today's forward trades by tenor; 银行间买断式回购 (O) and 银行间拆借 (L)
// their today's tabs, and the buyout repo page entered again asks again.
#include <QImage>
#include <fstream>

#include "app/tests/TourKit.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace apptest::tour {

namespace {

std::size_t BQTabAsked(const apptest::Rig& ARig, const std::string& AHead) {
    std::size_t n = 0;
    std::ifstream in(ARig.UserFolder() / "standin" / "bond-requests.txt");
    for (std::string line; std::getline(in, line);)
        n += line.find(" " + AHead) != std::string::npos;
    return n;
}

const ScreenEntry* BQTabToolButton(const Screen& AScreen, const std::string& ACaption) {
    for (const ScreenEntry* e : AScreen.all("widget", "QToolButton"))
        if (e->text == ACaption && e->rect.width() > 0)
            return e;
    return nullptr;
}

}  // namespace

TEST_F(Tour, QuotePagesTabsAndTheQuoteDepthButton) {
    Screen s = Step(
        "bqt-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    auto open = [&](char AKey, const std::string& AStep) {
        display->Key('b', keys::Alt);
        Step(AStep + "-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券报价(Q)"); });
        display->Key('q');
        Step(AStep + "-submenu", [](const Screen& s) { return s.shows("银行间现券报价(I)"); });
        display->Key(AKey);
    };

    // The cash bonds by their names.
    open('i', "bqt-cash");
    s = Step(
        "bqt-cash-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("最优报价") && s.textCell("01国债07") &&
                   BQTabAsked(rig, "report name=BestQuoteReport3") > 0;
        },
        60s);
    EXPECT_TRUE(s.textCell("01国债07")) << s.raw();
    EXPECT_TRUE(s.textCell("08附息国债25")) << s.raw();

    // Its tool button: the quote-depth page and its map.
    const ScreenEntry* depth = BQTabToolButton(s, "报价深度分析");
    ASSERT_TRUE(depth) << s.raw();
    display->Click(depth->rect.centreX(), depth->rect.centreY());
    s = Step(
        "bqt-quote-depth",
        [&](const Screen& s) {
            for (const ScreenEntry* w : s.all("widget"))
                if (w->values.count("name") && w->values.at("name") == "frmQMAQMABondAnalyse" && w->rect.width() > 0)
                    return s.shows("机构报价深度分析") && BQTabAsked(rig, "report name=QMA.DetailPrice2") > 0;
            return false;
        },
        60s);
    const ScreenEntry* chart = nullptr;
    for (const ScreenEntry* e : s.all("widget", "tzmchart::TZMChart"))
        if (e->values.count("name") && e->values.at("name") == "Chart" && e->rect.width() > 100)
            chart = e;
    ASSERT_TRUE(chart) << s.raw();
    // The bonds' bid quotes in their colour on the map (kept as qma-from-quotes.png).
    const auto shot = testkit::binDir().parent_path() / "tour" / "qma-from-quotes.png";
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(shot);
            return ColourShare(QImage(QString::fromStdString(shot.string())), chart->rect, 0xFF8080) > 0.00003;
        },
        30s));

    // The bond forwards: today's trades by tenor.
    open('w', "bqt-forward");
    s = Step(
        "bqt-forward-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("今日行情") && s.shows("历史行情查询") && s.textCell("BFd0007") &&
                   BQTabAsked(rig, "report name=BondFuture type=0 termCode=全部") > 0;
        },
        60s);
    EXPECT_TRUE(s.textCell("BFd0007")) << s.raw();

    // The buyout repo, then the lending, then the buyout repo again: asked again.
    open('o', "bqt-buyout");
    s = Step(
        "bqt-buyout-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("首次交易行情") && BQTabAsked(rig, "report name=BORepoDeal") > 0;
        },
        60s);
    ASSERT_GT(BQTabAsked(rig, "report name=BORepoDeal"), 0u) << s.raw();
    open('l', "bqt-lending");
    s = Step(
        "bqt-lending-page",
        [&](const Screen& s) { return !s.window("QMenu") && s.textCell("IBO001") && s.shows("今日日内行情"); }, 60s);
    EXPECT_TRUE(s.textCell("IBO001")) << s.raw();
    const std::size_t before = BQTabAsked(rig, "report name=BORepoDeal");
    open('o', "bqt-buyout-again");
    s = Step(
        "bqt-buyout-again-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("首次交易行情") && BQTabAsked(rig, "report name=BORepoDeal") > before;
        },
        60s);
    EXPECT_GT(BQTabAsked(rig, "report name=BORepoDeal"), before) << s.raw();
}

}  // namespace apptest::tour

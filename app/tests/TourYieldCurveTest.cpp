// The walk of the yield curves: 债券 → 债券期限结构 opens the term-structure
// page with the stand-in's curve tree and its first curve drawn beside
// itself a week earlier; another curve of the tree opens a second tab, and
// 提取数据 draws it.
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

// The legend's texts of the chart hold the curves' captions.
bool ShowsCaption(const Screen& AScreen, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.text.rfind(ABegin, 0) == 0 && e.text.find("]") != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(Tour, YieldCurvesFromTheBondMenu) {
    Screen s = Step(
        "yc-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    display->Key('b', keys::Alt);
    s = Step("yc-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && s.shows(*menu, "债券期限结构");
    });
    display->Key('y');
    s = Step(
        "yc-page",
        [](const Screen& s) {
            return !s.window("QMenu") && s.shows("中债收益率曲线") && s.shows("Zelm收益率曲线") &&
                   s.shows("短期利率曲线") && ShowsCaption(s, "国债(中债收益国债曲线)[") && s.shows("提取数据") &&
                   s.first("widget", "tzmchart::TZMChart");
        },
        60s);
    ASSERT_TRUE(ShowsCaption(s, "国债(中债收益国债曲线)[")) << s.raw();

    // Another curve of the tree: a tab of its own, drawn by 提取数据.
    const ScreenEntry* other = s.textCell("国开债");
    ASSERT_TRUE(other) << s.raw();
    display->Click(other->rect.centreX(), other->rect.centreY());
    s = Step("yc-second-tab", [](const Screen& s) {
        const ScreenEntry* label = s.textCell("国开债");
        return label && !ShowsCaption(s, "国债(中债收益国债曲线)[");
    });
    const ScreenEntry* pick = s.textCell("提取数据");
    ASSERT_TRUE(pick) << s.raw();
    display->Click(pick->rect.centreX(), pick->rect.centreY());
    s = Step("yc-second-drawn",
             [](const Screen& s) { return ShowsCaption(s, "国开债(中债收益国债曲线)[") && s.shows("提取数据"); });
    EXPECT_TRUE(ShowsCaption(s, "国开债(中债收益国债曲线)[")) << s.raw();
}

}  // namespace apptest::tour

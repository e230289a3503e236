// The walk of the yield curves: 债券 → 债券期限结构 opens the term-structure
// page with the stand-in's curve tree and its first curve drawn beside
// itself a week earlier (the chart, and on 数据 the grid's bands headed by
// the curves' captions); another curve of the tree opens a second tab,
// and 提取数据 draws it; 新建模板 adds one unsaved template node.
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

// The first entry of that kind (a menu, tree or tab item; a painted text)
// whose text begins so.
const ScreenEntry* Entry(const Screen& AScreen, std::string_view AKind, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == AKind && e.text.rfind(ABegin, 0) == 0)
            return &e;
    return nullptr;
}

// The entry of a kind whose text is exactly AText (the page's "数据" tab,
// not the menu bar's "数据(D)").
const ScreenEntry* ExactEntry(const Screen& AScreen, std::string_view AKind, const std::string& AText) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == AKind && e.text == AText)
            return &e;
    return nullptr;
}

// The toolbar button of that text.
const ScreenEntry* ToolButton(const Screen& AScreen, const std::string& AText) {
    for (const ScreenEntry* e : AScreen.all("widget", "QToolButton"))
        if (e->text == AText)
            return e;
    return nullptr;
}

// A caption "name(family group)[yyyy-MM-dd]" among the painted texts.
bool ShowsCaption(const Screen& AScreen, const std::string& ABegin) {
    const ScreenEntry* e = Entry(AScreen, "text", ABegin);
    return e && e->text.size() == ABegin.size() + 11 && e->text.back() == ']';
}

}  // namespace

TEST_F(Tour, YieldCurvesFromTheBondMenu) {
    Screen s = Step(
        "yc-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    display->Key('b', keys::Alt);
    s = Step("yc-menu", [](const Screen& s) { return s.window("QMenu") && Entry(s, "item", "债券期限结构(Y)"); });
    display->Key('y');
    s = Step(
        "yc-page",
        [](const Screen& s) {
            return !s.window("QMenu") && Entry(s, "item", "中债收益率曲线") && Entry(s, "item", "Zelm收益率曲线") &&
                   Entry(s, "item", "短期利率曲线") && s.first("widget", "tzmchart::TZMChart") &&
                   s.raw().find("name=\"dxbtnPickData\" text=\"提取数据\"") != std::string::npos &&
                   s.raw().find("name=\"lblCurveName\" text=\"国债\"") != std::string::npos;
        },
        60s);
    // The grid of the first curve: its bands are the two curves' captions.
    const ScreenEntry* data = ExactEntry(s, "item", "数据");
    ASSERT_TRUE(data) << s.raw();
    display->Click(data->rect.centreX(), data->rect.centreY());
    s = Step("yc-grid", [](const Screen& s) {
        return ShowsCaption(s, "国债(中债收益国债曲线)[") && Entry(s, "text", "利差(bp)") &&
               Entry(s, "text", "期限(年)");
    });
    ASSERT_TRUE(ShowsCaption(s, "国债(中债收益国债曲线)[")) << s.raw();

    // Another curve of the tree: a tab of its own, drawn by 提取数据.
    const ScreenEntry* other = Entry(s, "item", "国开债");
    ASSERT_TRUE(other) << s.raw();
    display->Click(other->rect.centreX(), other->rect.centreY());
    s = Step("yc-second-tab", [](const Screen& s) {
        return s.raw().find("name=\"lblCurveName\" text=\"国开债\"") != std::string::npos;
    });
    const ScreenEntry* pick = ToolButton(s, "提取数据");
    ASSERT_TRUE(pick) << s.raw();
    display->Click(pick->rect.centreX(), pick->rect.centreY());
    s = Step("yc-second-drawn", [](const Screen& s) {
        return s.raw().find("name=\"dxbtnPickData\" text=\"提取数据\"") != std::string::npos &&
               s.raw().find("name=\"lblCurveName\" text=\"国开债\"") != std::string::npos;
    });
    data = ExactEntry(s, "item", "数据");
    ASSERT_TRUE(data) << s.raw();
    display->Click(data->rect.centreX(), data->rect.centreY());
    s = Step("yc-second-grid", [](const Screen& s) { return ShowsCaption(s, "国开债(中债收益国债曲线)["); });
    EXPECT_TRUE(ShowsCaption(s, "国开债(中债收益国债曲线)[")) << s.raw();

    // 新建模板, twice: one unsaved node "我的模板" beside the shipped templates.
    const ScreenEntry* newTemplate = ToolButton(s, "新建模板");
    ASSERT_TRUE(newTemplate) << s.raw();
    display->Click(newTemplate->rect.centreX(), newTemplate->rect.centreY());
    display->Click(newTemplate->rect.centreX(), newTemplate->rect.centreY());
    auto templateNodes = [](const Screen& s) {
        int n = 0;
        for (const ScreenEntry& e : s.entries())
            n += e.kind == "item" && e.text == "我的模板";
        return n;
    };
    s = Step("yc-new-template",
             [&](const Screen& s) { return Entry(s, "item", "国债与金融债") && templateNodes(s) >= 2; });
    EXPECT_EQ(templateNodes(s), 2) << "the tab and one pending node: " << s.raw();
}

}  // namespace apptest::tour

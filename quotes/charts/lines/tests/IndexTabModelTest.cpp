/*
 * Checks the indicator tab model without a chart: Panes keeps plain values which the model reads
 * and changes through IIndexTabPanes. The tests switch tabs, choose indicators or set the list
 * text, and then look at what the panes or the model hold. The model is given the panes' address,
 * so they must live as long as it uses them.
 */
#include "quotes/charts/lines/IndexTabModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quotes::charts::lines;

namespace {

struct Pane {
    std::string id;
    int type;
    bool visible;
    bool locked = false;
};

// The container's panes: volume (1) first, then indicator panes.
class Panes : public IIndexTabPanes {
public:
    std::vector<Pane> panes;
    int glyphs = 0;
    // An index into panes, not an id; -1 means no pane has the focus.
    int focused = -1;
    std::vector<bool> switched;

    int IndexGlyphCount() const override { return glyphs; }
    void SetIndexGlyphCount(int n) override { glyphs = n; }
    int PaneCount() const override { return static_cast<int>(panes.size()); }
    std::string PaneId(int i) const override { return panes[i].id; }
    int PaneIndexType(int i) const override { return panes[i].type; }
    bool PaneVisible(int i) const override { return panes[i].visible; }
    void SetPaneVisible(int i, bool v) override { panes[i].visible = v; }
    void SetPaneIndexType(int i, int t, bool asSwitch) override {
        panes[i].type = t;
        switched.push_back(asSwitch);
    }
    void SetPaneLocked(int i, bool l) override { panes[i].locked = l; }
    int FocusedPane() const override { return focused; }
    void Repaint() override {}
};

// The six indicator panes sit at indexes 2 to 7 with ids 200 to 205, and the first ones, as many
// as asked for, are shown. The fifth entry is therefore panes[6], of kind 17.
Panes SixPanes(int visible) {
    Panes p;
    p.panes.push_back({"100", 1, true});
    p.panes.push_back({"101", 36, true});  // a "VOL" pane of kind 36 is never touched
    const int types[] = {13, 12, 2, 20, 17, 3};
    for (int i = 0; i < 6; ++i)
        p.panes.push_back({std::to_string(200 + i), types[i], i < visible});
    p.glyphs = visible;
    return p;
}

}  // namespace

TEST(IndexTabModel, SwitchTemplateClampsAndLocks) {
    Panes p = SixPanes(3);
    TKLineIndexTabModel m;
    m.SetPanes(&p);
    m.OnInitialize();
    m.OnFirstShow();
    EXPECT_EQ(m.TabCaption(1), "指标▲");
    EXPECT_FALSE(m.SwitchTemplate(1));
    // 0 is clamped to tab 1, which is already current, and staying on a tab returns false.
    EXPECT_FALSE(m.SwitchTemplate(0));

    EXPECT_TRUE(m.SwitchTemplate(9));
    EXPECT_EQ(m.CurTabID(), 4);
    EXPECT_EQ(m.TabCaption(1), "指标");
    EXPECT_EQ(p.glyphs, 1);
    // Template 4 has one indicator, 33, which goes into the first indicator pane; the next one is
    // hidden and the kind 36 pane keeps its kind.
    EXPECT_EQ(p.panes[2].type, 33);
    EXPECT_TRUE(p.panes[2].visible);
    EXPECT_FALSE(p.panes[3].visible);
    EXPECT_EQ(p.panes[1].type, 36);
    for (const Pane& q : p.panes)
        EXPECT_TRUE(q.locked);

    // Back to the custom tab: what it showed comes back, unlocked.
    EXPECT_TRUE(m.SwitchTemplate(-3));
    EXPECT_EQ(m.CurTabID(), 1);
    EXPECT_EQ(p.glyphs, 3);
    // This pane held 33 under the template, so 13 must come from the remembered custom set.
    EXPECT_EQ(p.panes[2].type, 13);
    EXPECT_EQ(p.panes[4].type, 2);
    EXPECT_TRUE(p.panes[4].visible);
    EXPECT_FALSE(p.panes[5].visible);
    for (const Pane& q : p.panes)
        EXPECT_FALSE(q.locked);
}

TEST(IndexTabModel, ChoosingAnIndicator) {
    // Fewer than five visible: one more pane shows.
    Panes p = SixPanes(3);
    TKLineIndexTabModel m;
    m.SetPanes(&p);
    m.OnInitialize();
    m.ChooseIndicator(29);
    EXPECT_EQ(p.glyphs, 4);
    // Three were shown, so the fourth entry, panes[5], takes 29 in place of its hidden 20.
    EXPECT_EQ(p.panes[5].type, 29);
    EXPECT_TRUE(p.panes[5].visible);

    // Five visible, no focused pane: the fifth entry is replaced.
    Panes f = SixPanes(5);
    m.SetPanes(&f);
    m.ChooseIndicator(30);
    EXPECT_EQ(f.glyphs, 5);
    EXPECT_EQ(f.panes[6].type, 30);
    EXPECT_FALSE(f.panes[7].visible);

    // Five visible and a focused visible pane: that pane changes.
    Panes g = SixPanes(5);
    g.focused = 3;
    m.SetPanes(&g);
    m.ChooseIndicator(31);
    // The focused pane is the second entry; panes[6], which is replaced when no pane has the
    // focus, keeps 17.
    EXPECT_EQ(g.panes[3].type, 31);
    EXPECT_EQ(g.panes[6].type, 17);
}

TEST(IndexTabModel, IndexAndLevelOneTemplates) {
    TKLineIndexTabModel m;
    EXPECT_EQ(m.TemplateTypes(2), (std::vector<int>{29, 30}));
    EXPECT_EQ(m.TemplateTypes(3), (std::vector<int>{31, 32}));
    m.SetIsIndex(true);
    EXPECT_EQ(m.TemplateTypes(2), (std::vector<int>{29}));
    EXPECT_EQ(m.TemplateTypes(3), (std::vector<int>{31, 32, 35}));
    const auto menu = m.IndicatorMenu();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].items.size(), 27u);
    // The tag is the indicator's kind, not its place: MACD is at index 11 and has tag 13.
    EXPECT_EQ(menu[0].items[11].caption, "MACD");
    EXPECT_EQ(menu[0].items[11].tag, 13);
    EXPECT_EQ(menu[2].items.back().caption, "AH溢价");
    EXPECT_EQ(m.TabIds(), (std::vector<int>{1, 2, 3, 4}));
    m.SetIsLevel1(true);
    EXPECT_EQ(m.TabIds(), (std::vector<int>{1}));
}

TEST(IndexTabModel, CustomIndexListText) {
    TKLineIndexTabModel m;
    m.SetKLineIndexType(2);  // no collecting from panes while a template is applied
    // Lower-case true does not count as shown, so 201 becomes hidden. 202 has no number for its
    // kind and 203 no third field, so both are dropped.
    m.SetCustomIndexList("200:13:True|201:12:true|202:x:True|203:4|204:20:False");
    EXPECT_EQ(m.CustomSet(),
              (std::vector<TCustomIndexEntry>{{"200", 13, true}, {"201", 12, false}, {"204", 20, false}}));
    EXPECT_EQ(m.CustomIndexList(), "200:13:True|201:12:False|204:20:False");
    m.SetCustomIndexList("");
    EXPECT_EQ(m.CustomIndexList(), "");

    // Collecting makes up the shown count from hidden entries, first ones first.
    Panes p = SixPanes(2);
    p.glyphs = 4;
    m.SetPanes(&p);
    // Two entries are visible but the count is 4, so 202 and 203 are turned to True as well; panes
    // 100 and 101, of kinds 1 and 36, are left out of the list.
    m.SetKLineIndexType(1);
    EXPECT_EQ(m.CustomIndexList(), "200:13:True|201:12:True|202:2:True|203:20:True|204:17:False|205:3:False");
}

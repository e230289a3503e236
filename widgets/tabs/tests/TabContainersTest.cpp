// Tab containers: tab records, the strip with its "other" tab, the array
// grid, the Tab key, and the title bar's client area.

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/tabs/TabContainers.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

class MenuHost : public TestHost {
public:
    MenuHost() : TestHost(400, 300, true) {}
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point) override {
        shown = items;
        return choose >= 0 && std::size_t(choose) < items.size() ? items[std::size_t(choose)].Command : 0;
    }
    std::vector<TMenuItem> shown;
    int choose = -1;  // the index of the entry chosen
};

struct Tabs : ::testing::Test {
    MenuHost host;
    PageFrame frame;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
    }
    template <class C>
    C* container(int width, int height, int tabs) {
        auto* c = new C;
        c->SetID(1);
        c->SetVisible(true);
        for (int i = 0; i < tabs; ++i) {
            auto* child = new Probe(std::uint32_t(10 + i));
            child->SetCaption("Tab" + std::to_string(i));
            c->AddChild(child, false);
        }
        frame.AddGraphics(c);
        c->SetControlRect({0, 0, width, height}, false);
        c->RelayOut(false);
        return c;
    }
};

TEST_F(Tabs, TabRecordsKeepTheirIDsAndOrder) {
    TCustomTabContainer c;
    c.AddPage(0, "a", 1);
    c.AddPage(5, "b", 2);
    c.AddPage(2, "c", 3);  // nOrd = count: at the end
    c.AddPage(0, "x", 2);  // ID present: nothing changes
    c.AddPage(0, "b", 4);
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.GetPageByOrder(0)->dwID, 4u);
    EXPECT_EQ(c.GetPageByOrder(3)->dwID, 3u);
    EXPECT_EQ(c.GetPageByID(2)->strName, "b");
    EXPECT_EQ(c.GetPageIDByName("b"), 4);
    EXPECT_EQ(c.GetPageIDByName("B"), -1);
    c.RemovePage(4, true);
    EXPECT_EQ(c.GetPageIDByName("b"), 2);
    EXPECT_EQ(c.GetPageByOrder(7), nullptr);
}

TEST_F(Tabs, TabsThatDoNotFitBecomeTheOtherTabWhoseMenuListsExactlyThem) {
    auto* c = container<TAutoTabContainer>(200, 100, 8);
    EXPECT_EQ(c->CurTabID(), 10);
    EXPECT_EQ(c->GetClientRect(), (gfx::Rect{0, 0, 200, 83}));
    gfx::RecordingCanvas dc(200, 17);
    const TTabStripLayout layout = c->LayoutStrip(dc, {0, 0, 200, 17});
    ASSERT_GT(layout.otherStart, 0);
    ASSERT_LT(layout.otherStart, 8);
    EXPECT_EQ(layout.tabs.size(), std::size_t(layout.otherStart));
    // Clicking the "other" tab lists the hidden tabs; choosing one selects it.
    host.choose = 1;
    const gfx::Point click{layout.otherRect.left + 2, 83 + 5};
    gfx::Point p = click;
    c->OnLButtonDown(0, p);
    std::vector<std::string> captions;
    for (const TMenuItem& m : host.shown)
        captions.push_back(m.Caption);
    std::vector<std::string> hidden;
    for (int i = layout.otherStart; i < 8; ++i)
        hidden.push_back("Tab" + std::to_string(i));
    EXPECT_EQ(captions, hidden);
    EXPECT_EQ(c->CurTabID(), 10 + layout.otherStart + 1);
    EXPECT_TRUE(frame.FindWidget(std::uint32_t(c->CurTabID()))->SelfVisible());
    EXPECT_FALSE(frame.FindWidget(10)->SelfVisible());
    // Now the current tab is among the hidden ones: the other tab is active.
    c->OnLButtonDown(0, p);
    EXPECT_TRUE(host.shown.at(1).Checked);
}

TEST_F(Tabs, AClickOnAVisibleTabSelectsIt) {
    auto* c = container<TAutoTabContainer>(400, 100, 2);
    gfx::RecordingCanvas dc(400, 17);
    const TTabStripLayout layout = c->LayoutStrip(dc, {0, 0, 400, 17});
    ASSERT_EQ(layout.otherStart, -1);
    const gfx::Rect second = layout.tabs.at(0).rect;  // the current tab is drawn last
    gfx::Point p{second.left + 3, 83 + 5};
    EXPECT_TRUE(c->OnLButtonDown(0, p));
    EXPECT_EQ(c->CurTabID(), 11);
    EXPECT_TRUE(c->ClickTab());
}

TEST_F(Tabs, AnArrayContainerLaysItsTabsOutInAGrid) {
    auto* c = container<TArrayTabContainer>(300, 200, 7);
    EXPECT_EQ(c->CountPerLine(), 5);
    EXPECT_EQ(c->LineCount(), 2);
    EXPECT_EQ(c->CellSize(), (gfx::Size{60, 24}));
    EXPECT_EQ(frame.FindWidget(10)->GetControlRect().height(), 200 - 48);
    // Row 1, column 1: the seventh tab.
    EXPECT_EQ(c->HitTest({60 + 5, 152 + 24 + 5}), 16);
    EXPECT_EQ(c->HitTest({5, 10}), -1);
}

TEST_F(Tabs, TheTabKeyWrapsFromTheLastTabToTheFirst) {
    auto* c = container<TAutoTabContainer>(400, 100, 3);
    c->SetIsOnTabSwitch(true);
    const std::vector<int> expected = {11, 12, 10};
    for (const int id : expected) {
        EXPECT_TRUE(c->OnKeyDown(9, 0));
        EXPECT_EQ(c->CurTabID(), id);
    }
    c->SetIsOnTabSwitch(false);
    EXPECT_FALSE(c->OnKeyDown(9, 0));
    EXPECT_EQ(c->CurTabID(), 10);
}

TEST_F(Tabs, ATitleBarOfHeightZeroLeavesTheWholeControl) {
    auto* c = container<TTitleBarContainer>(200, 100, 0);
    EXPECT_EQ(c->GetClientRect(), (gfx::Rect{0, 0, 200, 100}));
    c->SetTitleHeight(20);
    EXPECT_EQ(c->GetClientRect(), (gfx::Rect{0, 20, 200, 100}));
}

}  // namespace
}  // namespace widgets::test

// The sector-list toolbars read from layout elements: sub-sector menus and
// their columns, the overflow menu, default sectors, user-sector mode, the
// switch layout's selected button and drop-down menus; and the report select container and
// switch page.

#include "quotes/navigation/NavigationStartup.h"
#include "quotes/navigation/ReportSelect.h"
#include "quotes/navigation/SectorToolBars.h"

#include "outside/Bindoka/Bindoka.h"
#include "quotes/controls/ControlsStartup.h"
#include "quotes/navigation/SectorTree.h"
#include "quotes/navigation/tests/NavKit.h"
#include "widgets/reporttabs/ReportTabContainers.h"

#include <gtest/gtest.h>

namespace quotes::navigation::test {
namespace {

using K = TSectorMenuEntry::Kind;
using quotes::controls::TGPToolBarButton;
using widgets::TMenuItem;

// The plan holds 25 sub-sectors, a separator, the "更多..." entry and six blank disabled ones, 33 in
// all. A break marks the entry that begins a new column, so with ten per column it falls on
// indexes 10 and 20.
TEST(SectorMenu, TwentyFiveSubSectorsInColumnsOfTen) {
    std::vector<std::string> subs;
    for (int i = 0; i < 25; ++i)
        subs.push_back("S" + std::to_string(i));
    const auto plan = SectorMenuPlan(subs, true, 10);
    ASSERT_EQ(plan.size(), 25u + 2 + 6);
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (plan[i].Break)
            breaks.push_back(i);
    EXPECT_EQ(breaks, (std::vector<std::size_t>{10, 20}));
    EXPECT_EQ(plan[25].kind, K::Separator);
    EXPECT_EQ(plan[26].Caption, "更多...");
    for (std::size_t i = 27; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].Caption, "");
        EXPECT_FALSE(plan[i].Enabled);
    }
}

// A column count of zero or less gives the plain sub-sector list with no separator and no "更多..."
// entry. A sector that was not found is the other way round: no sub-sectors, just those two.
TEST(SectorMenu, NoColumnsForMinusOneOrZeroAndAMissingSectorGetsOnlyTheTail) {
    const std::vector<std::string> subs{"a", "b", "c"};
    for (int perCol : {-1, 0, -5}) {
        const auto plan = SectorMenuPlan(subs, true, perCol);
        ASSERT_EQ(plan.size(), 3u) << perCol;
        for (const auto& e : plan)
            EXPECT_FALSE(e.Break);
    }
    const auto missing = SectorMenuPlan({}, false, 4);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[1].kind, K::More);
}

TEST(ToolButtons, ButtonsShowWhileTheyEnd40BeforeTheEdge) {
    const gfx::Rect client{0, 0, 300, 24};
    auto l = LayoutToolButtons({100, 100, 60, 10}, client);
    EXPECT_EQ(l.visible, (std::vector<bool>{true, true, true, false}));  // 260 = 300 - 40 still shows
    EXPECT_EQ(l.more, (gfx::Rect{265, 0, 305, 24}));
    l = LayoutToolButtons({100, 100, 61, 10}, client);
    // The ends are 100, 200 and 261, and 261 is past the limit of 260. After the first button that
    // does not fit the rest hide as well, although the last one, 10 wide, would end at 210.
    EXPECT_EQ(l.visible, (std::vector<bool>{true, true, false, false}));
    // The overflow button starts 5 px after the last visible button and is 40 wide: 200 + 5 = 205
    // to 245.
    EXPECT_EQ(l.more, (gfx::Rect{205, 0, 245, 24}));
    EXPECT_FALSE(LayoutToolButtons({100}, client).overflow);
}

// Sets up a sector tree with 25 sub-sectors under "行业", two under "地区" and two user sectors, and
// builds toolbars from layout text.
struct ToolBars : ::testing::Test {
    widgets::test::TestHost host{600, 300, true};
    NavFrame frame;
    bindoka::TBinDocument doc;
    void SetUp() override {
        registerStartupWidgets();
        // The toolbar classes the sector toolbars' properties build on.
        registerStartupQuoteControls();
        registerStartupQuoteNavigation();
        frame.AttachHost(&host);
        auto* industry = frame.Add(frame.System(), "行业", 0, 1);
        for (int i = 0; i < 25; ++i)
            frame.Add(industry, "行业" + std::to_string(i));
        auto* area = frame.Add(frame.System(), "地区", 0, 1);
        frame.Add(area, "北京");
        frame.Add(area, "上海");
        frame.Add(frame.User(), kMyUserSector);
        frame.Add(frame.User(), "自选二");
    }
    // Goes through the steps a layout load needs: place the bar, size it, read the element, then
    // initialize. Given a container the bar becomes its child, otherwise it sits on the frame
    // itself. The bar has ID 1, which the bindid="1" entries in the layouts point to.
    TGPMFReportToolBar* bar(const char* xml, int width = 600, widgets::TContainerObject* in = nullptr) {
        // EXPECT, not ASSERT, because a gtest ASSERT returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(doc.LoadText(xml));
        auto* b = new TGPMFReportToolBar;
        b->SetID(1);
        b->SetVisible(true);
        if (in)
            in->AddChild(b, true);
        else
            frame.AddGraphics(b);
        b->SetLayouted(true);
        b->SetControlRect({0, 0, width, 24}, false);
        b->LoadConfig(doc.Root());
        b->OnInitialize();
        return b;
    }
};

// Five elements of which three become buttons. The second names a sector that does not exist, the
// fourth has a column count that is no number, and the last has such a width.
const char* kThree = R"(<MFREPORTTOOLBAR>
  <SectorListButton type="droplist" sectorname="行业" caption="行业" menusforcol="10" bindid="1"
      propertyname="StockListBySector" propertytype="string"/>
  <SectorListButton type="droplist" sectorname="无此板块" caption="空" menusforcol="4"/>
  <SectorListButton type="droplist" sectorname="地区" caption="地区"/>
  <SectorListButton type="droplist" sectorname="地区" caption="坏" menusforcol="x"/>
  <Button caption="沪深" width="wide"/>
</MFREPORTTOOLBAR>)";

TEST_F(ToolBars, SectorButtonsGetTheirMenusAndBadNumbersSkipAButton) {
    auto* b = bar(kThree);
    const auto buttons = b->MFButtons();
    // Indexes therefore run over the buttons that were made, not over the elements: 2 is "地区".
    ASSERT_EQ(buttons.size(), 3u);  // "坏" and "沪深" skipped
    EXPECT_EQ(buttons[0]->Menu().size(), 33u);
    // The commands carry the column breaks the menu shows.
    const auto commands = buttons[0]->CommandList();
    ASSERT_EQ(commands.size(), 33u);
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i]->Data.bMenuItemBreak)
            breaks.push_back(i);
    EXPECT_EQ(breaks, (std::vector<std::size_t>{10, 20}));
    // Menu entries and commands run in parallel, so index i means the same entry in both.
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(buttons[0]->Menu()[i].Break, commands[i]->Data.bMenuItemBreak) << i;
    // Index 26 follows 25 sub-sectors and the separator: it is "更多...", whose command is bound to
    // the tree and not to a stock list.
    EXPECT_EQ(commands[26]->Data.PropertyName, "ShowSectorTree");
    EXPECT_FALSE(buttons[0]->Menu()[30].Enabled);
    // With no default given a button starts on its first sub-sector, which is also its caption and
    // the checked entry.
    EXPECT_EQ(buttons[0]->CurSector(), "行业0");
    EXPECT_EQ(buttons[0]->Caption(), "行业0");
    EXPECT_TRUE(buttons[0]->Menu()[0].Checked);
    EXPECT_EQ(buttons[1]->Menu().size(), 2u);  // separator and "更多..." only
    EXPECT_EQ(buttons[1]->CurSector(), "");
    // One place for each button, in order. The button without a sector leaves its place empty, so
    // the names after it still match their buttons.
    EXPECT_EQ(b->DefaultSector(), "行业0,,北京");
}

TEST_F(ToolBars, DefaultSectorSetsOnlyAsManyButtonsAsThereAre) {
    auto* b = bar(R"(<T><SectorListButton type="droplist" sectorname="行业" caption="a"/>
                       <SectorListButton type="droplist" sectorname="地区" caption="b"/></T>)");
    // Names are handed out by position: the first two go to the two buttons and the third has no
    // button to go to.
    b->SetDefaultSector("行业3,上海,北京");
    EXPECT_EQ(b->DefaultSector(), "行业3,上海");
    // An empty list is ignored and does not clear the sectors already chosen.
    b->SetDefaultSector("");
    EXPECT_EQ(b->DefaultSector(), "行业3,上海");
    EXPECT_EQ(b->MFButtons()[1]->Caption(), "上海");
}

TEST_F(ToolBars, MoreInASubSectorMenuOnlyShowsTheTree) {
    // Associations are looked up on the page the bar sits on.
    auto* p = new widgets::TGPPage;
    p->SetID(70);
    auto* tree = new TGPSectorTree;
    tree->SetID(50);
    tree->SetVisible(false);
    p->AddChild(tree, false);
    frame.AddGraphics(p);
    auto* b = bar(kThree, 600, p);
    b->SetAssocWidgetList("TGPSectorTree");
    // Resolves the association list, so the tree and the bar must both be on the page by now.
    b->OnGlyphChange();
    TGPMFToolBarButton* first = b->MFButtons()[0];
    const std::string caption = first->Caption();
    const int more = first->Menu()[26].Command;
    first->OnMenuItemClick(more);
    EXPECT_TRUE(tree->SelfVisible());
    EXPECT_EQ(first->Caption(), caption);
    // The "更多..." entry runs no stock-list command, and building the bar has run none either, so
    // the list is still empty here.
    EXPECT_TRUE(frame.stockLists.empty());
    // A sub-sector entry runs the stock list and becomes the caption.
    first->OnMenuItemClick(first->Menu()[12].Command);
    EXPECT_EQ(first->Caption(), "行业12");
    EXPECT_EQ(first->CurSector(), "行业12");
    ASSERT_FALSE(frame.stockLists.empty());
    EXPECT_EQ(frame.stockLists.back(), "行业12");
}

TEST_F(ToolBars, ADropListButtonReadsItsMenuFromItsElementAndStartsOnItsDefaultSector) {
    // These entries come from Command children rather than from a sector's sub-sectors. The
    // default sector picks the second entry, where the first would otherwise be the natural start.
    auto* b = bar(R"(<T><Button type="droplist" caption="地域" defaultsector="上海">
        <Command caption="北京" bindid="1" propertyname="StockListBySector" propertyvalue="北京" propertytype="string"/>
        <Command caption="上海" bindid="1" propertyname="StockListBySector" propertyvalue="上海" propertytype="string"/>
      </Button></T>)");
    ASSERT_EQ(b->MFButtons().size(), 1u);
    TGPMFToolBarButton* area = b->MFButtons()[0];
    ASSERT_EQ(area->Menu().size(), 2u);
    EXPECT_EQ(area->Menu()[0].Caption, "北京");
    EXPECT_EQ(area->CurSector(), "上海");
    EXPECT_EQ(area->Caption(), "上海");
    EXPECT_TRUE(area->Menu()[1].Checked);
    // Choosing the other entry shows that sector through the bound property.
    area->OnMenuItemClick(area->Menu()[0].Command);
    EXPECT_EQ(area->CurSector(), "北京");
    ASSERT_FALSE(frame.stockLists.empty());
    EXPECT_EQ(frame.stockLists.back(), "北京");
}

TEST_F(ToolBars, HiddenButtonsFillTheOverflowMenu) {
    auto* b = bar(kThree, 200);
    const auto buttons = b->MFButtons();
    for (auto* x : buttons)
        x->SetFitWidth(70);
    b->LayoutButtons();
    // 70 ends at 70 <= 160; 140 <= 160; 210 > 160: the third hides.
    EXPECT_TRUE(buttons[1]->Visible());
    EXPECT_FALSE(buttons[2]->Visible());
    ASSERT_NE(b->MoreButton(), nullptr);
    // 140 + 5 = 145, and 40 wide, the same rule LayoutToolButtons follows.
    EXPECT_EQ(b->MoreButton()->ControlRect(), (gfx::Rect{145, 0, 185, 24}));
    EXPECT_EQ(b->MoreButton()->Caption(), " 更多...");
    // Each hidden button becomes one entry with its own menu nested below it, so nothing becomes
    // unreachable in a narrow bar.
    ASSERT_EQ(b->MoreMenu().size(), 1u);
    EXPECT_EQ(b->MoreMenu()[0].Caption, buttons[2]->Caption());
    EXPECT_EQ(b->MoreMenu()[0].Items.size(), buttons[2]->Menu().size());
    // Choosing a hidden button's sub-sector works through that button.
    b->OnMoreMenuChoice(b->MoreMenu()[0].Items[1].Command);
    EXPECT_EQ(buttons[2]->CurSector(), "上海");
    // Wider: everything fits and the overflow button hides.
    b->SetControlRect({0, 0, 600, 24}, false);
    b->LayoutButtons();
    EXPECT_FALSE(b->MoreButton()->Visible());
}

// The code names a sub-sector and the bar finds the button whose menu has it. That button is
// toggled and takes the name as its caption, while the others are up.
TEST_F(ToolBars, ASectorCodeTogglesTheButtonThatHoldsIt) {
    auto* b = bar(kThree);
    b->SetCode(sectorCode("上海"), false);
    EXPECT_FALSE(b->MFButtons()[0]->Toggle());
    EXPECT_TRUE(b->MFButtons()[2]->Toggle());
    EXPECT_EQ(b->MFButtons()[2]->Caption(), "上海");
    // Moves on from the toggled button, here the last of three, and runs the stock list of the one
    // it reaches.
    b->SwitchTabButton();
    EXPECT_EQ(frame.stockLists.back(), "行业0");  // the next after the last is the first
}

TEST_F(ToolBars, DeletingTheShownUserSectorSwitchesToMine) {
    // The layout is empty, because in user-sector mode the buttons come from the user root: one
    // for each of its two sectors.
    auto* b = bar("<T/>");
    b->SetIsUserSector(true);
    b->SetCode(sectorCode("自选二"), false);
    ASSERT_EQ(b->MFButtons().size(), 2u);
    EXPECT_TRUE(b->MFButtons()[1]->Toggle());
    EXPECT_EQ(b->CurUserSector(), "自选二");
    frame.RemoveUserSector("自选二");
    // The bar notices the deletion when it is told that the user configuration changed. The sector
    // it showed is gone, so it falls back to kMyUserSector and is left with one button.
    b->OnUserConfigChange(1);
    EXPECT_EQ(frame.stockLists.back(), kMyUserSector);
    ASSERT_EQ(b->MFButtons().size(), 1u);
    EXPECT_TRUE(b->MFButtons()[0]->Toggle());
    // A sector that is not the user's hides the toolbar.
    b->SetCode(sectorCode("北京"), false);
    EXPECT_FALSE(b->SelfVisible());
}

// Separators are not counted and the count begins at 1, so 2 means "n2". The separator right after
// the chosen button is selected with it, and 0 selects the leading separator alone.
TEST_F(ToolBars, TheSwitchLayoutSelectsTheLockItemthNormalButton) {
    auto make = [&](int lock) {
        // EXPECT because an ASSERT cannot be used in a lambda that returns a value.
        EXPECT_TRUE(doc.LoadText(R"(<ToolBar><Button type="separate" caption="s0"/><Button caption="n1"/>
            <Button caption="n2"/><Button type="separate" caption="s2"/><Button caption="n3"/></ToolBar>)"));
        auto* s = new TGPSwitchLayout;
        s->SetLockItem(lock);
        s->LoadConfig(doc.Root());
        s->OnInitialize();
        std::vector<std::string> selected;
        for (auto* btn : s->Buttons())
            if (static_cast<TGPLayoutButton*>(btn)->IsSelected())
                selected.push_back(btn->Caption());
        // This layout was never added to a container, so the test frees it. The captions were
        // copied out before that.
        delete s;
        return selected;
    };
    EXPECT_EQ(make(2), (std::vector<std::string>{"n2", "s2"}));
    EXPECT_EQ(make(0), (std::vector<std::string>{"s0"}));
}

// ---- the report select container and switch page ----------------------------------------------

class Box : public widgets::TContainerObject {
public:
    // The class name is given per object, so a plain container can be found under the name an
    // association list asks for.
    explicit Box(std::string cls) : cls_(std::move(cls)) {}
    // The view points into cls_ and is valid as long as the box lives.
    std::string_view ClassName() const override { return cls_; }
    std::string cls_;
};

// The window stand-in whose menus answer the entry captioned `choose`.
class MenuHost : public widgets::test::TestHost {
public:
    using TestHost::TestHost;
    // Records the captions of every menu opened, one list per call, and answers at once instead of
    // waiting for a user. The first entry with the wanted caption gives its command; 0 means
    // nothing was chosen.
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point at) override {
        shown.push_back({});
        for (const TMenuItem& i : items)
            shown.back().push_back(i.Caption);
        poppedAt = at;
        for (const TMenuItem& i : items)
            if (i.Caption == choose)
                return i.Command;
        return 0;
    }
    std::vector<std::vector<std::string>> shown;
    gfx::Point poppedAt;
    std::string choose;
};

// Builds a page with the select container and the views it switches between. Widgets are named by
// class in the association lists and by ID in the bound commands, where 2 is the select container.
struct Select : ::testing::Test {
    MenuHost host{600, 300, true};
    NavFrame frame;
    TGPReportSwitchPage* page = nullptr;
    TGPReportSelectContainer* select = nullptr;
    Box* list = nullptr;
    Box* multi = nullptr;
    Box* top8 = nullptr;
    widgets::TGPReportTabContainer* tabs = nullptr;
    // Called by each test instead of a SetUp, because the page may or may not have the multi-stock
    // container. Without it multi stays null.
    void Build(bool withMulti) {
        registerStartupWidgets();
        frame.AttachHost(&host);
        page = new TGPReportSwitchPage;
        page->SetID(1);
        page->SetAssocWidgetList("TGPReportSelectContainer,TGPReportTabContainer");
        select = new TGPReportSelectContainer;
        select->SetID(2);
        select->SetAssocWidgetList("TContainerObject,TGPReportTabContainer,TGPMultiContainer,TGPTop8Container");
        list = new Box("TContainerObject");
        list->SetID(3);
        tabs = new widgets::TGPReportTabContainer;
        tabs->SetID(4);
        // The tab container sits inside the list box and not directly on the page.
        list->AddChild(tabs, false);
        top8 = new Box("TGPTop8Container");
        top8->SetID(6);
        page->AddChild(select, false);
        page->AddChild(list, false);
        if (withMulti) {
            multi = new Box("TGPMultiContainer");
            multi->SetID(5);
            page->AddChild(multi, false);
        }
        page->AddChild(top8, false);
        frame.AddGraphics(page);
        frame.curPage = page;
        // Both association lists are resolved last, once the whole tree hangs on the frame; a
        // widget added later would not be known yet.
        page->OnGlyphChange();
        select->OnGlyphChange();
    }
};

// The cycle goes list, multi, ranking and back to the list, so three key presses end where they
// began and only the list box is visible.
TEST_F(Select, SpaceCyclesTheThreeViews) {
    Build(true);
    EXPECT_EQ(select->ShowControlName(), kViewList);
    const char* expected[] = {kViewMulti, kViewRanking, kViewList};
    for (const char* name : expected) {
        EXPECT_TRUE(page->OnKeyUp(32, 0));
        EXPECT_EQ(select->ShowControlName(), name);
    }
    EXPECT_TRUE(list->SelfVisible());
    EXPECT_FALSE(multi->SelfVisible());
    EXPECT_FALSE(top8->SelfVisible());
    // 65 is the A key, which the page reports as not handled.
    EXPECT_FALSE(page->OnKeyUp(65, 0));
}

// The unknown name is kept as it was set, even though the list is what shows. As it is none of the
// three views, the cycle has no place to go on from and leaves the name alone.
TEST_F(Select, AnUnknownNameShowsTheListAndStopsTheCycle) {
    Build(true);
    select->SelPageByName(kViewRanking);
    select->SetShowControlName("别的");
    EXPECT_EQ(select->ShowControlName(), "别的");
    EXPECT_TRUE(list->SelfVisible());
    EXPECT_FALSE(top8->SelfVisible());
    select->SwitchShowControl();
    EXPECT_EQ(select->ShowControlName(), "别的");
}

TEST_F(Select, WithoutAMultiStockContainerItsViewIsIgnored) {
    Build(false);
    // Both views are made visible first, so any hiding done by the ignored request would be seen.
    list->SetVisible(true);
    top8->SetVisible(true);
    select->SelPageByName(kViewMulti);
    EXPECT_TRUE(list->SelfVisible());
    EXPECT_TRUE(top8->SelfVisible());
    EXPECT_EQ(select->ShowControlName(), kViewList);
}

TEST_F(Select, TheSwitchLayoutsDropDownListsItsCommandsAndChoosingOneSwitchesTheView) {
    Build(true);
    registerStartupQuoteControls();
    registerStartupQuoteNavigation();  // the published view name the commands bind
    bindoka::TBinDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<ToolBar>
      <Button caption="报价" width="50" bindid="2" propertyname="ShowControlName" propertyvalue="列表报价"
          propertytype="string" toggle="true"/>
      <Button type="droplist" caption="视图" width="80" caption_with_childsel="true">
        <Command caption="多股同列" bindid="2" propertyname="ShowControlName" propertyvalue="多股同列" propertytype="string"/>
        <Command caption=""/>
        <Command caption="综合排名" bindid="2" propertyname="ShowControlName" propertyvalue="综合排名" propertytype="string"/>
      </Button></ToolBar>)"));
    auto* bar = new TGPSwitchLayout;
    bar->SetID(7);
    page->AddChild(bar, true);
    bar->SetControlRect({0, 0, 300, 24}, false);
    bar->LoadConfig(doc.Root());
    bar->OnInitialize();
    ASSERT_EQ(bar->Buttons().size(), 2u);
    TGPToolBarButton* views = bar->Buttons()[1];
    std::vector<std::pair<std::string, bool>> entries;
    for (const TMenuItem& i : views->Menu())
        entries.emplace_back(i.Caption, i.Enabled);
    // The command with an empty caption turns into a disabled entry, which keeps its place: "综合排名"
    // is at index 2.
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, bool>>{{"多股同列", true}, {"", false}, {"综合排名", true}}));

    host.choose = "综合排名";
    views->OnClicked(views, {60, 5});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.poppedAt, (gfx::Point{1000 + 50, 1000 + 24}));  // the button's lower-left corner
    EXPECT_EQ(select->ShowControlName(), kViewRanking);
    EXPECT_TRUE(top8->SelfVisible());
    EXPECT_FALSE(list->SelfVisible());
    // The toolbars show the new state: the chosen entry checked and captioned, the list button up.
    EXPECT_TRUE(views->Menu()[2].Checked);
    EXPECT_FALSE(views->Menu()[0].Checked);
    // The button takes the caption of the chosen entry, as caption_with_childsel asks.
    EXPECT_EQ(views->Caption(), "综合排名");
    EXPECT_FALSE(bar->Buttons()[0]->Toggle());

    // Nothing chosen changes nothing; the normal button switches back.
    host.choose.clear();
    views->OnClicked(views, {60, 5});
    EXPECT_EQ(select->ShowControlName(), kViewRanking);
    // The first button's property value is the name of the list view, so a click sets it through
    // the same binding and its toggle follows the state.
    bar->Buttons()[0]->OnClicked(bar->Buttons()[0], {5, 5});
    EXPECT_EQ(select->ShowControlName(), kViewList);
    EXPECT_TRUE(list->SelfVisible());
    EXPECT_TRUE(bar->Buttons()[0]->Toggle());
}

TEST_F(Select, TabIsHandledWithoutToolbarsAndSectorCodesPickTheToolbars) {
    Build(true);
    // 9 is the Tab key. The page reports it as handled even with no sector toolbar to switch.
    EXPECT_TRUE(page->OnKeyUp(9, 0));
    frame.Add(frame.User(), kMyUserSector);
    auto* normal = new TGPMFReportToolBar;
    normal->SetID(20);
    auto* user = new TGPMFReportToolBar;
    user->SetID(21);
    user->SetIsUserSector(true);
    page->AddChild(normal, true);
    page->AddChild(user, true);
    // The page passes the code on to both toolbars. A user sector shows the one in user-sector
    // mode and hides the other.
    page->SetCode(sectorCode(kMyUserSector), false);
    EXPECT_TRUE(user->SelfVisible());
    EXPECT_FALSE(normal->SelfVisible());
    // An ordinary stock code names no sector, so the choice made by the last sector code stays.
    page->SetCode(widgets::test::codeOf("600000.SH"), false);
    EXPECT_TRUE(user->SelfVisible());
    EXPECT_FALSE(normal->SelfVisible());
}

}  // namespace
}  // namespace quotes::navigation::test

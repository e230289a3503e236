// Tab containers: tab records, the strip with its "other" tab, the array
// grid, the Tab key, and the title bar's client area.

#include "platform/gfx/RecordingCanvas.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/tabs/TabContainers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

namespace widgets::test {
namespace {

// Answers PopupMenu at once instead of opening a menu: the entries offered stay in shown for the
// test to read, and the result is the Command of the entry at index choose. An index below 0 or
// past the last entry gives 0, so a menu shorter than expected fails an assertion instead of
// reading out of bounds.
class TabContainersMenuHost : public TestHost {
public:
    TabContainersMenuHost() : TestHost(400, 300, true) {}
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point) override {
        shown = items;
        return choose >= 0 && std::size_t(choose) < items.size() ? items[std::size_t(choose)].Command : 0;
    }
    std::vector<TMenuItem> shown;
    int choose = -1;  // the index of the entry chosen
};

// Holds the host and a page frame for the container tests. The frame is handed the host's address,
// so host must stay declared first: members are destroyed in reverse order, and the frame then
// goes while the host still exists.
struct Tabs : ::testing::Test {
    TabContainersMenuHost host;
    PageFrame frame;
    void SetUp() override {
        // Runs before each test, so it has to bear repeated calls in one process.
        registerStartupWidgets();
        frame.AttachHost(&host);
    }
    // Builds a visible container of class C with ID 1 at the frame's origin, so object and window
    // coordinates agree in these tests. Child i gets ID 10 + i and the caption "Tab" + i; the
    // expected tab IDs and menu texts below rest on that.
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
        // The auto container makes its tab records from its children at layout, so this has to
        // come after the AddChild calls.
        c->RelayOut(false);
        return c;
    }
};

// Records go in at the order given, and an order past the count (5 with one tab present) still
// adds the tab. The last AddPage puts ID 4 in front, ID 3 stays at the end, and the refused second
// ID 2 leaves the count at 4.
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
    // Two tabs are named "b". The search follows tab order, so ID 4 at the front wins until it is
    // removed; then ID 2 is found. Case counts, hence -1 for "B".
    EXPECT_EQ(c.GetPageIDByName("b"), 4);
    EXPECT_EQ(c.GetPageIDByName("B"), -1);
    c.RemovePage(4, true);
    EXPECT_EQ(c.GetPageIDByName("b"), 2);
    // Three tabs are left, so order 7 is past the end and gives null.
    EXPECT_EQ(c.GetPageByOrder(7), nullptr);
}

TEST_F(Tabs, TabsThatDoNotFitBecomeTheOtherTabWhoseMenuListsExactlyThem) {
    auto* c = container<TAutoTabContainer>(200, 100, 8);
    // Nobody selected a tab: the layout made the first child current.
    EXPECT_EQ(c->CurTabID(), 10);
    // The strip lies at the bottom by default and is 17 high: 100 - 17 = 83.
    EXPECT_EQ(c->GetClientRect(), (gfx::Rect{0, 0, 200, 83}));
    gfx::RecordingCanvas dc(200, 17);
    const TTabStripLayout layout = c->LayoutStrip(dc, {0, 0, 200, 17});
    ASSERT_GT(layout.otherStart, 0);
    ASSERT_LT(layout.otherStart, 8);
    // This equality needs the current tab to be among those that fit. Here it is tab 0, so the
    // drawn tabs are exactly 0 to otherStart - 1.
    EXPECT_EQ(layout.tabs.size(), std::size_t(layout.otherStart));
    // Clicking the "other" tab lists the hidden tabs; choosing one selects it.
    host.choose = 1;
    // LayoutStrip answers in strip coordinates, the click is a window point: y needs the strip's
    // top, 83, added. The extra 2 and 5 pixels put the point inside the tab instead of on its
    // edge.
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
    // Entry 1 of the menu is the second hidden tab, index otherStart + 1, and IDs start at 10.
    EXPECT_EQ(c->CurTabID(), 10 + layout.otherStart + 1);
    EXPECT_TRUE(frame.FindWidget(std::uint32_t(c->CurTabID()))->SelfVisible());
    // Selecting a tab also swaps the children: the chosen one becomes visible and the former one
    // is hidden.
    EXPECT_FALSE(frame.FindWidget(10)->SelfVisible());
    // Now the current tab is among the hidden ones: the other tab is active.
    c->OnLButtonDown(0, p);
    // The selection did not reorder the menu, so entry 1 is still the tab chosen before, now
    // ticked as the current one.
    EXPECT_TRUE(host.shown.at(1).Checked);
}

TEST_F(Tabs, AClickOnAVisibleTabSelectsIt) {
    auto* c = container<TAutoTabContainer>(400, 100, 2);
    gfx::RecordingCanvas dc(400, 17);
    const TTabStripLayout layout = c->LayoutStrip(dc, {0, 0, 400, 17});
    ASSERT_EQ(layout.otherStart, -1);
    // With tab 0 current and drawn last, entry 0 of the layout is tab 1, whose child has ID 11. An
    // entry's place in the list is therefore not its tab index; Tab::index gives that.
    const gfx::Rect second = layout.tabs.at(0).rect;  // the current tab is drawn last
    gfx::Point p{second.left + 3, 83 + 5};
    EXPECT_TRUE(c->OnLButtonDown(0, p));
    EXPECT_EQ(c->CurTabID(), 11);
    EXPECT_TRUE(c->ClickTab());
}

// Cells are 60 by 24, so 300 / 60 = 5 fit on a line and 7 tabs need 2 lines. The grid takes 2 * 24
// = 48 pixels at the bottom and starts at y = 200 - 48 = 152, which is also the height left for
// the child.
TEST_F(Tabs, AnArrayContainerLaysItsTabsOutInAGrid) {
    auto* c = container<TArrayTabContainer>(300, 200, 7);
    EXPECT_EQ(c->CountPerLine(), 5);
    EXPECT_EQ(c->LineCount(), 2);
    EXPECT_EQ(c->CellSize(), (gfx::Size{60, 24}));
    EXPECT_EQ(frame.FindWidget(10)->GetControlRect().height(), 200 - 48);
    // Row 1, column 1: the seventh tab.
    EXPECT_EQ(c->HitTest({60 + 5, 152 + 24 + 5}), 16);
    // A point above the grid, in the child's area, hits no tab.
    EXPECT_EQ(c->HitTest({5, 10}), -1);
}

// 9 is the virtual key code of Tab. Starting from the first tab, three presses visit 11 and 12 and
// come back to 10. With IsOnTabSwitch off the key is reported as not handled and the current tab
// stays.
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

// The client area follows the title height as it is at the call: no layout runs between the setter
// and the second check. Only the top edge moves; the bottom stays at 100.
TEST_F(Tabs, ATitleBarOfHeightZeroLeavesTheWholeControl) {
    auto* c = container<TTitleBarContainer>(200, 100, 0);
    EXPECT_EQ(c->GetClientRect(), (gfx::Rect{0, 0, 200, 100}));
    c->SetTitleHeight(20);
    EXPECT_EQ(c->GetClientRect(), (gfx::Rect{0, 20, 200, 100}));
}

// A control that records where it was drawn.
class DrawnControl : public TGPVirtualControl {
public:
    // Only the size matters here: the container gives the control its place when it paints.
    DrawnControl(int w, int h) : TGPVirtualControl(nullptr) { SetRect({0, 0, w, h}); }
    // Keeps one rectangle per call, so a test can compare successive paints.
    void Draw(gfx::Canvas&, gfx::Rect& rc, gfx::Rect&) override { drawn.push_back(rc); }
    std::vector<gfx::Rect> drawn;
};

TEST_F(Tabs, ThePrefixControlLeadsTheStripAndThePostControlTakesWhatTheTabsLeave) {
    auto* c = container<TAutoTabContainer>(400, 100, 2);
    auto* pre = new DrawnControl(30, 17);
    auto* post = new DrawnControl(50, 17);
    // The flags after the control are bPrefix and bAutoFit, then the minimum length; with auto-fit
    // off both controls keep the sizes they were built with when the tabs are placed.
    c->AddVirtualControl(pre, true, false, 0);
    c->AddVirtualControl(post, false, false, 0);
    gfx::RecordingCanvas dc(400, 17);
    gfx::Rect rc{0, 0, 400, 17}, inv = rc;
    // A second paint finds the same places: the post control's stretched
    // rectangle does not push the tabs behind the "other" tab.
    for (int paint = 0; paint < 2; ++paint)
        c->PaintBkgnd(dc, rc, inv);
    // The strip lies at y 83..100; its start edge is inset by 1.
    EXPECT_EQ(pre->ControlRect(), (gfx::Rect{1, 83, 31, 100}));
    // The same place in two coordinate systems: ControlRect has the strip's top, 83, added, while
    // Draw gets strip coordinates starting at 0.
    EXPECT_EQ(pre->drawn.at(1), (gfx::Rect{1, 0, 31, 17}));
    const TTabStripLayout layout = c->LayoutStrip(dc, {0, 0, 400, 17});
    ASSERT_EQ(layout.otherStart, -1);
    // Layout entries come in drawing order with the current tab last, not from left to right, so
    // the tabs' extent has to be searched for. 400 and 0 are the opposite ends of the strip, which
    // makes the first tab replace both.
    int start = 400, end = 0;
    for (const auto& tab : layout.tabs)
        start = std::min(start, tab.rect.left), end = std::max(end, tab.rect.right);
    // The inset of 1 plus the prefix's 30 pixels.
    EXPECT_EQ(start, 31);
    EXPECT_EQ(post->ControlRect(), (gfx::Rect{end, 83, 400, 100}));
    // Two equal entries, one for each paint: stretching the post control in the first paint did
    // not move it in the second.
    EXPECT_EQ(post->drawn, (std::vector<gfx::Rect>(2, {end, 0, 400, 17})));
    // A click lands on the tabs where they are drawn, after the prefix.
    gfx::Point p{layout.tabs.front().rect.left + 3, 83 + 5};
    c->OnLButtonDown(0, p);
    // Tab::index is an order, so it goes through GetPageByOrder to become an ID.
    EXPECT_EQ(c->CurTabID(), int(c->GetPageByOrder(int(layout.tabs.front().index))->dwID));
}

// Buttons are placed while the bar paints, one after another from the aligned side, with 10 pixels
// at the edge and 20 between them. The height available shrinks to that of each button placed, so
// the same two buttons come out differently by side: tall is cut to the bar's 20 when it goes
// first and to 14 when it follows small.
TEST_F(Tabs, TitleBarButtonsLineUpFromTheirSideAndAShortOneNarrowsTheRest) {
    auto* c = container<TTitleBarContainer>(200, 100, 0);
    c->SetTitleHeight(20);
    auto* small = new DrawnControl(16, 14);
    auto* tall = new DrawnControl(20, 30);
    c->AddVirtualControl(small);
    c->AddVirtualControl(tall);
    c->AddVirtualControl(nullptr);
    EXPECT_EQ(c->GetBtnCount(), 2);
    EXPECT_EQ(c->GetButtonByIndex(2), nullptr);
    struct Case {
        ControlAlignTypes align;
        gfx::Rect small, tall;
    };
    // caRight: the last first from 200 - 10; 190 - 20 - 20 = 150 for the small one.
    // caLeft: from 10; 10 + 16 + 20 = 46, already cut to the small one's 14.
    for (const Case& k : {Case{ControlAlignTypes::caRight, {134, 0, 150, 14}, {170, 0, 190, 20}},
                          Case{ControlAlignTypes::caLeft, {10, 0, 26, 14}, {46, 0, 66, 14}}}) {
        c->SetControlAlign(k.align);
        gfx::RecordingCanvas dc(200, 20);
        gfx::Rect rc{0, 0, 200, 20}, inv = rc;
        // Painting writes the placed and cut rectangles back into the buttons, so each case has to
        // start from their full sizes again.
        small->SetRect({0, 0, 16, 14});
        tall->SetRect({0, 0, 20, 30});
        c->PaintBkgnd(dc, rc, inv);
        EXPECT_EQ(small->ControlRect(), k.small);
        EXPECT_EQ(tall->ControlRect(), k.tall);
    }
    // The list closes up after the deletion: tall moves from index 1 to 0.
    delete small;  // a button freed on its own leaves the bar
    EXPECT_EQ(c->GetBtnCount(), 1);
    EXPECT_EQ(c->GetButtonByIndex(0), tall);
}

// A widget of class B that logs the order of its undo records and keeps
// one number in them.
template <class B>
class Recorder : public B {
public:
    // The two requires clauses are opposites, so exactly one constructor exists for a given B: a
    // default-constructible B gets its ID through SetID, another one has to accept it in its own
    // constructor.
    Recorder(std::uint32_t id, std::vector<std::uint32_t>& log) requires std::is_default_constructible_v<B>
        : log_(log) {
        // The base depends on B, so without this-> the compiler would not look for SetID there.
        this->SetID(id);
    }
    Recorder(std::uint32_t id, std::vector<std::uint32_t>& log) requires(!std::is_default_constructible_v<B>)
        : B(id), log_(log) {}
    void OnSaveWidgetOperatorData(TWidgetData& data) override {
        log_.push_back(this->ID());
        data.m_pData = {state};
    }
    void OnLoadWidgetOperatorData(TWidgetData& data) override { state = data.m_pData.at(0); }
    std::uint8_t state = 0;

private:
    // One log shared by the recorders of a test, which is what makes the order between widgets
    // visible.
    std::vector<std::uint32_t>& log_;
};

// A page frame that knows one security and records the codes it is told.
class SectorFrame : public PageFrame {
public:
    // Any code but the one known gives null, which lets a test ask for a security that does not
    // exist.
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        if (code != "600000.SH")
            return nullptr;
        ZrPtr<quotedata::TZrSecurityFake> s(new quotedata::TZrSecurityFake);
        s->SetStockName("浦发银行");
        return s;
    }
    void ChangeCodeSector(const std::string& code) override { sectorCodes.push_back(code); }
    TGraphicsObject* GetCurPage() const override { return curPage; }
    std::vector<std::string> sectorCodes;
    TGraphicsObject* curPage = nullptr;
};

// The tree is page 1 with children box 2 and last 4, and inner 3 inside box. The recorders bind to
// saved when they are constructed, so saved has to be declared before them.
struct Pages : ::testing::Test {
    TestHost host{400, 300, true};
    SectorFrame frame;
    std::vector<std::uint32_t> saved;
    Recorder<TGPPage>* page = new Recorder<TGPPage>(1, saved);
    Recorder<TContainerObject>* box = new Recorder<TContainerObject>(2, saved);
    Recorder<CodeProbe>* inner = new Recorder<CodeProbe>(3, saved);
    Recorder<CodeProbe>* last = new Recorder<CodeProbe>(4, saved);
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        for (THQBaseWidget* w : std::initializer_list<THQBaseWidget*>{page, box, inner, last})
            w->SetVisible(true);
        page->SetMarkets("SZ, SH");
        // The ID of last: this is the widget that page passes its codes on to.
        page->SetNotifyCode("4");
        box->AddChild(inner, false);
        page->AddChild(box, false);
        page->AddChild(last, false);
        frame.AddGraphics(page);
        page->OnInitialize();
        frame.curPage = page;
    }
};

// Saves the page, changes states and code, then loads. The log 3, 2, 4, 1 shows children before
// their parent and siblings in the order they were added. The record under "99" matches no widget
// and is dropped, leaving four. The group "SH" is the one of the page's markets that the code
// belongs to.
TEST_F(Pages, AnUndoRecordKeepsEachWidgetsStateChildrenFirstAndRestoresTheCode) {
    page->FireSetCode(codeOf("600000.SH"), false);
    inner->state = 7, last->state = 8;
    TPageUndoData data;
    data.m_lstPageWidgetData["99"] = std::make_unique<TWidgetData>();  // an old record goes
    page->OnSavePageUndoData(data);
    EXPECT_EQ(saved, (std::vector<std::uint32_t>{3, 2, 4, 1}));
    EXPECT_EQ(data.m_strPageGroup, "SH");
    EXPECT_EQ(data.m_nPageID, 1);
    EXPECT_EQ(data.m_code.GetZelmCode(), "600000.SH");
    EXPECT_EQ(data.m_lstPageWidgetData.size(), 4u);

    // States and code must differ from the saved ones now, or the checks after loading would pass
    // without a restore.
    inner->state = 0, last->state = 0;
    page->FireSetCode(codeOf("000001.SZ"), false);
    // The code changes made so far may have been logged, so the list is emptied to leave just what
    // loading reports.
    frame.sectorCodes.clear();
    const int before = last->codeChanges;
    page->OnLoadPageUndoData(data);
    EXPECT_EQ(inner->state, 7);
    EXPECT_EQ(last->state, 8);
    EXPECT_EQ(page->CurrentCode(), "600000.SH");
    // The frame is told the code and the notified widget takes it.
    EXPECT_EQ(frame.sectorCodes, (std::vector<std::string>{"600000.SH"}));
    EXPECT_EQ(last->codeChanges, before + 1);
}

// CurrentName asks the frame for the security of the current code; no code or an unknown one gives
// an empty name. The empty list at the end covers the SetCurrentCode calls as well as the sector.
TEST_F(Pages, ThePagesCurrentNameIsItsSecuritysAndASectorIsNotToldTheFrame) {
    EXPECT_EQ(page->CurrentName(), "");
    page->SetCurrentCode("600000.SH");
    EXPECT_EQ(page->CurrentName(), "浦发银行");
    page->SetCurrentCode("999999.SH");
    EXPECT_EQ(page->CurrentName(), "");
    quotedata::CodeData sector;
    sector.Clear();
    sector.t = 2;
    sector.SetSectorName("Banks");
    page->FireSetCode(sector, false);
    EXPECT_TRUE(frame.sectorCodes.empty());
}

// Depth does not matter: inner, two levels down, counts like last. The page itself (1) does not,
// nor does a widget beside it (5), nor an ID that belongs to no widget here (0, 77).
TEST_F(Pages, AFocusedWidgetAnywhereInsideCountsAsTheFocusedChild) {
    struct Case {
        std::uint32_t focused;
        bool inside;
    };
    auto* outside = new CodeProbe(5);
    frame.AddGraphics(outside);
    for (const Case& k : {Case{3, true}, Case{4, true}, Case{2, true}, Case{1, false}, Case{5, false}, Case{0, false},
                          Case{77, false}}) {
        frame.StoreFocusedControlID(k.focused);
        EXPECT_EQ(page->HasFocusedChild(), k.inside) << k.focused;
    }
}

}  // namespace
}  // namespace widgets::test

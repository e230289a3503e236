// The rights container, the auto-fix container, the scroll strip and its
// layout, and the index bar.

#include "quotes/navigation/PageContainers.h"

#include "quotes/navigation/tests/NavKit.h"

#include <gtest/gtest.h>

namespace quotes::navigation::test {
namespace {

using widgets::TAlign;

struct Pages : ::testing::Test {
    // Declared before the frame, so it is destroyed after the frame that was given its address.
    TestHost host{600, 400, true};
    NavFrame frame;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
    }
    template <class C>
    C* box(std::uint32_t id, gfx::Rect rc) {
        // The widget is handed to the frame and not deleted here. Its rectangle is set by hand, so
        // a test starts from exact sizes instead of the result of a layout pass.
        auto* c = new C;
        c->SetID(id);
        c->SetVisible(true);
        frame.AddGraphics(c);
        c->SetLayouted(true);
        c->SetControlRect(rc, false);
        return c;
    }
    // The design size goes in before AddChild, so the container already finds it when the child
    // arrives. The caption follows the ID: child 11 is "C11".
    Probe* child(widgets::TContainerObject* c, std::uint32_t id, TAlign align = TAlign::alNone, int w = 0, int h = 0) {
        auto* p = new Probe(id, nullptr, align);
        p->SetInitWidth(w);
        p->SetInitHeight(h);
        p->SetCaption("C" + std::to_string(id));
        c->AddChild(p, true);
        return p;
    }
};

// Pieces keep their blanks and empty places, so "a, b" asks for " b" with the leading space, and a
// right stored as "b" would not match it. A text of nothing but blanks gives no pieces at all.
TEST(Permission, PiecesAreUntrimmedAndBlanksGiveNone) {
    EXPECT_EQ(PermissionPieces("a, b"), (std::vector<std::string>{"a", " b"}));
    EXPECT_EQ(PermissionPieces("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(PermissionPieces("   ").empty());
    std::vector<std::string> asked;
    auto check = [&](const std::string& r) {
        asked.push_back(r);
        return r == " b";
    };
    // An empty permission is granted without a question, while one of blanks is refused: it is not
    // empty, yet has no piece that could be granted.
    EXPECT_TRUE(PermissionGranted("", check));
    EXPECT_TRUE(asked.empty());
    // One granted piece is enough: "a" is refused, " b" is granted, and the whole permission
    // holds.
    EXPECT_TRUE(PermissionGranted("a, b", check));
    EXPECT_EQ(asked, (std::vector<std::string>{"a", " b"}));
    EXPECT_FALSE(PermissionGranted("  ", check));
}

// The first child is the one for a missing right, the second the one for a granted right. With no
// permission set the second shows, and it is aligned to fill the container.
TEST_F(Pages, ThePermissionContainerShowsTheChildThatFitsTheRight) {
    auto* p = box<TGPPermissionContainer>(1, {0, 0, 200, 100});
    auto* without = child(p, 11);
    auto* with = child(p, 12);
    p->RelayOut(false);
    EXPECT_FALSE(without->SelfVisible());
    EXPECT_TRUE(with->SelfVisible());
    EXPECT_EQ(with->Align(), TAlign::alClient);
    p->SetPermission("a, b");
    p->SetShowNoPermission(false);
    p->RelayOut(false);
    // Only the first two questions are compared, because more than one pass may ask and append the
    // same pieces again.
    ASSERT_GE(frame.asked.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(frame.asked.begin(), frame.asked.begin() + 2),
              (std::vector<std::string>{"a", " b"}));
    EXPECT_TRUE(without->SelfVisible());
    EXPECT_FALSE(with->SelfVisible());
    EXPECT_FALSE(p->CanAddTab());
    // The right granted later shows at the next pass; the tab stays refused.
    frame.rights.insert(" b");
    p->RelayOut(false);
    EXPECT_TRUE(with->SelfVisible());
    EXPECT_FALSE(p->CanAddTab());
}

// Choosing needs a pair of children. With a single child the refused right "x" must not touch its
// visibility, so a child hidden beforehand stays hidden.
TEST_F(Pages, APermissionContainerWithOneChildOnlyLaysOut) {
    auto* p = box<TGPPermissionContainer>(1, {0, 0, 200, 100});
    auto* only = child(p, 11);
    only->SetVisible(false);
    p->SetPermission("x");
    p->RelayOut(false);
    EXPECT_FALSE(only->SelfVisible());
}

TEST(AutoFix, ChildrenShowWhileTheyFit) {
    // Written by each call through the last argument, so a check always speaks of the latest call.
    bool filler = false;
    // Three 40-px top children in 100 px: two show.
    auto shown = AutoFixVisibility({{TAlign::alTop, 0, 40}, {TAlign::alTop, 0, 40}, {TAlign::alBottom, 0, 40}}, 300,
                                   100, filler);
    // The bottom child counts against the same height as the top ones: 40 + 40 = 80 fits in 100,
    // and 80 + 40 = 120 does not.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(filler);
    // A first child taller than the container still shows.
    shown = AutoFixVisibility({{TAlign::alTop, 0, 140}, {TAlign::alTop, 0, 10}}, 300, 100, filler);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    // Unaligned children against the width when no top child was met.
    shown = AutoFixVisibility({{TAlign::alNone, 250, 0}, {TAlign::alNone, 100, 0}, {TAlign::alNone, 60, 0}}, 200, 100,
                              filler);
    // A hidden child uses up no room: 250 is over 200 and is left out, then 100 and 100 + 60 = 160
    // both fit.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(filler);
    // ... and against the height after one.
    shown = AutoFixVisibility({{TAlign::alTop, 0, 30}, {TAlign::alClient, 500, 60}, {TAlign::alClient, 0, 20}}, 10, 100,
                              filler);
    // Once a top child has been met, widths no longer matter: 500 against a width of 10 still
    // shows. The heights decide, 30 + 60 = 90 fits and 90 + 20 = 110 does not.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    shown = AutoFixVisibility({}, 10, 10, filler);
    // With no children there is nothing to fill the space, so the filler is wanted.
    EXPECT_TRUE(filler);
}

TEST_F(Pages, TheAutoFixContainerAddsItsFillerAndHidesWhatDoesNotFit) {
    auto* c = box<TGPAutoFixContainer>(1, {0, 0, 300, 100});
    auto* a = child(c, 11, TAlign::alTop, 0, 40);
    auto* b = child(c, 12, TAlign::alTop, 0, 40);
    auto* d = child(c, 13, TAlign::alTop, 0, 40);
    // The filler is created here, which makes four children out of three. Filler() is read only
    // after this step.
    c->OnInitialize();
    ASSERT_EQ(c->Children().size(), 4u);
    EXPECT_EQ(c->Filler()->Caption(), "填充件");
    // Runs the fitting for the height of 100: two children take 80, the third would reach 120 and
    // hides, and the filler shows.
    c->OnSizeChange();
    EXPECT_TRUE(a->SelfVisible());
    EXPECT_TRUE(b->SelfVisible());
    EXPECT_FALSE(d->SelfVisible());
    EXPECT_TRUE(c->Filler()->SelfVisible());
}

// Each item gets a band on one long strip, starting where the band before it ends. The heights 20,
// 30 and 50 give the boundaries 20, 50 and 100, and the widths add up to 30 in the same way.
TEST(ScrollStrip, BandsFollowTheDesignSizesInRuns) {
    std::vector<TZrScrollItem> items(3);
    int w = 0, h = 0;
    ComputeScrollStrip(items, {{10, 20}, {10, 30}, {10, 50}}, 1, 1, w, h);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(w, 30);
    EXPECT_EQ((std::vector<int>{items[0].InitTop, items[0].InitBottom, items[1].InitTop, items[1].InitBottom,
                                items[2].InitTop, items[2].InitBottom}),
              (std::vector<int>{0, 20, 20, 50, 50, 100}));
    // Two per row: rows 20 and 30 high.
    std::vector<TZrScrollItem> four(4);
    ComputeScrollStrip(four, {{1, 10}, {1, 20}, {1, 30}, {1, 5}}, 1, 2, w, h);
    // A row is as high as its tallest item: max(10, 20) = 20 and max(30, 5) = 30, so the strip is
    // 50 high. Items of one row share its band, which is why the last item spans 20 to 50 though
    // it is designed 5 high.
    EXPECT_EQ(h, 50);
    EXPECT_EQ(four[1].InitTop, 0);
    EXPECT_EQ(four[1].InitBottom, 20);
    EXPECT_EQ(four[3].InitTop, 20);
    EXPECT_EQ(four[3].InitBottom, 50);
}

// The strip is 100 long with boundaries at 20, 50 and 100. A step that would cross a boundary is
// cut short there, so no item is skipped before its pause.
TEST(ScrollStrip, AdvancingStopsAtBoundariesAndWraps) {
    std::vector<TZrScrollItem> items(3);
    int w = 0, h = 0;
    ComputeScrollStrip(items, {{10, 20}, {10, 30}, {10, 50}}, 1, 1, w, h);
    int pause = 300;
    // Upward from 15, step 10: lands on 20 and pauses.
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdUp, 15, 10, 300, w, h, pause), 20);
    // Landing on a boundary resets the counter to 0, and a pause is then counted up from there. A
    // step that meets no boundary leaves it at 300, as the next call shows.
    EXPECT_EQ(pause, 0);
    pause = 300;
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdUp, 0, 10, 300, w, h, pause), 10);
    EXPECT_EQ(pause, 300);
    // Past the last boundary: the total, wrapped to 0.
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdUp, 95, 10, 300, w, h, pause), 0);
    // Downward from 0 starts at the total.
    pause = 300;
    // Position 0 and the total are the same place on the ring, so going down begins at 100 and
    // gives 100 - 10 = 90.
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdDown, 0, 10, 300, w, h, pause), 90);
    // 55 - 10 = 45 would cross the boundary at 50, so the step ends on 50 and the pause starts.
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdDown, 55, 10, 300, w, h, pause), 50);
    EXPECT_EQ(pause, 0);
    // Without pauses.
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdUp, 95, 10, 0, w, h, pause), 5);
    // An empty strip has no length to wrap by, so the position goes to 0.
    EXPECT_EQ(AdvanceScroll(items, TZrScrollDirection::sdLeft, 5, 3, 0, 0, 0, pause), 0);
}

// A blank before a number is accepted, so " 8" gives 8. Rejected pieces are reported in their
// order, the empty one included.
TEST(ScrollStrip, PiecesThatAreNoIntegerAreSkipped) {
    std::vector<std::string> bad;
    EXPECT_EQ(ScrollItemIDs("3,x,,7, 8", &bad), (std::vector<std::int64_t>{3, 7, 8}));
    EXPECT_EQ(bad, (std::vector<std::string>{"x", ""}));
}

TEST_F(Pages, TheScrollContainerPlacesItemsAroundTheStrip) {
    auto* c = box<TGPScrollContainer>(1, {0, 0, 100, 30});
    c->SetBorderType("right");
    child(c, 11, TAlign::alNone, 50, 20);
    child(c, 12, TAlign::alNone, 50, 30);
    child(c, 13, TAlign::alNone, 50, 50);
    // Reads the children's design sizes, so it has to follow the child calls. The bands are 0 to
    // 20, 20 to 50 and 50 to 100.
    c->BuildScrollItems();
    ASSERT_EQ(c->ScrollItems().size(), 3u);
    EXPECT_EQ(c->TotalHeight(), 100);
    // An item's top is its band start less the position: 50 - 90 = -40 for the third. The first
    // would be at 0 - 90 = -90, wholly above the view, so the total of 100 is added and it follows
    // the third at 10.
    c->SetPosition(90);
    c->RelayOut(false);
    const auto& kids = c->Children();
    EXPECT_EQ(kids[2]->GetControlRect().top, -40);
    EXPECT_EQ(kids[2]->GetControlRect().bottom, 10);
    EXPECT_EQ(kids[0]->GetControlRect().top, 10);
    EXPECT_EQ(kids[0]->GetControlRect().bottom, 30);
    // The item is stretched to the container's width of 100, although it is designed 50 wide.
    EXPECT_EQ(kids[0]->GetControlRect().right, 100);
    // A list of IDs chooses and orders the items; a bad piece is skipped.
    c->SetScrollItemList("13,bogus,11");
    ASSERT_EQ(c->ScrollItems().size(), 2u);
    EXPECT_EQ(c->ScrollItems()[0].ScrollObject->ID(), 13u);
    // Child 12 is not in the list, so it is hidden and appears among the unselected items.
    EXPECT_FALSE(kids[1]->SelfVisible());
    EXPECT_EQ(c->GetSelectedItems().size(), 2u);
    EXPECT_EQ(c->GetUnSelectedItems().front().Tag, 12u);
    c->SetScrollItems({12});
    // Choosing by ID and choosing by text keep one state, so the text reads back what the IDs set.
    EXPECT_EQ(c->ScrollItemList(), "12");
}

TEST_F(Pages, TheTimerScrollsAndPausesAtBoundaries) {
    auto* c = box<TGPScrollContainer>(1, {50, 40, 150, 70});
    c->SetBorderType("");
    child(c, 11, TAlign::alNone, 50, 20);
    child(c, 12, TAlign::alNone, 50, 30);
    c->BuildScrollItems();
    c->SetScrollStep(10);
    // After a boundary two ticks are spent waiting. The third moves on, which is why 20 is still
    // the position after two more ticks and 30 after the next.
    c->SetStopIntervalCount(2);
    host.cursorPos = {20, 20};  // outside
    c->OnTimerTick();
    EXPECT_EQ(c->Position(), 10);
    c->OnTimerTick();
    EXPECT_EQ(c->Position(), 20);  // a boundary: pause
    c->OnTimerTick();
    c->OnTimerTick();
    EXPECT_EQ(c->Position(), 20);
    c->OnTimerTick();
    EXPECT_EQ(c->Position(), 30);
    // The mouse over the container stops it.
    host.cursorPos = {60, 50};  // frame coordinates, inside
    c->OnTimerTick();
    EXPECT_EQ(c->Position(), 30);
}

// The strip is 50 long, the sum of 20 and 30. Pulling the mouse up by 10 raises the position by
// 10, and each move is measured from the previous mouse point, not from the press.
TEST_F(Pages, DraggingScrollsAlongTheAxisAndWrapsUntilTheMouseLeaves) {
    auto* c = box<TGPScrollContainer>(1, {0, 0, 100, 30});
    child(c, 11, TAlign::alNone, 50, 20);
    child(c, 12, TAlign::alNone, 50, 30);
    c->BuildScrollItems();
    gfx::Point down{10, 20}, up10{10, 10}, down25{10, 35 - 10}, outside{150, 10};
    c->OnLButtonDown(0, down);
    EXPECT_TRUE(host.capture);
    c->OnMouseMove(0, up10);
    EXPECT_EQ(c->Position(), 10);
    c->OnMouseMove(0, down25);  // 15 back down: wraps to 50 - 5
    EXPECT_EQ(c->Position(), 45);
    // x = 150 lies beyond the width of 100. Leaving ends the drag and releases the capture, so the
    // next move back inside changes nothing.
    c->OnMouseMove(0, outside);
    EXPECT_FALSE(host.capture);
    c->OnMouseMove(0, up10);
    EXPECT_EQ(c->Position(), 45);
}

TEST_F(Pages, TheChooserKeepsItsOwnCaptionsForNullAndItsChoiceOrdersTheItems) {
    auto* c = box<TGPScrollContainer>(1, {0, 0, 100, 30});
    child(c, 11, TAlign::alNone, 50, 20);
    // Hidden before the items are built, so 12 starts as available and 11 as chosen.
    child(c, 12, TAlign::alNone, 50, 30)->SetVisible(false);
    c->BuildScrollItems();
    std::vector<std::string> captions;
    std::size_t offered = 0;
    SetCommonUserConfigRunner([&](const std::string& a, const std::string& b, const std::string& d,
                                  const widgets::TZrCommonConfigItems& available,
                                  widgets::TZrCommonConfigItems& chosen) {
        captions = {a, b, d};
        offered = available.size();
        // The second run finds nothing left to offer, since both items are chosen by then. The
        // captions are stored before this return, so they can still be checked.
        if (available.empty())
            return false;
        chosen = {available.front(), chosen.front()};
        return true;
    });
    // Setting the property opens the chooser at once. Each "null" piece reaches it as an empty
    // caption, and the answer, 12 before 11, becomes the item list.
    c->SetShowUserConfig("null,null,null");
    EXPECT_EQ(captions, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(offered, 1u);
    EXPECT_EQ(c->ScrollItemList(), "12,11");
    c->SetShowUserConfig("设置,可选,已选");
    EXPECT_EQ(captions, (std::vector<std::string>{"设置", "可选", "已选"}));
    // The runner captures this test's locals by reference, so it must not stay installed after the
    // test ends.
    SetCommonUserConfigRunner(nullptr);
}

TEST_F(Pages, IndexListShowsAndOrdersTheNamedCells) {
    auto* bar = box<TIndexBarContainer>(1, {0, 0, 500, 30});
    for (int i = 0; i < 5; ++i) {
        auto* cell = new TIndexItemContainer;
        cell->SetID(std::uint32_t(20 + i));
        cell->SetIndexName("I" + std::to_string(i));
        cell->SetVisible(i < 3);
        bar->AddChild(cell, true);
    }
    // Takes the starting list from the cells that are visible, so I3 and I4 are known but not
    // listed.
    bar->OnInitialize();
    EXPECT_EQ(bar->IndexList(), "I0,I1,I2");
    EXPECT_EQ(bar->AllIndexList().size(), 5u);
    // The blank before I3 is dropped when names are matched. The children themselves are put in
    // the listed order, so walking them gives I3 before I1.
    bar->SetIndexList(" I3,I1");
    std::vector<std::string> shown;
    for (auto* c : bar->Children())
        if (c->SelfVisible())
            shown.push_back(static_cast<TIndexItemContainer*>(c)->IndexName());
    EXPECT_EQ(shown, (std::vector<std::string>{"I3", "I1"}));
    // A name no cell has still counts.
    bar->SetIndexList("I4,none,I0");
    int visible = 0;
    for (auto* c : bar->Children())
        visible += c->SelfVisible() ? 1 : 0;
    // Three names keep three cells visible, though just I4 and I0 are found, and the list reads
    // back with the unknown name still in it.
    EXPECT_EQ(visible, 3);
    EXPECT_EQ(bar->IndexList(), "I4,none,I0");
}

// The settings dialog answers after its loop: its names reach the bar, and
// an answer for a bar freed meanwhile (a layout reload) is dropped.
TEST_F(Pages, TheSettingsAnswerReachesOnlyABarStillThere) {
    std::vector<std::string> offered, all;
    std::vector<std::function<void(const std::vector<std::string>&)>> answers;
    widgets::TGraphicsFrame* asked = nullptr;
    // Kept so that the runner in place before can be put back at the end; the one set here refers
    // to this test's locals.
    const TIndexBarConfigRunner installed = IndexBarConfigRunner();
    SetIndexBarConfigRunner([&](widgets::TGraphicsFrame* f, const std::vector<std::string>& a,
                                const std::vector<std::string>& s,
                                std::function<void(const std::vector<std::string>&)> chosen) {
        asked = f;
        all = a;
        offered = s;
        // The answer is stored instead of called, which lets the test reply after SetCustomize has
        // returned, as the dialog does.
        answers.push_back(std::move(chosen));
    });
    auto* bar = box<TIndexBarContainer>(1, {0, 0, 500, 30});
    for (int i = 0; i < 3; ++i) {
        auto* cell = new TIndexItemContainer;
        cell->SetID(std::uint32_t(20 + i));
        cell->SetIndexName("I" + std::to_string(i));
        cell->SetVisible(i < 2);
        bar->AddChild(cell, true);
    }
    bar->OnInitialize();
    bar->SetCustomize(true);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(asked, &frame);
    EXPECT_EQ(all, (std::vector<std::string>{"I0", "I1", "I2"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"I0", "I1"}));
    // The property works as a trigger: it reads false again after the request, so setting it to
    // true once more asks again.
    EXPECT_FALSE(bar->Customize());
    answers[0]({"I2", "I0"});
    EXPECT_EQ(bar->IndexList(), "I2,I0");

    bar->SetCustomize(true);
    ASSERT_EQ(answers.size(), 2u);
    // From here on the bar pointer must not be used. The stored answer is what gets called next.
    frame.RemoveGraphics(1);
    ASSERT_FALSE(frame.GetGraphicsByID(1));
    answers[1]({"I1"});  // nothing to reach, nothing touched
    SetIndexBarConfigRunner(installed);
}

TEST_F(Pages, AnIndexCellClickOpensItsIndex) {
    auto* cell = box<TIndexItemContainer>(1, {0, 0, 80, 30});
    cell->SetIndexName("000001.SH");
    std::vector<std::string> opened;
    SetIndexCellOpener([&](const std::string& c) { opened.push_back(c); });
    // The cell is 80 wide, so x = 90 misses it and opens nothing; one entry is expected from two
    // presses.
    gfx::Point in{10, 10}, out{90, 10};
    cell->OnLButtonDown(0, in);
    cell->OnLButtonDown(0, out);
    SetIndexCellOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"000001.SH"}));
}

}  // namespace
}  // namespace quotes::navigation::test

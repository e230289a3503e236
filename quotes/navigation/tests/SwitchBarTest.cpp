// Switch bars: button places, the tab band, scrolling to the current item,
// clicks, the sector switch bar's buttons and short key, the sector
// toolbar's items, macros and history; painted with the pinned fonts.

#include "quotes/navigation/SwitchBar.h"

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/navigation/tests/NavKit.h"

#include <gtest/gtest.h>

namespace quotes::navigation::test {
namespace {

namespace L = SwitchBarLayout;

// Every character 10 pixels: an item of n characters is 10n + 25 wide.
int tenPerChar(const std::string& s) { return int(s.size()) * 10; }

std::vector<TSwitchDataItem> items(int n) {
    auto v = std::vector<TSwitchDataItem>(std::size_t(n));
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)].SDIName = "S" + std::to_string(i % 10);  // 2 chars: 45 px
    return v;
}

TEST(SwitchBarLayout, ButtonsSit18ApartFromEitherEnd) {
    const gfx::Rect client{0, 0, 300, 22};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(L::ButtonRect(client, i, false), (gfx::Rect{300 - 2 - 18 * i - 16, 2, 300 - 2 - 18 * i, 18}));
        EXPECT_EQ(L::ButtonRect(client, i, true), (gfx::Rect{2 + 18 * i, 2, 2 + 18 * i + 16, 18}));
    }
}

TEST(SwitchBarLayout, TheBandLeaves20And58WithoutButtonsAnd20PerButton) {
    const gfx::Rect rc{0, 0, 400, 22};
    EXPECT_EQ(L::TabBand(rc, {}, {}, 20), (gfx::Rect{20, 0, 342, 22}));
    EXPECT_EQ(L::TabBand(rc, {16}, {16, 16, 16}, 20), (gfx::Rect{20, 0, 340, 22}));
}

TEST(SwitchBarLayout, ATabReachingTheBandsEndIsNotDrawn) {
    // Band 20..155: two 45-px tabs end at 110; a third would end at 155 exactly.
    auto v = items(3);
    const gfx::Rect band{20, 0, 155, 20};
    EXPECT_EQ(L::CalcVisibleRange(v, 0, band, tenPerChar), 1);
    bool all = true;
    const auto tabs = L::Tabs(v, 0, band, all);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_FALSE(all);
    EXPECT_EQ(tabs[1].rect, (gfx::Rect{65, 0, 110, 20}));
    // One pixel more and it fits.
    EXPECT_EQ(L::CalcVisibleRange(v, 0, {20, 0, 156, 20}, tenPerChar), 2);
}

TEST(SwitchBarLayout, ScrollingToTheCurrentItemStepsOneAtATimeAndFallsBackAfter50) {
    auto v = items(80);
    const gfx::Rect band{20, 0, 20 + 45 * 6 + 1, 20};  // six tabs fit
    int end = 0, steps = 0;
    // Item 30 from start 0: 25 single steps bring it to the last visible place.
    int start = L::ScrollToCurrent(v, 0, 30, band, tenPerChar, end, &steps);
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(start, 25);
    EXPECT_EQ(end, 30);
    // The 60th item (index 59) takes 54 steps: the start falls back to 0.
    start = L::ScrollToCurrent(v, 0, 59, band, tenPerChar, end, &steps);
    EXPECT_EQ(steps, 54);
    EXPECT_EQ(start, 0);
    // Backwards a single jump.
    start = L::ScrollToCurrent(v, 40, 3, band, tenPerChar, end, &steps);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(steps, 1);
}

TEST(SwitchBarLayout, TheHitBandIgnoresTheButtons) {
    auto v = items(3);
    for (auto& i : v)
        i.SDIWidth = 45;
    const gfx::Rect client{0, 0, 200, 22};  // hit band 20..142
    EXPECT_EQ(L::ItemAt(v, 0, client, 20, {19, 5}), -1);
    EXPECT_EQ(L::ItemAt(v, 0, client, 20, {20, 5}), 0);
    EXPECT_EQ(L::ItemAt(v, 0, client, 20, {100, 5}), 1);
    // The third tab would end at 155 > 142: the search ends.
    EXPECT_EQ(L::ItemAt(v, 0, client, 20, {120, 5}), -1);
    EXPECT_EQ(L::ItemAt(v, 1, client, 20, {70, 5}), 2);
}

struct Bars : ::testing::Test {
    TestHost host{600, 200, false};
    NavFrame frame;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
    }
    template <class B>
    B* bar(std::uint32_t id, int width = 400) {
        auto* b = new B;
        b->SetID(id);
        b->SetVisible(true);
        frame.AddGraphics(b);
        b->SetLayouted(true);
        b->SetControlRect({0, 0, width, 22}, false);
        b->OnInitialize();
        b->_OnInnerShow();
        return b;
    }
    void paint(widgets::TGraphicsObject* o) {
        gfx::Bitmap bmp(o->Width(), o->Height(), 0);
        gfx::ImageCanvas dc(bmp);
        gfx::Rect rc{0, 0, o->Width(), o->Height()}, inv = rc;
        o->PaintBkgnd(dc, rc, inv);
    }
};

TEST_F(Bars, ItemsAreKeyedByNameWithoutRegardToCase) {
    auto* b = bar<TGPSectorSwitchBar>(1);
    b->AddItem(-1, "Tech", "", "");
    b->AddItem(-1, "TECH", "", "");
    b->AddItem(0, "Bank", "", "");
    b->AddItem(99, "Auto", "", "");
    ASSERT_EQ(b->Count(), 3);
    EXPECT_EQ(b->Items()[0].SDIName, "Bank");
    EXPECT_EQ(b->GetIndexByName("tech"), 1);
    b->DeleteItem(7);     // out of range: nothing
    b->ModifyCurrent(1);  // no current item: nothing
    EXPECT_EQ(b->Count(), 3);
    EXPECT_EQ(b->CurrentName(), "");
}

TEST_F(Bars, TheSectorSwitchBarsButtonsSitRightToLeftAndTheShrinkButtonLeft) {
    auto* b = bar<TGPSectorSwitchBar>(1, 300);
    ASSERT_EQ(b->RightButtons().size(), 3u);
    EXPECT_EQ(b->RightButtons()[0]->ControlRect(), (gfx::Rect{282, 2, 298, 18}));
    EXPECT_EQ(b->RightButtons()[2]->ControlRect(), (gfx::Rect{246, 2, 262, 18}));
    EXPECT_EQ(b->BtnShrink()->ControlRect(), (gfx::Rect{2, 2, 18, 18}));
}

TEST_F(Bars, ClosingTheOnlyItemDoesNothingAndTheFirstOfSeveralMakesTheNextFirstCurrent) {
    auto* report = new Probe(9);
    frame.AddGraphics(report);
    auto* b = bar<TGPSectorSwitchBar>(1);
    b->SetReportID("9");
    b->SetCode(sectorCode("A"), false);
    b->CloseCurrent();
    EXPECT_EQ(b->Count(), 1);
    b->SetCode(sectorCode("B"), false);
    b->SetCode(sectorCode("C"), false);
    b->SetCurrentName("A");
    b->CloseCurrent();
    EXPECT_EQ(b->Count(), 2);
    EXPECT_EQ(b->CurrentName(), "B");
    EXPECT_EQ(report->Code().GetSectorName(), "B");
    // No current item: the first becomes current.
    b->SetCurrentName("nothing");
    b->CloseCurrent();
    EXPECT_EQ(b->CurrentName(), "B");
}

TEST_F(Bars, AReportIDThatIsNoNumberInformsNoWidget) {
    auto* report = new Probe(0);
    report->SetID(5);
    frame.AddGraphics(report);
    auto* b = bar<TGPSectorSwitchBar>(1);
    for (const char* id : {"x5", "", "5.0"}) {
        b->SetReportID(id);
        EXPECT_NO_THROW(b->OnSelItem("A"));
    }
    EXPECT_EQ(report->Code().t, 0);
    b->SetReportID("5");
    b->OnSelItem("A");
    EXPECT_EQ(report->Code().GetSectorName(), "A");
}

TEST_F(Bars, TheShortKeyCyclesOnlyWithTwoItemsOrMore) {
    auto* b = bar<TGPSectorSwitchBar>(1);
    b->SetCode(sectorCode("A"), false);
    b->OnShortKey();
    EXPECT_EQ(b->CurrentName(), "A");
    b->SetCode(sectorCode("B"), false);
    b->OnShortKey();
    EXPECT_EQ(b->CurrentName(), "A");  // after the last: the first
    b->OnShortKey();
    EXPECT_EQ(b->CurrentName(), "B");
}

TEST_F(Bars, PaintingMeasuresTabsAndEnablesTheScrollButtons) {
    auto* b = bar<TGPSectorSwitchBar>(1, 300);
    for (int i = 0; i < 30; ++i)
        b->SetCode(sectorCode("板块" + std::to_string(i)), false);
    paint(b);
    EXPECT_GT(b->Items()[0].SDIWidth, 25);
    // The current item (the last) is visible: the start moved, left works.
    EXPECT_GT(b->StartIndex(), 0);
    EXPECT_EQ(b->EndIndex(), 29);
    EXPECT_TRUE(b->BtnLeft()->Enable());
    EXPECT_FALSE(b->BtnRight()->Enable());
    b->ShowPrior();
    EXPECT_EQ(b->CurrentName(), "板块28");
}

TEST_F(Bars, TabsAreRoundedBoxesOpenBelowTheBandWithTheCurrentOneHighlighted) {
    auto* b = bar<TGPSectorSwitchBar>(1, 300);
    b->SetCode(sectorCode("A"), false);
    b->SetCode(sectorCode("BB"), false);
    b->SetCurrentName("A");
    gfx::RecordingCanvas dc(300, 22);
    gfx::Rect rc{0, 0, 300, 22}, inv = rc;
    b->PaintBkgnd(dc, rc, inv);
    const auto tabs = dc.opsOf(gfx::OpKind::RoundRect);
    ASSERT_EQ(tabs.size(), 2u);
    // The band starts after the shrink button (16 + 4) and 2 below the top;
    // the recording canvas measures ASCII at half the font height.
    EXPECT_EQ(tabs[0].rect.left, 20);
    EXPECT_EQ(tabs[0].rect.top, 2);
    EXPECT_EQ(tabs[0].rect.bottom, 22 + 20);
    EXPECT_EQ(tabs[0].rect.right, tabs[1].rect.left);
    EXPECT_EQ(tabs[0].points.front(), (gfx::Point{13, 13}));
    // Only the current tab takes the highlight colours.
    EXPECT_NE(tabs[0].state.brush.color, tabs[1].state.brush.color);
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"A", "BB"}));
}

TEST_F(Bars, AClickOnATabMakesItCurrentAndSelectsIt) {
    auto* report = new Probe(9);
    frame.AddGraphics(report);
    auto* b = bar<TGPSectorSwitchBar>(1);
    b->SetReportID("9");
    b->SetCode(sectorCode("A"), false);
    b->SetCode(sectorCode("B"), false);
    paint(b);
    gfx::Point p{20 + b->Items()[0].SDIWidth / 2, 10};
    b->OnLButtonDown(0, p);
    EXPECT_EQ(b->CurrentName(), "A");
    EXPECT_EQ(report->Code().GetSectorName(), "A");
}

TEST_F(Bars, ToolBarItemsExpandTheirMacros) {
    frame.Add(frame.User(), "我的自选股");
    frame.Add(frame.User(), "Mine");
    auto* b = bar<TGPSectorToolBar>(1);
    b->SetHisSecortStr("H1,H2");
    b->SetItemsText("A,[usersector],[other],[x],[HISSECTOR],a");
    b->RebuildItems();
    std::vector<std::string> names;
    for (const auto& i : b->Items())
        names.push_back(i.SDIName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "我的自选股", "Mine", "[x]", "H1", "H2"}));
    // A user sector made current shows the user's sectors only.
    b->SetCurrentName("mine");
    EXPECT_TRUE(b->IsUserSector());
    EXPECT_EQ(b->Count(), 2);
}

TEST_F(Bars, TheToolBarsHistoryKeepsTenAndItsItemsFollowIt) {
    auto* b = bar<TGPSectorToolBar>(1);
    b->SetItemsText("Fixed");
    b->RebuildItems();
    for (int i = 1; i <= 11; ++i)
        b->SetCode(sectorCode("S" + std::to_string(i)), false);
    ASSERT_EQ(b->History().size(), 10u);
    EXPECT_EQ(b->History().front(), "S11");
    EXPECT_EQ(b->History().back(), "S2");
    EXPECT_EQ(b->GetIndexByName("S1"), -1);
    EXPECT_EQ(b->Count(), 11);
    // Newest before the previous newest.
    EXPECT_LT(b->GetIndexByName("S11"), b->GetIndexByName("S10"));
    EXPECT_EQ(b->CurrentName(), "S11");
    // Selecting runs the stock list and empties the page's code.
    b->OnSelItem("S5");
    EXPECT_EQ(frame.stockLists.back(), "S5");
    EXPECT_EQ(b->HisSecortStr().substr(0, 8), "S11,S10,");
}

TEST_F(Bars, TheMoreButtonNeedsATreeWidgetAndShowsIt) {
    auto* plain = bar<TGPSectorToolBar>(1);
    EXPECT_EQ(plain->BtnMore(), nullptr);
    EXPECT_EQ(plain->RightButtons().size(), 2u);
    auto* tree = new Probe(77);
    tree->SetVisible(false);
    frame.AddGraphics(tree);
    auto* b = new TGPSectorToolBar;
    b->SetID(2);
    b->SetSectorTreeID("77");
    b->SetVisible(true);
    frame.AddGraphics(b);
    b->SetLayouted(true);
    b->SetControlRect({0, 0, 300, 22}, false);
    b->OnInitialize();
    ASSERT_NE(b->BtnMore(), nullptr);
    EXPECT_EQ(b->RightButtons()[0], b->BtnMore());
    b->ShowSectorTree();
    EXPECT_TRUE(tree->SelfVisible());
    // Hints over the buttons.
    b->_OnInnerShow();
    gfx::Point over{b->BtnLeft()->ControlRect().left + 3, 5};
    b->OnMouseMove(0, over);
    EXPECT_EQ(frame.hint, "前一个板块");
    EXPECT_TRUE(frame.hintShown);
    gfx::Point away{5, 5};
    b->OnMouseMove(0, away);
    EXPECT_FALSE(frame.hintShown);
}

}  // namespace
}  // namespace quotes::navigation::test

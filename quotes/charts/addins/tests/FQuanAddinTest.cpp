/*
 * Drives the price-adjustment buttons that sit on a daily chart's ex-rights events, and checks
 * both their look and the adjustment calls they cause. A mode set on the chart changes every
 * button together; clicks set an anchor button and a direction, and count only while no chart-wide
 * mode is on. The fixture puts events on bars 150, 170 and 190, and the data source records
 * adjustment calls in af. State() flattens the buttons into one string, so a test compares them at
 * once.
 */
#include "quotes/charts/addins/UKLineFQuanAddin.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"

#include <gtest/gtest.h>

namespace quotes::charts::addins::test {
namespace {

using AF = std::tuple<bool, int, double>;

struct FQuan : ::testing::Test {
    void SetUp() override {
        c.data.MakeDays(200);
        // Three events inside the bars (entry 0 is no event of its own).
        const auto& d = c.data.dates;
        events = {19900101, static_cast<double>(d[150]), static_cast<double>(d[170]), static_cast<double>(d[190])};
        c.data.data[kItemExRights] = events;
        c.data.eventTexts[d[170]] = "10派3元";
        c.AddPriceAddins("TKLineFQuanAddin");
        c.LoadData();
        addin = c.PriceAddin<TKLineFQuanAddin>("KLineFQuanAddin");
        ASSERT_NE(addin, nullptr);
        ASSERT_EQ(addin->Buttons().size(), 3u);
        // Drops whatever calls loading recorded, so af holds only those a test causes.
        c.data.af.clear();
    }
    void Click(int i) { addin->OnClickedButton(addin->Buttons()[static_cast<std::size_t>(i)], {0, 0}); }
    // For each button: D or u for down or up, the glyph, then * if it is the anchor.
    std::string State() {
        std::string s;
        for (const TGPFQButton* b : addin->Buttons())
            s += std::string(b->IsDown() ? "D" : "u") + b->Glyph() + (b->MasterButton() ? "*" : "") + " ";
        return s;
    }

    AddinChart c;
    std::vector<double> events;
    TKLineFQuanAddin* addin = nullptr;
};

TEST_F(FQuan, TheChartWideModeSetsEveryButtonAndTheSpaceBarCyclesIt) {
    EXPECT_EQ(State(), "u┏ u┏ u┏ ");
    c.price->SetAuthority(1);
    EXPECT_EQ(State(), "D┏ D┏ D┏ ");
    c.price->SetAuthority(2);
    EXPECT_EQ(State(), "D┓ D┓ D┓ ");
    c.price->SetAuthority(0);
    EXPECT_EQ(State(), "u┏ u┏ u┏ ");
    c.data.af.clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(addin->OnKeyDown(32, 0));  // the pane still sees the key
    // The bool is true for the two chart-wide modes, and false for clicks and for the return to no
    // adjustment. 1138 goes with ┏, 1137 with ┓ and 1136 with none.
    EXPECT_EQ(c.data.af, (std::vector<AF>{{true, 1138, 0}, {true, 1137, 0}, {false, 1136, 0}}));
    EXPECT_EQ(c.price->Authority(), 0);
}

TEST_F(FQuan, ClicksAdjustBackwardFromAButtonThenForwardUpToItThenNot) {
    Click(1);
    EXPECT_EQ(State(), "u┏ D┏* D┏ ");
    Click(1);
    EXPECT_EQ(State(), "D┓ D┓* u┏ ");
    Click(1);
    EXPECT_EQ(State(), "u┏ u┏ u┏ ");
    // Entry 0 has no button, so button 1 belongs to events[2], the event of bar 170.
    EXPECT_EQ(c.data.af, (std::vector<AF>{{false, 1138, events[2]}, {false, 1137, events[2]}, {false, 1136, 0}}));
    // Another button while backward is on moves the anchor, keeping the
    // direction; while forward is on, likewise.
    Click(0);
    // Button 2 becomes the anchor with ┏ still on. Its second click turns to ┓, and the click on
    // button 0 then moves the ┓ anchor there.
    Click(2);
    EXPECT_EQ(State(), "u┏ u┏ D┏* ");
    Click(2);
    Click(0);
    EXPECT_EQ(State(), "D┓* u┏ u┏ ");
}

TEST_F(FQuan, AClickUnderAChartWideModeDoesNothing) {
    for (int mode : {1, 2}) {
        c.price->SetAuthority(mode);
        const std::string before = State();
        c.data.af.clear();
        Click(1);
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(c.data.af.empty());
    }
}

TEST_F(FQuan, ButtonsSitOverTheirBarsAndHideOutsideTheView) {
    const TGPFQButton* b = addin->Buttons()[1];
    // Ten characters of date and the carriage return make up the 11 bytes.
    EXPECT_EQ(b->Tooltip().substr(0, 11), std::to_string(c.data.dates[170]).insert(4, "-").insert(7, "-") + "\r");
    EXPECT_EQ(b->Tooltip().substr(11), "10派3元");
    const auto& vc = c.price->GetVCKLine();
    // Bar 150 has to be in view at first, or the zoom loop below would not run and the hidden
    // button would prove nothing about zooming.
    ASSERT_LE(vc.StartCycle(), 150);
    EXPECT_TRUE(b->Visible());
    const int x = vc.Logic2Window({170.0, 0}).x;
    // x is the left edge of bar 170; the 15-pixel square starts 5 pixels left of the bar's centre.
    EXPECT_EQ(b->ControlRect(), (gfx::Rect{x + vc.HalfKLine() - 5, 10, x + vc.HalfKLine() + 10, 25}));
    // Zoomed in to the newest bars, the event of bar 150 leaves the view.
    while (c.price->GetVCKLine().StartCycle() <= 150 && c.price->ZoomIn()) {}
    c.price->RecalcAllDrawData();
    EXPECT_FALSE(addin->Buttons()[0]->Visible());
    EXPECT_TRUE(addin->Buttons()[2]->Visible());
}

TEST(FQuanNoEvents, ASingleEntryMakesNoButtonsAndLeavesTheAdjustmentAlone) {
    AddinChart c;
    c.data.MakeDays(100);
    c.data.data[kItemExRights] = {19900101};
    c.AddPriceAddins("TKLineFQuanAddin");
    c.LoadData();
    auto* addin = c.PriceAddin<TKLineFQuanAddin>("KLineFQuanAddin");
    ASSERT_NE(addin, nullptr);
    EXPECT_TRUE(addin->Buttons().empty());
    EXPECT_TRUE(c.data.af.empty());
}

}  // namespace
}  // namespace quotes::charts::addins::test

// The combo box: geometry, the menu choice and its script event, the
// selection rules and the press-and-release click.

#include "core/rtti/PublishedClass.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/report/ReportClasses.h"
#include "widgets/report/UGPComboBox.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// A window whose pop-up menu answers the chosen command.
class MenuHost : public TestHost {
public:
    using TestHost::TestHost;
    // Answers at once instead of waiting for a user, so the whole click, from menu to selection to
    // script, is over when OnLButtonUp returns. Both arguments are kept for the test to check.
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point screen) override {
        shown = items;
        at = screen;
        return choose;
    }
    std::vector<TMenuItem> shown;
    gfx::Point at;
    // Counted from 1, while the selection counts from 0: a test that sets 3 ends with CurSel() 2.
    int choose = 0;
};

// The host is declared before the frame, so it is destroyed after it and outlives the frame
// attached to it. The combo is a plain pointer because the frame takes it over in AddGraphics.
struct Combo : ::testing::Test {
    MenuHost host{400, 100, true};
    TestFrame frame;
    TGPComBoBox* combo = new TGPComBoBox;
    void SetUp() override {
        frame.AttachHost(&host);
        combo->SetID(3);
        combo->SetVisible(true);
        combo->SetControlRect({0, 0, 400, 20}, false);
        combo->beforeTextLen = 60;
        combo->behindButtonLen = 40;
        ASSERT_TRUE(frame.AddGraphics(combo));
        combo->OnFirstShow();
        combo->AppendItem("日线", 1, "day");
        combo->AppendItem("周线", 2, "week");
        // The quotes in both texts and the number 77 are there for the script test, which looks
        // for each of them in the call.
        combo->AppendItem("说\"明\"", 77, "a \"quoted\" text");
    }
};

TEST_F(Combo, BoxAndButtonTakeTheirPlacesAndTheBoxIsCapped) {
    const auto [box, button] = combo->CalcComboRect();
    // The box starts at beforeTextLen, 60, and stops at 250, a width of 190, although the button
    // only starts at 400 - 40 = 360.
    EXPECT_EQ(box, (gfx::Rect{60, 0, 250, 20}));
    EXPECT_EQ(button, (gfx::Rect{360, 0, 400, 20}));
    EXPECT_EQ(combo->Box()->ControlRect(), box);
    EXPECT_EQ(combo->GetWidgetType(), 10023);
}

TEST_F(Combo, TheDropButtonIsASquareAndTheCaptionStopsBeforeIt) {
    TGPComboBoxControl* box = combo->Box();
    box->SetRect({0, 0, 150, 20});
    box->SetCaption("600000");
    box->TextAlign = 1 | 4;
    gfx::RecordingCanvas dc(400, 100);
    gfx::Rect rc = box->ControlRect(), inv = rc;
    box->Draw(dc, rc, inv);
    const auto fills = dc.opsOf(gfx::OpKind::FillRect);
    // The square is 20 - 2 = 18 a side. Its frames take 3 at the left and top and 2 at the right
    // and bottom, which leaves 13 by 13. The check needs this fill to be the last one Draw makes.
    ASSERT_FALSE(fills.empty());
    // The block colour fills the square (131, 1) .. (149, 19) less its frames.
    EXPECT_EQ(fills.back().rect, (gfx::Rect{134, 4, 147, 17}));
    const auto texts = dc.opsOf(gfx::OpKind::DrawText);
    const auto outs = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_FALSE(texts.empty() && outs.empty());
    // Centred in 3 .. 130: it starts right of Left + 3 and ends before Right - 20.
    const gfx::Point at = outs.empty() ? texts[0].rect.topLeft() : outs[0].points[0];
    EXPECT_GE(at.x, 3);
    EXPECT_LT(at.x + dc.textExtent("600000").cx, 131);
}

TEST_F(Combo, ChoosingTheThirdItemSelectsItAndRunsTheScriptWithAQuotedText) {
    combo->s_onselitem = "onsel";
    host.choose = 3;
    gfx::Point p{100, 10};
    // Press and release at one point make a click. The menu opens on the release, so the answer
    // must be set before it.
    combo->Box()->OnLButtonDown(MK_LBUTTON, p);
    combo->Box()->OnLButtonUp(0, p);
    ASSERT_EQ(host.shown.size(), 3u);
    EXPECT_EQ(host.at, (gfx::Point{1060, 1000}));  // the box's top-left on the screen
    EXPECT_EQ(combo->CurSel(), 2);
    EXPECT_EQ(combo->OutText(), "说\"明\"");
    // One choice runs one script. The item's number is searched with a space on both sides, so
    // that digits inside the handle can't match it.
    ASSERT_EQ(frame.scripts.size(), 1u);
    const std::string& call = frame.scripts[0];
    EXPECT_NE(call.find("onsel"), std::string::npos);
    EXPECT_NE(call.find(" 77 "), std::string::npos);
    // The quotes reach the script as the four characters \x22, so they can't end the quoted
    // argument early. The shown text above keeps its plain quotes.
    EXPECT_NE(call.find("a \\x22quoted\\x22 text"), std::string::npos);
    EXPECT_NE(call.find(std::to_string(combo->Handle())), std::string::npos);
}

TEST_F(Combo, SelectionRulesAndAPressReleasedOutside) {
    combo->SetCurSel(1);
    EXPECT_EQ(combo->OutText(), "周线");
    // An index past the end is not ignored: it drops the selection of item 1 made above and
    // empties the text.
    combo->SetCurSel(3);  // one past the last
    EXPECT_EQ(combo->CurSel(), -1);
    EXPECT_EQ(combo->OutText(), "");
    // Selects again first, as otherwise the -1 left by the previous step would hide whether -4
    // clears.
    combo->SetCurSel(0);
    combo->SetCurSel(-4);  // a negative index clears as well
    EXPECT_EQ(combo->CurSel(), -1);
    combo->SetCurSel(0);
    // Clearing the items drops the selection but leaves the text on show, so a text that isn't
    // empty does not mean that an item is selected.
    combo->ClearItems();
    EXPECT_EQ(combo->CurSel(), -1);
    EXPECT_EQ(combo->OutText(), "日线");

    // With an empty list the host would record an empty menu, and the checks below would pass even
    // if the menu had opened.
    combo->AppendItem("x", 0, "");
    gfx::Point in{100, 10}, out{300, 10};
    combo->Box()->OnLButtonDown(MK_LBUTTON, in);
    combo->Box()->OnLButtonUp(0, out);
    EXPECT_TRUE(host.shown.empty());
    combo->SetEnable(false);
    combo->Box()->OnLButtonDown(MK_LBUTTON, in);
    combo->Box()->OnLButtonUp(0, in);
    EXPECT_TRUE(host.shown.empty());
}

}  // namespace
}  // namespace widgets::test

namespace widgets::test {
namespace {

TEST(ComboClasses, TheTagMakesAComboBoxWhoseAttributesAreReachedByName) {
    TWidgetRegistry tags;
    RegisterReportTags(tags);
    // No frame takes this widget over, so the test owns it.
    std::unique_ptr<THQBaseWidget> w(tags.CreateWidgetByTag("COMBOBOX"));
    auto* combo = dynamic_cast<TGPComBoBox*>(w.get());
    ASSERT_NE(combo, nullptr);
    core::rtti::TPublishedRegistry reg;
    reg.Register("TGraphicsObject");
    reg.Register("THQBaseWidget", "TGraphicsObject");
    RegisterReportClasses(reg);
    EXPECT_TRUE(reg.SetProp(*combo, "beforeTextLen", core::rtti::TPropValue(std::int64_t(60))));
    EXPECT_TRUE(reg.SetProp(*combo, "s_onselitem", core::rtti::TPropValue(std::string("pick"))));
    EXPECT_TRUE(reg.SetProp(*combo, "IsTopAlign", core::rtti::TPropValue(std::int64_t(1))));
    EXPECT_EQ(combo->beforeTextLen, 60);
    EXPECT_EQ(combo->s_onselitem, "pick");
    // Set on the combo by name but read from the box inside it, so the property has to be passed
    // on.
    EXPECT_TRUE(combo->Box()->IsTopAlign);
    combo->AppendItem("a", 1, "");
    // Works through the selection rules and not on a bare field: OutText follows. The item must be
    // there first, or index 0 would be past the end.
    EXPECT_TRUE(reg.SetProp(*combo, "CurSel", core::rtti::TPropValue(std::int64_t(0))));
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(*combo, "OutText")), "a");
}

// The page closes during the box's menu (the window's menu then answers 0):
// its frame, the combo and the box go with it, and the click touches none of
// them afterwards.
TEST(ComboFreed, APageClosedDuringTheMenuLeavesTheClickTouchingNothing) {
    struct ClosingHost : TestHost {
        using TestHost::TestHost;
        int PopupMenu(const std::vector<TMenuItem>&, gfx::Point) override {
            page.reset();
            return 0;
        }
        // Held by the host so that PopupMenu can destroy the page while the box's OnLButtonUp is
        // still running.
        std::unique_ptr<TestFrame> page = std::make_unique<TestFrame>();
    };
    ClosingHost host{400, 100, true};
    host.page->AttachHost(&host);
    auto* combo = new TGPComBoBox;
    combo->SetID(3);
    combo->SetVisible(true);
    combo->SetControlRect({0, 0, 400, 20}, false);
    ASSERT_TRUE(host.page->AddGraphics(combo));
    combo->OnFirstShow();
    combo->AppendItem("日线", 1, "day");
    int clicked = 0;
    TGPComboBoxControl* box = combo->Box();
    box->Clicked = [&clicked](TGPVirtualControl*, gfx::Point) { ++clicked; };
    gfx::Point p{100, 10};
    box->OnLButtonDown(MK_LBUTTON, p);
    // From here on combo and box point to destroyed objects, so the checks use only the host and
    // the local counter.
    box->OnLButtonUp(0, p);
    // Proves that the menu really ran; without it a count of 0 could also mean that the click
    // never got that far.
    EXPECT_FALSE(host.page);
    EXPECT_EQ(clicked, 0);
}

}  // namespace
}  // namespace widgets::test

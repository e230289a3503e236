// The check box and radio controls, the text viewer's wrapping and rows,
// and the wait message.

#include "quotes/navigation/CheckControls.h"
#include "quotes/navigation/TextViewer.h"

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/navigation/tests/NavKit.h"

#include <gtest/gtest.h>

namespace quotes::navigation::test {
namespace {

// The host is declared before the frame that keeps its address, so it is destroyed after it. The
// owner's width of 300 is what the text viewer's line limit is computed from.
struct Controls : ::testing::Test {
    TestHost host{600, 200, true};
    NavFrame frame;
    Probe* owner = nullptr;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        owner = new Probe(1);
        frame.AddGraphics(owner);
        owner->SetLayouted(true);
        owner->SetControlRect({0, 0, 300, 40}, false);
    }
};

// A value of 0 counts as unset, which is why Left goes back to 0 before the second check: the left
// edge then comes from the given rectangle (3), while Top 7, Width 50 and Height 12 give 53 and 19
// for the far edges. The radio's expected height is 12, although the given rectangle is 40 high.
TEST_F(Controls, TheControlRectangleTakesUnsetValuesFromTheGivenRectangle) {
    TGPCheckBox box(owner);
    box.Left = 10;
    EXPECT_EQ(box.ControlRectIn({0, 0, 300, 40}), (gfx::Rect{10, 0, 10 + 5 + 12 + 300, 40}));
    box.Left = 0;
    box.Top = 7;
    box.Width = 50;
    box.Height = 12;
    EXPECT_EQ(box.ControlRectIn({3, 4, 300, 40}), (gfx::Rect{3, 7, 53, 19}));
    TGPRadio radio(owner);
    EXPECT_EQ(radio.ControlRectIn({0, 0, 100, 40}), (gfx::Rect{0, 0, 119, 12}));
}

TEST_F(Controls, TwoClicksLeaveACheckBoxUncheckedAndReportBothChanges) {
    auto* box = new TGPCheckBox(owner);
    box->Width = 200;
    box->Height = 20;
    box->SetRect({0, 0, 200, 20});
    std::vector<bool> changes;
    // The callback gets the new state, so two clicks record true and then false, and a click that
    // misses must add nothing.
    box->OnCheckChanged = [&](bool v) { changes.push_back(v); };
    gfx::Point p{10, 5};
    EXPECT_TRUE(box->OnLButtonDown(0, p));
    EXPECT_TRUE(box->OnLButtonDown(0, p));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Below the first Height rows nothing happens.
    gfx::Point below{10, 25};
    EXPECT_FALSE(box->OnLButtonDown(0, below));
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Controls, ARadioClickChecksItselfAndClearsItsGroupOnly) {
    // Two radios share a caption across groups: a click on one must not
    // check the other (they are matched by identity, not by caption).
    struct Spec {
        const char* caption;
        int group;
        int left;
    };
    const Spec specs[] = {{"Radio Test", 1, 1}, {"Radio Test1", 1, 100}, {"Radio Test", 2, 200}, {"Other", 2, 300}};
    std::vector<TGPRadio*> radios;
    for (const Spec& s : specs) {
        auto* r = new TGPRadio(owner);
        r->Caption = s.caption;
        r->GroupID = s.group;
        r->Left = s.left;
        r->Width = 90;
        r->Height = 20;
        radios.push_back(r);
    }
    // The last radio is the witness for group 2: it is checked before any click and must still be
    // checked after both clicks in group 1.
    radios[3]->SetChecked(true);
    radios[2]->SetChecked(false);
    gfx::Point onSecond{110, 5};
    radios[1]->OnLButtonDown(0, onSecond);
    EXPECT_TRUE(radios[1]->Checked());
    gfx::Point onFirst{10, 5};
    // This click has to clear the second radio, which shares group 1, so the check before it
    // matters: without it, an unchecked second radio would prove nothing.
    radios[0]->OnLButtonDown(0, onFirst);
    EXPECT_TRUE(radios[0]->Checked());
    EXPECT_FALSE(radios[1]->Checked());
    EXPECT_FALSE(radios[2]->Checked());  // same caption, other group: apart
    EXPECT_TRUE(radios[3]->Checked());
}

TEST_F(Controls, TheDemonstrationWidgetsPlaceThreeControlsSideBySide) {
    auto* test = new TGPRadioTest;
    test->SetID(2);
    frame.AddGraphics(test);
    test->OnFirstShow();
    EXPECT_EQ(test->m_RadioList1->ControlRect(), (gfx::Rect{202, 1, 402, 20}));
    EXPECT_EQ(test->m_RadioList2->GroupID, 2);
    gfx::RecordingCanvas dc(600, 40);
    gfx::Rect rc{0, 0, 600, 40}, inv = rc;
    test->m_RadioList->SetChecked(true);
    test->m_RadioList->Draw(dc, rc, inv);
    EXPECT_FALSE(dc.ops().empty());
}

// Counts bytes, not characters, so a Chinese character is 3 wide.
int oneWide(const std::string& s) { return int(s.size()); }

TEST(WrapText, LineFeedsAndWidthsBreakLines) {
    struct Case {
        std::string text;
        int limit;
        std::vector<std::string> lines;
    };
    // In the last case "c" follows the feed untested, "cd" is 2 and still fits, and "cde" is 3, so
    // the line ends before "f". A carriage return is an ordinary character and stays in its line.
    const Case cases[] = {
        {"", 10, {}},
        {"a\nb", 10, {"a", "b"}},
        {"a\n", 10, {"a", ""}},
        {"a\n\nb", 10, {"a", "\nb"}},  // the second feed begins the next row
        {"a\r\nb", 10, {"a\r", "b"}},
        {"abcdefgh", 3, {"abcd", "efgh"}},  // a run wider than 3 ends before the next character
        {"ab\ncdefg", 2, {"ab", "cde", "fg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, c.limit, oneWide), c.lines) << c.text;
    // Characters are whole: a Chinese character is never split.
    const auto lines = WrapText("中文字", 3, oneWide);
    // The first character is 3 wide, which does not exceed the limit, so the second joins it; at 6
    // the run ends before the third.
    EXPECT_EQ(lines, (std::vector<std::string>{"中文", "字"}));
}

TEST_F(Controls, TheTextViewerMakesOneRowPerLineForItsOwnersWidth) {
    TGPTextViewer viewer(owner);
    // Set before SetText, since the wrap runs inside that call. Each byte is 10 wide: 27
    // characters make 270 and still take one more, and 280 then ends the line. The 40 characters
    // give rows of 28 and 12, and "end" is the third.
    viewer.Measure = [](const std::string& s) { return int(s.size()) * 10; };
    // Owner 300 wide: limit 300 - 11 - 18 = 271, so 28 characters a line.
    viewer.SetText(std::string(40, 'x') + "\nend");
    ASSERT_EQ(viewer.Count(), 3);
    EXPECT_EQ(viewer.Lines()[0].size(), 28u);
    EXPECT_EQ(viewer.GetRow(2)->vctItem[0].strText, "end");
    EXPECT_TRUE(viewer.GetRow(0)->vctItem[0].bOwnerDraw);
    // An empty text has no lines, so this also shows that a rebuild removes the earlier rows.
    viewer.SetText("");
    EXPECT_EQ(viewer.Count(), 0);
    viewer.SetReportRect({0, 0, 200, 100});
    EXPECT_EQ(viewer.ScrollBar()->ControlRect(), (gfx::Rect{188, 2, 199, 99}));
}

TEST_F(Controls, StepItKeepsThePositionAndAnEmptyTipDrawsOnlyTheBackground) {
    TGPProgressBarCtrl bar(owner);
    bar.SetPos(5);
    EXPECT_EQ(bar.StepIt(), 5);
    EXPECT_EQ(bar.GetPos(), 5);
    gfx::RecordingCanvas dc(300, 40);
    bar.DrawForWait(dc, "", {0, 0, 100, 40});
    EXPECT_TRUE(dc.texts().empty());
    EXPECT_FALSE(dc.ops().empty());
    // A second canvas keeps the recorded texts of the two calls apart.
    gfx::RecordingCanvas withTip(300, 40);
    bar.DrawForWait(withTip, "请稍候", {0, 0, 100, 40});
    EXPECT_EQ(withTip.texts(), (std::vector<std::string>{"请稍候"}));
}

}  // namespace
}  // namespace quotes::navigation::test

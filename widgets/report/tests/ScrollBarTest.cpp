// The scroll bars: thumb geometry, the moves and their events, the held
// parts' repetition through the frame's timer, thumb drags, drawing.

#include "widgets/report/GPScrollBar.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Checks the scroll bars' geometry, moves, events, repeat timer, thumb drags and drawing without
// waiting for real time or input. The usual bar is 222 pixels long with a 200-pixel track, and
// range 100 with page 10 makes one position worth 2 pixels. A test stores range, page and position
// and then calls RecalcScroll, which limits the position. After that it calls moves or mouse
// handlers and compares the events collected. Timer ticks are sent by hand through the frame, and
// the test window supplies the cursor position, the capture and the running timers.
struct Event {
    eScrollEventType type;
    int pos;
    friend bool operator==(const Event&, const Event&) = default;
};

struct ScrollBars : ::testing::Test {
    OwnerFixture fx{300, 300, true};
    // 222 pixels high: a 200-pixel track.
    TGPVertScrollBar* bar = new TGPVertScrollBar(fx.owner);
    std::vector<Event> events;

    void SetUp() override {
        bar->SetRect({0, 0, 16, 222});
        bar->ScrollEvent = [this](TGPVirtualControl*, eScrollEventType t, int p) {
            // The two need events also come through ScrollEvent. They are left out so that the
            // tests can compare exact lists of moves.
            if (t != eScrollEventType::seNeedScroll && t != eScrollEventType::seNoNeedScroll)
                events.push_back({t, p});
        };
    }
    // The position is limited by the recalculation, so that comes after the three values. The
    // events are cleared last, which leaves a test with just those of its own moves.
    void set(int range, int page, int pos) {
        bar->SetRange(range);
        bar->SetPage(page);
        bar->SetPos(pos);
        bar->RecalcScroll(false);
        events.clear();
    }
    // Gives 0 when the bar has no timer running, so a stopped repeat can be told from either
    // interval.
    std::uint32_t timerInterval() const {
        const auto it = fx.host.timers.find(bar->RepeatTimerID());
        return it == fx.host.timers.end() ? 0 : it->second;
    }
};

TEST_F(ScrollBars, ThumbLengthAndOffsetFollowRangePageAndPos) {
    struct Case {
        int range, page, pos, block, offset, fix;
    };
    // In the first case the thumb is 200 x 10 / 100 = 20 long and starts at 45 x 200 / 100 = 90.
    // In the second, 200 x 10 / 1000 = 2 is raised to 11, and FixBlock holds the 9 added. The
    // offset allows for them: 189 + 11 = 200 ends exactly at the track's end, where an unadjusted
    // 198 would run past it.
    for (const Case& c : {Case{100, 10, 45, 20, 90, 0}, Case{1000, 10, 990, 11, 189, 9}, Case{100, 10, 0, 20, 0, 0}}) {
        set(c.range, c.page, c.pos);
        EXPECT_EQ(bar->BlockHeight(), c.block) << c.range;
        EXPECT_EQ(bar->PhysicsPos(), c.offset) << c.range;
        EXPECT_EQ(bar->FixBlock(), c.fix) << c.range;
    }
}

TEST_F(ScrollBars, PosIsStoredUntilRecalculatedAndNeverNegative) {
    set(100, 10, 0);
    // Too large a position stays as given until the recalculation cuts it to 100 - 10 = 90. A
    // negative one becomes 0 at once.
    bar->SetPos(500);
    EXPECT_EQ(bar->Pos(), 500);
    bar->RecalcScroll(false);
    EXPECT_EQ(bar->Pos(), 90);
    bar->SetPos(-3);
    EXPECT_EQ(bar->Pos(), 0);
}

TEST_F(ScrollBars, MovesReportWhatTheyDid) {
    set(100, 10, 85);
    bar->PageDown();
    EXPECT_EQ(bar->Pos(), 90);
    // A page is 10, but from 85 just 5 are left before 90. The event carries the distance really
    // moved.
    EXPECT_EQ(events, (std::vector<Event>{{eScrollEventType::sePageDown, 5}}));

    set(100, 10, 0);
    // Steps of one have their own event types for down and up, while a step of 3 comes as
    // seScroll. A step that cannot move, as from 90 below, raises nothing.
    bar->LineMove(3);
    bar->LineMove(1);
    bar->LineMove(-1);
    EXPECT_EQ(events, (std::vector<Event>{{eScrollEventType::seScroll, 0},
                                          {eScrollEventType::seLineDown, 0},
                                          {eScrollEventType::seLineUp, 0}}));

    set(100, 10, 90);
    bar->LineMove(1);
    EXPECT_TRUE(events.empty());

    set(100, 10, 0);
    // Home is reported even though the bar is already at 0, unlike a line step that goes nowhere.
    bar->GoHome();
    bar->GoEnd();
    EXPECT_EQ(events, (std::vector<Event>{{eScrollEventType::seHome, 0}, {eScrollEventType::seEnd, 0}}));
    EXPECT_EQ(bar->Pos(), 90);
}

TEST_F(ScrollBars, NeedEventsFollowWhetherThereIsSomewhereToGo) {
    std::vector<bool> needs;
    bar->ScrollNeedEvent = [&](TGPVirtualControl*, bool need) { needs.push_back(need); };
    set(100, 100, 5);
    EXPECT_EQ(bar->Pos(), 0);
    set(100, 10, 5);
    bar->SetRange(0);
    bar->RecalcScroll(false);  // range 0: nothing at all
    // A page as large as the range leaves nowhere to go and gives false, and the smaller page
    // gives true. Range 0 adds no third entry.
    EXPECT_EQ(needs, (std::vector<bool>{false, true}));
}

TEST_F(ScrollBars, HitZonesLeaveTheLinesBesideTheThumbEmpty) {
    set(100, 10, 45);  // thumb at track 12 + 90 = 102 .. 121
    struct Case {
        int y;
        eScrollHitType h;
    };
    for (const Case& c :
         {Case{1, eScrollHitType::htButton1}, Case{212, eScrollHitType::htButton2}, Case{102, eScrollHitType::htBlock},
          Case{121, eScrollHitType::htBlock}, Case{12, eScrollHitType::htBar1}, Case{100, eScrollHitType::htBar1},
          Case{101, eScrollHitType::htNone}, Case{122, eScrollHitType::htNone}, Case{123, eScrollHitType::htBar2},
          Case{210, eScrollHitType::htBar2}, Case{211, eScrollHitType::htNone}})
        EXPECT_EQ(bar->HitTest({5, c.y}), c.h) << c.y;
}

TEST_F(ScrollBars, AHeldArrowRepeatsAfter400ThenEvery35WhileTheCursorStaysOnIt) {
    set(100, 10, 0);
    gfx::Point down{5, 215};
    fx.host.cursorPos = down;  // the owner sits at the frame's origin
    bar->OnLButtonDown(MK_LBUTTON, down);
    EXPECT_EQ(bar->Pos(), 1);
    EXPECT_TRUE(bar->CaptureTrack());
    EXPECT_TRUE(fx.host.capture);
    EXPECT_EQ(timerInterval(), kScrollRepeatFirstMs);

    // The first tick repeats the step and also swaps the long first interval for the short one.
    fx.frame.WMTimer(bar->RepeatTimerID());
    EXPECT_EQ(bar->Pos(), 2);
    EXPECT_EQ(timerInterval(), kScrollRepeatMs);
    fx.frame.WMTimer(bar->RepeatTimerID());
    EXPECT_EQ(bar->Pos(), 3);

    // The tick asks the window where the cursor is, so no mouse move has to be sent. The timer
    // keeps running, which lets the repeat resume when the cursor returns.
    fx.host.cursorPos = {5, 100};  // off the arrow: paused, still held
    fx.frame.WMTimer(bar->RepeatTimerID());
    EXPECT_EQ(bar->Pos(), 3);
    fx.host.cursorPos = down;
    fx.frame.WMTimer(bar->RepeatTimerID());
    EXPECT_EQ(bar->Pos(), 4);

    bar->OnLButtonUp(0, down);
    EXPECT_FALSE(bar->CaptureTrack());
    // Letting go has to end the timer as well as the capture, or the bar would go on scrolling.
    EXPECT_EQ(bar->RepeatTimerID(), 0u);
    EXPECT_TRUE(fx.host.timers.empty());
    EXPECT_FALSE(fx.host.capture);
}

TEST_F(ScrollBars, ThumbDragsAreMeasuredFromThePressAndRoundHalvesToEven) {
    set(100, 10, 0);
    gfx::Point press{5, 15};
    bar->OnLButtonDown(MK_LBUTTON, press);
    gfx::Point by3{5, 18};  // 3 x 100 / 200 = 1.5 -> 2
    bar->OnMouseMove(MK_LBUTTON, by3);
    EXPECT_EQ(bar->Pos(), 2);
    gfx::Point by1{5, 16};  // 0.5 -> 0: nothing
    bar->OnMouseMove(MK_LBUTTON, by1);
    EXPECT_EQ(bar->Pos(), 2);
    // The far move is held at 90 and reported as seEnd. The way back is still measured from the
    // press: 17 - 15 = 2 pixels give position 1, so the overshoot is not carried along.
    gfx::Point far{5, 500};
    bar->OnMouseMove(MK_LBUTTON, far);
    gfx::Point back{5, 17};
    bar->OnMouseMove(MK_LBUTTON, back);
    EXPECT_EQ(events, (std::vector<Event>{{eScrollEventType::seTrackPos, 2},
                                          {eScrollEventType::seEnd, 90},
                                          {eScrollEventType::seTrackPos, 1}}));
    // Moves without a held thumb do nothing.
    bar->OnLButtonUp(0, back);
    bar->OnMouseMove(0, far);
    EXPECT_EQ(bar->Pos(), 1);
}

TEST_F(ScrollBars, ATrackOfNoLengthMakesDragsDoNothing) {
    // The ends take 22 of the 222 pixels, so a bar 22 long has a track of 0. It is set before the
    // recalculation, which then has to cope with that length.
    bar->SetRect({0, 0, 16, 22});
    set(100, 10, 0);
    gfx::Point press{5, 5};  // the first arrow; then a drag would divide by 0
    bar->OnLButtonDown(MK_LBUTTON, press);
    bar->OnLButtonUp(0, press);
    EXPECT_EQ(bar->Pos(), 0);
}

TEST_F(ScrollBars, HorizontalBarMeasuresAlongXAndRaisesNoNeedEvents) {
    auto* h = new TGPHorzScrollBar(fx.owner);
    h->SetRect({0, 250, 222, 266});
    int needs = 0;
    std::vector<Event> got;
    h->ScrollNeedEvent = [&](TGPVirtualControl*, bool) { ++needs; };
    // This list is not cleared after the recalculation, so only its last entry is compared.
    h->ScrollEvent = [&](TGPVirtualControl*, eScrollEventType t, int p) { got.push_back({t, p}); };
    h->SetRange(100);
    h->SetPage(10);
    h->SetPos(45);
    h->RecalcScroll(false);
    EXPECT_EQ(h->BlockHeight(), 20);
    EXPECT_EQ(h->PhysicsPos(), 90);
    EXPECT_EQ(needs, 0);
    EXPECT_EQ(h->HitTest({5, 255}), eScrollHitType::htButton1);
    EXPECT_EQ(h->HitTest({215, 255}), eScrollHitType::htButton2);
    // The thumb covers x 102 to 121, as on the vertical bar at the same position.
    gfx::Point press{110, 255};
    ASSERT_EQ(h->HitTest(press), eScrollHitType::htBlock);
    h->OnLButtonDown(MK_LBUTTON, press);
    gfx::Point to{114, 255};  // 100 / 200 x 4 = 2
    h->OnMouseMove(MK_LBUTTON, to);
    EXPECT_EQ(h->Pos(), 47);
    // The event carries 45, the position before the drag, while Pos() is already 47.
    EXPECT_EQ(got.back(), (Event{eScrollEventType::seTrackPos, 45}));
}

TEST_F(ScrollBars, ArrowsUseTheSchemePensOfTheMomentAndNoThumbWithoutRoom) {
    set(100, 100, 0);
    auto arrowPens = [&] {
        gfx::RecordingCanvas dc(300, 300);
        gfx::Rect rc = bar->ControlRect(), inv = rc;
        bar->Draw(dc, rc, inv);
        std::vector<gfx::Color> colors;
        // The page fills the range, so no thumb is drawn and the arrows take the disabled colour.
        EXPECT_TRUE(dc.opsOf(gfx::OpKind::Rectangle).empty());
        for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::Polyline))
            colors.push_back(op.state.pen.color);
        return colors;
    };
    const gfx::Color disabled = *fx.scheme.colorSlot("HQC_SCROLLBARARROW_DISABLE");
    std::vector<gfx::Color> pens = arrowPens();
    EXPECT_EQ(std::count(pens.begin(), pens.end(), disabled), 12);  // two arrows of three strokes of two lines

    // The bar is not told of the new style. The second drawing shows the new colour because the
    // pens are taken from the scheme while drawing.
    fx.scheme.SetCurStyleName("ZelmWhite");
    const gfx::Color after = *fx.scheme.colorSlot("HQC_SCROLLBARARROW_DISABLE");
    pens = arrowPens();
    EXPECT_EQ(std::count(pens.begin(), pens.end(), after), 12);
}

}  // namespace
}  // namespace widgets::test

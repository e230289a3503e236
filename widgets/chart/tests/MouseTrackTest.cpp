// The cross-hair container: its boxes and their places, what a move
// invalidates, the switches, the update lock and the bottom track bar.

#include "core/rtti/PublishedClass.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/chart/MouseTrackContainer.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Replaces the container's hooks so a test can see them: a fixed text for the left box and a log
// of the bar's drag calls, each move written as "start>current".
class Track : public TMouseTrackContainer {
public:
    std::string OnGetLeftInfoBoxContent() override { return "12.34"; }
    void OnTrackBarDragBegin() override { log.push_back("begin"); }
    void OnTrackBarDragMove(int s, int c) override { log.push_back(std::to_string(s) + ">" + std::to_string(c)); }
    void OnTrackBarDragEnd() override { log.push_back("end"); }
    std::vector<std::string> log;
};

// The members are destroyed in reverse order, so the frame goes before the host it is attached to.
struct CrossHair : ::testing::Test {
    TestHost host{400, 300, true};
    TestFrame frame;
    Track* track = new Track;
    void SetUp() override {
        frame.AttachHost(&host);
        track->SetID(5);
        track->SetAlign(TAlign::alClient);
        track->SetVisible(true);
        ASSERT_TRUE(frame.AddGraphics(track));
        // The cursor has to be parked outside before WMSize, or the size change would already
        // place a track point and the tests could not start from "no point".
        host.cursorPos = {-50, -50};  // a size change handles the cursor as a move
        frame.WMSize();
        // Paints what the setup invalidated, so that HasInvalid in a test reports only what the
        // test itself did.
        frame.UpdateWindow();
    }
    void move(gfx::Point p) { track->OnMouseMove(0, p); }
};

TEST_F(CrossHair, TheFirstMoveInsidePlacesThePointAndTheThreeBoxes) {
    // -1 stands for "no point" and "no box". The client area ends at row 283 because the bottom
    // bar takes the last 17 of the 300 rows.
    EXPECT_EQ(track->PointTrack(), (gfx::Point{-1, -1}));
    EXPECT_EQ(track->LeftInfoRect(), (gfx::Rect{-1, -1, -1, -1}));
    EXPECT_EQ(track->GetClientRect(), (gfx::Rect{0, 0, 400, 283}));
    EXPECT_FALSE(frame.HasInvalid());
    move({100, 5});  // 5 pixels below the track's top
    EXPECT_EQ(track->PointTrack(), (gfx::Point{100, 5}));
    // Both side boxes are 56 by 19 pixels and start at row 0: they are held to the track's top
    // although the point is only 5 rows below it. The bottom box starts at the point's column and
    // hangs from row 283 into the bar.
    EXPECT_EQ(track->LeftInfoRect(), (gfx::Rect{0, 0, 56, 19}));
    EXPECT_EQ(track->RightInfoRect(), (gfx::Rect{344, 0, 400, 19}));
    EXPECT_EQ(track->BottomInfoRect(), (gfx::Rect{100, 283, 204, 301}));
    EXPECT_TRUE(frame.HasInvalid());
    // The cross-hair goes straight onto the surface.
    bool lines = false;
    // Looks through all recorded lines for the horizontal one across the full width at row 5, so
    // the test does not depend on the order in which the lines are drawn.
    for (const gfx::RecordedOp& op : host.Recording().opsOf(gfx::OpKind::Polyline))
        lines |= op.points.size() == 2 && op.points[0] == gfx::Point{0, 5} && op.points[1] == gfx::Point{400, 5};
    EXPECT_TRUE(lines);
    EXPECT_EQ(host.Recording().texts().front(), "12.34");

    move({380, 100});  // 20 pixels left of the right edge
    // Starting at 380, the box of 104 pixels would end at 484. It is shifted left to end at 401
    // instead, one past the edge.
    EXPECT_EQ(track->BottomInfoRect(), (gfx::Rect{297, 283, 401, 301}));
    move({380, 290});  // on the bar: outside the track
    EXPECT_EQ(track->PointTrack(), (gfx::Point{-1, -1}));
}

TEST_F(CrossHair, SwitchingTrackingOffTwiceInvalidatesOnce) {
    move({100, 100});
    // Clears what the move invalidated. Without this the next check would pass even if switching
    // off invalidated nothing.
    frame.UpdateWindow();
    track->SetShowMouseTrack(false);
    EXPECT_TRUE(frame.HasInvalid());
    EXPECT_EQ(track->PointTrack(), (gfx::Point{-1, -1}));
    frame.UpdateWindow();
    // Tracking is already off and no cross-hair is left to erase, so a second call must not cause
    // a repaint.
    track->SetShowMouseTrack(false);
    EXPECT_FALSE(frame.HasInvalid());
    move({120, 100});
    EXPECT_EQ(track->PointTrack(), (gfx::Point{-1, -1}));
}

TEST_F(CrossHair, TheUpdateLockStopsTheCrossHairAndTheBar) {
    track->BottomTrackBarDragEnable = true;
    frame.SetLockUpdate(true);
    move({100, 100});
    // The second move is over the bar, which is enabled for dragging. Under the lock it must not
    // take the mouse capture either.
    move({100, 290});
    EXPECT_EQ(track->PointTrack(), (gfx::Point{-1, -1}));
    EXPECT_FALSE(host.capture);
}

TEST_F(CrossHair, TheBottomBarDragsWithTheCursorClipped) {
    track->BottomTrackBarDragEnable = true;
    gfx::Point on{50, 290};
    // Hovering without a button is enough to take the capture and show the sizing cursor. The
    // press then begins the drag and confines the cursor, and the release must undo that
    // confinement.
    track->OnMouseMove(0, on);
    EXPECT_TRUE(host.capture);
    EXPECT_EQ(host.cursor, TCursor::crSizeWE);
    EXPECT_TRUE(track->OnLButtonDown(MK_LBUTTON, on));
    EXPECT_TRUE(host.clipped);
    gfx::Point to{80, 290};
    track->OnMouseMove(MK_LBUTTON, to);
    EXPECT_TRUE(track->OnLButtonUp(0, to));
    EXPECT_FALSE(host.clipped);
    EXPECT_FALSE(track->BottomTracking());
    // The move reports the column where the drag began and the present one, and each hook is
    // called exactly once.
    EXPECT_EQ(track->log, (std::vector<std::string>{"begin", "50>80", "end"}));

    // Hiding the bar empties its rectangle, so no point can hit it, and gives its 17 rows back to
    // the client area: 283 becomes 300.
    track->ShowBottomTrackBar = false;
    EXPECT_EQ(track->GetBottomTrackBarRect(), (gfx::Rect{0, 0, 0, 0}));
    EXPECT_FALSE(track->IsInBottomTrackBar({50, 290}));
    EXPECT_EQ(track->GetClientRect(), (gfx::Rect{0, 0, 400, 300}));
}

TEST_F(CrossHair, TheSwitchesAreLayoutAttributes) {
    core::rtti::TPublishedRegistry reg;
    // Each class names its parent, so the chain is registered from the base down before the chart
    // classes are added to it.
    reg.Register("TGraphicsObject");
    reg.Register("THQBaseWidget", "TGraphicsObject");
    reg.Register("TContainerObject", "THQBaseWidget");
    RegisterChartClasses(reg);
    // The switches are published as 64-bit integers, 0 or 1, not as booleans. The last check reads
    // a switch nobody wrote and finds its default, on.
    EXPECT_TRUE(reg.SetProp(*track, "ShowBottomTrackBar", core::rtti::TPropValue(std::int64_t(0))));
    EXPECT_FALSE(track->ShowBottomTrackBar);
    EXPECT_TRUE(reg.SetProp(*track, "ShowMouseTrack", core::rtti::TPropValue(std::int64_t(0))));
    EXPECT_FALSE(track->ShowMouseTrack());
    EXPECT_EQ(std::get<std::int64_t>(*reg.GetProp(*track, "ShowLeftInfoBox")), 1);
}

}  // namespace
}  // namespace widgets::test

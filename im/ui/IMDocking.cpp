/*
 * Docks a window at the top, left or right edge of the desktop and slides it off there. Moving and
 * Sizing choose the edge in FShrinkDirection, while FIsShrink says whether docking is on.
 * CheckDockedWindow, run at intervals, keeps the window out under the cursor or starts the shrink
 * timer, whose ticks run ShrinkStep until a strip is left. While that timer is active the check
 * leaves the window alone, so the two do not move it against each other.
 */
#include "im/ui/IMDocking.h"

namespace im::ui {

TIMDocking::TIMDocking(IIMDockWindow& AWindow, IIMDockTimer& AShrinkTimer, TIMDockSettings ASettings)
    : FWindow(AWindow), FShrinkTimer(AShrinkTimer), FSettings(ASettings) {}

gfx::Rect TIMDocking::Moving(const gfx::Rect& AProposed) {
    FThread.check();
    const int right = FWindow.ScreenRight();
    gfx::Rect r = AProposed;
    bool dock = true;
    // The first near edge wins, so a corner docks at the top. Edges already past the desktop count
    // as near.
    if (r.top < FSettings.SnapDistance) {
        r = r.offset(0, -r.top);
        FShrinkDirection = sdTop;
    } else if (r.left < FSettings.SnapDistance) {
        r = r.offset(-r.left, 0);
        FShrinkDirection = sdLeft;
    } else if (right - r.left - r.width() < FSettings.SnapDistance) {
        // With a right edge of 1920, a 300 wide window at left 1615 has a gap of 5, below 10, and
        // moves to left 1620.
        r = r.offset(right - r.width() - r.left, 0);
        FShrinkDirection = sdRight;
    } else {
        dock = false;
    }
    // Updated before Place, so a ClampPosition call during it no longer holds the edge of a window
    // being undocked.
    FIsShrink = dock;
    FWindow.Place(r, dock);
    return r;
}

TIMSizingResult TIMDocking::Sizing(const gfx::Rect& AProposed) {
    FThread.check();
    const int right = FWindow.ScreenRight();
    FIsSizing = true;
    FShrinkDirection = sdNone;
    TIMSizingResult result{AProposed, true};
    gfx::Rect& r = result.Rect;
    // Unlike Moving, this shifts one side and leaves the opposite one, so the window stretches to
    // the edge.
    if (r.top < FSettings.SnapDistance) {
        r.top = 0;
        FShrinkDirection = sdTop;
    } else if (r.left < FSettings.SnapDistance) {
        r.left = 0;
        FShrinkDirection = sdLeft;
    } else if (right - r.right < FSettings.SnapDistance) {
        r.right = right;
        FShrinkDirection = sdRight;
    } else {
        SetShrink(false);
    }
    if (r.width() < FSettings.MinWidth || r.height() < FSettings.MinHeight) {
        if (r.width() < FSettings.MinWidth)
            r.right = r.left + FSettings.MinWidth;
        if (r.height() < FSettings.MinHeight)
            r.bottom = r.top + FSettings.MinHeight;
        result.PassOn = false;
    }
    return result;
}

void TIMDocking::SetShrink(bool AValue) {
    FThread.check();
    FIsShrink = AValue;
    FWindow.Place(FWindow.Bounds(), AValue);
}

void TIMDocking::PlaceAtDockEdge(gfx::Rect& ABounds) const {
    switch (FShrinkDirection) {
        case sdTop:
            ABounds = ABounds.offset(0, -ABounds.top);
            break;
        case sdLeft:
            ABounds = ABounds.offset(-ABounds.left, 0);
            break;
        case sdRight:
            ABounds = ABounds.offset(FWindow.ScreenRight() - ABounds.width() - ABounds.left, 0);
            break;
        case sdNone:
            break;
    }
}

void TIMDocking::CheckDockedWindow() {
    FThread.check();
    // The sizing drag has no end message here: its buttons coming up end it.
    if (FIsSizing && !FWindow.MouseButtonsDown())
        FIsSizing = false;
    if (FShrinkTimer.Active() || !FIsShrink)
        return;
    // Lets ClampPosition pass the positions set below; otherwise a slid-off window would be held
    // at its hidden co-ordinate.
    FIsDocking = true;
    gfx::Rect r = FWindow.Bounds();
    const bool under = r.contains(FWindow.Cursor());
    if (FIsForceShow) {
        PlaceAtDockEdge(r);
        if (under)
            FIsForceShow = false;
        FWindow.Place(r, false);
    } else if (under) {
        PlaceAtDockEdge(r);
        FWindow.Place(r, true);
    } else {
        // A window already slid off comes here again at later checks; ShrinkStep then computes the
        // same strip position and stops the timer.
        FWindow.Place(r, true);
        FShrinkTimer.Start(FSettings.ShrinkIntervalMs);
    }
    FIsDocking = false;
}

void TIMDocking::ShrinkStep() {
    FThread.check();
    const int right = FWindow.ScreenRight();
    const int step = FSettings.ShrinkStep;
    gfx::Rect r = FWindow.Bounds();
    bool done = false;
    switch (FShrinkDirection) {
        case sdTop:
            // A 450 high window at the top goes up 40 at a time until its bottom is at 50. The
            // next step would leave 10, less than 15, so it jumps to top -445 with 5 pixels
            // showing.
            if (r.bottom - step < FSettings.StopMargin) {
                r = r.offset(0, FSettings.StripTopLeft - r.height() - r.top);
                done = true;
            } else {
                r = r.offset(0, -step);
            }
            break;
        case sdLeft:
            if (r.right - step < FSettings.StopMargin) {
                r = r.offset(FSettings.StripTopLeft - r.width() - r.left, 0);
                done = true;
            } else {
                r = r.offset(-step, 0);
            }
            break;
        case sdRight:
            if (right - r.left - step < FSettings.StopMargin) {
                r = r.offset(right - FSettings.StripRight - r.left, 0);
                done = true;
            } else {
                r = r.offset(step, 0);
            }
            break;
        case sdNone:
            FShrinkTimer.Stop();
            return;
    }
    if (done)
        FShrinkTimer.Stop();
    FWindow.Place(r, true);
}

gfx::Point TIMDocking::ClampPosition(const gfx::Point& AProposed) const {
    FThread.check();
    if (FShrinkTimer.Active() || FIsDocking || !FIsShrink || FIsSizing)
        return AProposed;
    const gfx::Rect r = FWindow.Bounds();
    gfx::Point p = AProposed;
    // Fixes the co-ordinate across the docked edge and leaves the other free, so the window can
    // still slide along it.
    if (FShrinkDirection == sdTop)
        p.y = r.top;
    else if (FShrinkDirection == sdLeft || FShrinkDirection == sdRight)
        p.x = r.left;
    return p;
}

void TIMDocking::SetForceShow(bool AValue) {
    FThread.check();
    FIsForceShow = AValue;
}

}  // namespace im::ui

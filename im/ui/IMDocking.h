#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"

// Edge docking of the stand-alone IM window: dragged close to the top, left
// or right edge of the virtual desktop it snaps there and docks; once the
// mouse leaves it slides off the edge step by step until a strip remains,
// and the mouse on the strip brings it back. Pure state over the proposed
// rectangle, the desktop's right edge and the cursor; the window and the
// shrink timer are reached through small interfaces so tests run a fake
// window and tick the timer themselves. Main thread only.
namespace im::ui {

enum TIMShrinkDirection { sdTop, sdLeft, sdRight, sdNone };

struct TIMDockSettings {
    // A proposed edge closer than this (pixels) snaps and docks.
    int SnapDistance = 10;
    // Each shrink tick moves the window this far off the edge.
    int ShrinkStep = 40;
    // The last step stops when less than this would stay visible.
    int StopMargin = 15;
    // What stays visible once slid off: top and left, and right.
    int StripTopLeft = 5;
    int StripRight = 15;
    // The smallest size a user's sizing may reach.
    int MinWidth = 260;
    int MinHeight = 450;
    // Timers: one shrink step, and the docking check.
    int ShrinkIntervalMs = 1;
    int RefreshIntervalMs = 200;
};

// The window as docking moves it.
class IIMDockWindow {
public:
    virtual ~IIMDockWindow() = default;
    virtual gfx::Rect Bounds() const = 0;
    // Repositions at these bounds, topmost or not, without activating it.
    virtual void Place(const gfx::Rect& ABounds, bool ATopmost) = 0;
    virtual gfx::Point Cursor() const = 0;
    // The right edge of the virtual desktop.
    virtual int ScreenRight() const = 0;
    // Whether a mouse button is held (a sizing drag still running).
    virtual bool MouseButtonsDown() const = 0;
};

class IIMDockTimer {
public:
    virtual ~IIMDockTimer() = default;
    virtual void Start(int AIntervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

// What sizing leaves of a proposed rectangle.
struct TIMSizingResult {
    gfx::Rect Rect;
    // False when the rectangle was held at the smallest size.
    bool PassOn = true;
};

class TIMDocking {
public:
    TIMDocking(IIMDockWindow& AWindow, IIMDockTimer& AShrinkTimer, TIMDockSettings ASettings = {});

    // The window is being moved to AProposed: snaps it to a near edge and
    // docks, or undocks; answers the rectangle to move to.
    gfx::Rect Moving(const gfx::Rect& AProposed);
    // The window is being sized to AProposed: snaps a near edge, holds the
    // smallest size.
    TIMSizingResult Sizing(const gfx::Rect& AProposed);
    void SetShrink(bool AValue);
    // The refresh timer's tick: back out under the mouse, else slide away.
    void CheckDockedWindow();
    // The shrink timer's tick.
    void ShrinkStep();
    // A position change the window system proposes: a docked window keeps
    // its edge co-ordinate.
    gfx::Point ClampPosition(const gfx::Point& AProposed) const;
    // Shown on request: stays out until the mouse has entered it.
    void SetForceShow(bool AValue);

    bool IsShrink() const { return FIsShrink; }
    TIMShrinkDirection Direction() const { return FShrinkDirection; }
    bool IsSizing() const { return FIsSizing; }
    bool IsForceShow() const { return FIsForceShow; }
    const TIMDockSettings& Settings() const { return FSettings; }

private:
    void PlaceAtDockEdge(gfx::Rect& ABounds) const;

    IIMDockWindow& FWindow;
    IIMDockTimer& FShrinkTimer;
    TIMDockSettings FSettings;
    bool FIsShrink = false;
    TIMShrinkDirection FShrinkDirection = sdNone;
    bool FIsDocking = false;
    bool FIsSizing = false;
    bool FIsForceShow = false;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui

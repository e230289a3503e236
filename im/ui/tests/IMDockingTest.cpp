/*
 * Drives TIMDocking without a real window or clock: a fake window supplies bounds, cursor, screen
 * edge and button state and records where it is placed, and a fake timer only remembers whether it
 * runs. A test docks the window with Moving or Sizing, sets the cursor, calls CheckDockedWindow to
 * let a slide start or the window come back, and calls ShrinkStep itself in place of timer ticks.
 * State carries over between these calls, so their order matters; each test or table row starts
 * from a fresh Dock.
 */
#include <gtest/gtest.h>

#include "im/ui/IMDocking.h"

namespace {
using namespace im::ui;

// A 300 x 600 window on a desktop 1920 wide.
struct FakeWindow : IIMDockWindow {
    gfx::Rect bounds{500, 200, 800, 800};
    gfx::Point cursor{1000, 1000};
    bool topmost = false;
    bool buttons = false;
    // Counts the calls of Place, so a test can tell that a check left the window alone even where
    // the bounds would have stayed the same.
    int places = 0;
    gfx::Rect Bounds() const override { return bounds; }
    void Place(const gfx::Rect& ABounds, bool ATopmost) override {
        bounds = ABounds;
        topmost = ATopmost;
        ++places;
    }
    gfx::Point Cursor() const override { return cursor; }
    int ScreenRight() const override { return 1920; }
    bool MouseButtonsDown() const override { return buttons; }
};

struct FakeTimer : IIMDockTimer {
    // Tests also write this flag directly, to put the dock in the middle of a slide or out of it
    // without running one.
    bool active = false;
    int interval = 0;
    void Start(int AIntervalMs) override {
        active = true;
        interval = AIntervalMs;
    }
    void Stop() override { active = false; }
    bool Active() const override { return active; }
};

struct Dock {
    // The window and timer stand before the dock because members are built in this order and
    // destroyed in reverse, so both exist for as long as d does.
    FakeWindow w;
    FakeTimer t;
    TIMDocking d{w, t};
    // Slides until the timer stops; answers the steps taken.
    int slide() {
        int steps = 0;
        // The limit ends the loop when the timer is never stopped, so a failure shows as a wrong
        // count and not as a hang.
        while (t.active && steps < 1000) {
            d.ShrinkStep();
            ++steps;
        }
        return steps;
    }
};

gfx::Rect at(int x, int y) { return {x, y, x + 300, y + 600}; }

TEST(IMDocking, DragWithinNinePixelsOfAnEdgeDocksThere) {
    struct Case {
        gfx::Rect proposed;
        bool docked;
        TIMShrinkDirection dir;
        gfx::Rect placed;
    };
    // At the right, the window's right edge counts: left 1920 - 300 - 9 = 1611 puts it at 1911,
    // nine short of 1920, so the window docks at left 1620. One pixel further in leaves ten, and
    // nothing snaps.
    const Case cases[] = {
        {at(500, 9), true, sdTop, at(500, 0)},
        {at(500, 10), false, sdNone, at(500, 10)},
        {at(9, 300), true, sdLeft, at(0, 300)},
        {at(10, 300), false, sdNone, at(10, 300)},
        {at(1920 - 300 - 9, 300), true, sdRight, at(1620, 300)},
        {at(1920 - 300 - 10, 300), false, sdNone, at(1610, 300)},
        // Top wins over left.
        {at(3, 4), true, sdTop, at(3, 0)},
    };
    for (const Case& c : cases) {
        Dock k;
        const gfx::Rect r = k.d.Moving(c.proposed);
        EXPECT_EQ(r, c.placed) << c.proposed.left << "," << c.proposed.top;
        // Moving places the window as well as returning the rectangle, also when no edge is near.
        EXPECT_EQ(k.w.bounds, c.placed);
        EXPECT_EQ(k.d.IsShrink(), c.docked);
        EXPECT_EQ(k.w.topmost, c.docked);
        if (c.docked) {
            EXPECT_EQ(k.d.Direction(), c.dir);
        }
    }
}

TEST(IMDocking, LeavingSlidesOffInFortyPixelStepsToAStripAndTheMouseBringsItBack) {
    struct Case {
        gfx::Rect proposed;
        // The strip left on screen is 5 pixels at the top and left but 15 at the right, where the
        // left edge stops at 1905.
        gfx::Rect shrunk;
        gfx::Point onStrip;
        gfx::Rect back;
    };
    // Top: 600 high, bottom 600 -> 560 ... 40 is the last step of 40 that
    // leaves 15 or more; then 5 - 600.
    const Case cases[] = {
        {at(500, 5), at(500, 5 - 600), {600, 2}, at(500, 0)},
        {at(4, 300), at(5 - 300, 300), {2, 400}, at(0, 300)},
        {at(1615, 300), at(1920 - 15, 300), {1910, 400}, at(1620, 300)},
    };
    for (const Case& c : cases) {
        Dock k;
        k.d.Moving(c.proposed);
        // Below every docked window of the table, whose bottoms are 600 or 900, so the check sees
        // the mouse outside.
        k.w.cursor = {1000, 2000};
        k.d.CheckDockedWindow();
        ASSERT_TRUE(k.t.active);
        EXPECT_EQ(k.t.interval, 1);
        const gfx::Rect start = k.w.bounds;
        k.d.ShrinkStep();
        // A slide runs along one axis, so the other difference is 0 and the sum is the whole step,
        // negative towards the top or left.
        const int moved = (k.w.bounds.left - start.left) + (k.w.bounds.top - start.top);
        EXPECT_EQ(std::abs(moved), 40);
        k.slide();
        EXPECT_EQ(k.w.bounds, c.shrunk);
        EXPECT_TRUE(k.w.topmost);
        // A check while nothing changes keeps it there.
        k.d.CheckDockedWindow();
        k.slide();
        EXPECT_EQ(k.w.bounds, c.shrunk);
        k.w.cursor = c.onStrip;
        k.d.CheckDockedWindow();
        EXPECT_EQ(k.w.bounds, c.back);
        EXPECT_FALSE(k.t.active);
    }
}

TEST(IMDocking, TopStepsCountedByHand) {
    // 600 high from top 0: bottoms 560, 520, ..., 40 in 14 steps of 40, then
    // 40 - 40 = 0 < 15 ends it at 5 - 600: 15 ticks in all.
    Dock k;
    k.d.Moving(at(500, 0));
    k.w.cursor = {0, 1000};
    k.d.CheckDockedWindow();
    EXPECT_EQ(k.slide(), 15);
    EXPECT_EQ(k.w.bounds.bottom, 5);
}

TEST(IMDocking, UndockedOrSlidingWindowIsNotChecked) {
    Dock k;
    k.w.cursor = {0, 0};
    k.d.CheckDockedWindow();
    EXPECT_FALSE(k.t.active);
    EXPECT_EQ(k.w.places, 0);
    k.d.Moving(at(500, 0));
    // Stands for a slide in progress, during which a check must not place the window.
    k.t.active = true;
    // Read after Moving, since docking has already placed the window.
    const int places = k.w.places;
    k.d.CheckDockedWindow();
    EXPECT_EQ(k.w.places, places);
}

TEST(IMDocking, ForcedOutStaysUntilTheMouseHasEnteredIt) {
    Dock k;
    k.d.Moving(at(500, 0));
    k.w.cursor = {0, 1000};
    k.d.CheckDockedWindow();
    k.slide();
    // The mouse is still away at (0, 1000), yet the next check brings the window out and starts no
    // new slide.
    k.d.SetForceShow(true);
    k.d.CheckDockedWindow();
    EXPECT_EQ(k.w.bounds, at(500, 0));
    EXPECT_FALSE(k.w.topmost);
    EXPECT_FALSE(k.t.active);
    EXPECT_TRUE(k.d.IsForceShow());
    // Inside the docked window. This visit ends the forced state, so the next check with the mouse
    // outside slides it off again.
    k.w.cursor = {600, 100};
    k.d.CheckDockedWindow();
    EXPECT_FALSE(k.d.IsForceShow());
    k.w.cursor = {0, 1000};
    k.d.CheckDockedWindow();
    EXPECT_TRUE(k.t.active);
}

TEST(IMDocking, SizingSnapsAndHoldsTheSmallestSize) {
    struct Case {
        gfx::Rect proposed;
        gfx::Rect result;
        bool passOn;
        TIMShrinkDirection dir;
    };
    // The smallest size is 260 x 450: from left 500 the right edge is held at 760, from top 200
    // the bottom at 650. PassOn is false just where the size was held. A snap moves the near edge
    // alone, so top 9 becomes 0 while the bottom stays at 800 and the window grows.
    const Case cases[] = {
        {{500, 200, 800, 800}, {500, 200, 800, 800}, true, sdNone},
        {{500, 200, 700, 800}, {500, 200, 760, 800}, false, sdNone},
        {{500, 200, 800, 600}, {500, 200, 800, 650}, false, sdNone},
        {{500, 200, 600, 300}, {500, 200, 760, 650}, false, sdNone},
        {{500, 9, 800, 800}, {500, 0, 800, 800}, true, sdTop},
        {{5, 200, 800, 800}, {0, 200, 800, 800}, true, sdLeft},
        {{1500, 200, 1911, 800}, {1500, 200, 1920, 800}, true, sdRight},
    };
    for (const Case& c : cases) {
        Dock k;
        const TIMSizingResult r = k.d.Sizing(c.proposed);
        EXPECT_EQ(r.Rect, c.result) << c.proposed.left << "," << c.proposed.top;
        EXPECT_EQ(r.PassOn, c.passOn);
        EXPECT_EQ(k.d.Direction(), c.dir);
        EXPECT_TRUE(k.d.IsSizing());
    }
}

TEST(IMDocking, AfterAResizeEndsADockedWindowIsHeldAtItsEdgeAgain) {
    Dock k;
    k.d.Moving(at(500, 0));
    EXPECT_EQ(k.d.ClampPosition({600, 50}), (gfx::Point{600, 0}));
    k.w.buttons = true;
    k.d.Sizing({500, 0, 800, 700});
    k.d.SetShrink(true);
    // While the drag runs the window follows it.
    EXPECT_EQ(k.d.ClampPosition({600, 50}), (gfx::Point{600, 50}));
    k.d.CheckDockedWindow();
    EXPECT_TRUE(k.d.IsSizing());
    k.w.buttons = false;
    k.t.active = false;
    // Inside the window and with the timer idle, so this check starts no slide and only notices
    // that the button is up.
    k.w.cursor = {600, 100};
    k.d.CheckDockedWindow();
    EXPECT_FALSE(k.d.IsSizing());
    EXPECT_EQ(k.d.ClampPosition({600, 50}), (gfx::Point{600, 0}));
    // Left and right docks keep x.
    Dock l;
    l.d.Moving(at(0, 300));
    EXPECT_EQ(l.d.ClampPosition({40, 50}), (gfx::Point{0, 50}));
    // Undocked or sliding: as proposed.
    Dock u;
    EXPECT_EQ(u.d.ClampPosition({40, 50}), (gfx::Point{40, 50}));
    l.t.active = true;
    EXPECT_EQ(l.d.ClampPosition({40, 50}), (gfx::Point{40, 50}));
}

}  // namespace

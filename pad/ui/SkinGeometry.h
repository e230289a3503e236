#pragma once

// Where a skinned window's title-bar buttons sit, what a point of its frame
// means (the hit-test codes of the system's, plus the form's own 22 to 24),
// and how a sizing rectangle is held inside the size limits. Pure.

#include "platform/gfx/Geometry.h"

namespace pad::ui {

// Hit-test codes; 22 to 24 are the skinned form's own.
enum HitCode : int {
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTMINBUTTON = 8,
    HTMAXBUTTON = 9,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
    HTCLOSE = 20,
    HTHELP = 21,
    HTFILEBUTTON = 22,
    HTOPTIONBUTTON = 23,
    HTGROUPBUTTON = 24,
};

// The title-bar height and the three frame widths.
struct SkinBorders {
    int top = 22;
    int bottom = 2;
    int left = 2;
    int right = 2;
};

// The buttons a window shows besides the close button.
struct SkinButtonFlags {
    bool min = true;
    bool max = true;
    bool help = true;
    bool option = true;
    bool file = true;
    bool group = true;
    bool maxEnabled = true;
};

struct TitleButtonRects {
    gfx::Rect close, max, min, help, option, file, group;
};

// The buttons' rectangles for a window rectangle, offset by its top-left
// corner (window coordinates for a rectangle at (0, 0), screen coordinates
// for a screen rectangle). A hidden button passes its neighbour's rectangle
// on.
TitleButtonRects ButtonRects(const gfx::Rect& window, const SkinBorders& b, const SkinButtonFlags& f);

// The sizing zone under `pt` (screen), or HTNOWHERE; none for a maximised
// window. The top zones use the bottom frame width, so the title bar stays
// free for dragging.
int SizingHitTest(const gfx::Rect& window, const SkinBorders& b, bool maximized, gfx::Point pt);

// The title-bar button under `pt` (window coordinates): HTCLOSE,
// HTMINBUTTON, HTMAXBUTTON, HTFILEBUTTON, HTOPTIONBUTTON, HTHELP,
// HTGROUPBUTTON, HTCAPTION inside the title area, HTNOWHERE outside it.
int ButtonHitTest(int windowWidth, const SkinBorders& b, const SkinButtonFlags& f, gfx::Point pt);

// The whole hit test of a point (screen): sizing zones, then buttons, else
// the client area.
int SkinHitTest(const gfx::Rect& window, const SkinBorders& b, const SkinButtonFlags& f, bool maximized, gfx::Point pt);

struct SizeLimits {
    int minWidth = 60;
    int minHeight = 22;
    int maxWidth = -1;  // -1: no maximum
    int maxHeight = -1;
};

// Holds a sizing rectangle inside the limits; the right and bottom edges
// move, whichever edge is dragged.
void ClampSizing(gfx::Rect& s, const SizeLimits& l);

}  // namespace pad::ui

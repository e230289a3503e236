/*
 * Pure rectangle arithmetic that places a skinned window's title-bar buttons, tells what a point
 * of its frame means and limits a sizing rectangle. SkinHitTest joins the parts: SizingHitTest has
 * the first say in screen coordinates, then ButtonHitTest works in window coordinates on
 * rectangles that ButtonRects computes afresh. Nothing is stored between calls, so painting must
 * use the same borders and flags for the drawn buttons to match the clicks.
 */
#include "pad/ui/SkinGeometry.h"

namespace pad::ui {

namespace {

gfx::Rect leftOf(const gfx::Rect& prev, int gap, int w, int top, int bottom) {
    const int right = prev.left - gap;
    return {right - w, top, right, bottom};
}

}  // namespace

// Lays the buttons out from right to left, each placed from the one before it, so the order of the
// assignments matters. With a 300-pixel window at the origin and the default borders, close spans
// x 282 to 298, max 264 to 280, min 246 to 262 and help 221 to 238.
TitleButtonRects ButtonRects(const gfx::Rect& window, const SkinBorders& b, const SkinButtonFlags& f) {
    const int W = window.width();
    TitleButtonRects r;
    r.close = {W - b.right - 16, 4, W - b.right, 20};
    r.max = f.max ? leftOf(r.close, 2, 16, 4, 20) : r.close;
    r.min = f.min ? leftOf(r.max, 2, 16, 4, 20) : r.max;
    // The help and group buttons keep an 8-pixel gap to whatever button
    // precedes them, so a hidden neighbour never lets them overlap the next.
    r.help = f.help ? leftOf(r.min, 8, 17, 3, 20) : r.min;
    r.option = f.option ? leftOf(r.help, 2, 17, 3, 20) : r.help;
    r.file = f.file ? leftOf(r.option, 2, 17, 3, 20) : r.option;
    r.group = f.group ? leftOf(r.file, 8, 50, 5, 19) : r.file;
    const int dx = window.left, dy = window.top;
    // Hidden buttons hold copies of a neighbour's rectangle, so each of the seven is shifted
    // exactly once.
    for (gfx::Rect* p : {&r.close, &r.max, &r.min, &r.help, &r.option, &r.file, &r.group})
        *p = p->offset(dx, dy);
    return r;
}

int SizingHitTest(const gfx::Rect& R, const SkinBorders& b, bool maximized, gfx::Point pt) {
    if (maximized)
        return HTNOWHERE;
    // The first match wins. The bottom corners reach 5 pixels past the frame widths, which gives a
    // larger grip than the 2-pixel default frame.
    const struct {
        gfx::Rect zone;
        int code;
    } zones[] = {
        {{R.left + b.bottom, R.top, R.right - b.bottom, R.top + b.bottom}, HTTOP},
        {{R.left + b.left + 5, R.bottom - b.bottom, R.right - b.right - 5, R.bottom}, HTBOTTOM},
        {{R.left, R.top + b.bottom, R.left + b.left, R.bottom - b.bottom - 5}, HTLEFT},
        {{R.right - b.right, R.top + b.bottom, R.right, R.bottom - b.bottom - 5}, HTRIGHT},
        {{R.left, R.top, R.left + b.left, R.top + b.bottom}, HTTOPLEFT},
        {{R.right - b.right - 5, R.bottom - b.bottom - 5, R.right, R.bottom}, HTBOTTOMRIGHT},
        {{R.right - b.right, R.top, R.right, R.top + b.bottom}, HTTOPRIGHT},
        {{R.left, R.bottom - b.bottom - 5, R.left + b.left + 5, R.bottom}, HTBOTTOMLEFT},
    };
    for (const auto& z : zones)
        if (z.zone.contains(pt))
            return z.code;
    return HTNOWHERE;
}

int ButtonHitTest(int W, const SkinBorders& b, const SkinButtonFlags& f, gfx::Point pt) {
    const gfx::Rect title{b.left, 3, W - b.right, b.top};
    if (!title.contains(pt))
        return HTNOWHERE;
    const TitleButtonRects r = ButtonRects({0, 0, W, b.top}, b, f);
    if (r.close.contains(pt))
        return HTCLOSE;
    // The flag has to be tested with the rectangle: a hidden min button holds max's rectangle and
    // would otherwise take its clicks.
    if (f.min && r.min.contains(pt))
        return HTMINBUTTON;
    // A disabled max button falls through and counts as caption.
    if (f.max && f.maxEnabled && r.max.contains(pt))
        return HTMAXBUTTON;
    if (f.file && r.file.contains(pt))
        return HTFILEBUTTON;
    if (f.option && r.option.contains(pt))
        return HTOPTIONBUTTON;
    if (f.help && r.help.contains(pt))
        return HTHELP;
    if (f.group && r.group.contains(pt))
        return HTGROUPBUTTON;
    return HTCAPTION;
}

int SkinHitTest(const gfx::Rect& window, const SkinBorders& b, const SkinButtonFlags& f, bool maximized,
                gfx::Point pt) {
    if (const int zone = SizingHitTest(window, b, maximized, pt); zone != HTNOWHERE)
        return zone;
    const int button = ButtonHitTest(window.width(), b, f, {pt.x - window.left, pt.y - window.top});
    if (button != HTNOWHERE)
        return button;
    const gfx::Rect client{window.left + b.left, window.top + b.top, window.right - b.right, window.bottom - b.bottom};
    return client.contains(pt) ? HTCLIENT : HTNOWHERE;
}

void ClampSizing(gfx::Rect& s, const SizeLimits& l) {
    const bool narrow = s.width() < l.minWidth;
    const bool low = s.height() < l.minHeight;
    if (narrow || low) {
        // A 40-wide rectangle at left 100 with minWidth 60 gets right 160.
        if (narrow)
            s.right = s.left + l.minWidth;
        if (low)
            s.bottom = s.top + l.minHeight;
        return;
    }
    if ((l.maxWidth == -1 || l.maxWidth >= s.width()) && (l.maxHeight == -1 || l.maxHeight >= s.height()))
        return;
    if (l.maxWidth != -1 && s.width() > l.maxWidth)
        s.right = s.left + l.maxWidth;
    if (l.maxHeight != -1 && s.height() > l.maxHeight)
        s.bottom = s.top + l.maxHeight;
}

}  // namespace pad::ui

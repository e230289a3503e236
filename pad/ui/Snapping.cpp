/*
 * Pulls a rectangle onto nearby target edges in place and reports whether a target matched. Both
 * functions compare each axis on its own, with no check that the rectangles overlap on the other
 * one. The moving form shifts the whole rectangle, while the sizing form rewrites single edges.
 * Nothing is kept between calls.
 */
#include "pad/ui/Snapping.h"

#include <cstdlib>

namespace pad::ui {

namespace {

// A minDistance of 0 counts an edge already on the target as a hit; 1 leaves it out, so sizing
// returns false there.
bool near(int a, int b, int minDistance) {
    const int d = std::abs(a - b);
    return d >= minDistance && d <= kSnapDistance;
}

}  // namespace

bool SnapMoving(gfx::Rect& r, std::span<const gfx::Rect> targets) {
    bool any = false;
    for (const gfx::Rect& t : targets) {
        const int w = r.width(), h = r.height();
        int x = r.left, y = r.top;
        bool hit = false;
        // Each later test that holds overrides an earlier one.
        const auto tryX = [&](int edge, int target, int newLeft) {
            if (near(edge, target, 0)) {
                x = newLeft;
                hit = true;
            }
        };
        const auto tryY = [&](int edge, int target, int newTop) {
            if (near(edge, target, 0)) {
                y = newTop;
                hit = true;
            }
        };
        tryX(r.left, t.left, t.left);
        tryX(r.left, t.right, t.right);
        // A right edge at 97 with width 97 meets a target left of 100: new left 100 - 97 = 3.
        tryX(r.right, t.left, t.left - w);
        tryX(r.right, t.right, t.right - w);
        tryY(r.top, t.top, t.top);
        tryY(r.top, t.bottom, t.bottom);
        tryY(r.bottom, t.top, t.top - h);
        tryY(r.bottom, t.bottom, t.bottom - h);
        if (hit) {
            r = gfx::rectXYWH(x, y, w, h);
            any = true;
        }
    }
    return any;
}

bool SnapSizing(gfx::Rect& r, std::span<const gfx::Rect> targets) {
    bool any = false;
    for (const gfx::Rect& t : targets) {
        // Tests read r and write s, so each sees the edges from before this target.
        gfx::Rect s = r;
        bool hit = false;
        const auto tryEdge = [&](int edge, int& out, int target) {
            if (near(edge, target, 1)) {
                out = target;
                hit = true;
            }
        };
        tryEdge(r.left, s.left, t.left);
        tryEdge(r.left, s.left, t.right);
        tryEdge(r.right, s.right, t.left);
        tryEdge(r.right, s.right, t.right);
        tryEdge(r.top, s.top, t.top);
        tryEdge(r.top, s.top, t.bottom);
        tryEdge(r.bottom, s.bottom, t.top);
        tryEdge(r.bottom, s.bottom, t.bottom);
        if (hit) {
            r = s;
            any = true;
        }
    }
    return any;
}

}  // namespace pad::ui

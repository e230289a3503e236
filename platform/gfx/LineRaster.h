#pragma once

// The pixels of one-pixel lines as GDI sets them: from the start point up to
// but not including the end point, and the dash patterns of styled pens.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Objects.h"

#include <cstdlib>
#include <span>

namespace gfx {

// Calls f(x, y) for each pixel from `a` towards `b`, leaving out `b`.
template <class F>
void forEachLinePixel(Point a, Point b, F&& f) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int x = a.x, y = a.y;
    if (adx >= ady) {
        int err = adx / 2;
        for (int i = 0; i < adx; ++i) {
            f(x, y);
            x += sx;
            err -= ady;
            if (err < 0) {
                y += sy;
                err += adx;
            }
        }
    } else {
        int err = ady / 2;
        for (int i = 0; i < ady; ++i) {
            f(x, y);
            y += sy;
            err -= adx;
            if (err < 0) {
                x += sx;
                err += ady;
            }
        }
    }
}

// On/off run lengths of a one-pixel styled pen, starting with "on"; empty
// for solid (and null) pens.
std::span<const int> dashPattern(PenStyle s);

}  // namespace gfx

/*
 * Cuts drawing work while keeping the picture: point lists are thinned before they become
 * polylines, and bars of one colour on the same columns are merged. A merged run stays pending
 * inside the batch, so the caller must flush after its last bar and before anything that has to
 * lie over the bars.
 */
#include "Components/tzmchart/uZrPaintBatch.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>

namespace tzmchart {

std::vector<gfx::Point> CompactPolyline(const std::vector<gfx::Point>& in) {
    std::vector<gfx::Point> out;
    out.reserve(in.size());
    for (const gfx::Point& p : in) {
        if (!out.empty() && out.back() == p)
            continue;
        if (out.size() >= 2) {
            const gfx::Point a = out[out.size() - 2], b = out.back();
            // The run must keep its direction: on one row x 2, 5, 9 becomes 2, 9, while 2, 9, 5
            // keeps its three points because the line turns back.
            const bool row = a.y == b.y && b.y == p.y && ((a.x <= b.x && b.x <= p.x) || (a.x >= b.x && b.x >= p.x));
            const bool col = a.x == b.x && b.x == p.x && ((a.y <= b.y && b.y <= p.y) || (a.y >= b.y && b.y >= p.y));
            if (row || col) {
                out.back() = p;
                continue;
            }
        }
        out.push_back(p);
    }
    return out;
}

void TBarBatch::add(gfx::Canvas& ca, const gfx::Rect& bar) {
    const bool plain = ca.pen().style == gfx::PenStyle::Solid && ca.pen().width <= 1 &&
                       ca.brush().style == gfx::BrushStyle::Solid && ca.pen().color == ca.brush().color &&
                       ca.rop2() == gfx::Rop2::Copy;
    if (has_ && plain && bar.left == rect_.left && bar.right == rect_.right && bar.bottom == rect_.bottom &&
        ca.pen() == pen_ && ca.brush() == brush_) {
        rect_.top = std::min(rect_.top, bar.top);
        return;
    }
    // The pending run goes out before a different bar is drawn or stored, so overlapping bars keep
    // their order.
    flush(ca);
    if (!plain) {
        ca.rectangle(bar);
        return;
    }
    has_ = true;
    rect_ = bar;
    pen_ = ca.pen();
    brush_ = ca.brush();
}

void TBarBatch::flush(gfx::Canvas& ca) {
    if (!has_)
        return;
    has_ = false;
    gfx::ScopedPen pen(ca, pen_);
    gfx::ScopedBrush brush(ca, brush_);
    ca.rectangle(rect_);
}

}  // namespace tzmchart

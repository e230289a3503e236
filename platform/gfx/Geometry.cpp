/*
 * Does the integer rectangle arithmetic of the drawing layer and builds pixel regions on top of
 * it. A region is a plain list of non-empty rectangles that never overlap, and an empty list means
 * no pixels. The shape builders write one-row strips straight into that list, since strips of
 * different rows can't meet, while later additions go through a difference step that keeps the
 * list disjoint. The set operations change the region in place and return it, so calls can be
 * chained. Neighbouring rectangles are not merged, so one set of pixels can have several lists.
 */
#include "platform/gfx/Geometry.h"

#include <algorithm>
#include <cmath>

namespace gfx {

// The result is built in a local first, so `out` may be the same object as `a` or `b`. Rectangles
// that only share an edge count as not meeting, because right and bottom are exclusive.
bool intersectRect(Rect& out, const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.isEmpty()) {
        out = Rect{};
        return false;
    }
    out = r;
    return true;
}

bool unionRect(Rect& out, const Rect& a, const Rect& b) {
    if (a.isEmpty() && b.isEmpty()) {
        out = Rect{};
        return false;
    }
    // Without these two cases an empty operand's coordinates would stretch the box: a default Rect
    // would pull it to the origin.
    if (a.isEmpty()) {
        out = b;
        return true;
    }
    if (b.isEmpty()) {
        out = a;
        return true;
    }
    out = Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
    return true;
}

bool subtractRect(Rect& out, const Rect& a, const Rect& b) {
    Rect r = a;
    Rect common;
    if (intersectRect(common, a, b)) {
        const bool fullWidth = common.left == a.left && common.right == a.right;
        const bool fullHeight = common.top == a.top && common.bottom == a.bottom;
        if (fullWidth && fullHeight) {
            r = Rect{};
        } else if (fullWidth) {
            // Only a strip along an edge can be cut off, as the result is a single rectangle. With
            // `a` spanning rows 0 to 10, a full-width `b` over rows 0 to 4 leaves 4 to 10, but one
            // over rows 4 to 6 leaves `a` whole.
            if (common.top == a.top)
                r.top = common.bottom;
            else if (common.bottom == a.bottom)
                r.bottom = common.top;
        } else if (fullHeight) {
            if (common.left == a.left)
                r.left = common.right;
            else if (common.right == a.right)
                r.right = common.left;
        }
    }
    out = r;
    return !r.isEmpty();
}

// --- Region ---------------------------------------------------------------

namespace {

// Appends the parts of `a` outside `b` (at most four rectangles).
void appendDifference(std::vector<Rect>& out, const Rect& a, const Rect& b) {
    Rect common;
    if (!intersectRect(common, a, b)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width of `a`, and the side pieces only the rows of
    // `common`, so no pixel is listed twice. Taking 3,3,6,6 out of 0,0,10,10 gives 0,0,10,3, then
    // 0,6,10,10, then 0,3,3,6 and 6,3,10,6.
    if (a.top < common.top)
        out.push_back({a.left, a.top, a.right, common.top});
    if (common.bottom < a.bottom)
        out.push_back({a.left, common.bottom, a.right, a.bottom});
    if (a.left < common.left)
        out.push_back({a.left, common.top, common.left, common.bottom});
    if (common.right < a.right)
        out.push_back({common.right, common.top, a.right, common.bottom});
}

}  // namespace

Region::Region(const Rect& r) {
    if (!r.isEmpty())
        rects_.push_back(r);
}

Region Region::polygon(std::span<const Point> pts, bool winding) {
    Region out;
    if (pts.size() < 3)
        return out;
    int top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> xs;
    for (int y = top; y < bottom; ++y) {
        // Sample each row at its pixel centres: rows and columns alike.
        const double sy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i];
            // The modulo joins the last point back to the first, so callers need not repeat it.
            const Point b = pts[(i + 1) % pts.size()];
            if (a.y == b.y)
                continue;
            const bool down = a.y < b.y;
            const double y0 = down ? a.y : b.y;
            const double y1 = down ? b.y : a.y;
            // Half-open in y, so a vertex shared by two edges can't be counted twice on one row.
            if (sy < y0 || sy >= y1)
                continue;
            const double x = a.x + (sy - a.y) * double(b.x - a.x) / double(b.y - a.y);
            xs.push_back({x, down ? 1 : -1});
        }
        // The crossings must run left to right, as the count below describes the gap between one
        // crossing and the next.
        std::sort(xs.begin(), xs.end(), [](const Cross& l, const Cross& r) { return l.x < r.x; });
        int count = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            count += winding ? xs[i].dir : 1;
            // Inside two nested loops of the same direction the winding count is 2 and the gap is
            // filled; the even-odd count is 2 as well, and leaves a hole.
            const bool inside = winding ? count != 0 : (count % 2) == 1;
            if (!inside)
                continue;
            // Columns whose centre x + 0.5 lies in [xs[i], xs[i+1]).
            const int from = int(std::ceil(xs[i].x - 0.5));
            // Rounding both ends alike lets adjoining spans meet without gap or overlap: a
            // crossing at 1.5 starts a span at column 1, or ends one just before it.
            const int to = int(std::ceil(xs[i + 1].x - 0.5));
            if (to > from)
                out.rects_.push_back(Rect{from, y, to, y + 1});  // spans of a row never overlap
        }
    }
    return out;
}

Region Region::ellipse(const Rect& r) {
    Region out;
    if (r.isEmpty())
        return out;
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = r.width() / 2.0;
    const double ry = r.height() / 2.0;
    for (int y = r.top; y < r.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1.0)
            continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        // Here both ends are inclusive, hence floor plus one. For 0,0,4,4 the top row has dy =
        // -0.75 and half about 1.32, which gives columns 1 and 2.
        const int from = int(std::ceil(cx - half - 0.5));
        const int to = int(std::floor(cx + half - 0.5)) + 1;
        if (to > from)
            out.rects_.push_back(Rect{from, y, to, y + 1});
    }
    return out;
}

Region Region::roundRect(const Rect& r, int ew, int eh) {
    Region out;
    if (r.isEmpty())
        return out;
    ew = std::min(ew, r.width());
    eh = std::min(eh, r.height());
    if (ew < 2 || eh < 2)
        return Region(r);
    // Each row is the rectangle narrowed by how far the corner ellipse
    // (of ew x eh, centred ew/2, eh/2 in from the corner) cuts into it.
    const double rx = ew / 2.0, ry = eh / 2.0;
    for (int y = r.top; y < r.bottom; ++y) {
        const double fromTop = y + 0.5 - r.top, fromBottom = r.bottom - (y + 0.5);
        const double d = std::min(fromTop, fromBottom);
        int inset = 0;
        // Rows nearer than `ry` to the top or bottom are narrowed equally on both sides. With 8 x
        // 8 corners the first row has d = 0.5 and half about 1.94, so the inset is 2.
        if (d < ry) {
            const double dy = (ry - d) / ry;
            const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
            inset = int(std::ceil(rx - half - 0.5));
        }
        if (r.left + inset < r.right - inset)
            out.rects_.push_back(Rect{r.left + inset, y, r.right - inset, y + 1});
    }
    return out;
}

Rect Region::bounds() const {
    Rect b;
    // Starts from an empty box, which unionRect ignores, so the first rectangle is taken as it is.
    for (const Rect& r : rects_)
        unionRect(b, b, r);
    return b;
}

bool Region::contains(Point p) const {
    return std::any_of(rects_.begin(), rects_.end(), [p](const Rect& r) { return r.contains(p); });
}

Region& Region::unite(const Rect& r) {
    if (r.isEmpty())
        return *this;
    // Keep the rectangles disjoint: add only what no rectangle covers yet.
    std::vector<Rect> pieces{r};
    // What is left of `r` is cut by each existing rectangle in turn; the survivors touch none of
    // them, nor each other.
    for (const Rect& have : rects_) {
        std::vector<Rect> next;
        for (const Rect& p : pieces)
            appendDifference(next, p, have);
        pieces.swap(next);
        if (pieces.empty())
            break;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    return *this;
}

Region& Region::unite(const Region& other) {
    for (const Rect& r : other.rects_)
        unite(r);
    return *this;
}

Region& Region::intersect(const Rect& r) {
    std::vector<Rect> next;
    for (const Rect& have : rects_) {
        Rect common;
        if (intersectRect(common, have, r))
            next.push_back(common);
    }
    rects_.swap(next);
    return *this;
}

// Both lists are disjoint, so the pairwise overlaps are too and need no further cutting.
Region& Region::intersect(const Region& other) {
    std::vector<Rect> next;
    for (const Rect& have : rects_)
        for (const Rect& r : other.rects_) {
            Rect common;
            if (intersectRect(common, have, r))
                next.push_back(common);
        }
    rects_.swap(next);
    return *this;
}

Region& Region::subtract(const Rect& r) {
    if (r.isEmpty())
        return *this;
    std::vector<Rect> next;
    for (const Rect& have : rects_)
        appendDifference(next, have, r);
    rects_.swap(next);
    return *this;
}

Region& Region::offset(int dx, int dy) {
    for (Rect& r : rects_)
        r = r.offset(dx, dy);
    return *this;
}

// Compares by subtracting each region from a copy of the other: they are equal when nothing
// remains either way. One direction alone would also accept a mere subset.
bool Region::samePixels(const Region& other) const {
    Region a = *this;
    for (const Rect& r : other.rects_)
        a.subtract(r);
    if (!a.isEmpty())
        return false;
    Region b = other;
    for (const Rect& r : rects_)
        b.subtract(r);
    return b.isEmpty();
}

}  // namespace gfx

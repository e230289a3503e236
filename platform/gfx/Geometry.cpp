#include "platform/gfx/Geometry.h"

#include <algorithm>

namespace gfx {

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

Rect Region::bounds() const {
    Rect b;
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

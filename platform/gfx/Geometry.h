#pragma once

// Colours, points and rectangles of the drawing layer, with GDI's rules:
// colours are 0x00BBGGRR, a rectangle's right and bottom edges are exclusive.

#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

using Color = std::uint32_t;  // 0x00BBGGRR, red in the low byte

inline constexpr Color kInvalidColor = 0xFFFFFFFFu;

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}
constexpr std::uint8_t redOf(Color c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t greenOf(Color c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(Color c) { return std::uint8_t((c >> 16) & 0xFF); }

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // GDI's IsRectEmpty: no area.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr Point topLeft() const { return {left, top}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect rectXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// GDI's IntersectRect: false and an all-zero rectangle when they do not meet.
bool intersectRect(Rect& out, const Rect& a, const Rect& b);
// GDI's UnionRect: the bounding rectangle; an empty operand is ignored.
bool unionRect(Rect& out, const Rect& a, const Rect& b);
// GDI's SubtractRect: `a` shrinks only where `b` covers a whole side of it;
// `b` covering `a` entirely gives an empty result (false).
bool subtractRect(Rect& out, const Rect& a, const Rect& b);

// A set of pixels as disjoint rectangles (clip regions).
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);
    // CreatePolygonRgn: the pixels whose centres lie inside the closed
    // polygon, by the alternate (even-odd) or the winding rule.
    static Region polygon(std::span<const Point> pts, bool winding = false);
    // CreateEllipticRgn: the pixels whose centres lie inside the ellipse
    // inscribed in `r` (right and bottom edges exclusive).
    static Region ellipse(const Rect& r);
    // CreateRoundRectRgn: `r` with its corners cut as quarter ellipses of
    // ew x eh (right and bottom edges exclusive); a plain rectangle when
    // either is below 2.
    static Region roundRect(const Rect& r, int ew, int eh);

    bool isEmpty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
    bool contains(Point p) const;

    Region& unite(const Rect& r);
    Region& unite(const Region& other);
    Region& intersect(const Rect& r);
    Region& intersect(const Region& other);
    Region& subtract(const Rect& r);
    Region& offset(int dx, int dy);

    // Same pixels (the rectangles may be split differently).
    bool samePixels(const Region& other) const;

private:
    std::vector<Rect> rects_;
};

}  // namespace gfx

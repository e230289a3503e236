/*
 * Holds the back-end-independent part of a canvas: state changes, clipping, and drawing operations
 * composed from the virtual primitives a back end supplies. State changes only write state_ and
 * set bits in dirty_, so a back end can apply them lazily at its next draw. Drawing arguments are
 * logical, while the clip is kept in device coordinates, and the viewport origin converts between
 * the two. The composed operations call fillRect, setPixel, textOut and the like, so overriding
 * one primitive also serves what is built on it. Font face substitution, point-size conversion and
 * the dash patterns are helpers beside the class.
 */
#include "platform/gfx/Canvas.h"

#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace gfx {

// --- objects ----------------------------------------------------------------

int Font::heightFromPoints(int points, int dpi) {
    // MulDiv rounds half away from zero.
    const long long num = static_cast<long long>(points) * dpi;
    // Half of 72 is added away from zero before the truncating division. 9 points at 96 dpi: 864 +
    // 36 = 900, and 900 / 72 gives 12.
    const long long q = (num >= 0 ? num + 36 : num - 36) / 72;
    // Negative by GDI's convention: a negative height means the character height, a positive one
    // the cell height.
    return -static_cast<int>(q);
}

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    // Equal lengths are needed first, as the loop indexes b with a's positions.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct FaceRule {
    std::string_view face;
    const char* target;
};

constexpr std::array kFaceRules{
    FaceRule{"SimSun", kCjkFace},
    FaceRule{"NSimSun", kCjkFace},
    FaceRule{"SimHei", kCjkFace},
    FaceRule{"KaiTi", kCjkFace},
    FaceRule{"KaiTi_GB2312", kCjkFace},
    FaceRule{"FangSong", kCjkFace},
    FaceRule{"FangSong_GB2312", kCjkFace},
    FaceRule{"Microsoft YaHei", kCjkFace},
    FaceRule{"MingLiU", kCjkFace},
    FaceRule{"PMingLiU", kCjkFace},
    FaceRule{"Tahoma", kSansFace},
    FaceRule{"Arial", kSansFace},
    FaceRule{"MS Sans Serif", kSansFace},
    FaceRule{"Microsoft Sans Serif", kSansFace},
    FaceRule{"MS Shell Dlg", kSansFace},
    FaceRule{"MS Shell Dlg 2", kSansFace},
    FaceRule{"System", kSansFace},
    FaceRule{"Verdana", kSansFace},
    FaceRule{"Segoe UI", kSansFace},
    FaceRule{"Courier New", "DejaVu Sans Mono"},
    FaceRule{"Courier", "DejaVu Sans Mono"},
    FaceRule{"Fixedsys", "DejaVu Sans Mono"},
    FaceRule{"Times New Roman", "DejaVu Serif"},
};

}  // namespace

// The table is tried before the charset, so "arial" with GB2312_CHARSET still gets kSansFace. The
// charset decides only for faces the table doesn't list.
std::string substituteFace(std::string_view face, std::uint8_t charset) {
    for (const FaceRule& r : kFaceRules)
        if (equalNoCase(face, r.face))
            return r.target;
    // Faces named in Chinese (宋体, 黑体, 微软雅黑 ...) and Chinese character sets.
    const bool nonAscii = std::any_of(face.begin(), face.end(), [](char c) { return (c & 0x80) != 0; });
    if (nonAscii || charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET)
        return kCjkFace;
    // Empty means no substitute: the caller has to go on with the face it asked for.
    return {};
}

// --- state ------------------------------------------------------------------

Pen Canvas::setPen(const Pen& p) { return changeState(state_.pen, p, DirtyPen); }
Brush Canvas::setBrush(const Brush& b) { return changeState(state_.brush, b, DirtyBrush); }
Font Canvas::setFont(const Font& f) { return changeState(state_.font, f, DirtyFont); }
Color Canvas::setTextColor(Color c) { return changeState(state_.textColor, c, DirtyText); }
// The background colour has no dirty bit of its own; it shares DirtyMode with the background mode,
// mix mode and antialiasing.
Color Canvas::setBkColor(Color c) { return changeState(state_.bkColor, c, DirtyMode); }
BkMode Canvas::setBkMode(BkMode m) { return changeState(state_.bkMode, m, DirtyMode); }
Rop2 Canvas::setRop2(Rop2 r) { return changeState(state_.rop, r, DirtyMode); }
// The fill mode and the position are read at each call: nothing to refresh.
FillMode Canvas::setPolyFillMode(FillMode m) { return changeState(state_.fillMode, m, 0); }
bool Canvas::setAntialias(bool on) { return changeState(state_.antialias, on, DirtyMode); }
// The clip stays where it is on the device when the origin moves, because it is stored in device
// coordinates; only the transform needs refreshing.
Point Canvas::setViewportOrg(Point org) { return changeState(state_.viewportOrg, org, DirtyTransform); }

Point Canvas::moveTo(Point p) { return changeState(state_.position, p, 0); }

void Canvas::restoreState(const CanvasState& s) {
    state_ = s;
    // Any field may differ from the old state and none is compared, so everything is marked for
    // refresh.
    dirty_ = DirtyAll;
}

// --- clipping ---------------------------------------------------------------

void Canvas::setClipRegion(const Region& device) {
    state_.hasClip = true;
    state_.clip = device;
    dirty_ |= DirtyClip;
}

void Canvas::clearClip() {
    state_.hasClip = false;
    state_.clip = Region{};
    dirty_ |= DirtyClip;
}

void Canvas::intersectClipRect(const Rect& logical) {
    const Rect device = logical.offset(state_.viewportOrg.x, state_.viewportOrg.y);
    // Having no clip means the whole device, so that rectangle becomes the starting region to
    // narrow.
    if (!state_.hasClip) {
        state_.hasClip = true;
        state_.clip = Region(bounds());
    }
    state_.clip.intersect(device);
    dirty_ |= DirtyClip;
}

void Canvas::excludeClipRect(const Rect& logical) {
    const Rect device = logical.offset(state_.viewportOrg.x, state_.viewportOrg.y);
    // Subtracting needs a region to cut from, so an unclipped canvas first gets its full bounds as
    // clip.
    if (!state_.hasClip) {
        state_.hasClip = true;
        state_.clip = Region(bounds());
    }
    state_.clip.subtract(device);
    dirty_ |= DirtyClip;
}

// Only the bounding box of the clip counts here: a hole cut by excludeClipRect in the middle
// doesn't show in the result.
Rect Canvas::clipBox() const {
    Rect device = bounds();
    if (state_.hasClip)
        intersectRect(device, device, state_.clip.bounds());
    return device.offset(-state_.viewportOrg.x, -state_.viewportOrg.y);
}

// --- drawing built on the primitives -----------------------------------------

void Canvas::lineTo(Point p) {
    // The start point is copied before the position is overwritten; the other way round both ends
    // would be `p`.
    const Point pts[2] = {state_.position, p};
    state_.position = p;
    polyline(pts);
}

void Canvas::frameRect(const Rect& r, const Brush& b) {
    if (r.isEmpty())
        return;
    fillRect({r.left, r.top, r.right, r.top + 1}, b);
    fillRect({r.left, r.bottom - 1, r.right, r.bottom}, b);
    // The side strips leave out the corner rows already painted. For {0, 0, 10, 5} the top and
    // bottom take rows 0 and 4, the sides rows 1 to 3.
    fillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b);
    fillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b);
}

namespace {

std::uint8_t mix(std::uint8_t a, std::uint8_t b, int i, int n) {
    if (n <= 1)
        return a;
    // Step 0 gives exactly `a` and step n - 1 exactly `b`, with rounding between: 0 to 255 in 3
    // steps has (255 + 1) / 2 = 128 in the middle. The test above keeps span from being zero.
    const int span = n - 1;
    return std::uint8_t((a * (span - i) + b * i + span / 2) / span);
}

}  // namespace

void Canvas::setPixelColumn(Point top, int count, Color c) {
    for (int i = 0; i < count; ++i)
        setPixel({top.x, top.y + i}, c);
}

// A run whose bottom is not below its top draws nothing, since its count is zero or negative.
void Canvas::fillColumnRuns(std::span<const ColumnRun> runs, Color c) {
    for (const ColumnRun& r : runs)
        setPixelColumn({r.x, r.top}, r.bottom - r.top, c);
}

void Canvas::fillColumnRunSets(std::span<const ColumnRunSet> sets) {
    for (const ColumnRunSet& s : sets)
        fillColumnRuns(s.runs, s.color);
}

void Canvas::rectangles(std::span<const PaintedRect> rects) {
    for (const PaintedRect& r : rects) {
        setPen(r.pen);
        setBrush(r.brush);
        rectangle(r.rect);
    }
}

void Canvas::gradientFill(const Rect& r, Color from, Color to, bool horizontal) {
    if (r.isEmpty())
        return;
    const int n = horizontal ? r.width() : r.height();
    for (int i = 0; i < n; ++i) {
        const Color c = rgb(mix(redOf(from), redOf(to), i, n), mix(greenOf(from), greenOf(to), i, n),
                            mix(blueOf(from), blueOf(to), i, n));
        const Rect strip = horizontal ? Rect{r.left + i, r.top, r.left + i + 1, r.bottom}
                                      : Rect{r.left, r.top + i, r.right, r.top + i + 1};
        // The brush is passed directly, so the canvas's selected brush is unchanged afterwards.
        fillRect(strip, Brush::solid(c));
    }
}

void Canvas::stretchBlit(const Rect& dst, const Bitmap& src, const Rect& from, bool smooth, Color transparent) {
    Rect part;
    // A `from` that reaches outside the source draws nothing at all, rather than a cropped part;
    // the sampling below relies on every source pixel being inside.
    if (dst.isEmpty() || src.isNull() || !intersectRect(part, from, src.rect()) || part != from)
        return;
    const int w = dst.width(), h = dst.height(), sw = from.width(), sh = from.height();
    Bitmap scaled(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = from.top + y * sh / h;
        // Shrinking 100 rows to 40, target row 0 averages source rows 0 and 1, and row 1 averages
        // rows 2 to 4. When enlarging, the range can come out empty, so max keeps at least one
        // row.
        const int y1 = smooth ? std::max(y0 + 1, from.top + (y + 1) * sh / h) : y0 + 1;
        for (int x = 0; x < w; ++x) {
            const int x0 = from.left + x * sw / w;
            const int x1 = smooth ? std::max(x0 + 1, from.left + (x + 1) * sw / w) : x0 + 1;
            // The sums and `n` cover only pixels that are not key. With 6 source pixels, 4 keyed
            // make the target key; 3 keyed give the average of the other 3. Testing n == 0 also
            // prevents a division by zero.
            int red = 0, green = 0, blue = 0, n = 0, keyed = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Color p = src.pixel(sx, sy);
                    if (p == transparent) {
                        ++keyed;
                        continue;
                    }
                    red += redOf(p);
                    green += greenOf(p);
                    blue += blueOf(p);
                    ++n;
                }
            // A target pixel that is mostly key stays key, so the picture's
            // outline does not grow a fringe.
            scaled.setPixel(x, y,
                            n == 0 || keyed > n
                                ? transparent
                                : rgb(std::uint8_t(red / n), std::uint8_t(green / n), std::uint8_t(blue / n)));
        }
    }
    // Without a key colour the picture goes out in one blit; with one, each pixel must be tested
    // and set singly.
    if (transparent == kInvalidColor) {
        blit(dst, scaled, {0, 0});
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const Color p = scaled.pixel(x, y); p != transparent)
                setPixel({dst.left + x, dst.top + y}, p);
}

void Canvas::alphaFillRect(const Rect& r, Color c, std::uint8_t alpha) {
    Rect area;
    if (!intersectRect(area, r, clipBox()))
        return;
    const auto blend = [alpha](std::uint8_t under, std::uint8_t over) {
        // Adding 127 rounds to nearest: 200 over 100 at alpha 128 is (25600 + 12700 + 127) / 255 =
        // 150.
        return std::uint8_t((over * alpha + under * (255 - alpha) + 127) / 255);
    };
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const Color under = pixel({x, y});
            // There is no colour to blend with here, so a back end without pixels draws nothing.
            if (under == kInvalidColor)
                continue;
            setPixel({x, y}, rgb(blend(redOf(under), redOf(c)), blend(greenOf(under), greenOf(c)),
                                 blend(blueOf(under), blueOf(c))));
        }
}

int Canvas::drawText(std::string_view utf8, Rect& r, std::uint32_t flags) {
    const TextMetrics tm = textMetrics();
    // Widths are measured through textExtent with the current font, so the font must be selected
    // before the call.
    const TextLayout layout = layoutText(
        utf8, r, flags, [this](std::string_view s) { return textExtent(s).cx; }, tm.height, tm.aveCharWidth);
    // This is the only path that changes `r`.
    if (flags & DT_CALCRECT) {
        r = layout.extent;
        return layout.result;
    }
    auto draw = [&] {
        for (const TextRun& run : layout.runs) {
            textOut(run.x, run.y, run.text);
            // The mnemonic's underline just below the base line.
            for (const auto& [from, to] : run.underlines)
                fillSolid({from, run.y + tm.ascent + 1, to, run.y + tm.ascent + 2}, state_.textColor);
        }
    };
    if (flags & DT_NOCLIP) {
        draw();
    } else {
        // The guard intersects with the existing clip and puts the old one back on leaving the
        // block. With DT_NOCLIP an earlier clip still applies.
        ScopedClip clip(*this, r);
        draw();
    }
    return layout.result;
}

}  // namespace gfx

#include "platform/gfx/LineRaster.h"

namespace gfx {

// Lengths alternate between drawn and skipped pixels. The arrays are static, so the returned span
// stays valid after the call.
std::span<const int> dashPattern(PenStyle s) {
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    static constexpr int alternate[] = {1, 1};
    switch (s) {
        case PenStyle::Dash:
            return dash;
        case PenStyle::Dot:
            return dot;
        case PenStyle::DashDot:
            return dashDot;
        case PenStyle::DashDotDot:
            return dashDotDot;
        case PenStyle::Alternate:
            return alternate;
        // An empty span means the style has no dash pattern.
        default:
            return {};
    }
}

}  // namespace gfx

#pragma once

// gfx::Canvas: the GDI-shaped drawing interface of every self-drawn widget.
// It keeps a device context's state (pen, brush, font, text and background
// colour, background mode, mix mode, fill mode, viewport origin, clip region,
// current position) and draws with GDI's conventions: a filled rectangle
// leaves out its right and bottom edges, a one-pixel line leaves out its last
// pixel, XOR drawing twice restores the picture. Back ends: the QImage one
// (ImageCanvas, target gfx_qt) and RecordingCanvas, which records the calls
// for tests of paint steps without Qt.
//
// A canvas belongs to the thread that made it (in practice the main thread;
// checked).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Objects.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace gfx {

struct CanvasState {
    Pen pen;
    Brush brush;
    Font font;
    Color textColor = 0;
    Color bkColor = 0xFFFFFF;
    BkMode bkMode = BkMode::Opaque;
    Rop2 rop = Rop2::Copy;
    FillMode fillMode = FillMode::Alternate;
    Point viewportOrg;
    bool hasClip = false;
    Region clip;  // device coordinates; meaningful when hasClip
    bool antialias = false;
    Point position;  // the current position (moveTo/lineTo)
};

class Canvas {
public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The device rectangle (0, 0, width, height).
    virtual Rect bounds() const = 0;

    // --- state: every setter answers the previous value ------------------
    Pen setPen(const Pen& p);
    Brush setBrush(const Brush& b);
    Font setFont(const Font& f);
    Color setTextColor(Color c);
    Color setBkColor(Color c);
    BkMode setBkMode(BkMode m);
    Rop2 setRop2(Rop2 r);
    FillMode setPolyFillMode(FillMode m);
    bool setAntialias(bool on);
    // Logical (0, 0) lands on device `org`.
    Point setViewportOrg(Point org);
    Point moveTo(Point p);

    const Pen& pen() const { return state_.pen; }
    const Brush& brush() const { return state_.brush; }
    const Font& font() const { return state_.font; }
    Color textColor() const { return state_.textColor; }
    Color bkColor() const { return state_.bkColor; }
    BkMode bkMode() const { return state_.bkMode; }
    Rop2 rop2() const { return state_.rop; }
    Point viewportOrg() const { return state_.viewportOrg; }
    Point position() const { return state_.position; }
    bool antialias() const { return state_.antialias; }
    const CanvasState& state() const { return state_; }

    // --- clipping ---------------------------------------------------------
    // A region in device coordinates (SelectClipRgn); clearClip removes it.
    void setClipRegion(const Region& device);
    void clearClip();
    bool hasClip() const { return state_.hasClip; }
    const Region& clipRegion() const { return state_.clip; }
    // Rectangles in logical coordinates (IntersectClipRect, ExcludeClipRect).
    void intersectClipRect(const Rect& logical);
    void excludeClipRect(const Rect& logical);
    // The bounds of what can be drawn, in logical coordinates.
    Rect clipBox() const;
    // The whole state, as SaveDC/RestoreDC keep it.
    CanvasState saveState() const { return state_; }
    void restoreState(const CanvasState& s);

    // --- lines and shapes -------------------------------------------------
    // From the current position to `p`, which becomes the current position.
    void lineTo(Point p);
    virtual void polyline(std::span<const Point> pts) = 0;
    // One call for many polylines: `counts` gives the points of each.
    virtual void polyPolyline(std::span<const Point> pts, std::span<const int> counts) = 0;
    virtual void polygon(std::span<const Point> pts) = 0;
    virtual void polyPolygon(std::span<const Point> pts, std::span<const int> counts) = 0;
    // Outlined with the pen, filled with the brush, inside left..right-1 and
    // top..bottom-1 (with a null pen one pixel less each way, as GDI does).
    virtual void rectangle(const Rect& r) = 0;
    virtual void roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) = 0;
    virtual void ellipse(const Rect& r) = 0;
    // Counter-clockwise from the radial through `start` to the one through `end`.
    virtual void pie(const Rect& r, Point start, Point end) = 0;

    // --- fills --------------------------------------------------------------
    // left..right-1 x top..bottom-1 with `b`; the mix mode does not apply.
    virtual void fillRect(const Rect& r, const Brush& b) = 0;
    // A one-pixel frame inside `r` with `b`.
    void frameRect(const Rect& r, const Brush& b);
    // A solid fill (the opaque text-output fill).
    void fillSolid(const Rect& r, Color c) { fillRect(r, Brush::solid(c)); }
    // Two-colour linear gradient, column by column (or row by row) from
    // `from` at the first to `to` at the last.
    virtual void gradientFill(const Rect& r, Color from, Color to, bool horizontal);
    // The dotted XOR frame of a focused item; drawn twice it disappears.
    virtual void drawFocusRect(const Rect& r) = 0;

    // --- text ---------------------------------------------------------------
    // The text's cell top-left at (x, y); with an opaque background mode the
    // cell is filled with the background colour first.
    virtual void textOut(int x, int y, std::string_view utf8) = 0;
    virtual Size textExtent(std::string_view utf8) const = 0;
    virtual TextMetrics textMetrics() const = 0;
    // DrawText: alignment, single line, word break, end ellipsis, expand tabs,
    // calc rect (then `r` is resized and nothing is drawn). Answers the height
    // of the text (with DT_VCENTER or DT_BOTTOM, the offset from r.top to the
    // bottom of the text). Without DT_NOPREFIX "&x" draws x underlined and
    // "&&" draws "&".
    virtual int drawText(std::string_view utf8, Rect& r, std::uint32_t flags);

    // --- pixels -------------------------------------------------------------
    // w x h pixels of `src` from `srcPos` to `dst` (logical), clipped.
    virtual void blit(const Rect& dst, const Bitmap& src, Point srcPos, Rop3 rop = Rop3::SrcCopy) = 0;
    // The `from` part of `src` scaled into `dst` (logical), clipped; with
    // `smooth` each target pixel averages the source pixels it covers (the
    // half-tone look of shrunk portraits), else it takes the nearest one.
    // Source pixels of the colour `transparent` are left undrawn.
    virtual void stretchBlit(const Rect& dst, const Bitmap& src, const Rect& from, bool smooth = true,
                             Color transparent = kInvalidColor);
    // Blends `c` over what `r` shows with a constant alpha (0 leaves it,
    // 255 covers it), clipped; the pen, brush and mix mode do not apply.
    virtual void alphaFillRect(const Rect& r, Color c, std::uint8_t alpha);
    // kInvalidColor outside the target (or when the back end has no pixels).
    virtual Color pixel(Point logical) const = 0;
    virtual void setPixel(Point logical, Color c) = 0;
    // `count` pixels of column `top.x` from `top` downward, as setPixel sets
    // each of them; a back end with pixels of its own writes them at once.
    virtual void setPixelColumn(Point top, int count, Color c);
    // Rows top..bottom-1 of column x for every run, as setPixelColumn sets
    // them one by one; one call for the thousands of one-pixel columns of a
    // chart, so a back end with pixels sets its clip up once.
    struct ColumnRun {
        int x = 0;
        int top = 0;
        int bottom = 0;
        friend bool operator==(const ColumnRun&, const ColumnRun&) = default;
    };
    virtual void fillColumnRuns(std::span<const ColumnRun> runs, Color c);
    // Sets of runs in colours of their own, as fillColumnRuns of each in
    // turn (a later set covers an earlier one): a chart's lines at once, so
    // a back end with pixels can write them a few columns at a time while
    // those columns' rows are still in the cache.
    struct ColumnRunSet {
        std::span<const ColumnRun> runs;
        Color color = 0;
    };
    virtual void fillColumnRunSets(std::span<const ColumnRunSet> sets);
    // Rectangles each with a pen and brush of its own, as setPen, setBrush
    // and rectangle of each in turn (the canvas keeps the last one's pen
    // and brush): a pane's bars at once, so a back end with pixels can write
    // them a band of rows at a time.
    struct PaintedRect {
        Rect rect;
        Pen pen;
        Brush brush;
    };
    virtual void rectangles(std::span<const PaintedRect> rects);

protected:
    Canvas() = default;
    // Called after any state change, so a back end can apply it lazily.
    enum Dirty : unsigned {
        DirtyPen = 1,
        DirtyBrush = 2,
        DirtyFont = 4,
        DirtyText = 8,
        DirtyMode = 16,
        DirtyTransform = 32,
        DirtyClip = 64,
        DirtyAll = 127
    };
    unsigned dirty_ = DirtyAll;
    CanvasState state_;
    platform::ThreadAffinity thread_;

private:
    // Sets one state field, marks what the back end must refresh, and
    // returns the old value (as every setter does).
    template <class T>
    T changeState(T& field, const T& value, unsigned dirty) {
        thread_.check();
        T old = field;
        field = value;
        dirty_ |= dirty;
        return old;
    }
};

// Scoped state changes: each guard restores only what it changed.
class ScopedPen {
public:
    ScopedPen(Canvas& c, const Pen& p) : c_(c), old_(c.setPen(p)) {}
    ~ScopedPen() { c_.setPen(old_); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    Canvas& c_;
    Pen old_;
};

class ScopedBrush {
public:
    ScopedBrush(Canvas& c, const Brush& b) : c_(c), old_(c.setBrush(b)) {}
    ~ScopedBrush() { c_.setBrush(old_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    Canvas& c_;
    Brush old_;
};

class ScopedFont {
public:
    ScopedFont(Canvas& c, const Font& f) : c_(c), old_(c.setFont(f)) {}
    ~ScopedFont() { c_.setFont(old_); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    Canvas& c_;
    Font old_;
};

class ScopedRop {
public:
    ScopedRop(Canvas& c, Rop2 r) : c_(c), old_(c.setRop2(r)) {}
    ~ScopedRop() { c_.setRop2(old_); }
    ScopedRop(const ScopedRop&) = delete;
    ScopedRop& operator=(const ScopedRop&) = delete;

private:
    Canvas& c_;
    Rop2 old_;
};

class ScopedAntialias {
public:
    ScopedAntialias(Canvas& c, bool on) : c_(c), old_(c.setAntialias(on)) {}
    ~ScopedAntialias() { c_.setAntialias(old_); }
    ScopedAntialias(const ScopedAntialias&) = delete;
    ScopedAntialias& operator=(const ScopedAntialias&) = delete;

private:
    Canvas& c_;
    bool old_;
};

// Narrows the clip to a logical rectangle for the guard's lifetime.
class ScopedClip {
public:
    ScopedClip(Canvas& c, const Rect& logical) : c_(c), had_(c.hasClip()), old_(c.clipRegion()) {
        c.intersectClipRect(logical);
    }
    ~ScopedClip() {
        if (had_)
            c_.setClipRegion(old_);
        else
            c_.clearClip();
    }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    Canvas& c_;
    bool had_;
    Region old_;
};

}  // namespace gfx

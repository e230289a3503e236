#pragma once

// A canvas that records what is drawn, with the state each call drew with,
// so the paint step of a widget can be tested without Qt. Text is measured
// by a fixed model: an ASCII character is half the font's pixel height wide
// (at least 1), any other character twice that; a line is the pixel height
// tall (|height|, or 12 for height 0).

#include "platform/gfx/Canvas.h"

#include <string>
#include <vector>

namespace gfx {

enum class OpKind {
    Polyline,
    PolyPolyline,
    Polygon,
    PolyPolygon,
    Rectangle,
    RoundRect,
    Ellipse,
    Pie,
    FillRect,
    GradientFill,
    FocusRect,
    TextOut,
    DrawText,
    Blit,
    StretchBlit,
    AlphaFill,
    SetPixel,
};

struct RecordedOp {
    OpKind kind{};
    std::vector<Point> points;  // shapes' points; pie: start, end; round rect: (w, h)
    std::vector<int> counts;    // poly-poly counts
    Rect rect;                  // shapes, fills, draw-text and blit rectangles (logical)
    std::string text;
    std::uint32_t flags = 0;  // DrawText flags; blit: the Rop3 value; stretch: 1 when smooth
    Brush brush;              // fillRect's brush
    Color color = 0;          // setPixel, gradient "from", alpha fill, stretch's transparent colour
    Color color2 = 0;         // gradient "to"; alpha fill: the alpha
    Size sourceSize;          // stretch: the source bitmap's size
    bool horizontal = false;
    CanvasState state;  // the state the call drew with
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int width = 1000, int height = 1000) : width_(width), height_(height) {}

    Rect bounds() const override { return {0, 0, width_, height_}; }

    const std::vector<RecordedOp>& ops() const { return ops_; }
    void clear() { ops_.clear(); }
    // Ops of one kind, in order.
    std::vector<RecordedOp> opsOf(OpKind k) const;
    // The texts of all TextOut and DrawText calls, in order.
    std::vector<std::string> texts() const;

    void polyline(std::span<const Point> pts) override;
    void polyPolyline(std::span<const Point> pts, std::span<const int> counts) override;
    void polygon(std::span<const Point> pts) override;
    void polyPolygon(std::span<const Point> pts, std::span<const int> counts) override;
    void rectangle(const Rect& r) override;
    void roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) override;
    void ellipse(const Rect& r) override;
    void pie(const Rect& r, Point start, Point end) override;
    void fillRect(const Rect& r, const Brush& b) override;
    void gradientFill(const Rect& r, Color from, Color to, bool horizontal) override;
    void drawFocusRect(const Rect& r) override;
    void textOut(int x, int y, std::string_view utf8) override;
    Size textExtent(std::string_view utf8) const override;
    TextMetrics textMetrics() const override;
    int drawText(std::string_view utf8, Rect& r, std::uint32_t flags) override;
    void blit(const Rect& dst, const Bitmap& src, Point srcPos, Rop3 rop = Rop3::SrcCopy) override;
    // Records the target and the source part (points: its top-left and bottom-right).
    void stretchBlit(const Rect& dst, const Bitmap& src, const Rect& from, bool smooth = true,
                     Color transparent = kInvalidColor) override;
    void alphaFillRect(const Rect& r, Color c, std::uint8_t alpha) override;
    Color pixel(Point) const override { return kInvalidColor; }
    void setPixel(Point p, Color c) override;

private:
    RecordedOp& add(OpKind k);

    int width_;
    int height_;
    std::vector<RecordedOp> ops_;
};

}  // namespace gfx

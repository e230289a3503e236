#pragma once

// The QImage back end of the canvas, gfx::Canvas (target gfx_qt): draws into a
// gfx::Bitmap through QPainter, antialiasing off unless asked. The header
// stays free of Qt. Needs a QGuiApplication (fonts) and the GUI thread.

#include "platform/gfx/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace gfx {

class ImageCanvas : public Canvas {
public:
    // The bitmap must keep its size while the canvas lives.
    explicit ImageCanvas(Bitmap& target);
    ~ImageCanvas() override;

    Bitmap& target() { return target_; }
    Rect bounds() const override { return target_.rect(); }

    void polyline(std::span<const Point> pts) override;
    void polyPolyline(std::span<const Point> pts, std::span<const int> counts) override;
    void polygon(std::span<const Point> pts) override;
    void polyPolygon(std::span<const Point> pts, std::span<const int> counts) override;
    void rectangle(const Rect& r) override;
    void roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) override;
    void ellipse(const Rect& r) override;
    void pie(const Rect& r, Point start, Point end) override;
    void fillRect(const Rect& r, const Brush& b) override;
    void drawFocusRect(const Rect& r) override;
    void textOut(int x, int y, std::string_view utf8) override;
    Size textExtent(std::string_view utf8) const override;
    TextMetrics textMetrics() const override;
    void blit(const Rect& dst, const Bitmap& src, Point srcPos, Rop3 rop = Rop3::SrcCopy) override;
    Color pixel(Point logical) const override;
    void setPixel(Point logical, Color c) override;
    void setPixelColumn(Point top, int count, Color c) override;
    void fillColumnRuns(std::span<const ColumnRun> runs, Color c) override;
    void fillColumnRunSets(std::span<const ColumnRunSet> sets) override;
    void rectangles(std::span<const PaintedRect> rects) override;

private:
    struct Impl;
    void sync(bool shapes);
    // Wide solid lines written straight into the bitmap; false when the pen
    // or the mode needs the general stroker.
    bool wideLine(std::span<const Point> pts);
    // One-pixel solid lines in copy mode, written straight into the bitmap
    // (each segment from its start up to, not including, its end); false
    // when the pen or the mode needs the general path. With `counts`, the
    // pieces of a set of polylines, `counts` points each.
    bool solidLines(std::span<const Point> pts, std::span<const int> counts = {});
    // A solid fill written straight into the bitmap (in the copy mix mode
    // only, with AWithRop); false when the brush or the mode needs the painter.
    bool solidFill(const Rect& logical, const Brush& brush, bool AWithRop);
    // Rows top..bottom-1 of each run's column (logical) in `ink` (native),
    // within `clips` (device pixels).
    void writeColumnRuns(std::span<const ColumnRun> runs, std::uint32_t ink, std::span<const Rect> clips);
    // The clip's rectangles within the target, in device pixels: ABuffer
    // holds them unless there is one (then AOne does).
    std::span<const Rect> deviceClips(Rect& AOne, std::vector<Rect>& ABuffer) const;
    // The text layer of the target (Bitmap::textLayerEnabled): a logical
    // rectangle in device pixels, inside the clip's bounds.
    Rect deviceRect(const Rect& logical) const;
    void eraseTextsUnder(const Rect& logical);
    void recordTextAt(const Rect& logical, std::string_view utf8);

    Bitmap& target_;
    std::unique_ptr<Impl> d_;
};

// The family a font description draws with here: the face itself when it is
// installed, else its stand-in (substituteFace), else the face as given
// (fontconfig then picks the closest installed one).
std::string resolvedFamily(const Font& f);
// Whether the face is installed or has a stand-in.
bool faceAvailable(const std::string& face);
// Whether a text drawn over a plain background keeps the pixels it left,
// for the calling thread, to copy them back when the same text comes again
// in the same font and colours on the same background (on by default;
// tests compare with it off).
void keepDrawnTexts(bool on);
// What the calling thread keeps of drawn texts, in 32-bit words (the pixels
// that differ from their background, and where they lie).
std::size_t keptTextPixels();

}  // namespace gfx

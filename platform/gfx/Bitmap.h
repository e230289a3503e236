#pragma once

// A 32-bit pixel buffer, with its text layer: the memory bitmap a canvas
// draws into and a window surface shows. Pixels are stored as 0xFFRRGGBB
// words (the layout the QImage back end paints into without copying); they
// cross the API as 0x00BBGGRR.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Objects.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// A text as it was drawn into a bitmap: its cell in the bitmap's pixels and
// its characters (UTF-8).
struct PaintedText {
    Rect rect;
    std::string text;
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ <= 0 || height_ <= 0; }
    Rect rect() const { return {0, 0, width_, height_}; }

    // kInvalidColor outside the bitmap.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);

    // New size; the pixels that both sizes share keep their values, new ones
    // get `fill`.
    void resize(int width, int height, Color fill = 0);

    // Copies w x h pixels from `src` at (sx, sy) to (dx, dy) with a raster
    // operation, clipped to both bitmaps. `src` may be this bitmap and the
    // areas may overlap (scrolling by pixel copy).
    void blit(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop3 rop = Rop3::SrcCopy);

    // Raw rows for the back ends: 0xFFRRGGBB words, `width()` per row.
    std::uint32_t* bits() { return pixels_.data(); }
    const std::uint32_t* bits() const { return pixels_.data(); }
    int bytesPerLine() const { return width_ * 4; }

    // The text layer: when switched on for the process, a bitmap keeps the
    // texts drawn into it, so a program can say what its windows show as
    // words instead of pixels. Fills and copies over a text's centre take
    // it away, copies bring the source's texts along. Off, each call is one
    // test of a flag.
    static bool textLayerEnabled();
    static void setTextLayerEnabled(bool AOn);
    const std::vector<PaintedText>& paintedTexts() const { return texts_; }
    void recordText(const Rect& ARect, std::string_view AText);
    // Takes away the texts whose centre lies in the rectangle.
    void eraseTexts(const Rect& ARect);
    // The texts of `src` inside `from` land at `to`, replacing those there
    // (a plain copy only: the other operations mix pixels).
    void copyTexts(const Bitmap& src, const Rect& from, Point to, Rop3 rop);

    static std::uint32_t toNative(Color c) {
        return 0xFF000000u | (std::uint32_t(redOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) | blueOf(c);
    }
    static Color fromNative(std::uint32_t p) {
        return rgb(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<PaintedText> texts_;
};

}  // namespace gfx

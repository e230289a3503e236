#pragma once

// A 32-bit pixel buffer: the memory bitmap a canvas draws into and a window
// surface shows. Pixels are stored as 0xFFRRGGBB words (the layout the QImage
// back end paints into without copying); they cross the API as 0x00BBGGRR.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Objects.h"

#include <cstdint>
#include <vector>

namespace gfx {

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
};

}  // namespace gfx

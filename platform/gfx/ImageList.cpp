/*
 * Stores same-sized bitmaps by position and paints one through the canvas, in a single blit
 * without a transparent colour, else pixel by pixel.
 */
#include "platform/gfx/ImageList.h"

#include "platform/gfx/Canvas.h"

namespace gfx {

int ImageList::add(const Bitmap& image) {
    if (image.width() != width_ || image.height() != height_ || image.isNull())
        return -1;
    images_.push_back(image);
    return count() - 1;
}

// The pointer goes into the vector's storage, so a later add() or clear() can leave it dangling.
const Bitmap* ImageList::image(int index) const {
    return index >= 0 && index < count() ? &images_[std::size_t(index)] : nullptr;
}

void ImageList::draw(Canvas& c, int index, int x, int y) const {
    const Bitmap* b = image(index);
    if (!b)
        return;
    if (transparent_ == kInvalidColor) {
        c.blit({x, y, x + width_, y + height_}, *b, {0, 0});
        return;
    }
    // Icons are small: pixel by pixel keeps the canvas's clip and origin.
    for (int py = 0; py < height_; ++py)
        for (int px = 0; px < width_; ++px) {
            const Color p = b->pixel(px, py);
            // Only an exact match is skipped; a near shade is still drawn.
            if (p != transparent_)
                c.setPixel({x + px, y + py}, p);
        }
}

}  // namespace gfx

#pragma once

// A list of same-sized images drawn through a canvas (the image list that
// trees, grids and tool bars take their icons from). Images of another size
// are refused, so every index draws a picture of the list's size. An optional
// transparent colour leaves the pixels of that colour undrawn.

#include "platform/gfx/Bitmap.h"

#include <vector>

namespace gfx {

class Canvas;

class ImageList {
public:
    ImageList(int width, int height, Color transparent = kInvalidColor)
        : width_(width), height_(height), transparent_(transparent) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return int(images_.size()); }
    Color transparentColor() const { return transparent_; }

    // The new image's index, or -1 when its size is not the list's.
    int add(const Bitmap& image);
    void clear() { images_.clear(); }
    // Null when out of range.
    const Bitmap* image(int index) const;

    // Draws image `index` with its top-left at logical (x, y); an index out
    // of range draws nothing.
    void draw(Canvas& c, int index, int x, int y) const;

private:
    int width_;
    int height_;
    Color transparent_;
    std::vector<Bitmap> images_;
};

}  // namespace gfx

/*
 * Builds the quote grids' image list once, on first use, by copying the bond screens' list index
 * by index with a drawn elbow swapped in at kBQChildRowImage.
 */
#include "bond/quotes/ui/uZrBQImages.h"

#include "bond/base/ui/ufrmB1DM.h"

namespace bond::quotes::ui {

namespace {

// A tree's elbow: the row belongs to the group above it.
gfx::Bitmap childRowMark(int ASize, gfx::Color AKey) {
    gfx::Bitmap b(ASize, ASize, AKey);
    constexpr gfx::Color line = gfx::rgb(96, 112, 160);
    for (int y = 2; y < 10; ++y)
        b.setPixel(6, y, line);
    for (int x = 6; x < 13; ++x)
        b.setPixel(x, 9, line);
    return b;
}

}  // namespace

const gfx::ImageList& BQGridImages() {
    static const gfx::ImageList images = [] {
        const gfx::ImageList& bond = base::ui::B1GridImages();
        gfx::ImageList list(bond.width(), bond.height(), bond.transparentColor());
        // The elbow takes the place of an image and is not appended, so the other indexes stay
        // those of the bond list.
        for (int i = 0; i < bond.count(); ++i)
            list.add(i == kBQChildRowImage ? childRowMark(bond.width(), bond.transparentColor()) : *bond.image(i));
        return list;
    }();
    return images;
}

}  // namespace bond::quotes::ui

#include "bond/base/ui/ufrmB1DM.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"

namespace bond::base::ui {

namespace {

constexpr gfx::Color kKey = gfx::rgb(255, 0, 255);
constexpr int kSize = 16;

void rect(gfx::Bitmap& ABitmap, int AL, int AT, int AR, int AB, gfx::Color AColor) {
    for (int y = AT; y < AB; ++y)
        for (int x = AL; x < AR; ++x)
            ABitmap.setPixel(x, y, AColor);
}

// A sheet of paper with its lines: a cell that holds a longer text.
gfx::Bitmap memoMark() {
    gfx::Bitmap b(kSize, kSize, kKey);
    rect(b, 3, 1, 13, 15, 0x808080);
    rect(b, 4, 2, 12, 14, 0xFFFFFF);
    for (int y : {4, 7, 10})
        rect(b, 5, y, 11, y + 1, 0x996633);
    return b;
}

// A padlock: a value the user's rights do not show.
gfx::Bitmap noRightsMark() {
    gfx::Bitmap b(kSize, kSize, kKey);
    rect(b, 5, 2, 11, 3, 0x404040);
    rect(b, 4, 3, 5, 7, 0x404040);
    rect(b, 11, 3, 12, 7, 0x404040);
    rect(b, 3, 7, 13, 15, 0x1E69D2);
    rect(b, 7, 9, 9, 13, 0x203040);
    return b;
}

}  // namespace

const gfx::ImageList& B1GridImages() {
    static const gfx::ImageList images = [] {
        gfx::ImageList list(kSize, kSize, kKey);
        list.add(memoMark());
        for (int i = 1; i < kB1NoRightsImage; ++i)
            list.add(gfx::Bitmap(kSize, kSize, kKey));
        list.add(noRightsMark());
        return list;
    }();
    return images;
}

}  // namespace bond::base::ui

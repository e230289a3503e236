#include "outside/PlovanRes/PlovanRes.h"

#include <algorithm>

namespace plovanres {

namespace {

void fillRect(gfx::Bitmap& b, int l, int t, int r, int bottom, gfx::Color c) {
    for (int y = std::max(0, t); y < std::min(bottom, b.height()); ++y)
        for (int x = std::max(0, l); x < std::min(r, b.width()); ++x)
            b.setPixel(x, y, c);
}

// A filled triangle pointing left (dir 0), right (1), up (2) or down (3)
// inside the cell at `ox`.
void arrow(gfx::Bitmap& b, int ox, int size, int dir, gfx::Color c) {
    const int half = size / 2;
    for (int i = 0; i < half; ++i) {
        const int from = half - i, to = half + i;
        for (int j = from; j <= to && j < size; ++j) {
            const int along = dir == 0 || dir == 2 ? i + size / 4 : size - 1 - i - size / 4;
            if (dir < 2)
                b.setPixel(ox + along, j, c);
            else
                b.setPixel(ox + j, along, c);
        }
    }
}

// The context menus' 16 x 16 tool strip: eight plain glyphs.
gfx::Bitmap toolbar() {
    gfx::Bitmap b(16 * 8, 16, kMaskColor);
    for (int k = 0; k < 8; ++k) {
        const gfx::Color c = gfx::rgb(std::uint8_t(40 * k), std::uint8_t(120), std::uint8_t(200 - 20 * k));
        fillRect(b, k * 16 + 3, 3, k * 16 + 13, 13, c);
    }
    return b;
}

// The shrink handles: left and right arrows, 8 x 16 each.
gfx::Bitmap leftRight() {
    gfx::Bitmap b(16, 16, kMaskColor);
    arrow(b, 0, 8, 0, 0x808080);
    arrow(b, 8, 8, 1, 0x808080);
    return b;
}

gfx::Bitmap upDown(int dir) {
    gfx::Bitmap b(16, 8, kMaskColor);
    arrow(b, 0, 8, dir, 0x808080);
    return b;
}

// The bitmap content widget's picture: a framed 60 x 20 badge.
gfx::Bitmap etn() {
    gfx::Bitmap b(60, 20, 0xFFFFFF);
    fillRect(b, 0, 0, 60, 1, 0x404040);
    fillRect(b, 0, 19, 60, 20, 0x404040);
    fillRect(b, 0, 0, 1, 20, 0x404040);
    fillRect(b, 59, 0, 60, 20, 0x404040);
    fillRect(b, 6, 6, 54, 14, 0x2060C0);
    return b;
}

}  // namespace

gfx::Bitmap LoadResourceBitmap(std::string_view name) {
    if (name == "IDB_HQ_TOOLBAR")
        return toolbar();
    if (name == "IDB_HQ_ETN")
        return etn();
    if (name == "IDB_LEFTRIGHT")
        return leftRight();
    if (name == "IDB_TOPITEM")
        return upDown(2);
    if (name == "IDB_BOTTOMITEM")
        return upDown(3);
    return {};
}

gfx::ImageList ImageListFromStrip(const gfx::Bitmap& strip, int w, int h, gfx::Color mask) {
    gfx::ImageList list(w, h, mask);
    if (w <= 0 || h <= 0)
        return list;
    for (int x = 0; x + w <= strip.width(); x += w) {
        gfx::Bitmap image(w, h, mask);
        image.blit(0, 0, w, std::min(h, strip.height()), strip, x, 0);
        list.add(image);
    }
    return list;
}

}  // namespace plovanres

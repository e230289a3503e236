/*
 * Draws into a WindowSurface outside any paint event and checks that the pixels reach the widget
 * and survive XOR drawing, scrolling and resizing. SurfaceWidget copies the surface to the screen
 * in its paint handler, while the second test works on the surface's bitmap without a widget.
 */
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/WindowSurface.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace gfx {
namespace {

// A widget whose paint handler only copies its surface to the screen.
class SurfaceWidget : public QWidget {
public:
    // Widget and surface get the same size, so a point names the same pixel in both.
    SurfaceWidget() : surface(this) {
        resize(40, 30);
        surface.resize(40, 30);
    }
    WindowSurface surface;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        QPainter p(this);
        surface.paint(p, e->region());
    }
};

// The grab renders the widget through its paint handler, so this reads what was painted and not
// the surface's bitmap.
Color screenPixel(QWidget& w, int x, int y) {
    const QImage img = w.grab().toImage();
    const QRgb p = img.pixel(x, y);
    return rgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

TEST(WindowSurface, DrawingOutsideThePaintCycleShowsThroughTheSurface) {
    SurfaceWidget w;
    {
        auto c = w.surface.canvas();
        c->fillSolid({0, 0, 40, 30}, 0x000000);
        c->fillSolid({10, 10, 20, 20}, 0x0000FF);
    }
    w.surface.flush({0, 0, 40, 30});
    EXPECT_EQ(screenPixel(w, 15, 15), 0x0000FFu);
    EXPECT_EQ(screenPixel(w, 5, 5), 0u);

    // An XOR cross-hair drawn and taken away again leaves the picture.
    {
        auto c = w.surface.canvas();
        c->setRop2(Rop2::Xor);
        c->setPen(Pen::solid(0xFFFFFF));
        for (int pass = 0; pass < 2; ++pass) {
            c->moveTo({0, 15});
            c->lineTo({40, 15});
            if (pass == 0) {
                // 0x0000FF XOR 0xFFFFFF is 0xFFFF00; the second pass turns it back.
                EXPECT_EQ(c->pixel({15, 15}), 0xFFFF00u);
            }
        }
    }
    EXPECT_EQ(w.surface.bitmap().pixel(15, 15), 0x0000FFu);
}

TEST(WindowSurface, ScrollsByPixelCopyAndKeepsPixelsOnResize) {
    WindowSurface s;  // no widget: nothing to invalidate
    s.resize(10, 10);
    s.bitmap().setPixel(2, 2, 0x123456);
    s.scroll({0, 0, 10, 10}, 0, 3);
    EXPECT_EQ(s.bitmap().pixel(2, 5), 0x123456u);
    // The pixel went from row 2 to row 5, and this moves it from (2, 5) to (0, 0).
    s.scroll({0, 0, 10, 10}, -2, -5);
    EXPECT_EQ(s.bitmap().pixel(0, 0), 0x123456u);
    s.resize(20, 4, 0x777777);
    EXPECT_EQ(s.bitmap().pixel(0, 0), 0x123456u);
    // Column 15 is new after the resize, so it shows the fill colour.
    EXPECT_EQ(s.bitmap().pixel(15, 1), 0x777777u);
    s.scroll({50, 50, 60, 60}, 1, 1);  // outside: nothing happens
}

}  // namespace
}  // namespace gfx

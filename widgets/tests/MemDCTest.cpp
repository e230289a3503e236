/*
 * Exercises the off-screen buffers and the shared fonts without a window. The buffers are built on
 * a null reference DC, resized through SetBounds, drawn on, and copied into an in-memory bitmap
 * whose pixels are then read back. The font test asks the one TGdiMgr instance for fonts by number
 * and checks their fields.
 */
#include "widgets/UGPImageMemDC.h"
#include "widgets/UGPMemDC.h"
#include "widgets/UGdiMgr.h"

#include "platform/gfx/ImageCanvas.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(MemDC, BitmapGrowsButNeverShrinks) {
    TMemDC dc(nullptr, {0, 0, 100, 50});
    ASSERT_NE(dc.DC(), nullptr);
    dc.SetBounds(nullptr, {10, 10, 90, 50});  // 80 x 40: the bitmap stays
    EXPECT_EQ(dc.Bounds(), (gfx::Rect{10, 10, 90, 50}));
    EXPECT_EQ(dc.BitmapWidth(), 100);
    EXPECT_EQ(dc.BitmapHeight(), 50);
    // One side that is too small is enough for a new bitmap, and both sides then take the new
    // size: the height falls from 50 to 40.
    dc.SetBounds(nullptr, {0, 0, 120, 40});  // wider: exactly 120 x 40
    EXPECT_EQ(dc.BitmapWidth(), 120);
    EXPECT_EQ(dc.BitmapHeight(), 40);
    EXPECT_EQ(dc.Bitmap()->width(), 120);
    // Empty or unchanged bounds change nothing.
    dc.SetBounds(nullptr, {5, 5, 5, 30});
    EXPECT_EQ(dc.Bounds(), (gfx::Rect{0, 0, 120, 40}));

    TImageMemDC img(nullptr, {0, 0, 100, 50});
    img.SetBounds(nullptr, {0, 0, 80, 40});
    EXPECT_EQ(img.GetImageObject()->width(), 100);
    img.SetBounds(nullptr, {0, 0, 80, 60});  // taller: a new image of exactly 80 x 60
    EXPECT_EQ(img.GetImageObject()->width(), 80);
    EXPECT_EQ(img.GetImageObject()->height(), 60);
    EXPECT_EQ(img.Bounds(), (gfx::Rect{0, 0, 80, 60}));
}

TEST(MemDC, CanvasStateSurvivesANewBitmap) {
    TMemDC dc(nullptr, {0, 0, 10, 10});
    dc.DC()->setTextColor(0x123456);
    // 20 x 20 does not fit in 10 x 10, so the bitmap is replaced and the text colour has to be
    // carried over.
    dc.SetBounds(nullptr, {0, 0, 20, 20});
    EXPECT_EQ(dc.DC()->textColor(), 0x123456u);
}

TEST(MemDC, BltCopiesTheBufferOrOnlyTheInvalidPart) {
    gfx::Bitmap screen(50, 50);
    gfx::ImageCanvas target(screen);
    TMemDC dc(nullptr, {10, 20, 30, 40});
    // Drawing uses the buffer's own coordinates from 0,0, while Blt takes the target's.
    dc.DC()->fillSolid({0, 0, 20, 20}, 0x0000FF);
    dc.Blt(target, {25, 35, 60, 60});  // only 25..29 x 35..39
    EXPECT_EQ(screen.pixel(25, 35), 0x0000FFu);
    EXPECT_EQ(screen.pixel(29, 39), 0x0000FFu);
    EXPECT_EQ(screen.pixel(24, 35), 0u);
    dc.Blt(target, {0, 0, 5, 5});  // does not meet the bounds: nothing
    EXPECT_EQ(screen.pixel(10, 20), 0u);
    dc.Blt(target);
    EXPECT_EQ(screen.pixel(10, 20), 0x0000FFu);
    // Right and bottom edges are exclusive, so 30,40 lies just outside.
    EXPECT_EQ(screen.pixel(30, 40), 0u);

    TImageMemDC img(nullptr, {5, 5, 10, 10});
    img.GetImageObject()->fill(0x00FF00);
    img.Blt(target);
    EXPECT_EQ(screen.pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(screen.pixel(10, 10), 0u);
}

TEST(GdiMgr, FixedFontsById) {
    const TGdiMgr& m = TGdiMgr::GetInstance();
    EXPECT_EQ(m.GetFont(3), nullptr);
    EXPECT_EQ(m.GetFont(14), nullptr);
    const gfx::Font* f16 = m.GetFont(16);
    const gfx::Font* f18 = m.GetFont(18);
    ASSERT_TRUE(f16 && f18);
    // Two ids may hold equal fonts, yet each has its own object.
    EXPECT_NE(f16, f18);
    EXPECT_EQ(*f16, *f18);
    EXPECT_EQ(f16->face, "Arial");
    EXPECT_EQ(f16->height, 18);
    EXPECT_EQ(f16->weight, 700);
    // 7 * 96 / 72 = 9.33 gives 9, and 20 pt gives 26.67, so 27.
    EXPECT_EQ(m.GetFont(19)->height, -9);    // 7 pt at 96 dpi
    EXPECT_EQ(m.GetFont(103)->height, -27);  // 20 pt
    EXPECT_EQ(m.GetFont(102)->charset, 134);
    EXPECT_TRUE(m.GetFont(102)->underline);
    EXPECT_EQ(m.GetFont(102)->weight, 0);
    EXPECT_EQ(m.GetFont(200)->weight, 900);
}

}  // namespace
}  // namespace widgets

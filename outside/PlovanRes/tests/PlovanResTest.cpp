#include "outside/PlovanRes/PlovanRes.h"

#include <gtest/gtest.h>

namespace {

TEST(PlovanRes, NamedPicturesAreStripsOfTheirListsImageSize) {
    struct Case {
        const char* name;
        int w, h, images;
    };
    for (const Case& k : {Case{"IDB_HQ_TOOLBAR", 16, 16, 8}, Case{"IDB_LEFTRIGHT", 8, 16, 2},
                          Case{"IDB_TOPITEM", 16, 8, 1}, Case{"IDB_BOTTOMITEM", 16, 8, 1}}) {
        const gfx::Bitmap strip = plovanres::LoadResourceBitmap(k.name);
        ASSERT_FALSE(strip.isNull()) << k.name;
        EXPECT_EQ(strip.width() % k.w, 0) << k.name;
        const gfx::ImageList list = plovanres::ImageListFromStrip(strip, k.w, k.h);
        EXPECT_EQ(list.count(), k.images) << k.name;
        EXPECT_EQ(list.transparentColor(), plovanres::kMaskColor);
    }
    EXPECT_TRUE(plovanres::LoadResourceBitmap("IDB_NONE").isNull());
    EXPECT_FALSE(plovanres::LoadResourceBitmap("IDB_HQ_ETN").isNull());
}

TEST(PlovanRes, ImageKIsTheKthSliceOfTheStrip) {
    gfx::Bitmap strip(30, 4, 0);
    strip.setPixel(10, 0, 0x123456);
    strip.setPixel(25, 3, 0x654321);
    const gfx::ImageList list = plovanres::ImageListFromStrip(strip, 10, 4);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.image(1)->pixel(0, 0), 0x123456u);
    EXPECT_EQ(list.image(2)->pixel(5, 3), 0x654321u);
}

}  // namespace

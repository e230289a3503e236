/*
 * Checks picture loading against the installed pictures and against a temporary installation root,
 * and strip cutting against a bitmap made in memory. The first test reads from whatever root is in
 * force, so the second, which moves the root, has to put it back at its end.
 */
#include "outside/PlovanRes/PlovanRes.h"

#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The shipped pictures, read from the installation tree of this build.
TEST(PlovanRes, EveryNamedPictureShipsAsAStripOfItsListsImageSize) {
    struct Case {
        const char* name;
        int w, h;
    };
    // Each size is that of one image, not of the strip: the height must match exactly and the
    // strip's width be a whole multiple.
    const Case cases[] = {
        {"IDB_HQ_TOOLBAR", 16, 16},
        {"IDB_HQ_UPDOWN", 10, 10},
        {"IDB_HQ_OFFICEHELP", 14, 14},
        {"IDB_HQ_ORVANEFLAG", 16, 16},
        {"IDB_HQ_BUTTONNORAML", 100, 40},
        {"IDB_HQ_BUTTONDOWN", 100, 40},
        {"IDB_HQ_LEFTRIGHT", 6, 175},
        {"IDB_HQ_SHRINK_TOP", 175, 6},
        {"IDB_HQ_SHRINK_BOTTOM", 175, 6},
        {"IDB_HQ_TABBOTTOMANDTOP", 5, 17},
        {"IDB_HQ_TABLEFTANDRIGHT", 17, 5},
        {"IDB_TOOLBAR_BKGND1", 2, 21},
        {"IDB_TOOLBAR_SEPARATE", 2, 21},
        {"IDB_CELVIS_RESEARCHERORD", 16, 16},
        {"IDB_HQ_CUSTOMLIST", 16, 16},
        {"IDB_F7_TARGETPRICE", 10, 10},
        {"IDB_TOOLBAR_DROPDOWN1", 10, 21},
        {"IDB_HQ_TEXTFLAG", 16, 16},
        {"IDB_HQ_LOGO", 139, 41},
        {"IDB_TOOLBAR_HELP", 15, 16},
        {"IDB_TOOLBAR_ATTACH", 15, 16},
        {"IDB_TOOLBAR_AUTHORITY", 15, 16},
        {"IDB_TOOLBAR_DRAW", 15, 16},
        {"IDB_TOOLBAR_TECHANALYZE", 15, 16},
        {"IDB_TOOLBAR_DAY", 15, 16},
        {"IDB_TOOLBAR_REFERENCE", 15, 16},
        {"IDB_TOOLBAR_REFRESH", 15, 16},
        {"IDB_TOOLBAR_TOTAL", 15, 16},
        {"IDB_TOOLBAR_FORWARD_AUTHORITY", 15, 16},
        {"IDB_HQ_ETN", 60, 20},
    };
    for (const Case& k : cases) {
        std::string why;
        const gfx::Bitmap strip = plovanres::LoadResourceBitmap(k.name, &why);
        // Stops the whole test at the first picture that fails to load, since the size checks mean
        // nothing on a null bitmap.
        ASSERT_FALSE(strip.isNull()) << k.name << ": " << why;
        EXPECT_EQ(strip.height(), k.h) << k.name;
        EXPECT_EQ(strip.width() % k.w, 0) << k.name;
        EXPECT_GE(plovanres::ImageListFromStrip(strip, k.w, k.h).count(), 1) << k.name;
    }
    // Magenta strips keep their mask colour; a strip with alpha turns its
    // clear pixels into 0, the 32-bit lists' mask; names ignore case.
    EXPECT_EQ(plovanres::LoadResourceBitmap("IDB_HQ_TOOLBAR").pixel(0, 0), plovanres::kMaskColor);
    EXPECT_EQ(plovanres::LoadResourceBitmap("idb_f7_targetprice").pixel(0, 0), 0u);
    EXPECT_NE(plovanres::LoadResourceBitmap("IDB_F7_TARGETPRICE").pixel(5, 4), 0u);
}

TEST(PlovanRes, AMissingBrokenOrPathLikeNameGivesNoPictureAndSaysWhy) {
    testkit::TempDir root;
    // From here PictureDir() points into the temporary folder, so a name that loads in the first
    // test has no file.
    platform::paths::setInstallRoot(root.path());
    root.write("bin/PlovanRes/IDB_BROKEN.png", "not a picture");
    struct Case {
        const char* name;
        const char* reason;
    };
    // One case for each way out: no file, a file that Qt cannot decode, a name with path
    // characters and an empty name. The last two fail before the disk is touched.
    for (const Case& k : {Case{"IDB_HQ_TOOLBAR", "no picture file"}, Case{"IDB_BROKEN", "unreadable"},
                          Case{"../../etc/passwd", "not a resource name"}, Case{"", "not a resource name"}}) {
        std::string why;
        EXPECT_TRUE(plovanres::LoadResourceBitmap(k.name, &why).isNull()) << k.name;
        EXPECT_NE(why.find(k.reason), std::string::npos) << k.name << ": " << why;
    }
    platform::paths::setInstallRoot({});
}

TEST(PlovanRes, ImageKIsTheKthSliceOfTheStrip) {
    gfx::Bitmap strip(30, 4, 0);
    // The strip holds 30 / 10 = 3 slices. Column 10 is column 0 of slice 1, and column 25 is 25 -
    // 2 * 10 = column 5 of slice 2.
    strip.setPixel(10, 0, 0x123456);
    strip.setPixel(25, 3, 0x654321);
    const gfx::ImageList list = plovanres::ImageListFromStrip(strip, 10, 4);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.image(1)->pixel(0, 0), 0x123456u);
    EXPECT_EQ(list.image(2)->pixel(5, 3), 0x654321u);
}

}  // namespace

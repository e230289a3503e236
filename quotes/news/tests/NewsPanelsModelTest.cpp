/*
 * Table-driven checks of the model behind the links strip, the picture box and the adviser button,
 * with no frame or painting. The strip is tested in two stages: SorvikVisibility rewrites an array
 * of slot flags in place, then SorvikLayout turns such an array into rectangles. Both start from
 * the flags in the slot table, and the helpers here copy them out and print them as digits.
 */
#include <gtest/gtest.h>

#include "quotes/news/NewsPanelsModel.h"

using namespace quotes::news;

namespace {

// Writes the index of each visible slot in ascending order, so flags set at 4, 7, 8 and 9 read
// "4789".
std::string shown(const std::array<bool, kSorvikSlots>& v) {
    std::string s;
    for (int i = 0; i < kSorvikSlots; ++i)
        if (v[static_cast<std::size_t>(i)])
            s += std::to_string(i);
    return s;
}

std::array<bool, kSorvikSlots> atCreation() {
    std::array<bool, kSorvikSlots> v{};
    for (int i = 0; i < kSorvikSlots; ++i)
        v[static_cast<std::size_t>(i)] = SorvikSlots()[static_cast<std::size_t>(i)].Visible;
    return v;
}

}  // namespace

TEST(SorvikLinks, VisibilityByUserStockTypeAndMarket) {
    struct Case {
        const char* type;
        bool user;
        const char* stockType;
        const char* code;
        const char* slots;
    } cases[] = {
        {"", false, "S", "600000.SH", "4789"}, {"", false, "S", "000001.SZ", "4789"},
        {"1", true, "S", "X.ZL", "5789"},      {"1", true, "S", "X.HI", "6789"},
        {"1", true, "S", "X.HK", "0123789"},   {"1", true, "A", "600000.SH", "0123789"},
        {"5", true, "S", "600000.SH", "0123"},  // partners keep the links of the first show
        {"6", true, "A", "600000.SH", "0123"}, {"5", false, "S", "600000.SH", "4789"},  // no user: an ordinary one
    };
    for (const Case& c : cases) {
        // A fresh copy per case, because SorvikVisibility changes the array in place and one case
        // would otherwise leak into the next.
        std::array<bool, kSorvikSlots> v = atCreation();
        SorvikVisibility(v, c.type, c.user, c.stockType, c.code);
        EXPECT_EQ(shown(v), c.slots) << c.type << " " << c.stockType << " " << c.code;
    }
}

TEST(SorvikLinks, LayoutWalksTheVisibleSlotsWithAGapBeforeTheLabel) {
    std::array<bool, kSorvikSlots> v = atCreation();  // 0-3 and 7-9
    const auto rects = SorvikLayout({0, 0, 800, 24}, v);
    // The strip starts 5 in; each slot takes MinWidth + 2; its right edge is
    // the running width (30+2, then +55+2 ...), as the links were laid out.
    EXPECT_EQ(rects[0], (gfx::Rect{5, 5, 32, 21}));
    EXPECT_EQ(rects[1], (gfx::Rect{37, 5, 89, 21}));
    // A left edge is the running width plus 5: 121 after slot 2 gives 126, and 121 + 32 gives 153.
    EXPECT_EQ(rects[3], (gfx::Rect{126, 5, 153, 21}));
    // A hidden slot has an empty rectangle and adds no width, so slot 7 starts at 153 + 90 + 5 =
    // 248.
    EXPECT_TRUE(rects[4].isEmpty());
    // 90 more before slot 7.
    EXPECT_EQ(rects[7], (gfx::Rect{248, 5, 345, 21}));
}

TEST(PicturePlacement, AlignmentWordsPlaceThePicture) {
    const gfx::Rect box{0, 0, 100, 50};
    struct Case {
        const char* align;
        gfx::Rect at;
    } cases[] = {
        {"default", {30, 15, 70, 35}}, {"alright,albottom", {60, 30, 100, 50}}, {"alleft,altop", {0, 0, 40, 20}},
        {"alleft", {0, 15, 40, 35}},   {"alclient", {0, 0, 100, 50}},
    };
    // Without an alignment word an axis is centred: (100 - 40) / 2 = 30 and (50 - 20) / 2 = 15.
    for (const Case& c : cases)
        EXPECT_EQ(PicturePlacement(box, 40, 20, c.align), c.at) << c.align;
    // Larger than the box: from its top-left corner (cut by the caller's clip).
    EXPECT_EQ(PicturePlacement({10, 10, 50, 30}, 80, 60, "albottom,alright"), (gfx::Rect{10, 10, 90, 70}));
}

TEST(IMButtonStates, CodesAndPictures) {
    EXPECT_EQ(IMStateOfCode(0), TIMStateFlag::sfFlicker);
    EXPECT_EQ(IMStateOfCode(1), TIMStateFlag::sfOffLine);
    EXPECT_EQ(IMStateOfCode(2), TIMStateFlag::sfOnLine);
    // An unknown code gives no state rather than a default one.
    EXPECT_FALSE(IMStateOfCode(3));
    EXPECT_EQ(IMPictureIndex(TIMStateFlag::sfFlicker), 0);
    EXPECT_EQ(IMPictureIndex(TIMStateFlag::sfLeave), 2);
    EXPECT_EQ(IMPictureIndex(TIMStateFlag::sfConsultation), 4);
}

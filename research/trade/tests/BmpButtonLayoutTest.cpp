#include <gtest/gtest.h>

#include "research/trade/uZrBmpButtonLayout.h"

namespace research::trade {
namespace {

TEST(BmpButtonLayout, PictureAndCaptionPlaces) {
    // 75 x 20, border 1, a 16 x 16 picture: left 75 - 2 - 16 = 57, top 1 + (20 - 2 - 16) / 2 = 2.
    EXPECT_EQ(BmpButtonImageRect(75, 20, 1, 16, 16), (TZrRect{57, 2, 73, 18}));
    EXPECT_EQ(BmpButtonImageRect(200, 22, 2, 10, 8), (TZrRect{186, 7, 196, 15}));
    // The caption is centred in the part left of the picture (75 - 16 = 59 wide):
    // 1 + 1 + (59 - 2 - 2 - 20) / 2 = 19.
    EXPECT_EQ(BmpButtonCaptionX(TZrAlignment::Center, 75, 16, 1, 20), 19);
    EXPECT_EQ(BmpButtonCaptionX(TZrAlignment::Left, 75, 16, 1, 20), 2);
    EXPECT_EQ(BmpButtonCaptionX(TZrAlignment::Right, 75, 16, 1, 20), 59 - 1 - 1 - 20);
    // A caption wider than its room: the division truncates towards zero.
    EXPECT_EQ(BmpButtonCaptionX(TZrAlignment::Center, 75, 16, 1, 60), 2 + (55 - 60) / 2);
    EXPECT_EQ(BmpButtonCaptionY(20, 1, 12), 1 + 1 + (20 - 2 - 2 - 12) / 2);
}

TEST(BmpButtonLayout, GradientBandsRoundHalfToEven) {
    // White to black over 20 pixels in 64 bands: f = 0.3125.
    const auto bands = GradientBands(0xFFFFFF, 0x000000, false, TZrRect{0, 0, 75, 20}, 64);
    ASSERT_EQ(bands.size(), 64u);
    // Band 1: 255 - 255/64 = 251.015625 -> 251; offset round(0.3125) = 0; height round(0.3125) + 1 = 1.
    EXPECT_EQ(bands[1].Color, 0xFBFBFBu);
    EXPECT_EQ(bands[1].Rect, (TZrRect{0, 0, 75, 1}));
    // Band 8: offset 2.5 rounds to 2 (even), 255 - 8 * 255 / 64 = 223.125 -> 223.
    EXPECT_EQ(bands[8].Rect.Top, 2);
    EXPECT_EQ(bands[8].Color, 0xDFDFDFu);
    // Band 24: offset 7.5 rounds to 8; band 32: 255 - 127.5 = 127.5 rounds to 128.
    EXPECT_EQ(bands[24].Rect.Top, 8);
    EXPECT_EQ(bands[32].Color, 0x808080u);
    EXPECT_EQ(bands[63].Rect.Top, 20);  // 19.6875 -> 20
    // Channels apart: red rises, blue falls.
    const auto mixed = GradientBands(0xFF0000, 0x0000FF, true, TZrRect{10, 0, 74, 5}, 4);
    // Red 0 + 2 * 255 / 4 = 127.5 and blue 255 - 127.5 = 127.5 both round to 128.
    EXPECT_EQ(mixed[2].Color, 0x800080u);
    EXPECT_EQ(mixed[2].Rect, (TZrRect{42, 0, 59, 5}));
    EXPECT_EQ(GradientBands(0x123456, kClNone, false, TZrRect{0, 0, 4, 4}, 64).size(), 1u);
    EXPECT_EQ(GradientBands(1, 2, false, TZrRect{0, 0, 4, 4}, 0).size(), 1u);
}

}  // namespace
}  // namespace research::trade

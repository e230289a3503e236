/*
 * Checks colour parsing against a table that pairs each text with its expected colour, or with
 * nullopt where the text must be refused.
 */
#include <gtest/gtest.h>

#include "platform/gfx/ColorNames.h"

namespace {

TEST(ColorNames, NamesAndNumbersAsTheClassLibraryWritesThem) {
    // 16777215 is 0xFFFFFF, the highest plain number accepted; one more is refused.
    const struct {
        const char* text;
        std::optional<gfx::Color> colour;
    } cases[] = {
        {"clRed", 0x0000FF},
        {"CLRED", 0x0000FF},
        {"clBtnFace", 0xF0F0F0},
        {"clInfoBk", 0xE1FFFF},
        {" 255 ", 0x0000FF},
        {"$00FF0000", 0xFF0000},
        {"0x8000", 0x008000},
        {"16777215", 0xFFFFFF},
        // The system colours' constants: clBtnFace, as a negative number and in hex.
        {"-16777201", 0xF0F0F0},
        {"$FF000018", 0xE1FFFF},
        {"", std::nullopt},
        {"red", std::nullopt},
        {"16777216", std::nullopt},
        {"$FF0000FF", std::nullopt},
        {"12px", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::colorFromText(c.text), c.colour) << c.text;
    // Numbers are accepted by colorFromText only, not as names.
    EXPECT_EQ(gfx::colorFromName("12"), std::nullopt);
}

}  // namespace

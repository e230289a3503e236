#include "platform/gfx/ColorNames.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/text/Text.h"

namespace gfx {

namespace {

// The system colours by their index (the low byte of their negative
// constants, 0xFF0000xx), as a light desktop theme draws them.
constexpr std::array<std::pair<int, Color>, 25> kSystemColours = {{
    {0, 0xC8D0D4},   // scroll bar
    {1, 0xA56E3A},   // background
    {2, 0xD1B499},   // active caption
    {3, 0xDBCDBF},   // inactive caption
    {4, 0xF0F0F0},   // menu
    {5, 0xFFFFFF},   // window
    {6, 0x646464},   // window frame
    {7, 0x000000},   // menu text
    {8, 0x000000},   // window text
    {9, 0x000000},   // caption text
    {10, 0xB4B4B4},  // active border
    {11, 0xFCF7F4},  // inactive border
    {12, 0xABABAB},  // application workspace
    {13, 0xD77800},  // highlight
    {14, 0xFFFFFF},  // highlight text
    {15, 0xF0F0F0},  // button face
    {16, 0xA0A0A0},  // button shadow
    {17, 0x6D6D6D},  // grey text
    {18, 0x000000},  // button text
    {19, 0x000000},  // inactive caption text
    {20, 0xFFFFFF},  // button highlight
    {21, 0x696969},  // 3-D dark shadow
    {22, 0xE3E3E3},  // 3-D light
    {23, 0x000000},  // info text
    {24, 0xE1FFFF},  // info background
}};

constexpr std::array<std::pair<const char*, int>, 25> kSystemNames = {{
    {"clScrollBar", 0},     {"clBackground", 1},  {"clActiveCaption", 2},  {"clInactiveCaption", 3},
    {"clMenu", 4},          {"clWindow", 5},      {"clWindowFrame", 6},    {"clMenuText", 7},
    {"clWindowText", 8},    {"clCaptionText", 9}, {"clActiveBorder", 10},  {"clInactiveBorder", 11},
    {"clAppWorkSpace", 12}, {"clHighlight", 13},  {"clHighlightText", 14}, {"clBtnFace", 15},
    {"clBtnShadow", 16},    {"clGrayText", 17},   {"clBtnText", 18},       {"clInactiveCaptionText", 19},
    {"clBtnHighlight", 20}, {"cl3DDkShadow", 21}, {"cl3DLight", 22},       {"clInfoText", 23},
    {"clInfoBk", 24},
}};

constexpr std::array<std::pair<const char*, Color>, 20> kNamedColours = {{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

std::optional<Color> systemColour(int AIndex) {
    for (const auto& [index, colour] : kSystemColours)
        if (index == AIndex)
            return colour;
    return std::nullopt;
}

}  // namespace

std::optional<Color> colorFromName(std::string_view AName) {
    for (const auto& [name, colour] : kNamedColours)
        if (platform::text::asciiEqualNoCase(name, AName))
            return colour;
    for (const auto& [name, index] : kSystemNames)
        if (platform::text::asciiEqualNoCase(name, AName))
            return systemColour(index);
    return std::nullopt;
}

std::optional<Color> colorFromText(std::string_view AText) {
    const std::string_view text = platform::text::trim(AText);
    if (text.empty())
        return std::nullopt;
    if (std::optional<Color> named = colorFromName(text))
        return named;
    std::string_view digits = text;
    int base = 10;
    if (digits.front() == '$') {
        digits.remove_prefix(1);
        base = 16;
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    // A system colour's constant: 0xFF0000xx, or the same as a negative number.
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (value < 0 || (bits & 0xFF000000u) == 0xFF000000u) {
        if ((bits & 0xFFFFFF00u) != 0xFF000000u)
            return std::nullopt;
        return systemColour(static_cast<int>(bits & 0xFFu));
    }
    if (value > 0xFFFFFF)
        return std::nullopt;
    return static_cast<Color>(value);
}

}  // namespace gfx

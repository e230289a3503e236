#pragma once

// The look of the deep-information subject views: label fonts, margins and
// the grid's colours. Colours are 0x00BBGGRR values, as they cross the
// drawing layer.

#include <cstdint>

namespace deepinfo::data {

enum class TZrF9FontStyle : std::uint8_t { Regular, Bold };

constexpr std::uint32_t F9Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

struct TZrF9SubjectTheme {
    int FSectionLabelHeight;
    const char* FSectionLabelFontName;
    TZrF9FontStyle FSectionLabelFontStyle;
    int FSectionLabelFontSize;
    int FWarningLabelHeight;
    const char* FWarningLabelFontName;
    TZrF9FontStyle FWarningLabelFontStyle;
    int FWarningLabelFontSize;
    int FBorderMargin;
    int FSectionMargin;
    int FSpace;
    std::uint32_t FGridColor;
    std::uint32_t FGridLineColor;
    std::uint32_t FGridFixedLineColor;
    std::uint32_t FGridHeaderCell;
    std::uint32_t FGridVHeaderCell;
    std::uint32_t FGridTopHeaderCell;
    std::uint32_t FGridOddRowCell;
    std::uint32_t FGridEvenRowCell;
    std::uint32_t FGridCellSelected;
    std::uint32_t FGridCellCurrencyP;  // positive amounts
    std::uint32_t FGridCellCurrencyN;  // negative amounts
    std::uint32_t FGridCellBool;
    std::uint32_t FGridCellInt;
    std::uint32_t FGridCellFloat;
    std::uint32_t FGridCellInternalLinkColor;
    std::uint32_t FGridCellExternalLinkColor;
    std::uint32_t FGridCellDateColor;
    std::uint32_t FGridCellQuarterColor;
    std::uint32_t FGridCellZelmText;
};

inline constexpr std::uint32_t kF9White = F9Rgb(255, 255, 255);
inline constexpr std::uint32_t kF9Black = F9Rgb(0, 0, 0);
inline constexpr std::uint32_t kF9Navy = F9Rgb(0, 0, 128);

inline constexpr TZrF9SubjectTheme kF9SubjectTheme = {
    16,
    "宋体",
    TZrF9FontStyle::Bold,
    12,
    14,
    "宋体",
    TZrF9FontStyle::Bold,
    10,
    0,
    30,
    10,
    F9Rgb(230, 242, 242),  // grid
    kF9White,
    kF9White,
    F9Rgb(196, 222, 247),  // header cells
    F9Rgb(236, 244, 253),  // header cells of turned grids
    kF9Black,
    kF9White,
    F9Rgb(242, 242, 242),
    kF9Navy,
    kF9Navy,
    F9Rgb(255, 0, 0),
    kF9Black,
    kF9Black,
    kF9Black,
    F9Rgb(128, 0, 128),  // internal links, purple
    F9Rgb(0, 0, 255),    // external links, blue
    kF9Black,
    kF9Black,
    kF9Black,
};

}  // namespace deepinfo::data

#pragma once

#include <cstdint>
#include <string>

// The result view's text and size rules: the hint panel's counts, the width
// units of a text, the size of a result column's header and the order of
// two cells of a column. Pure; UI thread or not.
namespace screener::pages {

inline constexpr int kHeaderDefaultHeight = 17;
inline constexpr int kHeaderDefaultMinWidth = 100;
inline constexpr int kCodeNameColumnWidth = 60;

// "选中数量：m，总数：n，选中比例：r％", r with two decimals (0.00 for no scope).
std::string ResultHintText(int AMatches, int ATotal);
// 1 per character below U+0100, 2 per other character.
int TextUnits(const std::string& AText);

struct THeaderSize {
    int Width = 0;
    int Height = 0;
};
// The header of tree column ATreeColumn (from 0; 1 and 2 are code and name)
// with average character width AA and height AH; lines are split at line feeds.
THeaderSize MeasureHeader(const std::string& ACaption, bool AParamsShown, int AA, int AH, int ATreeColumn);

// The order of two cells of result column AColumn: negative, 0 or positive.
// Column 0 and a missing value compare equal; right-aligned columns compare
// numbers, empty texts first; other texts compare without case in the
// Chinese collation.
int CompareResultCells(const std::string* AText1, const std::string* AText2, int AColumn, bool ARightAligned);

// How a result cell is painted. Colours by slot; the fixed ones are
// 0x00BBGGRR values.
inline constexpr std::uint32_t kEvenRowColor = 0xFFF1EA;
inline constexpr std::uint32_t kSelectionFocusedColor = 0x00CCFF;
inline constexpr std::uint32_t kSelectionUnfocusedColor = 0xC0C0C0;
inline constexpr std::uint32_t kTriangleColor = 0x808080;
enum class TCellBackground : std::uint8_t { TextArea, EvenRow, ButtonFace, SelectedFocused, SelectedUnfocused };
struct TCellLook {
    TCellBackground Background = TCellBackground::TextArea;
    bool Bold = false;
    bool Red = false;
};
// The columns a cell's background covers: the cell widened by 4 pixels on
// both sides, never left of 0, so no gap shows between cells.
struct TCellSpan {
    int Left, Right;
};
TCellSpan ResultCellFill(int ALeft, int ARight);
// ARow is the row's position from 0 (rows 0, 2, ... are the "even" ones).
TCellLook ResultCellLook(int ARow, int AColumn, bool ASelected, bool ATreeFocused, bool ARightAligned,
                         const std::string& AText);

// The sort triangle of a header cell whose right edge is ARight and whose
// rows run from ATop over AHeight: a 6 x 6 triangle centred in a 15-pixel
// box 5 pixels in from the right edge.
struct TTriangle {
    int X[3];
    int Y[3];
};
TTriangle HeaderTriangle(int ARight, int ATop, int AHeight, bool AUp);

// A cell's hint: the text broken into lines of about 40 width units.
std::string ResultCellHint(const std::string& AText);

}  // namespace screener::pages

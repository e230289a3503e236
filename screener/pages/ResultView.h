#pragma once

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

}  // namespace screener::pages

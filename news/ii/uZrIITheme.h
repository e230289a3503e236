/*
 * Gives the information grids and frames one compile-time set of colours, font and row height,
 * held in a single constant that code reads and cannot change.
 */
#pragma once

#include <cstdint>

// The one colour theme of every information grid and frame ($00BBGGRR).
namespace news::ii {

// FFontName is a bare pointer, so it must point to text that outlives the theme, as a string
// literal does.
struct TZrIIGridTheme {
    int FDefaultRowHeight;
    std::uint32_t FColor, FLineColor, FBGColor, FBottomColor, FSelectColor, FSelectFontColor, FFixedLineColor;
    const char* FFontName;
    int FFontSize;
    std::uint32_t FFontColor, FLabelFontColor, FHeaderColor, FHeaderBGColor;
    std::uint32_t FRolling1, FRolling2, FRolling3, FRolling4;
    std::uint32_t FGradientStart, FGradientStop, FImportantFontColor, FReadedFontColor;
};

// The initialisers must stay in the order of the struct's fields. Blue comes first and red last:
// 0x000000FF is pure red, and 0x000894D8 is blue 08, green 94, red D8, an orange.
inline constexpr TZrIIGridTheme IIGridTheme{
    .FDefaultRowHeight = 25,
    .FColor = 0x00000000,
    .FLineColor = 0x00000040,
    .FBGColor = 0x00A0A0A0,
    .FBottomColor = 0x00F6D0B8,
    .FSelectColor = 0x003F1C0E,
    .FSelectFontColor = 0x000894D8,
    .FFixedLineColor = 0x00000000,
    .FFontName = "Arial",
    .FFontSize = 11,
    .FFontColor = 0x000894D8,
    .FLabelFontColor = 0x00000000,
    .FHeaderColor = 0x00FFFFFF,
    .FHeaderBGColor = 0x00D07D45,
    .FRolling1 = 0x0000D8D8,
    .FRolling2 = 0x0002C7D7,
    .FRolling3 = 0x0004B6D8,
    .FRolling4 = 0x0006A5D8,
    .FGradientStart = 0x00A0A0A0,
    .FGradientStop = 0x006A6A6A,
    .FImportantFontColor = 0x000000FF,
    .FReadedFontColor = 0x0000446C,
};

}  // namespace news::ii

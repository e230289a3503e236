#pragma once

#include <cstdint>
#include <string_view>

#include "kovra/core/ZrKovraCommon.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"

// The drawing procedures every painter of the economic database's charts
// shares: markers, fill patterns, boxes, ellipses, arrow lines, rotated
// texts, hit tests and the default series colours. They draw on a
// gfx::Canvas and leave its pen, brush and font as they last set them.
namespace kovra {

// A colour as the chart stores it: 0x00BBGGRR, or a system colour with the
// high byte 0xFF (0xFF000018 the tool-tip background, ...).
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018u);
inline constexpr TColor clAppWorkSpace = static_cast<TColor>(0xFF00000Cu);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);

// The plain RGB value of a colour, system colours resolved through one table.
gfx::Color ColorToRGB(TColor AColor);

enum class TZrKovraMarkerStyle : std::uint8_t {
    ptsSquare,
    ptsDiamond,
    ptsTriangle1,
    ptsDot,
    ptsTriangle2,
    ptsEmptySquare,
    ptsEmptyDot,
    ptsInsect,
    ptsInsectCross,
    ptsCross
};
enum class TZrKovraPatternStyle : std::uint8_t {
    psNone,
    psHorizontal,
    psVertical,
    psDiagDown,
    psDiagUp,
    psDiagCross,
    psGrid
};
enum class TZrKovraArrowHeadStyle : std::uint8_t {
    ahsNone,
    ahsStarttoEndFilled,
    ahsStartToEnd,
    ahsEndtoStartFilled,
    ahsEndtoStart,
    ashBidirectionFilled,
    ashBidirection
};
enum class TZrKovraArrowHeadWidthStyle : std::uint8_t { ahwsSmall, shwsMiddle, shwsBig };
enum class TZrKovraArrowHeadLengthStyle : std::uint8_t { ahlsSmall, ahlsMiddle, shlsBig };

// Pen styles as the chart stores them (one byte).
enum class TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};
gfx::PenStyle ToGfxPenStyle(TPenStyle AStyle);

// Index of the next preset series colour; callers reset it to 0 before they
// colour a fresh set of series.
extern int SeriesColorIndex;
inline constexpr TColor SeriesColors[12] = {0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7,
                                            0x9C6940, 0x3E419E, 0x489A7F, 0x855169, 0xA38D3C, 0x387BCC};
// The twelve preset colours in turn, then random colours (components 0..254)
// from one generator seeded once.
TColor GetNextSeriesColor();

void DrawMarker(gfx::Canvas& ACanvas, TZrKovraMarkerStyle AStyle, int X, int Y, TColor AColor, bool ASelected);
void DrawPatternFrame(gfx::Canvas& ACanvas, const gfx::Rect& ARect, TColor AColor);
// With AUseLines the pattern is drawn as lines in AColor; otherwise GDI's
// 8 x 8 hatch is XOR-copied, so that callers pass XorColor(wanted, colour
// underneath) and every pixel off the hatch stays as it was.
void DrawPattern(gfx::Canvas& ACanvas, TZrKovraPatternStyle AStyle, const gfx::Rect& ARect, TColor AColor,
                 bool AUseLines);
// The XOR hatch inside the ellipse inscribed in ARect (ABackColor, the
// colour around it, is left as it is), outlined in AColor with AIsBorder.
void DrawEllipsePattern(gfx::Canvas& ACanvas, TColor ABackColor, TZrKovraPatternStyle AStyle, const gfx::Rect& ARect,
                        TColor AColor, bool AIsBorder);
void DrawBox(gfx::Canvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom, bool AIsFilled, TColor AFillColor,
             TZrKovraPatternStyle APatternStyle, TColor APatternColor, bool AIsBorder, TColor ABorderColor,
             int ABorderWidth, bool AUseLines);
void DrawEllipseBox(gfx::Canvas& ACanvas, TColor ABackColor, int ALeft, int ATop, int ARight, int ABottom,
                    bool AIsFilled, TColor AFillColor, TZrKovraPatternStyle APatternStyle, TColor APatternColor,
                    bool AIsBorder, TColor ABorderColor, int ABorderWidth);
void DrawArrowHead(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, TZrKovraArrowHeadStyle AStyle,
                   TZrKovraArrowHeadWidthStyle AWidthStyle, TZrKovraArrowHeadLengthStyle ALengthStyle);
void DrawArrowHeads(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, TZrKovraArrowHeadStyle AStyle,
                    TZrKovraArrowHeadWidthStyle AWidthStyle, TZrKovraArrowHeadLengthStyle ALengthStyle);
void DrawArrowLine(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, int AWidth, TPenStyle APenStyle,
                   TZrKovraArrowHeadStyle AStyle, TZrKovraArrowHeadWidthStyle AWidthStyle,
                   TZrKovraArrowHeadLengthStyle ALengthStyle);
void DrawPenArrowLine(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, int AWidth,
                      TPenStyle APenStyle, TZrKovraArrowHeadStyle AStyle, TZrKovraArrowHeadWidthStyle AWidthStyle,
                      TZrKovraArrowHeadLengthStyle ALengthStyle);
TColor XorColor(TColor AColor1, TColor AColor2);
bool IsPointInRect(int X, int Y, const TKovraRect& ARect);
bool IsPointNearLine(int X1, int Y1, int X2, int Y2, int PX, int PY);
// Text (UTF-8) turned 90 degrees clockwise, reading downwards, its
// top-left corner at (X, Y).
void DrawVerticalText(gfx::Canvas& ACanvas, int X, int Y, std::string_view AText);
void DrawVerticalTextPair(gfx::Canvas& ACanvas, bool ATwice, int X1, int Y1, int X2, int Y2, std::string_view AText);
void DrawTextPair(gfx::Canvas& ACanvas, bool ATwice, int X1, int Y1, int X2, int Y2, std::string_view AText);

// Image AIndexWhenTrue or AIndexWhenFalse of the shared list (the economic
// database's image list), a 16 by 16 glyph at (Right - 18, Top + 2).
void DrawListStateGlyph(bool AFlag, gfx::Canvas& ACanvas, const gfx::Rect& ARect, int AIndexWhenFalse,
                        int AIndexWhenTrue, const gfx::ImageList& AImages);

// Pen and border widths as drawn: stored widths come from files, and no
// chart line is wider than this.
inline constexpr int kMaxPenWidth = 1000;
int SafePenWidth(int AWidth);

// nearest(x): the nearest integer, halves to the even neighbour.
int KovraRound(double x);

}  // namespace kovra

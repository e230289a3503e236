#pragma once

#include <cstdint>
#include <vector>

// Where the bitmap button puts its picture and caption, and the bands of
// its background gradient: computed here, painted by the widget.
namespace research::trade {

struct TZrRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int AX, int AY) const { return AX >= Left && AX < Right && AY >= Top && AY < Bottom; }
    bool operator==(const TZrRect&) const = default;
};

enum class TZrAlignment { Left, Right, Center };

// The picture at the right edge, centred vertically inside the border.
TZrRect BmpButtonImageRect(int AWidth, int AHeight, int ABorder, int AImageWidth, int AImageHeight);
// The caption's top-left corner for its text size.
int BmpButtonCaptionX(TZrAlignment AAlignment, int AWidth, int AImageRectWidth, int ABorder, int ATextWidth);
int BmpButtonCaptionY(int AHeight, int ABorder, int ATextHeight);

// The colour that stands for "none" as a gradient's end.
inline constexpr std::uint32_t kClNone = 536870911;

struct TZrGradientBand {
    std::uint32_t Color = 0;  // 0x00BBGGRR
    TZrRect Rect;
};
// A gradient in ASteps bands (0 counts as 1), top to bottom, or left to
// right when AHorizontal; colours and offsets rounded half to even.
std::vector<TZrGradientBand> GradientBands(std::uint32_t AFrom, std::uint32_t ATo, bool AHorizontal, TZrRect ARect,
                                           int ASteps);

}  // namespace research::trade

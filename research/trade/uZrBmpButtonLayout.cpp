/*
 * Works out where a button's picture and caption go and which solid bands make up its background,
 * without drawing anything. The picture's rectangle comes first, since the caption is placed in
 * the width left beside it. The functions share no state and clamp no result, so content larger
 * than the button can give negative positions.
 */
#include "research/trade/uZrBmpButtonLayout.h"

#include <cmath>

namespace research::trade {

TZrRect BmpButtonImageRect(int AWidth, int AHeight, int ABorder, int AImageWidth, int AImageHeight) {
    TZrRect r;
    // Two borders stay free on the right: 100 x 30 with border 2 and a 16 x 16 picture gives 80,
    // 7, 96, 23.
    r.Left = AWidth - 2 * ABorder - AImageWidth;
    r.Top = ABorder + (AHeight - 2 * ABorder - AImageHeight) / 2;
    r.Right = AWidth - 2 * ABorder;
    r.Bottom = r.Top + AImageHeight;
    return r;
}

int BmpButtonCaptionX(TZrAlignment AAlignment, int AWidth, int AImageRectWidth, int ABorder, int ATextWidth) {
    const int aw = AWidth - AImageRectWidth;
    switch (AAlignment) {
        case TZrAlignment::Left:
            return ABorder + 1;
        case TZrAlignment::Right:
            return aw - ABorder - 1 - ATextWidth;
        case TZrAlignment::Center:
            break;
    }
    // Width 100, picture width 20, border 2 and text width 40 give 3 + 34 / 2 = 20.
    return ABorder + 1 + (aw - 2 * ABorder - 2 - ATextWidth) / 2;
}

int BmpButtonCaptionY(int AHeight, int ABorder, int ATextHeight) {
    return ABorder + 1 + (AHeight - 2 * ABorder - 2 - ATextHeight) / 2;
}

std::vector<TZrGradientBand> GradientBands(std::uint32_t AFrom, std::uint32_t ATo, bool AHorizontal, TZrRect ARect,
                                           int ASteps) {
    if (ATo == kClNone)
        return {TZrGradientBand{AFrom, ARect}};
    const int steps = ASteps <= 0 ? 1 : ASteps;
    auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // nearbyint rounds half to even in the default rounding mode.
    auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    const double f = static_cast<double>(AHorizontal ? ARect.Width() : ARect.Height()) / steps;
    std::vector<TZrGradientBand> bands;
    bands.reserve(static_cast<std::size_t>(steps));
    for (int n = 0; n < steps; ++n) {
        std::uint32_t color = 0;
        for (int shift : {0, 8, 16}) {
            const int from = channel(AFrom, shift), to = channel(ATo, shift);
            // Since n stops at steps - 1, the end colour is approached but not reached: 0 to 255
            // in 4 steps ends at 191.
            color |= static_cast<std::uint32_t>(round(from + static_cast<double>(n) * (to - from) / steps) & 0xFF)
                     << shift;
        }
        const int o = static_cast<std::uint16_t>(round(n * f));
        // The extra pixel closes gaps left by rounding: height 10 in 4 bands has offsets 0, 2, 5,
        // 8 and size 3, so the last band ends at 11.
        const int size = round(f) + 1;
        TZrRect r = ARect;
        if (AHorizontal) {
            r.Left = ARect.Left + o;
            r.Right = r.Left + size;
        } else {
            r.Top = ARect.Top + o;
            r.Bottom = r.Top + size;
        }
        bands.push_back({color, r});
    }
    return bands;
}

}  // namespace research::trade

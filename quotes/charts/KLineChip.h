#pragma once

// Two layers under the price pane's candles, computed then painted: the
// volume-at-price distribution of the visible bars (horizontal lines from
// the right edge, one per price level, their gaps filled) and the band of a
// selected range of bars.

#include "platform/gfx/Canvas.h"
#include "quotes/charts/KLineDataSource.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quotes::charts {

struct TKLineChipShape {
    std::vector<std::pair<gfx::Point, gfx::Point>> Lines;
    std::vector<gfx::Rect> Rects;
};

// The distribution between the columns L and R: each level's line runs from
// R leftwards by its volume's share of half the width; a level more than a
// pixel above the one below it fills the gap. AYOf is the pixel row of a
// price. Levels outside the data are not read; nothing without data.
TKLineChipShape ComputeKLineChip(const TKLineChipData& AChip, int L, int R, const std::function<int(double)>& AYOf);
void DrawKLineChip(gfx::Canvas& dc, const TKLineChipShape& AShape, gfx::Color AColour);

// The band of a range whose first bar starts at column ALeft and whose last
// ends at ARight: the plot less 29 rows at the top and 12 at the bottom,
// narrowed to the columns where they lie inside it; none when the range
// lies wholly outside.
std::optional<gfx::Rect> KLineAreaBandRect(const gfx::Rect& APlot, int ALeft, int ARight);

}  // namespace quotes::charts

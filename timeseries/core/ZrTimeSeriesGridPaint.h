#pragma once

#include "platform/gfx/Canvas.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

// The time-series grid's painting through gfx::Canvas: the report grid,
// then the name column's row captions (indicators bold while analysis rows
// show, analysis rows indented) and the help glyph. Qt-free.
namespace timeseries {

inline constexpr int kHelpGlyphSize = 14;

void PaintTimeSeriesGrid(gfx::Canvas& ACanvas, const TZrTimeSeriesGrid& AGrid);
// The help glyph's rectangle in a name cell.
gfx::Rect HelpGlyphRect(const gfx::Rect& ACell);

}  // namespace timeseries

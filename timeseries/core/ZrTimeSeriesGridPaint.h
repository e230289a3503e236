#pragma once

#include "platform/gfx/Canvas.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

// The time-series grid's painting through gfx::Canvas: the report grid,
// whose cells the grid's owner may change on the way (the page's rule for
// row captions and analysis rows is TimeSeriesGridModify), then the help
// glyph. Qt-free.
namespace timeseries {

inline constexpr int kHelpGlyphSize = 14;

void PaintTimeSeriesGrid(gfx::Canvas& ACanvas, const TZrTimeSeriesGrid& AGrid);
// The page's cell rule: a query row's name cell reads its caption with the
// unit (an analysis row's indented by an ideographic space, an indicator's
// in bold while analysis rows show); the other cells of analysis rows, and
// while analysis rows show those of indicator rows, get their own shade
// unless selected or fixed.
void TimeSeriesGridModify(const TZrTimeSeriesGrid& AGrid, gfx::Canvas& ACanvas, int ACol, int ARow,
                          const gfx::Rect& ARect, std::string& AText, bool ASelected);
// The shades of analysis rows and of indicator rows beside them.
inline constexpr gfx::Color kAnalysisRowColor = 0xF2F2E6;
inline constexpr gfx::Color kIndicatorRowColor = 0xF2F2F2;
// The help glyph's rectangle in a name cell.
gfx::Rect HelpGlyphRect(const gfx::Rect& ACell);

}  // namespace timeseries

#pragma once

// The grid setup the trade lists share: their plain look, the highlight
// colours of new rows and the grid's place beside the scroll bar.

#include "platform/gfx/Canvas.h"

#include <vector>

namespace widgets {
class TColorMgrEx;
class TGPReportControl;
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::widgets {

// No grid lines and no current row; rows `itemHeight` high.
void StylePlainDealGrid(::widgets::TGPReportControl& grid, int itemHeight);

// The scheme's three highlight levels, brightest first.
std::vector<gfx::Color> DealHighlightLevels(const ::widgets::TColorMgrEx* scheme);

// The bar takes the right 12 pixels of `controlRect`, the grid the rest.
void PlaceGridBesideBar(::widgets::TGPReportControl& grid, ::widgets::TGPVertScrollBar* bar,
                        const gfx::Rect& controlRect);

}  // namespace quotes::widgets

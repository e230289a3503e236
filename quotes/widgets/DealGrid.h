#pragma once

// The grid setup the trade lists share: their plain look, the highlight
// colours of new rows and the grid's place beside the scroll bar.

#include "platform/gfx/Canvas.h"

#include <vector>

namespace gfx {
class ImageList;
}

namespace widgets {
class TGraphicsFrame;
class TColorMgrEx;
class TGPReportControl;
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::widgets {

// No grid lines and no current row; rows `itemHeight` high.
void StylePlainDealGrid(::widgets::TGPReportControl& grid, int itemHeight);

// The scheme's three highlight levels, brightest first.
std::vector<gfx::Color> DealHighlightLevels(const ::widgets::TColorMgrEx* scheme);

// The frame's shared list of the side and price-move arrows (10 x 10, up
// then down); null without a frame or list.
const gfx::ImageList* FrameArrows(const ::widgets::TGraphicsFrame* frame);

// The bar takes the right 12 pixels of `controlRect`, the grid the rest.
void PlaceGridBesideBar(::widgets::TGPReportControl& grid, ::widgets::TGPVertScrollBar* bar,
                        const gfx::Rect& controlRect);

}  // namespace quotes::widgets

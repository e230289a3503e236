#pragma once

// One order of a queue as a piece of the rich-text row that draws it: the
// scheme's colours and brushes for what happened to the order and its size;
// and the fit of a row's fixed-width pieces to the face that draws them.

#include "quotes/widgets/OrderQueueLayout.h"

#include <cstdint>

namespace gfx {
class Canvas;
}  // namespace gfx

namespace widgets {
class TColorMgrEx;
class TEnhanceMultiText;
struct EnhMtTextItem;
}  // namespace widgets

namespace quotes::widgets {

// `sideKey` is the scheme key of the side's text colour; `cellWidth` the
// fixed width of an order cell.
::widgets::EnhMtTextItem QueueCellPiece(const ::widgets::TColorMgrEx* scheme, const TQueueCell& cell,
                                        const char* sideKey, int cellWidth);

// The pieces' fixed widths were chosen for the face the font numbers name;
// the face standing in for it here is wider. A fixed-width piece whose text
// would not leave kPieceGap pixels of its width free (a price "85.410", a
// level volume "225.28万", an order of 547200) gets a condensed copy of its
// font, so it neither runs into the next piece nor is cut by it.
inline constexpr int kPieceGap = 3;
void FitFixedWidthPieces(gfx::Canvas& dc, ::widgets::TEnhanceMultiText& text);

}  // namespace quotes::widgets

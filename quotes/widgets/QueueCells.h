#pragma once

// One order of a queue as a piece of the rich-text row that draws it: the
// scheme's colours and brushes for what happened to the order and its size.

#include "quotes/widgets/OrderQueueLayout.h"

#include <cstdint>

namespace widgets {
class TColorMgrEx;
struct EnhMtTextItem;
}  // namespace widgets

namespace quotes::widgets {

// `sideKey` is the scheme key of the side's text colour; `cellWidth` the
// fixed width of an order cell.
::widgets::EnhMtTextItem QueueCellPiece(const ::widgets::TColorMgrEx* scheme, const TQueueCell& cell,
                                        const char* sideKey, int cellWidth);

}  // namespace quotes::widgets

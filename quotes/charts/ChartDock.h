#pragma once

// The docking step the chart containers share: edge children take their
// strips of the container's room, the client children share what is left.

#include "platform/gfx/Geometry.h"

#include <vector>

namespace widgets {
class TGraphicsObject;
}

namespace quotes::charts {

// Places the visible top and bottom children, then the left and right ones,
// on the edges of `r`, shrinking it by each strip; the date strip (type 2)
// takes no room here. Answers the client-aligned children other than the date
// strip, in order, which share what `r` is left as.
std::vector<widgets::TGraphicsObject*> DockEdgeChildren(const std::vector<widgets::TGraphicsObject*>& children,
                                                        gfx::Rect& r);

}  // namespace quotes::charts

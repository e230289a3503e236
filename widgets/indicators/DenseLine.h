#pragma once

// Lines with many more points than their pane has pixel columns (thousands
// of bars in view): most of their segments are short vertical strokes, and a
// canvas call per segment costs more than the pixels it sets. These draw the
// same pixels column by column, one fill per run of rows.

#include "platform/gfx/Canvas.h"

#include <span>

namespace widgets {

// The pixels `dc.polyline(pts)` leaves with the canvas's pen, drawn as one
// fill per column run where that is exact (a solid one-pixel pen, the copy
// mix mode, points never going back leftwards, more points than columns);
// otherwise `dc.polyline(pts)` itself.
void DrawDensePolyline(gfx::Canvas& dc, std::span<const gfx::Point> pts);

}  // namespace widgets

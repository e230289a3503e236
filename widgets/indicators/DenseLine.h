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

// Lines each in a pen of its own, drawn in turn as DrawDensePolyline draws
// them with that pen (a later one over an earlier). Where all are drawn as
// column runs, the runs of all go to the canvas in one call, so that it
// writes all lines a few columns at a time. The canvas's pen is left as
// the last line's.
struct TPenPolyline {
    gfx::Pen pen;
    std::span<const gfx::Point> pts;
};
void DrawDensePolylines(gfx::Canvas& dc, std::span<const TPenPolyline> lines);

}  // namespace widgets

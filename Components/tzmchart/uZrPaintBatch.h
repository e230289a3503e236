#pragma once

// Drawing the same pixels with less work: dense series put several points on
// one pixel and several bars on one column.

#include "platform/gfx/Objects.h"

#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

// Repeated points go, and so do middle points of a run along one row or one
// column (a wide pen's joins are costly).
std::vector<gfx::Point> CompactPolyline(const std::vector<gfx::Point>& in);

// Bars in one colour (pen and brush alike) that share their columns and their
// base cover just the pixels of the tallest: such a run becomes one
// rectangle, drawn in the order the bars come. Other bars are drawn at once.
class TBarBatch {
public:
    void add(gfx::Canvas& ca, const gfx::Rect& bar);
    void flush(gfx::Canvas& ca);

private:
    bool has_ = false;
    gfx::Rect rect_;
    gfx::Pen pen_;
    gfx::Brush brush_;
};

}  // namespace tzmchart

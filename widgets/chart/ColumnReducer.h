#pragma once

#include "platform/gfx/Geometry.h"

#include <functional>
#include <utility>

namespace widgets {

// Collects a polyline's points column by column: the points that fall into
// one pixel column become its first, lowest, highest and last point, in the
// order they came. A one-pixel pen covers the same pixels either way, and
// with thousands of bars in view an MA line keeps a few points per column.
class TColumnReducer {
public:
    // Receives the kept points, in order.
    explicit TColumnReducer(std::function<void(gfx::Point)> out) : out_(std::move(out)) {}
    // Inline: every point of every line of a view passes through it.
    void Add(gfx::Point p) {
        if (n_ > 0 && p.x != first_.x)
            Flush();
        if (n_ == 0) {
            first_ = lo_ = hi_ = p;
            loAt_ = hiAt_ = 0;
        } else {
            if (p.y < lo_.y) {
                lo_ = p;
                loAt_ = n_;
            }
            if (p.y > hi_.y) {
                hi_ = p;
                hiAt_ = n_;
            }
        }
        last_ = p;
        ++n_;
    }
    // Ends the current column (call once after the last point).
    void Flush();

private:
    std::function<void(gfx::Point)> out_;
    gfx::Point first_, lo_, hi_, last_;
    int loAt_ = 0, hiAt_ = 0, n_ = 0;
};

}  // namespace widgets

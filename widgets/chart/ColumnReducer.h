#pragma once

#include "platform/gfx/Geometry.h"

#include <utility>

namespace widgets {

// Collects a polyline's points column by column: the points that fall into
// one pixel column become its first, lowest, highest and last point, in the
// order they came. A one-pixel pen covers the same pixels either way, and
// with thousands of bars in view an MA line keeps a few points per column.
// Out receives the kept points, in order; a template, so that the call per
// point of every line of a view is inline.
template <class Out>
class TColumnReducer {
public:
    explicit TColumnReducer(Out out) : out_(std::move(out)) {}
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
    void Flush() {
        if (n_ == 0)
            return;
        out_(first_);
        const bool loFirst = loAt_ <= hiAt_;
        const gfx::Point a = loFirst ? lo_ : hi_, b = loFirst ? hi_ : lo_;
        const int aAt = loFirst ? loAt_ : hiAt_, bAt = loFirst ? hiAt_ : loAt_;
        if (aAt > 0 && aAt < n_ - 1)
            out_(a);
        if (bAt > 0 && bAt < n_ - 1 && bAt != aAt)
            out_(b);
        if (n_ > 1)
            out_(last_);
        n_ = 0;
    }

private:
    Out out_;
    gfx::Point first_, lo_, hi_, last_;
    int loAt_ = 0, hiAt_ = 0, n_ = 0;
};

// The points TColumnReducer keeps of the points (x, rows[0]) .. (x,
// rows[count - 1]) of one column, count > 0, handed to `out` in order.
template <class Out>
void ReduceColumn(int x, const int* rows, int count, Out&& out) {
    int lo = rows[0], hi = rows[0], loAt = 0, hiAt = 0;
    for (int j = 1; j < count; ++j) {
        if (rows[j] < lo) {
            lo = rows[j];
            loAt = j;
        }
        if (rows[j] > hi) {
            hi = rows[j];
            hiAt = j;
        }
    }
    out(gfx::Point{x, rows[0]});
    const bool loFirst = loAt <= hiAt;
    const int a = loFirst ? lo : hi, b = loFirst ? hi : lo;
    const int aAt = loFirst ? loAt : hiAt, bAt = loFirst ? hiAt : loAt;
    if (aAt > 0 && aAt < count - 1)
        out(gfx::Point{x, a});
    if (bAt > 0 && bAt < count - 1 && bAt != aAt)
        out(gfx::Point{x, b});
    if (count > 1)
        out(gfx::Point{x, rows[count - 1]});
}

}  // namespace widgets

#pragma once

#include "platform/gfx/Geometry.h"

#include <utility>

namespace widgets {

// What a column of `count` points of column x keeps, handed to `out` in
// order: the first, then the lowest and the highest where they lie between
// (the one met first first), then the last. `lo`/`hi` are the rows of the
// lowest and highest, met at `loAt`/`hiAt`.
template <class Out>
void EmitColumn(int x, int first, int lo, int loAt, int hi, int hiAt, int last, int count, Out& out) {
    out(gfx::Point{x, first});
    const bool loFirst = loAt <= hiAt;
    const int a = loFirst ? lo : hi, b = loFirst ? hi : lo;
    const int aAt = loFirst ? loAt : hiAt, bAt = loFirst ? hiAt : loAt;
    if (aAt > 0 && aAt < count - 1)
        out(gfx::Point{x, a});
    if (bAt > 0 && bAt < count - 1 && bAt != aAt)
        out(gfx::Point{x, b});
    if (count > 1)
        out(gfx::Point{x, last});
}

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
            first_ = p;
            lo_ = hi_ = p.y;
            loAt_ = hiAt_ = 0;
        } else {
            if (p.y < lo_) {
                lo_ = p.y;
                loAt_ = n_;
            }
            if (p.y > hi_) {
                hi_ = p.y;
                hiAt_ = n_;
            }
        }
        last_ = p.y;
        ++n_;
    }
    // Ends the current column (call once after the last point).
    void Flush() {
        if (n_ == 0)
            return;
        EmitColumn(first_.x, first_.y, lo_, loAt_, hi_, hiAt_, last_, n_, out_);
        n_ = 0;
    }

private:
    Out out_;
    gfx::Point first_;
    int lo_ = 0, hi_ = 0, last_ = 0;  // rows of the current column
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
    EmitColumn(x, rows[0], lo, loAt, hi, hiAt, rows[count - 1], count, out);
}

}  // namespace widgets

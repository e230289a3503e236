#include "widgets/chart/ColumnReducer.h"

namespace widgets {

void TColumnReducer::Add(gfx::Point p) {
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

void TColumnReducer::Flush() {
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

}  // namespace widgets

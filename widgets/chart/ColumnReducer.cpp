/*
 * Closes a pixel column: passes on its first point, the inner extremes in the order met, and its
 * last, then resets the count for the next.
 */
#include "widgets/chart/ColumnReducer.h"

namespace widgets {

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

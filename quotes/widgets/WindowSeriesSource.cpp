/*
 * Turns the bar's range, page and position into inclusive row windows: one to show, one to check
 * for missing rows, and a wider one for requests.
 */
#include "quotes/widgets/WindowSeriesSource.h"

#include <algorithm>

namespace quotes::widgets {

TRowWindow ShownRows(std::int32_t range, std::int32_t page, std::int32_t pos, std::int32_t total) {
    TRowWindow w;
    w.atEnd = range - page == pos;
    if (range == 0) {
        w.firstFill = true;
        w.atEnd = true;
    }
    // At the end the new total counts, not the bar's old range: range 100, page 20, position 80
    // and total 105 give rows 85 to 104.
    if (w.atEnd) {
        w.last = total - 1;
        w.first = std::max(total - page, 0);
    } else {
        w.first = pos;
        w.last = std::min(pos + page - 1, range - 1);
    }
    return w;
}

TRowWindow RequestedRows(std::int32_t range, std::int32_t page, std::int32_t pos) {
    TRowWindow w;
    if (pos == range - page) {
        w.atEnd = true;
        w.last = range;
        w.first = range - page + 1;
    } else {
        w.first = pos;
        w.last = pos + page - 1;
    }
    w.first = std::max(w.first, 0);
    w.last = std::min(w.last, range - 1);
    return w;
}

std::int32_t WindowStartIndex(std::int32_t pos) { return std::max(pos - 5, 0); }

std::int32_t WindowEndIndex(std::int32_t range, std::int32_t page, std::int32_t pos) {
    return std::min(range - 1, pos + page + 4);
}

}  // namespace quotes::widgets

#pragma once

// The draw grid's sizes along one axis (column widths or row heights, a
// negative size being hidden), as layout, painting and the pointer measure
// them. Internal to the grid.

#include <vector>

namespace widgets {

// The length of entries from..to-1, each with its line.
inline int axisExtent(const std::vector<int>& sizes, int from, int to, int lw) {
    int e = 0;
    for (int i = from; i < to && i < int(sizes.size()); ++i)
        if (sizes[std::size_t(i)] >= 0)
            e += sizes[std::size_t(i)] + lw;
    return e;
}

// How many whole entries from `from` on fit into `space`.
inline int axisFitting(const std::vector<int>& sizes, int from, int space, int lw) {
    int n = 0;
    int used = 0;
    for (int i = from; i < int(sizes.size()); ++i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            continue;
        if (used + s > space)
            break;
        used += s + lw;
        ++n;
    }
    return n;
}

// The index under `pos` along one axis, -1 when none.
inline int axisIndexAt(const std::vector<int>& sizes, int fixed, int first, int pos, int lw) {
    int at = 0;
    for (int i = 0; i < fixed && i < int(sizes.size()); ++i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            continue;
        if (pos >= at && pos < at + s + lw)
            return i;
        at += s + lw;
    }
    for (int i = first; i < int(sizes.size()); ++i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            continue;
        if (pos >= at && pos < at + s + lw)
            return i;
        at += s + lw;
        if (at > pos)
            break;
    }
    return -1;
}

}  // namespace widgets

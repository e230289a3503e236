/*
 * Walks one column of cells from top to bottom with at most one group open, extends it while the
 * order reference repeats, and settles frame and arrows when it closes.
 */
#include "quotes/widgets/SpecificDealGroups.h"

namespace quotes::widgets {

namespace {

void Close(TOrderGroup& g, std::vector<TOrderGroup>& out) {
    g.frame = g.lastRow > g.firstRow;
    // A trade that filled the whole order needs no arrows.
    const bool whole = g.firstStatus == 4 || g.lastStatus == 4;
    g.rightArrow = !whole && g.lastStatus != 2;
    g.leftArrow = !whole && g.firstStatus != 1;
    out.push_back(g);
}

}  // namespace

std::vector<TOrderGroup> OrderGroups(const std::vector<std::optional<TSpecificOrderItem>>& cells) {
    std::vector<TOrderGroup> out;
    std::optional<TOrderGroup> open;
    const int last = static_cast<int>(cells.size()) - 1;
    for (int row = 0; row <= last; ++row) {
        const auto& cell = cells[static_cast<std::size_t>(row)];
        if (!cell) {
            if (open)
                Close(*open, out);
            open.reset();
            continue;
        }
        if (open && open->orderRef == cell->OrderIndexRef) {
            open->lastRow = row;
            open->lastStatus = cell->VolStatus;
        } else {
            if (open)
                Close(*open, out);
            open = TOrderGroup{row, row, cell->OrderIndexRef, cell->OrderVol, cell->VolStatus, cell->VolStatus};
        }
        // Status 2 ends the group even if the next row names the same order, and the last row has
        // to close it because nothing after the loop does. Three rows of one order with statuses
        // 1, 0 and 2 give one framed group without arrows.
        if (cell->VolStatus == 2 || row == last) {
            Close(*open, out);
            open.reset();
        }
    }
    return out;
}

}  // namespace quotes::widgets

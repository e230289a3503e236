#pragma once

// The order groups of the per-order trade list: consecutive trades against
// one order are shown as one framed group with the order's size, with
// arrows where the order began before or goes on after the shown rows.
// Pure: a column's cells in, the groups out.

#include <cstdint>
#include <optional>
#include <vector>

namespace quotes::widgets {

// The order a trade matched, on the ask or the bid side.
struct TSpecificOrderItem {
    std::int32_t RowNo = 0;
    std::int32_t TradeSide = 0;  // 1 buyer-initiated, 2 seller-initiated
    std::int32_t TradeQty = 0;
    std::int32_t OrderIndexRef = 0;
    std::int32_t OrderVol = 0;
    // 4: the trade filled the whole order; else the order's trade flag
    // (1 its first trade, 2 its last).
    std::int32_t VolStatus = 0;
};

struct TOrderGroup {
    int firstRow = 0, lastRow = 0;
    std::int32_t orderRef = 0;
    std::int32_t size = 0;
    std::int32_t firstStatus = 0, lastStatus = 0;
    bool frame = false;       // more than one row
    bool leftArrow = false;   // the order began before these rows
    bool rightArrow = false;  // the order goes on after them
};

// The groups of one order column, rows top to bottom (a row without an
// order closes the open group).
std::vector<TOrderGroup> OrderGroups(const std::vector<std::optional<TSpecificOrderItem>>& cells);

}  // namespace quotes::widgets

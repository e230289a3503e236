#pragma once

// What the virtual trade and order lists read from their security's data
// object: the day's total, how much of a row range the object holds, and the
// values of a prepared range (index 0 is the range's first row). The page
// frame adapts its data object to this; tests hand in plain vectors.

#include "hqcalc/uZrHQDataType.h"

#include <cstdint>

namespace quotes::widgets {

// Series of the orders.
enum TOrderSeries : std::int32_t {
    kOrderCount = 259,  // its length is the day's number of orders
    kOrderTime = 260,   // HHMMSS x 100
    kOrderPrice = 261,
    kOrderKind = 262,
    kOrderVolume = 263,
    kOrderSeq = 264,
};

// The per-order trades' restore records (which orders each trade matched).
inline constexpr std::int32_t kRestoreRecords = 289;

class IWindowSeriesSource {
public:
    virtual ~IWindowSeriesSource() = default;
    // Reads a count series anew: the object holds it still until then.
    virtual void Prepare(std::int32_t id) { (void)id; }
    // The day's number of records of a count series, as last prepared.
    virtual std::int32_t Length(std::int32_t id) = 0;
    // How many records of rows first..last the object holds.
    virtual std::int32_t TransactionLength(std::int32_t id, std::int32_t first, std::int32_t last) = 0;
    // Makes rows first..last of a series ready to be read.
    virtual void PrepareRange(std::int32_t id, std::int32_t first, std::int32_t last) = 0;
    // Value k of the prepared range; 0 outside it.
    virtual double Value(std::int32_t id, std::int32_t k) = 0;
    // The restore record of trade k of the prepared range; all 0 when none.
    virtual hqcalc::TZrHQRestoreDataItem RestoreData(std::int32_t k) {
        (void)k;
        return {};
    }
};

// The rows a virtual list shows for its bar (range R, page P, position S)
// and the day's total: the last page at the end, else the page at S.
struct TRowWindow {
    std::int32_t first = 0, last = -1;
    bool atEnd = false;
    bool firstFill = false;  // the bar had no range yet
};
TRowWindow ShownRows(std::int32_t range, std::int32_t page, std::int32_t pos, std::int32_t total);
// The rows to ask for after a scroll: the page at S, or the last page at the
// end, within 0 .. R - 1.
TRowWindow RequestedRows(std::int32_t range, std::int32_t page, std::int32_t pos);
// The start and end rows the request adapter sends: five rows of margin
// around the page, within the day.
std::int32_t WindowStartIndex(std::int32_t pos);
std::int32_t WindowEndIndex(std::int32_t range, std::int32_t page, std::int32_t pos);

}  // namespace quotes::widgets

#pragma once

// The steps the trade lists' merges share: reading one trade from the
// series and showing the merged rows.

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/DealListRules.h"

#include <cstdint>

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::widgets {

class IDealSeriesSource;

// The series a trade is read from; an amount of 0 means the list has none.
struct TDealItemSeries {
    std::int32_t time, price, volume, amount, side, positionChange;
};

// The trade at `i`: time and side rounded, the rest as stored. The row
// number is left to the caller's same-second counter.
hqcalc::TDealDataItem ReadDealItem(IDealSeriesSource& series, const TDealItemSeries& ids, std::int32_t i);

// Reads the trades [from, to), numbers repeated seconds and hands each to
// `append`; `lastTime` is the previous trade's time during the call and the
// last one's after it.
template <class Append>
void AppendDealItems(IDealSeriesSource& series, const TDealItemSeries& ids, std::int32_t from, std::int32_t to,
                     TSameSecondCounter& numbers, std::int32_t& lastTime, Append&& append) {
    for (std::int32_t i = from; i < to; ++i) {
        hqcalc::TDealDataItem item = ReadDealItem(series, ids, i);
        item.RowID = numbers.Next(item.FlagTime);
        append(item);
        lastTime = item.FlagTime;
    }
}

// Ends a merge: unlocks the grid, resizes its bar and either follows the
// new rows to the end or repaints where the user is.
void FinishDealMerge(::widgets::TGPReportControl& grid, ::widgets::TGPVertScrollBar& bar, bool toEnd);

}  // namespace quotes::widgets

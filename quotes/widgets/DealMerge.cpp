/*
 * Reads single trades out of the numeric series and closes a merge on the grid. AppendDealItems
 * calls ReadDealItem for each new row; FinishDealMerge belongs after the last append, since it
 * ends the grid's update lock.
 */
#include "quotes/widgets/DealMerge.h"

#include "quotes/widgets/DealSeriesSource.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"

#include <cmath>

namespace quotes::widgets {

namespace {

std::int32_t RoundToInt(double v) { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

hqcalc::TDealDataItem ReadDealItem(IDealSeriesSource& series, const TDealItemSeries& ids, std::int32_t i) {
    hqcalc::TDealDataItem item{};
    item.FlagTime = RoundToInt(series.Value(ids.time, i));
    item.Price = series.Value(ids.price, i);
    item.Volume = series.Value(ids.volume, i);
    if (ids.amount != 0)
        item.Amount = series.Value(ids.amount, i);
    item.Flag = RoundToInt(series.Value(ids.side, i));
    // The position change is rounded like time and side: 2.6 becomes 3.
    item.PositionChange = RoundToInt(series.Value(ids.positionChange, i));
    return item;
}

void FinishDealMerge(::widgets::TGPReportControl& grid, ::widgets::TGPVertScrollBar& bar, bool toEnd) {
    grid.UnlockUpdate(true);
    // Resized before GoEnd, so that the end takes in the new rows.
    grid.RecalcScrollBar();
    if (toEnd)
        bar.GoEnd();
    else
        grid.Refresh();
}

}  // namespace quotes::widgets

/*
 * Fills chart series from grid columns or from values added by hand, and fits the vertical axes to
 * the data. Draw replaces the points of the one series called SeriesName, while AddValue queues
 * values that CustomDraw later spreads over the series they name. Both go through AddPoint, then
 * reapply the visibility flag before the chart is redrawn. Chart and Grid are borrowed pointers
 * that the owner sets beforehand; the drawing methods do nothing without a chart.
 */
#include "reportcentre/layout/URCDrawSeries.h"

#include "Components/tzmchart/uZrZMChart.h"
#include "platform/text/Text.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCScriptFunctions.h"
#include "reportcentre/layout/URCSeriesMath.h"

namespace reportcentre::layout {

namespace {

// Compared with the raw cell text, before any date format is applied, so the x column must hold
// exactly this caption for the row to be skipped.
constexpr const char* kTotalRow = "合计";

}  // namespace

void TURCDrawSeries::AddPoint(const std::string& ASeries, const std::string& AX, const std::string& AY, int APosition,
                              bool AIsConvert) {
    // Without conversion the text is still read as a number: the chart
    // holds nothing else.
    (void)AIsConvert;
    // A null point is still added, with its flag set, so it keeps its position and x text.
    const TURCPointValue point = PointValueOf(AY);
    Chart->AddSeriesData(ASeries, APosition, point.Value, AX, point.IsNull);
}

void TURCDrawSeries::Draw(int AXColIndex, int AYColIndex, unsigned AColor, bool AIsConvert, const std::string& AXFormat,
                          bool isDraw, int AKeyColIndex) {
    // The colour stays the series' own: the layouts pass it, the chart keeps
    // the colour its series was made with.
    (void)AColor;
    (void)AKeyColIndex;
    if (!Chart || SeriesName.empty() || !Grid)
        return;
    Chart->DeleteSeriesData(SeriesName);
    // The grid row number serves as the point's position. With data rows from 1 and a total in row
    // 4, the points sit at 1, 2, 3, 5: a skipped row leaves a gap.
    for (int row = Grid->FirstDataRow(); row < Grid->RowCount(); ++row) {
        std::string x = Grid->Values(AXColIndex, row);
        if (x == kTotalRow)
            continue;
        const std::string y = Grid->Values(AYColIndex, row);
        if (!AXFormat.empty())
            x = FormatDateString(platform::text::asciiLower(x), AXFormat);
        AddPoint(SeriesName, x, y, row, AIsConvert);
    }
    ApplyVisible();
    if (isDraw)
        DrawChart();
}

void TURCDrawSeries::AddValue(const std::string& AXValue, const std::string& AYValue, const std::string& ASeriesName) {
    // The three lists run in parallel and must grow and shrink together. An empty series name is
    // replaced by SeriesName as it is now, so changing SeriesName later does not move values
    // already added.
    FXValueList.push_back(AXValue);
    FYValueList.push_back(AYValue);
    FSeriesNameList.push_back(ASeriesName.empty() ? SeriesName : ASeriesName);
}

void TURCDrawSeries::CustomDraw(bool AIsConvert) {
    if (!Chart)
        return;
    for (const auto& series : Chart->AllSe().Series)
        Chart->DeleteSeriesData(series->Name);
    // Positions count through the whole list, not per series: values added for A, B, A put A at 0
    // and 2, and B at 1. A value without a series name is passed over but still uses up its
    // position.
    for (std::size_t i = 0; i < FYValueList.size(); ++i) {
        if (FSeriesNameList[i].empty())
            continue;
        AddPoint(FSeriesNameList[i], FXValueList[i], FYValueList[i], static_cast<int>(i), AIsConvert);
    }
    ApplyVisible();
    DrawChart();
}

void TURCDrawSeries::ClearData() {
    // The queued values go even when there is no chart to clear.
    FXValueList.clear();
    FYValueList.clear();
    FSeriesNameList.clear();
    if (!Chart)
        return;
    for (const auto& series : Chart->AllSe().Series)
        Chart->DeleteSeriesData(series->Name);
    DrawChart();
}

void TURCDrawSeries::DrawChart() {
    if (Chart)
        Chart->Redraw();
}

// Letter case counts. The chart keeps ownership of the series returned.
tzmchart::TZrSeries* TURCDrawSeries::GetSeriesByName(const std::string& ASeriesName) const {
    if (!Chart)
        return nullptr;
    for (const auto& series : Chart->AllSe().Series)
        if (series->Name == ASeriesName)
            return series.get();
    return nullptr;
}

std::string TURCDrawSeries::GetValueStrByColumnIndex(int AColIndex, int ARow, bool ACalcHide) const {
    if (!Grid || AColIndex < 0)
        return {};
    return ACalcHide ? Grid->Values(AColIndex, ARow) : Grid->VisibleValues(AColIndex, ARow);
}

void TURCDrawSeries::SetVisible(bool AValue) {
    if (AValue == FVisible)
        return;
    // The flag is kept even if the series does not exist yet; the next Draw or CustomDraw applies
    // it. No redraw happens here.
    FVisible = AValue;
    ApplyVisible();
}

void TURCDrawSeries::ApplyVisible() {
    if (tzmchart::TZrSeries* series = GetSeriesByName(SeriesName))
        series->Visible = FVisible;
}

void TURCAdjustChartSeries::AdjustChartSeries() {
    if (!Chart)
        return;
    // Each side pools the non-null values of all its series, hidden ones included, into one range.
    // A side without series keeps its axis settings as they are.
    for (tzmchart::TAxisPosition side : {tzmchart::TAxisPosition::apLeft, tzmchart::TAxisPosition::apRight}) {
        std::vector<double> values;
        bool any = false;
        for (const auto& series : Chart->AllSe().Series) {
            if (series->AxisPosition != side)
                continue;
            any = true;
            for (const tzmchart::TData& d : series->Data)
                if (!d.IsNull)
                    values.push_back(d.y);
        }
        if (!any)
            continue;
        tzmchart::TAxisLeft& axis = Chart->AllAx().Data(side, tzmchart::TImgPosition::ipTop);
        if (const auto range = AdjustAxisRange(values)) {
            axis.AutoBound = false;
            axis.Miny = range->Min;
            axis.Maxy = range->Max;
            // A step of 0 in the range leaves the step to the chart while the bounds stay fixed.
            axis.AutoStep = range->Step == 0;
            axis.Step = range->Step;
        } else {
            // No span: this side's axis goes back to automatic. (Resetting
            // the left one whatever the side would let an empty right-hand
            // series undo the left axis' fit.)
            axis.AutoBound = true;
        }
    }
    Chart->Redraw();
}

}  // namespace reportcentre::layout

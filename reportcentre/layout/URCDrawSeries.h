#pragma once

#include <string>
#include <vector>

namespace tzmchart {
class TZMChartCore;
class TZrSeries;
}  // namespace tzmchart

namespace reportcentre {
class TZrURCReportGrid;
}

// The layouts' chart drawing: one named series of a chart filled from two
// columns of a report-centre grid or from values the script adds, and the
// vertical axes fitted to their series. Qt-free; main thread.
namespace reportcentre::layout {

class TURCDrawSeries {
public:
    // Rebuilds SeriesName from the grid's data rows (the total row "合计"
    // skipped; "-" and empty values are null points).
    void Draw(int AXColIndex, int AYColIndex, unsigned AColor, bool AIsConvert, const std::string& AXFormat = {},
              bool isDraw = true, int AKeyColIndex = -1);
    void AddValue(const std::string& AXValue, const std::string& AYValue, const std::string& ASeriesName = {});
    // Rebuilds every series of the chart from the added values.
    void CustomDraw(bool AIsConvert);
    void ClearData();
    void DrawChart();
    tzmchart::TZrSeries* GetSeriesByName(const std::string& ASeriesName) const;
    // The display text of column AColIndex (among all columns when
    // ACalcHide, else among the visible ones) at grid row ARow; empty
    // without a grid or past the columns.
    std::string GetValueStrByColumnIndex(int AColIndex, int ARow, bool ACalcHide = true) const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    std::string SeriesName;
    tzmchart::TZMChartCore* Chart = nullptr;  // not owned
    TZrURCReportGrid* Grid = nullptr;         // not owned

private:
    void AddPoint(const std::string& ASeries, const std::string& AX, const std::string& AY, int APosition,
                  bool AIsConvert);
    void ApplyVisible();

    std::vector<std::string> FYValueList;
    std::vector<std::string> FXValueList;
    std::vector<std::string> FSeriesNameList;
    bool FVisible = true;
};

// Fits the left and right axes of the chart's top image to the values of
// the series on them, with head room and a readable step.
class TURCAdjustChartSeries {
public:
    void AdjustChartSeries();
    tzmchart::TZMChartCore* Chart = nullptr;  // not owned
};

}  // namespace reportcentre::layout

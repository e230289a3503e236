#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/xls/XlsStyles.h"

// Charts embedded in a sheet: one series taken from cells by reference,
// drawn as an XY scatter (optionally with a linear trend line), a line with
// markers or clustered horizontal bars, with axis titles, a legend and a
// place on the sheet in points. The writer turns each into the sheet's
// drawing object and a chart substream.
namespace xls {

class TSheet;
class TWorkbook;

enum TXLChartType : std::uint8_t { xlChartXYScatter, xlChartLineMarkers, xlChartBarClustered };
enum TXLLegendPosition : std::uint8_t {
    xlLegendNone,
    xlLegendBottom,
    xlLegendCorner,
    xlLegendTop,
    xlLegendRight,
    xlLegendLeft,
};

// A rectangle of cells of the sheet at position Sheet (rows and columns
// from 0); Sheet -1 refers to nothing.
struct TChartRange {
    int Sheet = -1;
    int RowFrom = 0, RowTo = 0;
    int ColumnFrom = 0, ColumnTo = 0;
    bool Empty() const { return Sheet < 0; }
    int Count() const { return (RowTo - RowFrom + 1) * (ColumnTo - ColumnFrom + 1); }
};

struct TChartSeries {
    TChartRange Name;        // one cell holding the series' name, or none
    TChartRange Values;      // required
    TChartRange Categories;  // the x values of a scatter, the labels otherwise; or none
    // The colour of the series' line and markers; automatic without one.
    std::optional<TColorRGB> LineColor;
    bool LinearTrendLine = false;
};

struct TChart {
    TXLChartType Type = xlChartXYScatter;
    // The chart object's place on its sheet, in points.
    double Left = 0, Top = 0, Width = 480, Height = 288;
    TChartSeries Series;
    std::string ValueAxisTitle, CategoryAxisTitle;
    TXLLegendPosition Legend = xlLegendNone;
    bool PlotAreaCleared = false;  // no fill and no border behind the plot
    // Font sizes in points: the chart's text, and where not 0 the axis
    // titles and the axes' tick labels.
    std::uint16_t FontSize = 10;
    std::uint16_t AxisTitleFontSize = 0;
    std::uint16_t TickLabelFontSize = 0;
};

// --- for the writer ------------------------------------------------------------

struct TChartRecord {
    std::uint16_t Id;
    std::string Data;
};

// Where one sheet's charts sit among the workbook's drawings: its drawing's
// number (from 1) and the shapes it holds (the group shape and the charts).
struct TChartDrawingPlace {
    std::uint32_t DrawingId = 0;
    std::uint32_t ShapeCount = 0;
    std::uint32_t FirstShapeId() const { return DrawingId * 1024; }
};

// Raises EXLS_BADROWCOL for a range outside the sheet or turned round,
// EXLS_BADFORMULA for a chart without values or a range of no sheet.
void CheckChart(const TWorkbook& AWorkbook, const TChart& AChart);
// The font sizes a chart's text uses.
std::vector<std::uint16_t> ChartFontSizes(const TChart& AChart);
// The file's font index of a size from ChartFontSizes.
using TChartFontIndex = std::function<std::uint16_t(std::uint16_t APoints)>;

// The drawing group of the workbook globals for the drawings of APlaces.
std::string ChartDrawingGroup(const std::vector<TChartDrawingPlace>& APlaces);
// The records of a sheet's charts: per chart its drawing, its object and
// its chart substream (BOF to EOF).
void AppendSheetCharts(const TSheet& ASheet, const TChartDrawingPlace& APlace, const TChartFontIndex& AFont,
                       std::vector<TChartRecord>& AOut);

}  // namespace xls

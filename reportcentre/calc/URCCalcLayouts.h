#pragma once

// The beta and WACC calculators' own rules, free of widgets: the rows and
// charts of their workbook exports. The layouts' scripts check the inputs,
// send the data broker's commands and show the answers; the forms read the
// layouts' controls into these records for the exports.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/xls/XlsChart.h"

namespace reportcentre::calc {

// --- beta -----------------------------------------------------------------

inline constexpr const char* kBetaLayoutID = "uframeBetaCalculator";
inline constexpr const char* kBetaLayoutPath = "BetaCalcu";
inline constexpr const char* kDefaultIndexCode = "000001.SH";
inline constexpr const char* kDefaultIndexName = "上证综合指数";
// The industry result rows as the layout's script shows them (the export
// labels its weighted values by them).
inline constexpr std::array<const char*, 5> kIndustryResultCaptions = {
    "加权方式", "加权原始Beta", "加权调整Beta", "加权剔除财务杠杆原始Beta", "加权剔除财务杠杆调整Beta"};

// --- the workbook exports ----------------------------------------------------

// A cell of an export: sheet row and column from 1, the text, and whether
// it is written as text ("@") or as a number. With a date format, a text
// "yyyy-m-d" is written as that day's date value shown in the format.
struct TExportCell {
    TExportCell() = default;
    TExportCell(int ARow, int ACol, std::string AText, bool AAsText = false, std::string ADateFormat = {})
        : Row(ARow), Col(ACol), Text(std::move(AText)), AsText(AAsText), DateFormat(std::move(ADateFormat)) {}

    int Row = 0, Col = 0;
    std::string Text;
    bool AsText = false;
    std::string DateFormat;
};
// A named sheet of an export and the charts drawn on it.
struct TExportSheet {
    TExportSheet() = default;
    TExportSheet(std::string AName, std::vector<TExportCell> ACells, std::vector<xls::TChart> ACharts = {})
        : Name(std::move(AName)), Cells(std::move(ACells)), Charts(std::move(ACharts)) {}

    std::string Name;
    std::vector<TExportCell> Cells;
    std::vector<xls::TChart> Charts;
};
// A control's text by name; nullopt when the layout has no such control.
using TControlText = std::function<std::optional<std::string>(std::string_view)>;
// A grid cell's display text (column, row), nullopt when the grid is absent.
using TGridText = std::function<std::optional<std::string>(std::string_view, int, int)>;

// The first sheet of the company export ("计算结果").
std::vector<TExportCell> BetaCompanySummary(const TControlText& AText, const TGridText& AGrid);
std::vector<TExportCell> BetaIndustrySummary(const TControlText& AText, const TGridText& AGrid, int AVisibleRows);
// A process value of the company export: the return as a percentage, with
// two decimals taken after the multiplication (0.01234 gives "1.23").
// Throws core's EConvertError on a text that is no number.
std::string BetaProcessPercent(std::string_view ADisplayText);
// The second sheet of the industry export: captions of columns 1 to
// count - 5 in row 1, the visible cells of columns 1 to count - 1 below.
struct TGridCopy {
    std::vector<std::string> Captions;
    std::vector<bool> Visible;
    std::vector<std::vector<std::string>> Rows;
};
std::vector<TExportCell> BetaIndustryProcess(const TGridCopy& AGrid);
// The scatter series of the company chart for ARows process rows.
std::string BetaScatterValues(int ARows);
std::string BetaScatterCategories(int ARows);
// The company export's chart on the process sheet: a red XY scatter of
// those two references (stock returns over index returns), the axes titled
// by the stock's and the index's names, no legend; a linear trend line
// when AWithTrendLine.
xls::TChart BetaScatterChart(int ARows, std::string_view AStockName, std::string_view AIndexName, bool AWithTrendLine);

// --- WACC -------------------------------------------------------------------

inline constexpr const char* kWaccLayoutID = "uframeWaccCalculator";
inline constexpr const char* kWaccLayoutPath = "WaccCalcu";

// The export's label and value rows; a row is written only when its
// control exists, the source line always.
std::vector<TExportCell> WaccExportCells(const TControlText& AText);

}  // namespace reportcentre::calc

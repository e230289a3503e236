#pragma once

// The beta and WACC calculators' own rules, free of widgets: the data
// broker's command texts they send, the checks before sending, the result
// rows and hints they make of the answers, and the rows of their workbook
// exports (the WACC layout's script sends its own commands and shows its
// answers). The calculator forms read their controls into these records
// and write what comes back.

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
inline constexpr const char* kChooseAStockFirst = "请先选择一只股票！";

// What a beta request is made of (the notation of the layout's commands).
struct TBetaInputs {
    std::string Code;                         // the stock, or the sector for the industry beta
    std::string IndexCode;                    // I
    std::int32_t StartDate = 0, EndDate = 0;  // F and E, yyyymmdd
    int PeriodIndex = 1;                      // position in "日 周 月 年"; P = position + 1
    int CalcTypeIndex = 0;                    // position in "普通 对数"; C = position + 1
    int RegularIndex = 0;                     // R: 0 none, 1 book value, 2 market value, 3 own
    std::string Percent;                      // the user's D/E percentage as typed
    int WeightIndex = 0;                      // industry: 0 mean, 1 total shares, 2 market value
};

// A refusal before anything is sent, or nullopt when the inputs may go.
std::optional<std::string> CheckBetaCompany(const TBetaInputs& AInputs);
std::optional<std::string> CheckBetaIndustry(const TBetaInputs& AInputs);
// The percentage as sent: "0.00" for 0 or a text that is no number.
std::string BetaPercentText(std::string_view APercent);

std::string BetaChartCommand(const TBetaInputs& AInputs);
std::string BetaFiguresCommand(const TBetaInputs& AInputs);
std::string IndustryBetaCommand(const TBetaInputs& AInputs);

inline constexpr std::array<const char*, 9> kBetaResultCaptions = {
    "原始Beta", "调整Beta",       "剔除杠杆原始Beta", "剔除杠杆调整Beta", "Alpha",
    "R-Square", "误差值标准偏差", "Beta标准偏差",     "观察值点数"};
inline constexpr std::array<const char*, 5> kIndustryResultCaptions = {
    "加权方式", "加权原始Beta", "加权调整Beta", "加权剔除财务杠杆原始Beta", "加权剔除财务杠杆调整Beta"};

struct TResultRow {
    std::string Caption, Value;
};
// The company result of the figures' first row (its cells by position; the
// nine figures at 2 to 10), "-" everywhere without one; and the hint.
struct TBetaCompanyResult {
    std::vector<TResultRow> Rows;
    std::string Hint;
};
TBetaCompanyResult BetaCompanyResult(const std::vector<std::string>* AFirstRow, int ARegularIndex);
// The industry result of the sector grid's first row (position 16 holds the
// weighted values), with the weighting's text.
struct TBetaIndustryResult {
    std::vector<TResultRow> Rows;
    std::string Hint;
};
TBetaIndustryResult BetaIndustryResult(const std::vector<std::string>* AFirstRow, std::string_view AWeightText,
                                       int ARegularIndex);
// A chart point of the process data: the stock return (y) and the index
// return (x label), each written with four decimals and times 100.
struct TBetaPoint {
    double Value = 0;
    std::string Label;
};
TBetaPoint BetaChartPoint(std::string_view AStockReturn, std::string_view AIndexReturn);

// --- the workbook exports ----------------------------------------------------

// A cell of an export: sheet row and column from 1, the text, and whether
// it is written as text ("@") or as a number.
struct TExportCell {
    int Row = 0, Col = 0;
    std::string Text;
    bool AsText = false;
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

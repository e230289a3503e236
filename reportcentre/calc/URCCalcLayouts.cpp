/*
 * Builds the cells and the chart of the beta and WACC exports as plain records at fixed sheet
 * positions. Control and grid texts come in through the two callbacks, so the same code runs on
 * any source that can answer by name. The builders share no state and can run in any order, but
 * the scatter chart and its two reference strings describe one cell range and have to change
 * together. Rows and columns of cells count from 1, while the chart's ranges count from 0.
 */
#include "reportcentre/calc/URCCalcLayouts.h"

#include <cmath>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"

namespace reportcentre::calc {

namespace {

constexpr const char* kSourceLine = "数据来源：Zelm资讯";

}  // namespace

// --- exports ------------------------------------------------------------------

std::string BetaProcessPercent(std::string_view ADisplayText) {
    const std::optional<double> value = platform::text::parseGroupedDecimal(ADisplayText);
    // A text without a number ends in an error here, unlike DelComma, which would pass a 0 off as
    // a return.
    if (!value)
        throw EConvertError("'" + std::string(ADisplayText) + "' is not a valid floating point value");
    // Multiplying before formatting keeps the two decimals for the percentage: 0.01234 becomes
    // 1.234 and then "1.23", where rounding first would leave 0.01 and give 1.
    return core::format::FormatFloat("0.00", *value * 100);
}

std::vector<TExportCell> BetaCompanySummary(const TControlText& AText, const TGridText& AGrid) {
    // A missing control yields an empty value cell, so its label and the rows below keep their
    // places.
    const auto text = [&](std::string_view AName) { return AText(AName).value_or(""); };
    std::vector<TExportCell> cells = {
        {1, 1, "代码", false},
        {1, 3, text("lbCode"), true},
        {2, 1, "简称", false},
        {2, 3, text("LabelStockName"), false},
        {3, 1, "标的指数", false},
        {3, 3, text("lbIndex"), false},
        {4, 1, "计算周期", false},
        {4, 3, text("cbbIndCycle"), false},
        {5, 1, "时间范围", false},
        {6, 2, "从", false},
        {6, 3, text("dtpIndustryF"), false},
        {7, 2, "至", false},
        {7, 3, text("dtpIndustryE"), false},
        {8, 1, "收益率计算方法", false},
        {8, 3, text("cbbIndCalcType"), false},
    };
    // Cell (0, 0) serves as a probe for the grid: nullopt means there is no result yet to export,
    // and the sheet then ends after the inputs, without the source line.
    if (!AGrid("grdtmpGride", 0, 0))
        return cells;
    static constexpr const char* kLabels[] = {"原始Beta",         "调整Beta",     "剔除杠杆原始Beta",
                                              "剔除杠杆调整Beta", "Alpha",        "R平方",
                                              "误差值标准偏差",   "Beta标准偏差", "观察值点数"};
    // The results lie across the grid's row 0 from column 2 and are turned into a column on the
    // sheet: i = 0 reads column 2 into row 9, i = 8 reads column 10 into row 17. Row 18 stays
    // empty before the source line. The bound 9 must match the number of labels.
    for (int i = 0; i < 9; ++i) {
        cells.push_back({9 + i, 1, kLabels[i], false});
        cells.push_back({9 + i, 3, AGrid("grdtmpGride", 2 + i, 0).value_or(""), false});
    }
    cells.push_back({19, 1, kSourceLine, false});
    return cells;
}

std::vector<TExportCell> BetaIndustrySummary(const TControlText& AText, const TGridText& AGrid, int AVisibleRows) {
    const auto text = [&](std::string_view AName) { return AText(AName).value_or(""); };
    std::vector<TExportCell> cells = {
        {1, 1, "板块名称", false},
        {1, 3, text("edtIndustryCode"), false},
        {2, 1, "证券数量", false},
        {2, 3, std::to_string(AVisibleRows), false},
        {3, 1, "标的指数", false},
        {3, 3, text("cbbIndIndustryCBIndex"), false},
        {4, 1, "计算周期", false},
        {4, 3, text("cbbIndIndustryCycle"), false},
        {5, 1, "时间范围", false},
        {6, 2, "从", false},
        {6, 3, text("dtpF"), false},
        {7, 2, "至", false},
        {7, 3, text("dtpE"), false},
        {8, 1, "收益率计算方法", false},
        {8, 3, text("cbbIndCalcIndustryType"), false},
        {9, 1, "加权方式", false},
        {9, 3, text("cbWeight"), false},
    };
    if (!AGrid("grdIndutryResult", 0, 0))
        return cells;
    // Here the results run down the grid's column 1, and grid row i goes to sheet row 9 + i, so
    // rows 10 to 13 are filled. Caption 0, the weighting method, is skipped because row 9 already
    // shows it from its control.
    for (int i = 1; i <= 4; ++i) {
        cells.push_back({9 + i, 1, kIndustryResultCaptions[static_cast<std::size_t>(i)], false});
        cells.push_back({9 + i, 3, AGrid("grdIndutryResult", 1, i).value_or(""), false});
    }
    cells.push_back({15, 1, kSourceLine, false});
    return cells;
}

std::vector<TExportCell> BetaIndustryProcess(const TGridCopy& AGrid) {
    std::vector<TExportCell> cells;
    // Kept signed on purpose: with fewer than five captions count - 5 is negative and the caption
    // loop does not run, where an unsigned size would wrap to a huge bound.
    const int count = static_cast<int>(AGrid.Captions.size());
    for (int c = 1; c <= count - 5; ++c)
        cells.push_back({1, c, AGrid.Captions[static_cast<std::size_t>(c)], false});
    for (std::size_t r = 0; r < AGrid.Rows.size(); ++r) {
        int sheetCol = 1;
        // Grid column 0 is never exported. Visible cells close up to the left, since sheetCol
        // advances only for a column that is written: with column 2 hidden, column 3 lands in
        // sheet column 2.
        for (int c = 1; c <= count - 1; ++c) {
            const auto col = static_cast<std::size_t>(c);
            // A column beyond the end of Visible counts as shown, so an empty Visible hides
            // nothing.
            if (col < AGrid.Visible.size() && !AGrid.Visible[col])
                continue;
            // A row shorter than the captions is filled up with empty cells instead of being read
            // past its end.
            const std::string cell = col < AGrid.Rows[r].size() ? AGrid.Rows[r][col] : std::string();
            // The first column written, the codes, is text.
            const int at = sheetCol++;
            cells.push_back({static_cast<int>(r) + 2, at, cell, at == 1});
        }
    }
    return cells;
}

// The process values start in sheet row 3, hence the + 2 for the last row: 10 rows give
// "=Sheet2!R3C2:R12C2".
std::string BetaScatterValues(int ARows) { return "=Sheet2!R3C2:R" + std::to_string(ARows + 2) + "C2"; }
std::string BetaScatterCategories(int ARows) { return "=Sheet2!R3C3:R" + std::to_string(ARows + 2) + "C3"; }

// The series ranges hold sheet, first row, last row, first column and last column, all from 0. For
// 10 rows the values are {1, 2, 11, 1, 1}, which is R3C2:R12C2 on the second sheet, the same cells
// as BetaScatterValues names.
xls::TChart BetaScatterChart(int ARows, std::string_view AStockName, std::string_view AIndexName, bool AWithTrendLine) {
    xls::TChart chart;
    chart.Type = xls::xlChartXYScatter;
    chart.Left = 280;
    chart.Top = 130;
    chart.Width = 420;
    chart.Height = 320;
    // The cells of BetaScatterValues over those of BetaScatterCategories.
    chart.Series.Values = {1, 2, ARows + 1, 1, 1};
    chart.Series.Categories = {1, 2, ARows + 1, 2, 2};
    chart.Series.LineColor = 255;  // red
    chart.Series.LinearTrendLine = AWithTrendLine;
    chart.ValueAxisTitle = std::string(AStockName) + "股票收益率(%)";
    chart.CategoryAxisTitle = std::string(AIndexName) + "指数收益率(%)";
    chart.PlotAreaCleared = true;
    chart.AxisTitleFontSize = 10;
    chart.TickLabelFontSize = 9;
    return chart;
}

// --- WACC ---------------------------------------------------------------------

std::vector<TExportCell> WaccExportCells(const TControlText& AText) {
    // The position in this table is the sheet row. The 19 entries fill rows 1 to 19 and the source
    // line is fixed at row 20, so an added entry needs that line moved down.
    static constexpr std::pair<const char*, const char*> kRows[] = {
        {"代码", "lbCode"},
        {"简称", "LabelStockName"},
        {"报告期", "lbReportDate"},
        {"行情日期", "lbmarketDate"},
        {"普通股价值", "edtcommonStockPrice"},
        {"优先股价值", "edtpreferenceStockPrice"},
        {"短期债务", "edtshortTermDebt"},
        {"长期债务", "edtlongTermDebt"},
        {"无风险收益率", "lbRiskFreeYield"},
        {"Beta", "edtBeta"},
        {"市场风险", "edtMarketYield"},
        {"股权成本Ke", "edtKe"},
        {"短期利率", "edtshortTermYield"},
        {"长期利率", "edtlongTermYield"},
        {"债券调整系数", "edtbondAdjustParam"},
        {"所得税率", "edtincomeTax"},
        {"债务成本Kd", "edtKd"},
        {"资本加权平均成本(WACC)%", "lbwacc"},
        {"总资本(万元)", "lbtotalCapital"},
    };
    std::vector<TExportCell> cells;
    int row = 1;
    for (const auto& [label, control] : kRows) {
        if (const std::optional<std::string> text = AText(control)) {
            cells.push_back({row, 1, label, false});
            cells.push_back({row, 2, *text, row == 1});
        }
        // Counts on even when the control is missing, so a gap is left and the later labels keep
        // their rows. The test for row 1 above also relies on this to write only the code as text.
        ++row;
    }
    cells.push_back({20, 1, kSourceLine, false});
    return cells;
}

}  // namespace reportcentre::calc

/*
 * Lays a snapshot of the page's controls and grids out as a workbook of four sheets. SifaWorkbook
 * walks the snapshot's names in their given order and sends each to its fixed place, using
 * SifaGridCells for the grids and the two chart functions for the drawings. The charts don't look
 * at the cells written: they work out their ranges from the grid's size and from the place where
 * SifaWorkbook puts it. Moving a grid or reordering the sheets therefore means changing the chart
 * ranges too.
 */
#include "reportcentre/calc/URCSifaExport.h"

#include <array>

namespace reportcentre::calc {

// Captions go to row ARow and grid row i to ARow + 1 + i, whether or not earlier rows are hidden.
// With ARow = 2, grid row 3 is always sheet row 6, which keeps the chart ranges valid when rows
// are left out.
void SifaGridCells(const TSifaGrid& AGrid, int ARow, int ACol, std::vector<TExportCell>& AOut) {
    for (std::size_t c = 0; c < AGrid.Captions.size(); ++c)
        AOut.push_back({ARow, ACol + static_cast<int>(c), AGrid.Captions[c], true});
    for (std::size_t i = 0; i < AGrid.Rows.size(); ++i) {
        const TSifaGrid::TRow& row = AGrid.Rows[i];
        if (!row.Visible)
            continue;  // a hidden row stays empty
        // The captions set the width: cells beyond the last caption are dropped, and a short row
        // simply ends early.
        for (std::size_t c = 0; c < AGrid.Captions.size() && c < row.Cells.size(); ++c) {
            // From the first tracking-error cell on, the row is left empty.
            if (row.Cells[c].find("TE") != std::string::npos)
                break;
            AOut.push_back({ARow + 1 + static_cast<int>(i), ACol + static_cast<int>(c), row.Cells[c], false});
        }
    }
}

std::optional<xls::TChart> SifaErrorChart(const TSifaGrid& AGrid) {
    // Hidden rows are counted too, because they keep their sheet rows. The grid starts at cell (1,
    // 1) with its captions, so the range counted from 0 runs from row 1 to row rows: 20 grid rows
    // give {2, 1, 20, 1, 1}.
    const int rows = static_cast<int>(AGrid.Rows.size());
    if (rows == 0)
        return std::nullopt;
    xls::TChart chart;
    chart.Type = xls::xlChartLineMarkers;
    chart.Left = 200;
    chart.Top = 100;
    chart.Width = 500;
    chart.Height = 400;
    chart.FontSize = 9;
    // Sheet 3 from (2, 2) to (rows + 1, 2): the grid's second column.
    chart.Series.Values = {2, 1, rows, 1, 1};
    return chart;
}

std::optional<xls::TChart> SifaBasketChart(const TSifaGrid& AGrid) {
    const int rows = static_cast<int>(AGrid.Rows.size());
    const int columns = static_cast<int>(AGrid.Captions.size());
    if (rows == 0 || columns == 0)
        return std::nullopt;
    xls::TChart chart;
    chart.Type = xls::xlChartBarClustered;
    chart.Left = 186;
    chart.Top = 216;
    chart.Width = 400;
    chart.Height = 300;
    chart.FontSize = 9;
    chart.Legend = xls::xlLegendBottom;
    // The grid sits on sheet 4 from row 2, column 5, its captions first:
    // the first column names the bars, the second gives their lengths
    // (the only column, when there is one).
    const int values = columns > 1 ? 5 : 4;
    // Counted from 0, the captions are in row 1 and the data in rows 2 to rows + 1, so 8 grid rows
    // end at row 9. The series takes its name from the caption above its values. With a single
    // column there is nothing to name the bars, and Categories stays unset.
    chart.Series.Name = {3, 1, 1, values, values};
    chart.Series.Values = {3, 2, rows + 1, values, values};
    if (columns > 1)
        chart.Series.Categories = {3, 2, rows + 1, 4, 4};
    return chart;
}

std::vector<TSifaSheet> SifaWorkbook(const TSifaSnapshot& ASnapshot) {
    // The order matters: the code below picks sheets by index, and the charts refer to the third
    // and fourth as 2 and 3.
    std::vector<TSifaSheet> sheets = {
        {"参数设定", {{1, 1, "时间设定", false}, {6, 1, "组合对象设定", false}, {10, 1, "算法参数设定", false}}},
        {"样本起始日指数成分权重", {}},
        {"大市值组合样本内日追踪误差", {}},
        {"现货组合成分及权重", {}},
    };
    struct TPlace {
        const char* Name;
        int Row, Col;
    };
    // Labels go to column 2 and their inputs to column 4 of the same row. Rows 1, 6 and 10 are
    // left out because the section headings stand there.
    static constexpr std::array<TPlace, 22> kSettings = {{
        {"lblSwetchFrom", 2, 2},
        {"lblSwetchEnd", 3, 2},
        {"lblValidateFrom", 4, 2},
        {"lblValidateEnd", 5, 2},
        {"lblIndexSelect", 7, 2},
        {"lblfilter", 8, 2},
        {"lblAssembledNumber", 9, 2},
        {"lblGroupSize", 11, 2},
        {"lblCrossProbability", 12, 2},
        {"lblAberranceProbability", 13, 2},
        {"lblIterative", 14, 2},
        {"dtpSwetchF", 2, 4},
        {"dtpSwetchE", 3, 4},
        {"dtpValidateF", 4, 4},
        {"dtpValidateE", 5, 4},
        {"cbbIndexSelect", 7, 4},
        {"edtFilterNumber", 8, 4},
        {"edtAssembledNumber", 9, 4},
        {"edtGroupSize", 11, 4},
        {"edtCrossProbability", 12, 4},
        {"edtAberranceProbability", 13, 4},
        {"edtIterative", 14, 4},
    }};
    // A control's cell at a place: a date picker's a date value.
    const auto cellOf = [&](const std::string& AName, int ARow, int ACol) -> std::optional<TExportCell> {
        // Dates are searched first, so a name present in both maps is written as a date. A name in
        // neither gives no cell at all.
        if (const auto it = ASnapshot.Dates.find(AName); it != ASnapshot.Dates.end())
            return TExportCell{ARow, ACol, it->second, true, kSifaDateFormat};
        if (const auto it = ASnapshot.Texts.find(AName); it != ASnapshot.Texts.end())
            return TExportCell{ARow, ACol, it->second, true};
        return std::nullopt;
    };
    // A name missing from Order is not exported even if the maps hold it, and one listed twice is
    // written twice.
    for (const std::string& name : ASnapshot.Order) {
        for (const TPlace& place : kSettings)
            if (name == place.Name)
                if (const std::optional<TExportCell> cell = cellOf(name, place.Row, place.Col))
                    sheets[0].Cells.push_back(*cell);
        // This picker is used a second time: besides its place among the settings, its date goes
        // next to the caption that grdIndex writes at (1, 1) of the weights sheet.
        if (name == "dtpSwetchF")
            if (const std::optional<TExportCell> cell = cellOf(name, 1, 2))
                sheets[1].Cells.push_back(*cell);
        if (name == "cbbIndustry") {
            // Only the text of the cell is used, joined to the caption, so the caption is written
            // even when the control has no value.
            const std::optional<TExportCell> cell = cellOf(name, 1, 5);
            sheets[3].Cells.push_back({1, 5, "现货组合行业分类：" + (cell ? cell->Text : std::string()), true});
        }
        const auto grid = ASnapshot.Grids.find(name);
        if (grid == ASnapshot.Grids.end())
            continue;
        if (name == "grdIndex") {
            sheets[1].Cells.push_back({1, 1, "指数权重日期：", true});
            SifaGridCells(grid->second, 2, 1, sheets[1].Cells);
        } else if (name == "grdError") {
            SifaGridCells(grid->second, 1, 1, sheets[2].Cells);
            if (const std::optional<xls::TChart> chart = SifaErrorChart(grid->second))
                sheets[2].Charts.push_back(*chart);
        } else if (name == "grdResult") {
            const std::size_t n = grid->second.Rows.size();
            // Two of the grid's rows are not counted, so 12 rows show 10. The size is made signed
            // before the subtraction, which would otherwise wrap for a single row; an empty grid
            // leaves the caption without a number.
            sheets[3].Cells.push_back(
                {1, 1, n > 0 ? "现货组合数量：" + std::to_string(static_cast<long long>(n) - 2) : "现货组合数量：",
                 true});
            SifaGridCells(grid->second, 2, 1, sheets[3].Cells);
        } else if (name == "grdChart") {
            // Row 2 and column 5 are the origin SifaBasketChart assumes, to the right of the
            // grdResult grid on the same sheet.
            SifaGridCells(grid->second, 2, 5, sheets[3].Cells);
            if (const std::optional<xls::TChart> chart = SifaBasketChart(grid->second))
                sheets[3].Charts.push_back(*chart);
        }
    }
    return sheets;
}

}  // namespace reportcentre::calc

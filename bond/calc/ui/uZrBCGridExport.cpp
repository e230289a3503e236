/*
 * Turns the calculator grid into a flat table and writes it to an Excel workbook. The walk over
 * bands and their columns fixes the field order, and each visible node then becomes one record in
 * that order. The workbook's band setup is given the same column lister, so both draw on one
 * source. Cell failures are logged and do not stop the export.
 */
#include "bond/calc/ui/uZrBCGridExport.h"

#include <exception>

#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "export/writers/uZrExcelExport.h"

namespace bond::calc::ui {

namespace ew = exportwriters;

namespace {

std::vector<widgets::TZrF9DataGridColumn*> bandColumns(const widgets::TZrBandItem& ABand) {
    std::vector<widgets::TZrF9DataGridColumn*> columns;
    for (int i = 0; i < ABand.Count(); ++i)
        columns.push_back(ABand.GetColumn(i));
    return columns;
}

}  // namespace

ew::TExportDataSet CreateDataSetByGrid(TZrBCGrid& AGrid) {
    ew::TExportDataSet data;
    std::vector<widgets::TZrF9DataGridColumn*> columns;
    try {
        for (int b = 0; b < AGrid.Bands().Count(); ++b) {
            const std::vector<widgets::TZrF9DataGridColumn*> own = bandColumns(*AGrid.Bands().GetBand(b));
            for (std::size_t c = 0; c < own.size(); ++c) {
                // Band and column positions keep names distinct when captions repeat: "Price" as
                // the third column of the second band becomes "Price_1_2".
                data.AddField(own[c]->Caption + "_" + std::to_string(b) + "_" + std::to_string(c), ew::ftVariant, 100);
                // Grows in step with the fields, so columns[c] is the source of field c in each
                // record.
                columns.push_back(own[c]);
            }
        }
        for (int i = 0; i < AGrid.VisibleNodeCount(); ++i) {
            widgets::TZrF9DataGridNode* node = AGrid.GetVisibleNode(i);
            std::vector<ew::TExportValue> record(columns.size());
            // Each field takes its own column's cell, whatever the bands' order.
            for (std::size_t c = 0; c < columns.size(); ++c) {
                try {
                    // CellAt wants the grid-wide column index, which can differ from c, the
                    // position in band order.
                    const int index = AGrid.Columns().IndexOf(columns[c]);
                    const TZrBCGridCellInfo* cell = AGrid.CellAt(node, index);
                    const TZrBCGridColumnInfo* info = TZrBCGrid::ColumnInfoOf(columns[c]);
                    // Serial numbers come from the visible position, first row 1, and need neither
                    // a cell nor a privilege.
                    if (info && info->isSerNo)
                        record[c] = static_cast<std::int64_t>(i + 1);
                    else if (cell && cell->CellPrivilege != 0)
                        record[c] = GetBCCellText(cell);
                } catch (const std::exception&) {
                    TZrBCLog::Add("CreateDataSetByGrid Error Column:" + std::to_string(c) +
                                  " Row:" + std::to_string(i));
                }
            }
            data.AppendRecord(std::move(record));
        }
    } catch (const std::exception& e) {
        // Rows appended before the failure are still returned.
        TZrBCLog::Add(std::string("Create ADODataSet error when exporting:") + e.what());
    }
    return data;
}

bool ExportBCGridToExcel(TZrBCGrid* AGrid, QWidget* AOwner) {
    if (!AGrid || AGrid->Bands().Count() == 0 || AGrid->VisibleNodeCount() == 0)
        return false;
    // The name is checked, and a replacement asked for, before any file is touched.
    const std::filesystem::path file = base::ui::ChooseB1ExportFile(AOwner);
    // An empty path ends the export before the data set is built.
    if (file.empty())
        return false;
    ew::TZrExcelCfgInfo config;
    base::ui::AddB1ExcelBands(config, *AGrid, bandColumns);
    return base::ui::WriteB1Workbook(CreateDataSetByGrid(*AGrid), file, config, AOwner, true);
}

}  // namespace bond::calc::ui

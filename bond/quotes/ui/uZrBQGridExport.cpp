/*
 * Exports a bond-quote grid to a workbook: the grid's thread and content are checked, a file is
 * chosen, the bands become the sheet's layout and the grid's data set is written under it. Layout
 * and data set are both read after the choice, and both cover each band column.
 */
#include "bond/quotes/ui/uZrBQGridExport.h"

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/ui/uZrBQGrid.h"
#include "export/writers/uZrExcelExport.h"

namespace bond::quotes::ui {

namespace ew = exportwriters;

bool ExportBQGridToExcel(TZrBQGrid* AGrid, QWidget* AOwner) {
    if (!AGrid)
        return false;
    const platform::ThreadAffinity& thread = AGrid->Thread();
    thread.check();
    // Comes before the file is asked for, so a grid without bands or shown rows ends in false with
    // no question put.
    if (AGrid->Bands().Count() == 0 || AGrid->VisibleNodeCount() == 0)
        return false;
    const std::filesystem::path file = base::ui::ChooseB1ExportFile(AOwner);
    if (file.empty())
        return false;
    ew::TZrExcelCfgInfo config;
    // Every column of a band: the data set exports them all.
    base::ui::AddB1ExcelBands(config, *AGrid, [](const TZrBandItem& ABand) {
        std::vector<TZrF9DataGridColumn*> columns;
        for (int j = 0; j < ABand.Count(); ++j)
            columns.push_back(ABand.GetColumn(j));
        return columns;
    });
    return base::ui::WriteB1Workbook(AGrid->CreateExportDataSet(), file, config, AOwner);
}

}  // namespace bond::quotes::ui

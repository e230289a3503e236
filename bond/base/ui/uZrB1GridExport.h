#pragma once

// A bond grid to an Excel workbook: the visible configured columns under
// their bands, one record per visible row. The file is checked before
// anything is written, and the workbook writer replaces an existing file
// only once the new one is complete. It asks through B1UiHooks, which
// keeps to its thread.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bond/base/uZrB1Common.h"
#include "export/writers/ExportDataSet.h"

class QWidget;

namespace exportwriters {
class TZrExcelCfgInfo;
}

namespace widgets {
class TZrBandItem;
class TZrF9DataGrid;
class TZrF9DataGridColumn;
}  // namespace widgets

namespace bond::base::ui {

class TZrB1Grid;

// A cell's export form: FLOAT and DOUBLE values as text by the column's
// number format, CHAR8DATE values as "YYYY-MM-DD", others as they are; a
// value that cannot be converted gives nothing.
exportwriters::TExportValue FormatB1ExportValue(const std::string& AFormat, TZrB1DataType AType,
                                                const exportwriters::TExportValue& AValue);

// The records ExportB1GridToExcel writes (for tests): one field per
// exported column, one record per visible row.
exportwriters::TExportDataSet B1GridExportData(TZrB1Grid& AGrid);

// Asks for the workbook's file (B1UiHooks), refuses a name with one of
// : \ / ? * [ ] before anything is done to a file of that name, and asks
// whether to replace an existing one. Empty when the export stops there,
// and when AOwner (which holds the grid) went while a dialog was open.
std::filesystem::path ChooseB1ExportFile(QWidget* AOwner);

// Writes AData laid out by AConfig into AFile, opened for the user when
// AOpen (as the spreadsheet program's own export leaves it); a failure is
// told in a box (the writer's own message where it gave one). False when
// nothing was written.
bool WriteB1Workbook(const exportwriters::TExportDataSet& AData, const std::filesystem::path& AFile,
                     const exportwriters::TZrExcelCfgInfo& AConfig, QWidget* AOwner, bool AOpen = false);
// The same step around another writer: AWrite gives false and its message
// when it wrote nothing (an exception counts as its message).
bool WriteB1Workbook(const std::function<bool(std::string& AError)>& AWrite, QWidget* AOwner);

// The workbook's layout of a grid: its band display, and each band with the
// columns AColumnsOf exports of it, as plain text cells.
using TB1ExportedColumns = std::function<std::vector<widgets::TZrF9DataGridColumn*>(const widgets::TZrBandItem&)>;
void AddB1ExcelBands(exportwriters::TZrExcelCfgInfo& AConfig, const widgets::TZrF9DataGrid& AGrid,
                     const TB1ExportedColumns& AColumnsOf);

// Asks for the file (B1UiHooks), checks its name and whether to replace an
// existing one, and writes the workbook. False when nothing was written.
bool ExportB1GridToExcel(TZrB1Grid* AGrid, QWidget* AOwner);

}  // namespace bond::base::ui

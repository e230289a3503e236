#pragma once

#include <filesystem>
#include <string_view>

#include "export/writers/ExportDataSet.h"
#include "export/xls/uZrXlsFile.h"

// Values between the export data set and the workbook model.
namespace exportwriters {

// Numbers stay numbers (an integer beyond 32 bits becomes a floating-point
// number), texts texts, dates dates; unassigned stays unassigned and null
// null, which a cell refuses.
xls::TVariant ToXlsValue(const TExportValue& AValue);
TExportValue FromXlsValue(const xls::TVariant& AValue);

// Gives the sheet the name unless it has it already: a sheet's own name
// counts as taken, so renaming it to itself would be refused.
void NameSheet(xls::TSheet& ASheet, std::string_view AName);

// Saves the workbook as an .xls file (through a temporary file, so a
// failure leaves an old file whole); a file that cannot be written raises
// EWriteError naming it.
void SaveWorkbook(const xls::TXLSFile& AXls, const std::filesystem::path& AFileName);

}  // namespace exportwriters

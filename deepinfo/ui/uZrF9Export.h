#pragma once

// The data view's export to a workbook: each exported table one sheet (or
// several: a sheet holds at most 254 records, the rest go on the next
// sheets, named by the same rule), headings, texts as text cells, amounts
// as numbers, and the source line below. Qt-free.

#include <string>
#include <vector>

#include "deepinfo/data/uZrF9Data.h"
#include "deepinfo/data/uZrF9Subject.h"
#include "export/writers/ExportDataSet.h"

namespace exportwriters {
class IExportHost;
}

namespace deepinfo::ui {

// The most records (columns when turned) a sheet takes beside its headings.
inline constexpr int kF9SheetRecords = 254;
inline constexpr const char* kF9SourceLine = "数据来源：Zelm资讯";

// The name part of a title: ":", "/", "／", "?", "*", "[", "]" become "_",
// "00000" goes, cut before "(" (after it for the detail window's sheets),
// to 60 characters, then to 30 less the sheet number's digits, then "-" and
// the number. Characters, not bytes.
std::string F9SheetNameText(const std::string& ATitle, int ASheetNo, bool AKeepParenthesis = false);

struct TZrF9ExportSheet {
    std::string Name;
    exportwriters::TExportTable Cells;
    int SourceRow = 0;  // 0-based, in the sheet
};

struct TZrF9ExportOptions {
    std::string ZelmCode;
    bool IsTurn = false;  // voTurn: headings in the first row
    bool IsTimeAsc = false;
    data::TZrReportStyle ReportStyle = data::rpNormal;
    data::TZrCurrencySetting Currency;
    std::vector<std::string> HiddenFields;
    bool KeepParenthesis = false;  // the detail window's sheet names
    bool IsQuarter = false;        // report periods as quarters ("单季度")
    // The rows the view keeps: those of the first table that pass these
    // conditions (all rows without them). Not owned.
    const std::vector<data::TZrQueryConditionItem>* Conditions = nullptr;
};

// The sheets of a data set's first table (an embedded table: one sheet
// per nested table of the rows kept, titled by its report period, the
// nested tables whole).
std::vector<TZrF9ExportSheet> F9ExportSheets(const data::TZrDataSet& AData, const TZrF9ExportOptions& AOptions);
// Writes the sheets into a workbook saved in the user's tmp folder and
// opened by the host; false, with the host's message, on failure.
bool F9WriteWorkbook(const std::vector<TZrF9ExportSheet>& ASheets, exportwriters::IExportHost& AHost);

}  // namespace deepinfo::ui

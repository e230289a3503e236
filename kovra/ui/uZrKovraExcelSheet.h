#pragma once

#include <string>

#include "export/writers/uZrExcelExport.h"
#include "export/xls/uZrXlsFile.h"

// The sheet writer of the spreadsheet route's layout: the grid export's
// writer with what that layout sets beyond it (row formats, widths,
// alignments of whole rows and columns). Rows and columns are 1-based.
namespace kovra {

class TKovraExcelSheet : public exportwriters::TFileExcel {
public:
    TKovraExcelSheet() { AddSheet("Sheet1"); }

    // Row styles reach the row's stored cells: set them after the values.
    void SetRowFormat(int ARow, const std::string& AFormat) {
        Sheet().Rows().Item(ARow - 1).SetFormatStringIndex(formatIndex(AFormat));
    }
    void SetRowHAlign(int ARow, xls::TCellHAlignment AAlign) { Sheet().Rows().Item(ARow - 1).SetHAlign(AAlign); }
    void SetColumnHAlign(int ACol, xls::TCellHAlignment AAlign) { Sheet().Columns().Item(ACol - 1).SetHAlign(AAlign); }
    void SetColumnWidth(int ACol, double AChars) { Sheet().Columns().Item(ACol - 1).SetWidth(AChars); }
    // The columns up to the last one in use.
    int UsedColumns() const {
        xls::TRangeRect rect;
        return Sheet().GetUsedRect(rect) ? rect.ColumnTo + 1 : 0;
    }

private:
    int formatIndex(const std::string& AFormat) { return XlsFile().Workbook().FormatStrings().IndexOfOrAdd(AFormat); }
};

// The palette index of red, which the source line takes.
inline constexpr int kKovraExcelRed = 3;

}  // namespace kovra

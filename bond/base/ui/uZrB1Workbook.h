#pragma once

// The bond pages' own workbooks (the pricing page's sheets, the
// sensitivity's price grids): cells by row and column, one sheet each,
// written by the system's workbook writer. A shown number goes in as a
// number, so that a spreadsheet can reckon with it; other texts, and codes
// with their leading zeros, stay text. The file appears only once it is
// complete; a failure leaves no file and gives the writer's own message.
// Any thread (one workbook per call).

#include <filesystem>
#include <string>
#include <vector>

namespace bond::base::ui {

struct TB1WorkbookCell {
    int Row = 0, Col = 0;
    std::string Text;
    // A caption or a note: text whatever it reads.
    bool AsText = false;
    // Its text counts for its column's width.
    bool Fits = true;
};

struct TB1WorkbookSheet {
    std::string Name;
    std::vector<TB1WorkbookCell> Cells;
};

// The value a shown text goes in as: a number for a plain decimal number
// without a leading zero ("000001" is a code), else the text.
struct TB1WorkbookValue {
    bool IsNumber = false;
    double Number = 0;
};
TB1WorkbookValue B1WorkbookValue(const std::string& AText);

// False with AError set when nothing was written (no sheet, or the writer
// failed).
bool WriteB1SheetWorkbook(const std::vector<TB1WorkbookSheet>& ASheets, const std::filesystem::path& AFile,
                          std::string& AError);

}  // namespace bond::base::ui

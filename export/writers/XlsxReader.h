#pragma once

// A small reader of Office Open XML workbooks (.xlsx): the sheets by name
// and position, each cell as the text of its value (shared and inline
// strings, numbers in their shortest form, Booleans as "TRUE"/"FALSE",
// formulas by their cached value). Only what the value needs is read:
// styles, formulas and drawings are ignored. Bad input raises EReadError
// naming the workbook and the reason.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exportwriters {

struct TXlsxSheet {
    std::string Name;
    // (row, column), both from 1.
    std::map<std::pair<int, int>, std::string> Cells;
    // The cells whose value is a number (Booleans as 1 and 0), for readers
    // that keep numbers apart from texts.
    std::map<std::pair<int, int>, double> Numbers;
    // The cell's text; empty for an empty or absent cell.
    std::string Cell(int ARow, int AColumn) const;
};

class TXlsxWorkbook {
public:
    // AName names the workbook in error messages.
    static TXlsxWorkbook FromBytes(std::string_view ABytes, const std::string& AName);
    static TXlsxWorkbook Load(const std::filesystem::path& AFile);

    int SheetCount() const { return static_cast<int>(FSheets.size()); }
    // From 1, in the workbook's order; out of range raises EReadError.
    const TXlsxSheet& Sheet(int AIndex) const;
    // Exactly by name; none when absent.
    const TXlsxSheet* SheetByName(std::string_view AName) const;

private:
    std::string FName;
    std::vector<TXlsxSheet> FSheets;
};

// "B3" as (3, 2); (0, 0) when the text is no cell reference.
std::pair<int, int> XlsxCellRef(std::string_view ARef);

}  // namespace exportwriters

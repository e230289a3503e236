/*
 * Turns a list of grid texts into a spreadsheet, one sheet per entry. For each sheet the cells
 * come from BPSheetCells, pass through CellValue to become numbers or stay text, and feed a
 * per-column width count applied at the end. The book is saved once, after the last sheet is
 * filled.
 */
#include "bond/pricing/ui/uZrBPWorkbook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>

#include "bond/pricing/uZrBPRules.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/text/Text.h"

namespace bond::pricing::ui {

namespace {

// A shown number goes in as a number (as a spreadsheet takes a typed one);
// anything else stays text, so codes keep their zeros.
xls::TVariant CellValue(const std::string& AText, bool ARowNumber) {
    const bool digits = !AText.empty() && AText.find_first_not_of("0123456789.-") == std::string::npos;
    // "000001" is a code, not a number.
    const bool leadingZero = AText.size() > 1 && AText[0] == '0' && AText[1] != '.';
    // "0.5" and "-3" become numbers, while a text such as "2026-12-29" passes the character test
    // and is left to parseDecimal to accept or refuse.
    if (ARowNumber || (digits && !leadingZero))
        if (const std::optional<double> v = platform::text::parseDecimal(AText))
            return *v;
    return AText;
}

}  // namespace

bool WriteBPWorkbook(const std::vector<TBPWorkbookSheet>& ASheets, const std::filesystem::path& AFile,
                     std::string& AError) {
    if (ASheets.empty()) {
        AError = "没有可导出的数据";
        return false;
    }
    try {
        xls::TXLSFile book;
        for (std::size_t i = 0; i < ASheets.size(); ++i) {
            const TBPWorkbookSheet& s = ASheets[i];
            // A new book already holds one sheet, so the first entry takes it over and is renamed.
            xls::TSheet& sheet = i == 0 ? book.Workbook().Sheets().Items(0) : book.Workbook().Sheets().Add(s.Name);
            if (i == 0)
                sheet.SetName(s.Name);
            std::map<int, std::size_t> widths;
            for (const TBPCell& c : BPSheetCells(s.Captions, s.Rows, s.Numbered)) {
                const bool rowNumber =
                    s.Numbered && c.Col == 0 && c.Row > 0 && c.Row <= static_cast<int>(s.Rows.size());
                sheet.Cells()
                    .Item(c.Row, c.Col)
                    .SetValue(c.Row == 0 ? xls::TVariant(c.Text) : CellValue(c.Text, rowNumber));
                // Cells below the last data row don't widen a column: with 3 rows, only rows 0
                // (the captions) to 3 count.
                if (c.Row <= static_cast<int>(s.Rows.size()))
                    widths[c.Col] = std::max(widths[c.Col], platform::text::cp936Length(c.Text));
            }
            // The columns fit their texts.
            for (const auto& [col, chars] : widths)
                sheet.Columns().Item(col).SetWidth(static_cast<double>(std::clamp<std::size_t>(chars + 2, 6, 60)));
        }
        book.SaveAs(AFile);
        return true;
    } catch (const std::exception& e) {
        AError = e.what();
    }
    return false;
}

}  // namespace bond::pricing::ui

/*
 * Turns sheets of shown texts into a workbook file, deciding cell by cell whether a text goes in
 * as a number. Each sheet is filled first and its column widths set after, from the longest text
 * met in each column. The file is saved once, after the last sheet, and a standard exception on
 * the way becomes the error text.
 */
#include "bond/base/ui/uZrB1Workbook.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

#include "export/xls/uZrXlsFile.h"
#include "platform/text/Text.h"

namespace bond::base::ui {

TB1WorkbookValue B1WorkbookValue(const std::string& AText) {
    const bool digits = !AText.empty() && AText.find_first_not_of("0123456789.-") == std::string::npos;
    // "0" and "0.5" remain numbers; "007" does not.
    const bool leadingZero = AText.size() > 1 && AText[0] == '0' && AText[1] != '.';
    if (!digits || leadingZero)
        return {};
    // The character test also lets "2024-01-05" or "-" through, so the parser has the last word.
    // "1,234" and "5%" never get this far.
    const std::optional<double> v = platform::text::parseDecimal(AText);
    if (!v || !std::isfinite(*v))
        return {};
    return {true, *v};
}

bool WriteB1SheetWorkbook(const std::vector<TB1WorkbookSheet>& ASheets, const std::filesystem::path& AFile,
                          std::string& AError) {
    if (ASheets.empty()) {
        AError = "没有可导出的数据";
        return false;
    }
    try {
        xls::TXLSFile book;
        for (std::size_t i = 0; i < ASheets.size(); ++i) {
            const TB1WorkbookSheet& s = ASheets[i];
            // The first sheet reuses the one a new book already has, so it is renamed instead of
            // added.
            xls::TSheet& sheet = i == 0 ? book.Workbook().Sheets().Items(0) : book.Workbook().Sheets().Add(s.Name);
            if (i == 0)
                sheet.SetName(s.Name);
            std::map<int, std::size_t> widths;
            for (const TB1WorkbookCell& c : s.Cells) {
                const TB1WorkbookValue v = c.AsText ? TB1WorkbookValue{} : B1WorkbookValue(c.Text);
                sheet.Cells().Item(c.Row, c.Col).SetValue(v.IsNumber ? xls::TVariant(v.Number) : xls::TVariant(c.Text));
                // A column without a fitting cell gets no entry, and its width is not set.
                if (c.Fits)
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

}  // namespace bond::base::ui

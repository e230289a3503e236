/*
 * Writes a result table to an .xls workbook and opens it with the desktop's default program.
 * WriteSheet picks a file in the user's folder, WriteResultWorkbook fills and saves the workbook,
 * and FillResultSheet decides cell by cell between number and text. Row 0 is taken as the header.
 */
#include "screener/pages/ResultExport.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "export/writers/XlsValues.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace screener::pages {

namespace {

// No blanks, no hex, no "inf"/"nan": only what a sheet reads as the same number.
std::optional<double> PlainNumber(const std::string& AText) {
    // The character check lets through shapes such as "1-2", so parseDecimal still has the last
    // word. A percent sign or a thousands comma keeps the cell as text.
    if (AText.size() > 30 || AText.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return std::nullopt;
    return platform::text::parseDecimal(AText);
}

}  // namespace

// AMax counts characters, not bytes, and the cut falls on a lead byte so no UTF-8 character is
// split. With AMax 2, "中a文" is cut at byte 4 and gives "中a".
std::string CutExportText(const std::string& AText, std::size_t AMax) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        if ((static_cast<unsigned char>(AText[i]) & 0xC0) == 0x80)
            continue;  // a continuation byte of the character counted before
        if (chars == AMax)
            return AText.substr(0, i);
        ++chars;
    }
    return AText;
}

void FillResultSheet(xls::TXLSFile& AXls, const std::string& ASheetName,
                     const std::vector<std::vector<std::string>>& ARows, const std::vector<int>& ATextColumns) {
    xls::TSheet& sheet = AXls.Workbook().Sheets().Items(0);
    exportwriters::NameSheet(sheet, ASheetName);
    xls::TCells& cells = sheet.Cells();
    // kMaxRow is the last row index, hence the + 1 for a count; rows beyond it are not written.
    const int rows = std::min<int>(static_cast<int>(ARows.size()), xls::kMaxRow + 1);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string>& row = ARows[static_cast<std::size_t>(r)];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string& text = row[c];
            // Headers stay text even when they look like numbers. ATextColumns holds zero-based
            // columns whose digits must survive: as a number, "000001" would become 1.
            const bool asText = r == 0 || std::find(ATextColumns.begin(), ATextColumns.end(), static_cast<int>(c)) !=
                                              ATextColumns.end();
            xls::TCell& cell = cells.Item(r, static_cast<int>(c));
            if (const std::optional<double> number = asText ? std::nullopt : PlainNumber(text))
                cell.SetValue(*number);
            else
                cell.SetValue(text);
        }
    }
}

void WriteResultWorkbook(const std::filesystem::path& AFile, const std::string& ASheetName,
                         const std::vector<std::vector<std::string>>& ARows, const std::vector<int>& ATextColumns) {
    xls::TXLSFile workbook;
    FillResultSheet(workbook, ASheetName, ARows, ATextColumns);
    exportwriters::SaveWorkbook(workbook, AFile);
}

void TWorkbookSpreadsheet::WriteSheet(const std::string& ASheetName, const std::vector<std::vector<std::string>>& ARows,
                                      const std::vector<int>& ATextColumns) {
    const std::filesystem::path folder = platform::paths::userDir() / "EquityQuery";
    std::filesystem::create_directories(folder);
    // Milliseconds in the name keep successive exports apart, so an earlier result that is still
    // open is not the target.
    const auto stamp =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    LastFile = folder / ("result-" + std::to_string(stamp) + ".xls");
    // The file must be completely saved before openUrl hands it to another program.
    WriteResultWorkbook(LastFile, ASheetName, ARows, ATextColumns);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(LastFile.string())));
}

}  // namespace screener::pages

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace xls {
class TXLSFile;
}

// Where the screener's results are exported: one sheet of text rows, some
// columns marked as text so that codes keep their leading zeros. The
// stand-in writes a one-sheet workbook file and opens it.
namespace screener::pages {

class IScreenerSpreadsheet {
public:
    virtual ~IScreenerSpreadsheet() = default;
    // ARows[0] is the heading row; ATextColumns are 0-based column indexes.
    virtual void WriteSheet(const std::string& ASheetName, const std::vector<std::vector<std::string>>& ARows,
                            const std::vector<int>& ATextColumns) = 0;
};

inline constexpr std::size_t kExportTextLimit = 800;
// The first AMax characters of a text (a character never split).
std::string CutExportText(const std::string& AText, std::size_t AMax = kExportTextLimit);

// Fills the workbook's first sheet: text columns and texts that are no plain
// number as texts, other cells as numbers; a text the sheet refuses (too
// long) is cut to what it holds.
void FillResultSheet(xls::TXLSFile& AXls, const std::string& ASheetName,
                     const std::vector<std::vector<std::string>>& ARows, const std::vector<int>& ATextColumns);
// Writes a one-sheet workbook file through the system's workbook writer.
// Throws on failure.
void WriteResultWorkbook(const std::filesystem::path& AFile, const std::string& ASheetName,
                         const std::vector<std::vector<std::string>>& ARows, const std::vector<int>& ATextColumns);

// Writes the sheet to a new file in the user's folder and opens it with the
// desktop's spreadsheet program.
class TWorkbookSpreadsheet : public IScreenerSpreadsheet {
public:
    void WriteSheet(const std::string& ASheetName, const std::vector<std::vector<std::string>>& ARows,
                    const std::vector<int>& ATextColumns) override;
    std::filesystem::path LastFile;
};

}  // namespace screener::pages

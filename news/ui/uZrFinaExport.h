#pragma once

// What the information centre writes to files: the title list as a
// workbook, one item as a text file or a Word document, and the cleaning of
// a title into a file name. No automation: the files are written here.
// The list export asks for its file through FinaUiHooks, which keeps to
// its thread.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "news/uZrFinaInfoTypes.h"

class QWidget;

namespace widgets {
class TZrF9DataGrid;
}

namespace news::ui {

// The text without the nine characters file names may not hold: " * / : < > ? \ |
std::string RemoveInvalidFileNameChars(std::string_view AText);

// One cell of the exported list: rows and columns from 0.
struct TZrListCell {
    int Row = 0;
    int Col = 0;
    std::string Text;
    std::string Link;  // the "标题" cells' snapshot address
};
// The sheet of a list: the captions in row 0, each visible row below, one
// empty row, then the source line; the serial column and columns without
// a field or caption stay out.
std::vector<TZrListCell> ListSheetCells(widgets::TZrF9DataGrid& AGrid);

// Asks for a file (the close check may keep the dialog open) and writes the
// list; true when a workbook was written.
bool ExportListToExcel(QWidget* AOwner, const std::filesystem::path& AInitialDir, widgets::TZrF9DataGrid& AGrid,
                       std::function<bool(const std::filesystem::path&)> ACanClose);

// The lines of an item's text file: caption, source, date, two empty lines, the text.
std::vector<std::string> ItemTextLines(const TZrRecordItem& AItem, const std::string& AText);
// Writes the text file (UTF-8); failures are shown as "内容导出失败: ...".
void SaveItemAsText(QWidget* AOwner, const TZrRecordItem& AItem, const std::string& AText,
                    const std::filesystem::path& AFile, bool AOpen);
// Writes lines as a text file (UTF-8, its folder made); a failure is shown
// as AFailure + the reason under ACaption.
void WriteTextLines(QWidget* AOwner, const std::vector<std::string>& ALines, const std::filesystem::path& AFile,
                    bool AOpen, const std::string& AFailure, const std::string& ACaption);

// One paragraph of an item's document.
struct TZrWordParagraph {
    std::string Text;
    std::string Font;
    int HalfPoints = 21;  // 10.5 pt
    int Align = 0;        // 0 left, 1 centred
};
// The title (黑体 12, centred), the info line (宋体 10.5) and the text.
std::vector<TZrWordParagraph> ItemWordParagraphs(const TZrRecordItem& AItem, const std::string& AText);
// Writes the document in the news template when one is shipped (else the
// default page); failures are shown as "Word 导出失败: ...".
void ExportItemToWord(QWidget* AOwner, const TZrRecordItem& AItem, const std::string& AText,
                      const std::filesystem::path& AFile, bool AShow);
// Writes paragraphs as a document (its folder made), in ATemplate's
// package when that names a file; a failure as in WriteTextLines.
void WriteWordParagraphs(QWidget* AOwner, const std::vector<TZrWordParagraph>& AParagraphs,
                         const std::filesystem::path& AFile, bool AShow, const std::string& AFailure,
                         const std::string& ACaption, const std::filesystem::path& ATemplate = {});

}  // namespace news::ui

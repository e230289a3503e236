/*
 * Turns the title list and single items into files. The list passes through ListSheetCells, which
 * fixes each cell's place and link, and ExportListToExcel then writes and measures those cells.
 * Items are first laid out as lines or paragraphs by ItemTextLines and ItemWordParagraphs, then
 * written by WriteTextLines and WriteWordParagraphs, which turn standard exceptions into a message
 * box. A file is opened only after it has been written.
 */
#include "news/ui/uZrFinaExport.h"

#include <QDir>

#include <algorithm>

#include "core/context/ZrContextFunctions.h"
#include "core/format/ZrFormat.h"
#include "core/url/ServerAddress.h"
#include "export/writers/DocxWriter.h"
#include "export/xls/uZrXlsFile.h"
#include "news/uZrFinaFilePaths.h"
#include "news/ui/uZrFinaGrid.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news::ui {

namespace {

constexpr std::string_view kInvalidFileNameChars = "\"*/:<>?\\|";

std::string FinaExportDateText(TDateTime AValue) { return core::format::FormatDateTime("yyyy-mm-dd", AValue); }

}  // namespace

// Works byte by byte: the nine characters are ASCII, whose bytes do not occur inside a multi-byte
// UTF-8 character, so Chinese titles stay whole. "a/b:c?" becomes "abc", and a text made only of
// such characters becomes empty, which a caller building a file name must expect.
std::string RemoveInvalidFileNameChars(std::string_view AText) {
    std::string out;
    for (char c : AText)
        if (kInvalidFileNameChars.find(c) == std::string_view::npos)
            out += c;
    return out;
}

std::vector<TZrListCell> ListSheetCells(widgets::TZrF9DataGrid& AGrid) {
    std::vector<TZrListCell> out;
    const int rows = AGrid.VisibleNodeCount();
    // With 3 visible rows the captions take row 0, the records rows 1 to 3, row 4 stays empty and
    // this line lands in row 5. It may come first in the vector because each cell carries its own
    // coordinates.
    out.push_back({rows + 2, 0, "数据来源：Zelm资讯", {}});
    int sheetCol = 0;
    for (int c = 0; c < AGrid.Columns().ColumnCount(); ++c) {
        widgets::TZrF9DataGridColumn* column = AGrid.Columns().GetColumn(c);
        const std::string caption(platform::text::trim(column->Caption));
        if (!TZrFinaGird::FieldOf(column) || caption.empty() || caption == "序号")
            continue;
        out.push_back({0, sheetCol, column->Caption, {}});
        for (int i = 0; i < rows; ++i) {
            widgets::TZrF9DataGridNode* node = AGrid.GetVisibleNode(i);
            const TZrRecordItem* item = TZrFinaGird::RecordOf(node);
            // A node without a record leaves its sheet row blank; the rows below keep their
            // numbers, since the row comes from i and not from a count of written cells.
            if (!item)
                continue;
            out.push_back({i + 1, sheetCol, node->GetValue(column->Tag()),
                           caption == "标题" && !item->FSnapShot.empty() ? item->FSnapShot : std::string()});
        }
        // Advances only for columns that were kept, so a skipped column leaves no gap in the
        // sheet.
        ++sheetCol;
    }
    return out;
}

bool ExportListToExcel(QWidget* AOwner, const std::filesystem::path& AInitialDir, widgets::TZrF9DataGrid& AGrid,
                       std::function<bool(const std::filesystem::path&)> ACanClose) {
    std::error_code ec;
    std::filesystem::create_directories(AInitialDir, ec);
    TZrFinaSaveDialog dialog;
    dialog.Title = "保存导出文件";
    dialog.Filter = "Excel电子表格文件(.XLS)|*.xls";
    dialog.DefaultExt = "xls";
    dialog.InitialDir = AInitialDir;
    dialog.FileName = "Zelm.NET新闻公告列表";
    dialog.CanClose = std::move(ACanClose);
    const std::filesystem::path file = FinaUiHooks().SaveFile ? FinaUiHooks().SaveFile(AOwner, dialog) : "";
    // A cancelled dialog and a missing SaveFile hook both arrive here as an empty path, and
    // nothing is written.
    if (platform::text::trim(file.string()).empty())
        return false;
    xls::TXLSFile book;
    xls::TSheet& sheet = book.Workbook().Sheets().Items(0);
    sheet.SetName("Zelm.NET.Excel数据导出");
    int widest = 0;
    for (const TZrListCell& c : ListSheetCells(AGrid)) {
        // Texts stay texts: a code such as 000001 keeps its zeros.
        xls::TCell& cell = sheet.Cells().Item(c.Row, c.Col);
        cell.SetValue(c.Text);
        // The title links to its page, a web address only.
        const std::string url = c.Link.empty() || core::url::IsWebAddress(c.Link) ? c.Link : GetServerUrl(c.Link);
        // Tested again after GetServerUrl: a link that still is no web address leaves a plain text
        // cell.
        if (core::url::IsWebAddress(url))
            cell.SetHyperlink(url);
        widest = std::max(widest, c.Col);
    }
    for (int col = 0; col <= widest; ++col) {
        // The width follows the records only: row 0 and the source line are left out, or the long
        // source text would stretch the first column. Lengths are counted in code page 936, where
        // a Chinese character takes two bytes.
        std::size_t chars = 4;
        for (const TZrListCell& c : ListSheetCells(AGrid))
            if (c.Col == col && c.Row > 0 && c.Row < AGrid.VisibleNodeCount() + 1)
                chars = std::max(chars, platform::text::cp936Length(c.Text));
        // Two characters of room are added and the sum is capped at 80. Six Chinese characters
        // count 12 and give 14, a length of 100 gives 80, and a column of empty cells gets 4 + 2 =
        // 6.
        sheet.Columns().Item(col).SetWidth(static_cast<double>(std::min<std::size_t>(chars + 2, 80)));
    }
    book.SaveAs(file);
    FinaOpenDocument(file);
    return true;
}

// The source and date lines are written for every item, unlike the info line of
// ItemWordParagraphs, which drops missing parts.
std::vector<std::string> ItemTextLines(const TZrRecordItem& AItem, const std::string& AText) {
    return {AItem.FCaption, "来源：" + AItem.FSource, "日期：" + FinaExportDateText(AItem.FDateTime), "", "", AText};
}

void WriteTextLines(QWidget* AOwner, const std::vector<std::string>& ALines, const std::filesystem::path& AFile,
                    bool AOpen, const std::string& AFailure, const std::string& ACaption) {
    // Folder creation uses the throwing overload inside the try, so a folder that cannot be made
    // is reported like a failed write.
    try {
        std::string body;
        for (const std::string& line : ALines)
            body += line + "\n";
        if (AFile.has_parent_path())
            std::filesystem::create_directories(AFile.parent_path());
        platform::file::writeFileAtomic(AFile, {body});
        if (AOpen)
            FinaOpenDocument(AFile);
    } catch (const std::exception& e) {
        FinaMessage(AOwner, AFailure + e.what(), ACaption, TZrBoxKind::Error);
    }
}

void SaveItemAsText(QWidget* AOwner, const TZrRecordItem& AItem, const std::string& AText,
                    const std::filesystem::path& AFile, bool AOpen) {
    WriteTextLines(AOwner, ItemTextLines(AItem, AText), AFile, AOpen, "内容导出失败: ", "Zelm.NET");
}

std::vector<TZrWordParagraph> ItemWordParagraphs(const TZrRecordItem& AItem, const std::string& AText) {
    std::string info;
    if (!AItem.FSource.empty())
        info = "来源：" + AItem.FSource;
    // A date of 0 counts as no date. If source, date and author are all missing, the info
    // paragraph stays in the document as an empty line, so the number of paragraphs is fixed.
    if (AItem.FDateTime != 0)
        info += "  日期：" + FinaExportDateText(AItem.FDateTime);
    if (!AItem.FAuthor.empty())
        info += "  作者：" + AItem.FAuthor;
    return {{AItem.FCaption, "黑体", 24, 1}, {info, "宋体", 21, 1}, {"", "宋体", 21, 1}, {AText, "宋体", 21, 0}};
}

void WriteWordParagraphs(QWidget* AOwner, const std::vector<TZrWordParagraph>& AParagraphs,
                         const std::filesystem::path& AFile, bool AShow, const std::string& AFailure,
                         const std::string& ACaption, const std::filesystem::path& ATemplate) {
    try {
        exportwriters::TDocxWriter doc;
        for (const TZrWordParagraph& p : AParagraphs)
            doc.AddParagraph({p.Text, p.Font, p.HalfPoints,
                              p.Align == 1 ? exportwriters::TDocxAlign::Center : exportwriters::TDocxAlign::Left});
        // Without a path nothing is written and no message appears.
        if (AFile.empty())
            return;
        if (AFile.has_parent_path())
            std::filesystem::create_directories(AFile.parent_path());
        std::error_code missing;
        // The error_code overload answers false when the template cannot be examined, so the
        // document falls back to the default page instead of failing.
        if (!ATemplate.empty() && std::filesystem::is_regular_file(ATemplate, missing))
            doc.SaveAs(AFile, ATemplate);
        else
            doc.SaveAs(AFile);
        if (AShow)
            FinaOpenDocument(AFile);
    } catch (const std::exception& e) {
        FinaMessage(AOwner, AFailure + e.what(), ACaption, TZrBoxKind::Error);
    }
}

void ExportItemToWord(QWidget* AOwner, const TZrRecordItem& AItem, const std::string& AText,
                      const std::filesystem::path& AFile, bool AShow) {
    WriteWordParagraphs(AOwner, ItemWordParagraphs(AItem, AText), AFile, AShow, "Word 导出失败: ", "Zelm.NET",
                        GetNewsTemplatePath());
}

}  // namespace news::ui

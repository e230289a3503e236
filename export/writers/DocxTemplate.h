#pragma once

// A WordprocessingML (.docx) document opened from a template package: its
// main part can be read and replaced, a table cell's text set, and the
// package saved under a new name with every other part kept as it was. The
// template file itself is never written. Bad packages raise EReadError.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace exportwriters {

class TDocxTemplate {
public:
    static TDocxTemplate Load(const std::filesystem::path& AFile);
    static TDocxTemplate FromBytes(std::string_view ABytes, const std::string& AName);

    // word/document.xml.
    const std::string& DocumentXml() const { return FDocument; }
    void SetDocumentXml(std::string AXml) { FDocument = std::move(AXml); }
    // Replaces the text of cell (ARow, AColumn) of the document's ATable-th
    // table, all from 1, in document order: the cell keeps its first
    // paragraph and run's look and holds AText alone. False when there is
    // no such cell.
    bool SetTableCell(int ATable, int ARow, int AColumn, const std::string& AText);
    // The text of that cell (paragraphs joined by "\n"); empty when absent.
    std::string TableCell(int ATable, int ARow, int AColumn) const;
    // A template package (.dotx) becomes a document: its main part's
    // content type is the document's from then on.
    void MakeDocument();
    // The package's bytes, and the package written through a temporary file
    // that replaces the target only when complete.
    std::string Package() const;
    void SaveAs(const std::filesystem::path& AFile) const;

private:
    std::string FName;
    std::vector<std::pair<std::string, std::string>> FParts;  // every part but the main one, in order
    std::string FDocument;
};

}  // namespace exportwriters

#pragma once

// A WordprocessingML (.docx) document of paragraphs (each with its font,
// size, colour and alignment), tables of text cells and inline pictures,
// written whole without automation: the package's parts are made with
// pugixml and zipped by the tools' zip helper. Shared by every module that
// saves a document.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace exportwriters {

enum class TDocxAlign { Left, Center, Right };

struct TDocxParagraph {
    std::string Text;  // UTF-8; line breaks inside become breaks in the paragraph
    std::string Font;  // empty: the document's default
    int HalfPoints = 21;
    TDocxAlign Align = TDocxAlign::Left;
    bool Bold = false;
    // "RRGGBB"; empty: the automatic colour.
    std::string Color = {};
};

struct TDocxCell {
    std::string Text;
    TDocxAlign Align = TDocxAlign::Left;
};

// A table with single borders; every cell's text in one size.
struct TDocxTable {
    std::vector<std::vector<TDocxCell>> Rows;
    int HalfPoints = 18;
};

// A PNG shown inline at its size in pixels (96 to the inch).
struct TDocxPicture {
    std::string Png;
    int WidthPx = 0, HeightPx = 0;
};

class TDocxWriter {
public:
    void AddParagraph(TDocxParagraph AParagraph) { FBlocks.emplace_back(std::move(AParagraph)); }
    void AddTable(TDocxTable ATable) { FBlocks.emplace_back(std::move(ATable)); }
    // The picture in a paragraph of its own.
    void AddPicture(TDocxPicture APicture) { FBlocks.emplace_back(std::move(APicture)); }
    // The paragraphs, in order (tables and pictures left out).
    std::vector<TDocxParagraph> Paragraphs() const;
    // A4 pages, upright unless set.
    bool Landscape = false;
    // The main part, word/document.xml.
    std::string DocumentXml() const;
    // The package's bytes.
    std::string Package() const;
    // Writes the package through a temporary file that replaces the target
    // only when complete.
    void SaveAs(const std::filesystem::path& AFile) const;
    // The same in a template's package (.dotx or .docx): the template's
    // styles, settings, headers, footers and page set-up stay, its body
    // gives way to these blocks. A template that cannot be read raises
    // EReadError; a document with pictures is written without it.
    void SaveAs(const std::filesystem::path& AFile, const std::filesystem::path& ATemplate) const;

private:
    std::vector<std::variant<TDocxParagraph, TDocxTable, TDocxPicture>> FBlocks;
};

}  // namespace exportwriters

#pragma once

// A WordprocessingML (.docx) document of plain paragraphs, each with its
// font, size and alignment, written whole without automation: the package's
// parts are made with pugixml and zipped by the tools' zip helper. Shared by
// every module that saves a document.

#include <filesystem>
#include <string>
#include <vector>

namespace exportwriters {

enum class TDocxAlign { Left, Center, Right };

struct TDocxParagraph {
    std::string Text;  // UTF-8; line breaks inside become breaks in the paragraph
    std::string Font;  // empty: the document's default
    int HalfPoints = 21;
    TDocxAlign Align = TDocxAlign::Left;
    bool Bold = false;
};

class TDocxWriter {
public:
    void AddParagraph(TDocxParagraph AParagraph) { FParagraphs.push_back(std::move(AParagraph)); }
    const std::vector<TDocxParagraph>& Paragraphs() const { return FParagraphs; }
    // The main part, word/document.xml.
    std::string DocumentXml() const;
    // The package's bytes.
    std::string Package() const;
    // Writes the package through a temporary file that replaces the target
    // only when complete.
    void SaveAs(const std::filesystem::path& AFile) const;

private:
    std::vector<TDocxParagraph> FParagraphs;
};

}  // namespace exportwriters

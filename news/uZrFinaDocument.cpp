#include "news/uZrFinaDocument.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

namespace news {

namespace {

bool StartsWith(std::string_view AText, std::string_view APrefix) { return AText.substr(0, APrefix.size()) == APrefix; }

bool OneOf(const std::string& AExt, std::initializer_list<const char*> AList) {
    return std::any_of(AList.begin(), AList.end(), [&](const char* e) { return AExt == e; });
}

// Text is what has no control bytes besides tab, line breaks and form feed.
bool LooksLikeText(std::string_view AHead) {
    return std::none_of(AHead.begin(), AHead.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f';
    });
}

std::string LowerAscii(std::string_view AText) {
    std::string out(AText);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

TZrDocumentKind SniffDocument(std::string_view AHead, std::string_view AExtension) {
    const std::string ext = LowerAscii(AExtension);
    if (StartsWith(AHead, "%PDF-"))
        return ext == "pdf" ? TZrDocumentKind::Pdf : TZrDocumentKind::None;
    if (StartsWith(AHead, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return OneOf(ext, {"doc", "xls", "ppt", "dot", "wps"}) ? TZrDocumentKind::OfficeBinary : TZrDocumentKind::None;
    if (StartsWith(AHead, "PK\x03\x04"))
        return OneOf(ext, {"docx", "xlsx", "pptx", "dotx", "odt", "ods", "odp"}) ? TZrDocumentKind::OfficeXml
                                                                                 : TZrDocumentKind::None;
    if (StartsWith(AHead, "\x89PNG\r\n\x1A\n") || StartsWith(AHead, "\xFF\xD8\xFF") || StartsWith(AHead, "GIF87a") ||
        StartsWith(AHead, "GIF89a") || StartsWith(AHead, "BM"))
        return OneOf(ext, {"png", "jpg", "jpeg", "gif", "bmp"}) ? TZrDocumentKind::Image : TZrDocumentKind::None;
    if (StartsWith(AHead,
                   "\x7F"
                   "ELF") ||
        StartsWith(AHead, "MZ") || StartsWith(AHead, "#!"))
        return TZrDocumentKind::None;
    if (!LooksLikeText(AHead))
        return TZrDocumentKind::None;
    if (OneOf(ext, {"htm", "html", "mht", "mhtml"}))
        return TZrDocumentKind::Html;
    // Word processors read rich text and old exports as text too.
    return OneOf(ext, {"txt", "csv", "rtf", "xml"}) ? TZrDocumentKind::Text : TZrDocumentKind::None;
}

TZrDocumentKind DocumentKindOfFile(const std::filesystem::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    if (!in)
        return TZrDocumentKind::None;
    std::array<char, 512> head{};
    in.read(head.data(), head.size());
    std::string ext = AFile.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    return SniffDocument(std::string_view(head.data(), static_cast<std::size_t>(in.gcount())), ext);
}

}  // namespace news

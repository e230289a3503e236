#pragma once

#include <filesystem>
#include <string_view>

// Which downloaded or exported files the information centre hands to the
// desktop: documents only. The content decides, and the file's extension
// must name the same kind, so an executable never opens, whatever it is
// called.
namespace news {

enum class TZrDocumentKind { None, Pdf, OfficeBinary, OfficeXml, Text, Html, Image };

// The kind the leading bytes show, given the extension ("pdf", case ignored);
// None for anything else (executables and scripts included).
TZrDocumentKind SniffDocument(std::string_view AHead, std::string_view AExtension);
// The file's kind from its first bytes and its extension; None when it does not read.
TZrDocumentKind DocumentKindOfFile(const std::filesystem::path& AFile);

}  // namespace news

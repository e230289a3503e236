#include "export/writers/DocxWriter.h"

#include <pugixml.hpp>

#include <sstream>
#include <string_view>

#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"

namespace exportwriters {

namespace {

constexpr const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

constexpr const char* kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

const char* AlignName(TDocxAlign AAlign) {
    switch (AAlign) {
        case TDocxAlign::Center:
            return "center";
        case TDocxAlign::Right:
            return "right";
        case TDocxAlign::Left:
            break;
    }
    return "left";
}

// XML 1.0 cannot hold most control characters: they are dropped.
std::string XmlSafe(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    for (char c : AText) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t')
            out += c;
    }
    return out;
}

}  // namespace

std::string TDocxWriter::DocumentXml() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child("w:document");
    root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    pugi::xml_node body = root.append_child("w:body");
    for (const TDocxParagraph& p : FParagraphs) {
        pugi::xml_node para = body.append_child("w:p");
        para.append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = AlignName(p.Align);
        // One run per line of the paragraph, joined by breaks.
        std::string_view rest = p.Text;
        bool first = true;
        while (first || !rest.empty()) {
            const std::size_t nl = rest.find('\n');
            std::string_view line = rest.substr(0, nl);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            pugi::xml_node run = para.append_child("w:r");
            pugi::xml_node props = run.append_child("w:rPr");
            if (!p.Font.empty()) {
                pugi::xml_node fonts = props.append_child("w:rFonts");
                for (const char* a : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
                    fonts.append_attribute(a) = p.Font.c_str();
            }
            if (p.Bold)
                props.append_child("w:b");
            props.append_child("w:sz").append_attribute("w:val") = p.HalfPoints;
            props.append_child("w:szCs").append_attribute("w:val") = p.HalfPoints;
            if (!first)
                run.append_child("w:br");
            pugi::xml_node t = run.append_child("w:t");
            t.append_attribute("xml:space") = "preserve";
            t.text() = XmlSafe(line).c_str();
            first = false;
            if (nl == std::string_view::npos)
                break;
            rest.remove_prefix(nl + 1);
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string TDocxWriter::Package() const {
    return tools::ZipEntries(
        {{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kRels}, {"word/document.xml", DocumentXml()}});
}

void TDocxWriter::SaveAs(const std::filesystem::path& AFile) const {
    platform::file::writeFileAtomic(AFile, {Package()});
}

}  // namespace exportwriters

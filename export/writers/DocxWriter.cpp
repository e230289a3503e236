/*
 * Turns a list of paragraphs, tables and pictures into WordprocessingML and packs it as a .docx.
 * DocumentXml walks the blocks in order and builds the main part through the append helpers;
 * Package walks them again to collect the pictures' bytes and relationships. Both walks number
 * pictures from 1 in block order, and that shared numbering is what ties a drawing to its image.
 * Saving with a template builds the same main part, then moves it into the template's package with
 * the template's section settings.
 */
#include "export/writers/DocxWriter.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "export/writers/DocxTemplate.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"

namespace exportwriters {

namespace {

// Package looks for "<Override" in this text to find where the PNG default goes, so that element
// has to stay in it.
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

// Any value other than Center or Right falls through to "left".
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
        // The cast matters where char is signed: the bytes of UTF-8 text beyond ASCII would be
        // negative there, fall below 0x20 and be dropped. Line feeds go as well, which is harmless
        // as appendText has already split the text at them.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t')
            out += c;
    }
    return out;
}

}  // namespace

namespace {

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPictureType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
// English Metric Units per pixel at 96 pixels to the inch.
constexpr long long kEmuPerPixel = 9525;

// The children are added in the order the WordprocessingML schema sets for run properties: fonts,
// bold, colour, sizes. Sizes are in half points, so 21 is 10.5 pt. An empty font or colour writes
// no element, which leaves the choice to the document's defaults.
void appendRunProps(pugi::xml_node ARun, const std::string& AFont, int AHalfPoints, bool ABold,
                    const std::string& AColor) {
    pugi::xml_node props = ARun.append_child("w:rPr");
    if (!AFont.empty()) {
        pugi::xml_node fonts = props.append_child("w:rFonts");
        // The one font is named for all four script classes; with w:ascii alone, East Asian text
        // would keep the default font.
        for (const char* a : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
            fonts.append_attribute(a) = AFont.c_str();
    }
    if (ABold)
        props.append_child("w:b");
    if (!AColor.empty())
        props.append_child("w:color").append_attribute("w:val") = AColor.c_str();
    props.append_child("w:sz").append_attribute("w:val") = AHalfPoints;
    props.append_child("w:szCs").append_attribute("w:val") = AHalfPoints;
}

// One run per line of the text, joined by breaks.
void appendText(pugi::xml_node APara, std::string_view AText, const std::string& AFont, int AHalfPoints, bool ABold,
                const std::string& AColor) {
    std::string_view rest = AText;
    bool first = true;
    // The test on first gives an empty text one empty run. "a\r\nb" gives a run with "a" and a run
    // with a break and "b". "a\n" gives the run with "a" alone, because nothing is left after the
    // line feed and the loop ends.
    while (first || !rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pugi::xml_node run = APara.append_child("w:r");
        appendRunProps(run, AFont, AHalfPoints, ABold, AColor);
        if (!first)
            run.append_child("w:br");
        pugi::xml_node t = run.append_child("w:t");
        // Without this attribute a reader may strip blanks at the start and end of the text.
        t.append_attribute("xml:space") = "preserve";
        t.text() = XmlSafe(line).c_str();
        first = false;
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
}

// The properties element is added at once because it has to come before the runs that callers
// append to the returned paragraph.
pugi::xml_node appendParagraph(pugi::xml_node ABody, TDocxAlign AAlign) {
    pugi::xml_node para = ABody.append_child("w:p");
    para.append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = AlignName(AAlign);
    return para;
}

void appendTable(pugi::xml_node ABody, const TDocxTable& ATable) {
    pugi::xml_node table = ABody.append_child("w:tbl");
    pugi::xml_node props = table.append_child("w:tblPr");
    // Type "auto" with a width of 0 leaves the table's width to the program that lays it out.
    props.append_child("w:tblW").append_attribute("w:w") = 0;
    props.child("w:tblW").append_attribute("w:type") = "auto";
    pugi::xml_node borders = props.append_child("w:tblBorders");
    for (const char* edge : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        pugi::xml_node b = borders.append_child(edge);
        b.append_attribute("w:val") = "single";
        // Border widths are in eighths of a point, so 4 is a line of half a point.
        b.append_attribute("w:sz") = 4;
        b.append_attribute("w:space") = 0;
        b.append_attribute("w:color") = "auto";
    }
    // The longest row sets the number of columns. With rows of 3 and 1 cells the grid has 3
    // columns, and the second row is filled up with two empty cells.
    std::size_t columns = 0;
    for (const auto& row : ATable.Rows)
        columns = std::max(columns, row.size());
    pugi::xml_node grid = table.append_child("w:tblGrid");
    for (std::size_t c = 0; c < columns; ++c)
        grid.append_child("w:gridCol");
    for (const auto& row : ATable.Rows) {
        pugi::xml_node tr = table.append_child("w:tr");
        for (std::size_t c = 0; c < columns; ++c) {
            pugi::xml_node tc = tr.append_child("w:tc");
            tc.append_child("w:tcPr").append_child("w:tcW").append_attribute("w:type") = "auto";
            const TDocxCell cell = c < row.size() ? row[c] : TDocxCell{};
            // An empty or filled-up cell still gets its paragraph, since a w:tc without a w:p is
            // not valid. The empty font and colour leave both to the document's defaults.
            appendText(appendParagraph(tc, cell.Align), cell.Text, {}, ATable.HalfPoints, false, {});
        }
    }
}

// AId has to differ between the pictures of a document, and ARelId has to be the id under which
// Package lists the image. The prefixes wp and r are declared on the root by DocumentXml, while a
// and pic are declared here on the elements that first use them.
void appendPicture(pugi::xml_node ABody, const TDocxPicture& APicture, int AId, const std::string& ARelId) {
    // A picture 200 pixels wide gives 200 * 9525 = 1,905,000 units. The product is taken in long
    // long, as an int would overflow at a little over 225,000 pixels.
    const long long cx = static_cast<long long>(APicture.WidthPx) * kEmuPerPixel;
    const long long cy = static_cast<long long>(APicture.HeightPx) * kEmuPerPixel;
    const std::string name = "Picture " + std::to_string(AId);
    pugi::xml_node inl = appendParagraph(ABody, TDocxAlign::Left)
                             .append_child("w:r")
                             .append_child("w:drawing")
                             .append_child("wp:inline");
    pugi::xml_node extent = inl.append_child("wp:extent");
    extent.append_attribute("cx") = cx;
    extent.append_attribute("cy") = cy;
    pugi::xml_node doc = inl.append_child("wp:docPr");
    doc.append_attribute("id") = AId;
    doc.append_attribute("name") = name.c_str();
    pugi::xml_node graphic = inl.append_child("a:graphic");
    graphic.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    pugi::xml_node data = graphic.append_child("a:graphicData");
    data.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    pugi::xml_node pic = data.append_child("pic:pic");
    pic.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    pugi::xml_node nv = pic.append_child("pic:nvPicPr");
    pugi::xml_node cnv = nv.append_child("pic:cNvPr");
    cnv.append_attribute("id") = AId;
    cnv.append_attribute("name") = name.c_str();
    nv.append_child("pic:cNvPicPr");
    pugi::xml_node fill = pic.append_child("pic:blipFill");
    fill.append_child("a:blip").append_attribute("r:embed") = ARelId.c_str();
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node sp = pic.append_child("pic:spPr");
    pugi::xml_node xfrm = sp.append_child("a:xfrm");
    pugi::xml_node off = xfrm.append_child("a:off");
    off.append_attribute("x") = 0;
    off.append_attribute("y") = 0;
    // The shape repeats the size given in wp:extent; the two have to agree, so both come from cx
    // and cy.
    pugi::xml_node ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx") = cx;
    ext.append_attribute("cy") = cy;
    sp.append_child("a:prstGeom").append_attribute("prst") = "rect";
}

// These two functions are the link between the parts. The second picture is "rIdPicture2" in the
// drawing and in the relationships, with the target "media/image2.png". That target is relative to
// the folder of word/document.xml, so the zip entry is "word/media/image2.png".
std::string pictureRelId(int AIndex) { return "rIdPicture" + std::to_string(AIndex); }
std::string pictureName(int AIndex) { return "media/image" + std::to_string(AIndex) + ".png"; }

}  // namespace

std::vector<TDocxParagraph> TDocxWriter::Paragraphs() const {
    std::vector<TDocxParagraph> out;
    for (const auto& block : FBlocks)
        if (const auto* p = std::get_if<TDocxParagraph>(&block))
            out.push_back(*p);
    return out;
}

std::string TDocxWriter::DocumentXml() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child("w:document");
    root.append_attribute("xmlns:w") = kWordNs;
    root.append_attribute("xmlns:r") = kRelNs;
    root.append_attribute("xmlns:wp") = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    pugi::xml_node body = root.append_child("w:body");
    // Only pictures advance this count, exactly as in Package. Changing the order or the condition
    // in one of the two would make drawings point at the wrong image or at none.
    int pictures = 0;
    for (const auto& block : FBlocks) {
        if (const auto* p = std::get_if<TDocxParagraph>(&block)) {
            appendText(appendParagraph(body, p->Align), p->Text, p->Font, p->HalfPoints, p->Bold, p->Color);
        } else if (const auto* t = std::get_if<TDocxTable>(&block)) {
            appendTable(body, *t);
        } else {
            ++pictures;
            appendPicture(body, std::get<TDocxPicture>(block), pictures, pictureRelId(pictures));
        }
    }
    // The section properties of the body have to be its last child, so they are written after the
    // blocks. Saving with a template looks for this element by name to replace it.
    pugi::xml_node section = body.append_child("w:sectPr");
    pugi::xml_node size = section.append_child("w:pgSz");
    // A4 in twentieths of a point.
    size.append_attribute("w:w") = Landscape ? 16838 : 11906;
    // Landscape needs both the swapped sizes and the orient attribute: 16838 wide by 11906 high,
    // marked "landscape".
    size.append_attribute("w:h") = Landscape ? 11906 : 16838;
    if (Landscape)
        size.append_attribute("w:orient") = "landscape";
    pugi::xml_node margins = section.append_child("w:pgMar");
    // Margins are in twentieths of a point too, so 1440 is 72 pt, or one inch.
    for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
        margins.append_attribute(side) = 1440;
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string TDocxWriter::Package() const {
    std::string types = kContentTypes;
    std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<std::pair<std::string, std::string>> media;
    int pictures = 0;
    for (const auto& block : FBlocks)
        if (const auto* p = std::get_if<TDocxPicture>(&block)) {
            ++pictures;
            rels += "<Relationship Id=\"" + pictureRelId(pictures) + "\" Type=\"" + kPictureType + "\" Target=\"" +
                    pictureName(pictures) + "\"/>";
            media.emplace_back("word/" + pictureName(pictures), p->Png);
        }
    rels += "</Relationships>";
    // The package has to declare a content type for the png extension once it holds such parts.
    // The entry goes in before the Override, next to the other defaults.
    if (pictures > 0)
        types.insert(types.find("<Override"), "<Default Extension=\"png\" ContentType=\"image/png\"/>");
    std::vector<std::pair<std::string, std::string>> entries = {
        {"[Content_Types].xml", types}, {"_rels/.rels", kRels}, {"word/document.xml", DocumentXml()}};
    // Without pictures the main part refers to nothing, so its relationships part is left out.
    if (pictures > 0)
        entries.emplace_back("word/_rels/document.xml.rels", rels);
    // Moving the pairs avoids a second copy of the image bytes, which were already copied out of
    // the blocks above.
    for (auto& m : media)
        entries.push_back(std::move(m));
    return tools::ZipEntries(entries);
}

void TDocxWriter::SaveAs(const std::filesystem::path& AFile) const {
    platform::file::writeFileAtomic(AFile, {Package()});
}

void TDocxWriter::SaveAs(const std::filesystem::path& AFile, const std::filesystem::path& ATemplate) const {
    // Pictures need relationships of their own in the template's list.
    if (std::any_of(FBlocks.begin(), FBlocks.end(),
                    [](const auto& ABlock) { return std::holds_alternative<TDocxPicture>(ABlock); })) {
        SaveAs(AFile);
        return;
    }
    // Loading comes first and throws on a bad template, so in that case the target file has not
    // been touched.
    TDocxTemplate package = TDocxTemplate::Load(ATemplate);
    pugi::xml_document mine, theirs;
    const std::string body = DocumentXml();
    // Blank text nodes are kept here for the same reason as in the template class: a run of blanks
    // in a paragraph has to survive the second parse.
    mine.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    theirs.load_buffer(package.DocumentXml().data(), package.DocumentXml().size(),
                       pugi::parse_default | pugi::parse_ws_pcdata);
    pugi::xml_node target = mine.child("w:document").child("w:body");
    // The template's page set-up (size, margins, header and footer
    // references) in place of the default one.
    if (pugi::xml_node section = theirs.child("w:document").child("w:body").child("w:sectPr")) {
        // The default section is removed first so that just one remains, and the copy is appended
        // to keep it last in the body. A template without a section of its own leaves the default
        // in place.
        target.remove_child("w:sectPr");
        pugi::xml_node size = target.append_copy(section).child("w:pgSz");
        // The sides are swapped only when the template's page is upright: 11906 by 16838 becomes
        // 16838 by 11906, while a page already wide stays as it is. With Landscape unset the
        // template's orientation holds, whichever it is.
        if (Landscape && size && size.attribute("w:w").as_int() < size.attribute("w:h").as_int()) {
            // Both values are copied into strings before either attribute is set, since value()
            // points into the tree and setting w:w would lose the old width.
            const std::string w = size.attribute("w:w").value(), h = size.attribute("w:h").value();
            size.attribute("w:w") = h.c_str();
            size.attribute("w:h") = w.c_str();
            (size.attribute("w:orient") ? size.attribute("w:orient") : size.append_attribute("w:orient")) = "landscape";
        }
    }
    // Namespaces the template's section may use (relationships, its own).
    for (pugi::xml_attribute a : theirs.child("w:document").attributes())
        if (std::string_view(a.name()).rfind("xmlns:", 0) == 0 && !mine.child("w:document").attribute(a.name()))
            mine.child("w:document").append_attribute(a.name()) = a.value();
    std::ostringstream out;
    mine.save(out, "", pugi::format_raw);
    package.SetDocumentXml(out.str());
    package.MakeDocument();
    package.SaveAs(AFile);
}

}  // namespace exportwriters

/*
 * Splits a zip package into its main XML part, held as text, and the remaining parts, held as raw
 * bytes in package order. Loading checks that the main part exists and parses, and raises an error
 * otherwise. Cell access parses that text afresh on each call, and a successful edit writes the
 * whole tree back into it, so no pugixml handle outlives a call. Package puts the current text
 * back among the other parts and zips them.
 */
#include "export/writers/DocxTemplate.h"

#include <pugixml.hpp>

#include <sstream>

#include "core/contracts/ZrExceptions.h"
#include "outside/tools/ZipReader.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"

namespace exportwriters {

namespace {

constexpr const char* kTemplateMainPart = "word/document.xml";
// No template of this program comes near this.
constexpr std::size_t kTemplateMaxBytes = std::size_t{64} << 20;

// Because this does not return, Load can dereference its optional and FromBytes can go on without
// an else branch.
[[noreturn]] void TemplateFail(const std::string& AName, const std::string& AReason) {
    throw EReadError(AName + ": " + AReason);
}

// parse_ws_pcdata keeps text nodes made of blanks alone. Without it a run holding a single space
// would come back empty and words would join up after a save.
bool TemplateParse(pugi::xml_document& ADoc, const std::string& AXml) {
    return static_cast<bool>(ADoc.load_buffer(AXml.data(), AXml.size(), pugi::parse_default | pugi::parse_ws_pcdata));
}

// The n-th (from 1) element child named AName.
pugi::xml_node TemplateNth(pugi::xml_node AParent, const char* AName, int AIndex) {
    // Counting starts at 1 with the first match, so an index of 0 or less matches nothing and
    // gives the null node, as does one past the end.
    int i = 0;
    for (pugi::xml_node n = AParent.child(AName); n; n = n.next_sibling(AName))
        if (++i == AIndex)
            return n;
    return {};
}

pugi::xml_node TemplateCell(pugi::xml_node ARoot, int ATable, int ARow, int AColumn) {
    if (ATable < 1)
        return {};
    // The search goes to any depth, so nested tables count too: with one table inside a cell of
    // the first, the nested one is 2 and the next outer one is 3. Rows and cells are direct
    // children only.
    const pugi::xpath_node_set tables = ARoot.select_nodes("//w:tbl");
    if (static_cast<std::size_t>(ATable) > tables.size())
        return {};
    return TemplateNth(TemplateNth(tables[static_cast<std::size_t>(ATable - 1)].node(), "w:tr", ARow), "w:tc", AColumn);
}

}  // namespace

TDocxTemplate TDocxTemplate::Load(const std::filesystem::path& AFile) {
    const std::optional<std::string> bytes = platform::file::readFile(AFile, kTemplateMaxBytes);
    if (!bytes)
        TemplateFail(AFile.filename().string(), "the file cannot be read");
    return FromBytes(*bytes, AFile.filename().string());
}

TDocxTemplate TDocxTemplate::FromBytes(std::string_view ABytes, const std::string& AName) {
    tools::TZipReader zip;
    std::string error;
    if (!zip.Open(ABytes, &error))
        TemplateFail(AName, error);
    if (!zip.Has(kTemplateMainPart))
        TemplateFail(AName, "the file is no document");
    TDocxTemplate doc;
    doc.FName = AName;
    for (const std::string& name : zip.Names()) {
        std::string bytes;
        // The size limit applies to each part as it is unpacked, besides the limit on the file as
        // a whole in Load.
        if (!zip.Read(name, bytes, &error, kTemplateMaxBytes))
            TemplateFail(AName, name + ": " + error);
        if (name == kTemplateMainPart)
            doc.FDocument = std::move(bytes);
        else
            doc.FParts.emplace_back(name, std::move(bytes));
    }
    // This tree is thrown away; it only proves that the text parses, so that a broken template
    // fails at loading and not at the first cell access.
    pugi::xml_document check;
    if (!TemplateParse(check, doc.FDocument))
        TemplateFail(AName, "the document part is no XML");
    return doc;
}

bool TDocxTemplate::SetTableCell(int ATable, int ARow, int AColumn, const std::string& AText) {
    pugi::xml_document doc;
    if (!TemplateParse(doc, FDocument))
        return false;
    pugi::xml_node cell = TemplateCell(doc, ATable, ARow, AColumn);
    if (!cell)
        return false;
    pugi::xml_node para = cell.child("w:p");
    if (!para)
        para = cell.append_child("w:p");
    // Later paragraphs go; the first keeps its properties and its first
    // run's look.
    while (pugi::xml_node extra = para.next_sibling("w:p"))
        cell.remove_child(extra);
    pugi::xml_node look = para.child("w:r").child("w:rPr");
    pugi::xml_node run = para.insert_child_after("w:r", para.child("w:pPr"));
    if (look)
        run.append_copy(look);
    pugi::xml_node t = run.append_child("w:t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(AText.c_str());
    // The next sibling is fetched before the removal, since a removed node's links can no longer
    // be followed.
    for (pugi::xml_node n = run.next_sibling(); n;) {
        pugi::xml_node next = n.next_sibling();
        para.remove_child(n);
        n = next;
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    // The stored text changes only here, so the earlier returns of false leave the document as it
    // was.
    FDocument = out.str();
    return true;
}

std::string TDocxTemplate::TableCell(int ATable, int ARow, int AColumn) const {
    pugi::xml_document doc;
    if (!TemplateParse(doc, FDocument))
        return {};
    std::string text;
    bool first = true;
    // A missing cell is a null node whose child is null as well, so the loop does not run and the
    // text stays empty. Paragraphs "a", "" and "b" give "a\n\nb".
    for (pugi::xml_node para = TemplateCell(doc, ATable, ARow, AColumn).child("w:p"); para;
         para = para.next_sibling("w:p")) {
        if (!first)
            text += '\n';
        first = false;
        for (pugi::xpath_node t : para.select_nodes(".//w:t"))
            text += t.node().text().as_string();
    }
    return text;
}

void TDocxTemplate::MakeDocument() {
    static constexpr std::string_view kTemplate = "wordprocessingml.template.main+xml";
    static constexpr std::string_view kDocument = "wordprocessingml.document.main+xml";
    // Both strings have the same length and the new one does not contain the old, so searching on
    // from the same position ends. A package that is already a document has no match and stays
    // unchanged.
    for (auto& [name, bytes] : FParts)
        if (name == "[Content_Types].xml")
            for (std::size_t at = bytes.find(kTemplate); at != std::string::npos; at = bytes.find(kTemplate, at))
                bytes.replace(at, kTemplate.size(), kDocument);
}

std::string TDocxTemplate::Package() const {
    std::vector<std::pair<std::string, std::string>> entries;
    bool placed = false;
    // With [Content_Types].xml, _rels/.rels and word/styles.xml, the main part lands just before
    // the styles; with no part under word/ it goes last.
    for (const auto& part : FParts) {
        // The main part keeps its place after the package's own parts.
        if (!placed && part.first.rfind("word/", 0) == 0) {
            entries.emplace_back(kTemplateMainPart, FDocument);
            placed = true;
        }
        entries.push_back(part);
    }
    if (!placed)
        entries.emplace_back(kTemplateMainPart, FDocument);
    return tools::ZipEntries(entries);
}

void TDocxTemplate::SaveAs(const std::filesystem::path& AFile) const {
    platform::file::writeFileAtomic(AFile, {Package()});
}

}  // namespace exportwriters

/*
 * Reads one grid's column layout out of the layout XML into a tree of plain elements.
 * LoadBQGridLayout gets the text from disk and hands it to ReadBQGridLayout, which finds the Grid
 * by name and lets readChildren copy what lies below it. The result holds its own strings, so it
 * outlives the parsed document.
 */
#include "bond/quotes/uZrBQGridLayout.h"

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace bond::quotes {

namespace {

// Layouts nest a band and its columns; deeper trees are no layout.
constexpr int kMaxDepth = 8;
// Shifting 8 left by 20 bits gives 8388608 bytes, the limit handed to readFile.
constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

std::vector<TBQLayoutElement> readChildren(const pugi::xml_node& ANode, int ADepth) {
    std::vector<TBQLayoutElement> items;
    // The count starts at 1 for the elements directly under a Grid, so eight levels are kept and
    // those on the eighth get no children. The limit also bounds the recursion.
    if (ADepth > kMaxDepth)
        return items;
    for (const pugi::xml_node& e : ANode.children()) {
        if (e.type() != pugi::node_element)
            continue;
        TBQLayoutElement item;
        item.Name = platform::text::asciiUpper(e.name());
        // An attribute that is absent reads as an empty string, so a missing caption or field
        // looks the same as an empty one.
        item.N = e.attribute("n").as_string();
        item.EN = e.attribute("en").as_string();
        item.F = e.attribute("f").as_string();
        item.V = e.attribute("v").as_string();
        item.Children = readChildren(e, ADepth + 1);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::optional<std::vector<TBQLayoutElement>> ReadBQGridLayout(std::string_view AXml, std::string_view AGridName) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AXml, &error))
        throw EReadError(error);
    // Without a Grids root this is a null node, whose loop runs zero times, and the result is
    // nullopt and no exception. If two grids share a name, the first one wins.
    const pugi::xml_node root = doc.child("Grids");
    for (const pugi::xml_node& grid : root.children("Grid"))
        if (AGridName == grid.attribute("n").as_string())
            return readChildren(grid, 1);
    return std::nullopt;
}

std::optional<std::vector<TBQLayoutElement>> LoadBQGridLayout(const std::filesystem::path& AFile,
                                                              std::string_view AGridName) {
    const std::optional<std::string> text = platform::file::readFile(AFile, kMaxFileBytes);
    if (!text)
        throw EReadError("cannot read " + AFile.string());
    return ReadBQGridLayout(*text, AGridName);
}

}  // namespace bond::quotes

/*
 * Turns the template list's XML into a tree of nodes, refusing bad text as a whole with EReadError
 * before a node is built. Syntax is checked first, then nesting depth, and only then are the
 * elements walked, since the walk recurses once per folder level. Groups leave no node of their
 * own: their contents join one top level in document order.
 */
#include "kovra/addin/ZrKovraTemplateList.h"

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/xml/XmlLoad.h"

namespace kovra {

namespace {

// Without the size test, a text shorter than the ending would wrap the unsigned subtraction and
// make compare throw.
bool endsWithText(const std::string& AText, std::string_view AEnd) {
    return AText.size() >= AEnd.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

void addTemplateNodes(const pugi::xml_node& AParent, std::vector<TZrKovraZelmTempNode>& AOut) {
    for (const pugi::xml_node& e : AParent.children()) {
        if (e.type() != pugi::node_element)
            continue;
        const std::string name = e.name();
        if (name != "folder" && name != "item")
            continue;
        TZrKovraZelmTempNode n;
        n.IsFolder = name == "folder";
        n.CaptionCn = e.attribute("name").as_string();
        // Only a missing attribute falls back to the Chinese text; one present but empty stays
        // empty.
        n.CaptionEn = e.attribute("name_en") ? e.attribute("name_en").as_string() : n.CaptionCn;
        if (n.IsFolder) {
            addTemplateNodes(e, n.Children);
        } else {
            n.UrlCn = e.attribute("url").as_string();
            n.UrlEn = e.attribute("url_en") ? e.attribute("url_en").as_string() : n.UrlCn;
            // Case counts here: "graphs/gdp.qgt" passes, "readme.txt" does not.
            n.HasTemplate =
                endsWithText(n.UrlCn, ".qdt") || endsWithText(n.UrlCn, ".qgt") || endsWithText(n.UrlCn, ".qet");
        }
        AOut.push_back(std::move(n));
    }
}

}  // namespace

std::vector<TZrKovraZelmTempNode> ParseKovraTemplateList(std::string_view AXml) {
    pugi::xml_document doc;
    std::string error;
    if (!platform::xml::loadXmlText(doc, AXml, &error, pugi::parse_default))
        throw EReadError("Template list: " + error);
    std::vector<TZrKovraZelmTempNode> out;
    const pugi::xml_node root = doc.document_element();
    if (core::XmlDeeperThan(root, core::ServerTreeDepth()))
        throw EReadError("Template list: nested deeper than " + std::to_string(core::ServerTreeDepth()) + " levels");
    for (const pugi::xml_node& group : root.children())
        if (group.type() == pugi::node_element)
            addTemplateNodes(group, out);
    return out;
}

}  // namespace kovra

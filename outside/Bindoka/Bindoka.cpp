/*
 * Reads layout documents with pugixml behind types whose public methods use no pugixml type.
 * TBinDocument parses a file or bytes into a shared xml_document; Root and Child hand out nodes
 * that share its ownership and carry a raw node pointer, which each query turns back into a
 * pugixml handle. An empty node gives an empty handle, so its queries answer with empty strings,
 * zero counts and further empty nodes.
 */
#include "outside/Bindoka/Bindoka.h"

#include <pugixml.hpp>

#include "platform/xml/XmlLoad.h"

namespace bindoka {

namespace {

pugi::xml_node nodeOf(const void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p)));
}

}  // namespace

TBinNodeType TBinNode::NodeType() const {
    switch (nodeOf(node_).type()) {
        case pugi::node_element:
            return TBinNodeType::ntElement;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return TBinNodeType::ntText;
        default:
            return TBinNodeType::ntNone;
    }
}

std::string TBinNode::Name() const { return nodeOf(node_).name(); }

std::string TBinNode::Text() const {
    const pugi::xml_node n = nodeOf(node_);
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        return n.value();
    // For an element pugixml gives the first text or CDATA child only: one holding x, a child
    // element and then y gives x.
    return n.text().get();
}

std::size_t TBinNode::ChildCount() const {
    std::size_t n = 0;
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        ++n;
    return n;
}

// Walks the siblings from the first on each call, so a loop over all indices takes quadratic time.
// Text nodes count too, and an index past the end gives an empty node.
TBinNode TBinNode::Child(std::size_t index) const {
    pugi::xml_node c = nodeOf(node_).first_child();
    for (; c && index > 0; --index)
        c = c.next_sibling();
    return c ? TBinNode(doc_, c.internal_object()) : TBinNode();
}

std::size_t TBinNode::AttributeCount() const {
    std::size_t n = 0;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute())
        ++n;
    return n;
}

TBinAttribute TBinNode::Attribute(std::size_t index) const {
    pugi::xml_attribute a = nodeOf(node_).first_attribute();
    for (; a && index > 0; --index)
        a = a.next_attribute();
    return a ? TBinAttribute{a.name(), a.value()} : TBinAttribute{};
}

// An attribute that is present but empty gives an empty string, not nullopt; of two with the same
// name the first wins.
std::optional<std::string> TBinNode::AttributeValue(std::string_view name) const {
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return std::string(a.value());
    return std::nullopt;
}

TBinDocument::TBinDocument() = default;
TBinDocument::~TBinDocument() = default;

bool TBinDocument::LoadFile(const std::filesystem::path& file) {
    auto doc = std::make_shared<pugi::xml_document>();
    // Dropped before parsing, so a failed load leaves no root instead of the previous one; nodes
    // handed out earlier hold their own share of the old document.
    doc_.reset();
    // The layout's own nodes only: comments and instructions are no part of it.
    if (!platform::xml::loadXmlFile(*doc, file, nullptr, pugi::parse_default))
        return false;
    doc_ = std::move(doc);
    return true;
}

bool TBinDocument::LoadText(std::string_view bytes) {
    auto doc = std::make_shared<pugi::xml_document>();
    doc_.reset();
    if (!platform::xml::loadXmlText(*doc, bytes, nullptr, pugi::parse_default))
        return false;
    doc_ = std::move(doc);
    return true;
}

TBinNode TBinDocument::Root() const {
    if (!doc_)
        return {};
    const pugi::xml_node root = doc_->document_element();
    return root ? TBinNode(doc_, root.internal_object()) : TBinNode();
}

std::string LayoutFileName(std::string_view name) {
    std::string s(name);
    // Setting bit 0x20 lowers an ASCII capital: X, 0x58, becomes x, 0x78. The match need not be at
    // the end: A.XML.xml becomes A.hqc.xml.
    for (std::size_t i = 0; i + 4 <= s.size(); ++i) {
        if (s[i] == '.' && (s[i + 1] | 0x20) == 'x' && (s[i + 2] | 0x20) == 'm' && (s[i + 3] | 0x20) == 'l') {
            s.replace(i, 4, ".hqc");
            break;
        }
    }
    return s;
}

}  // namespace bindoka

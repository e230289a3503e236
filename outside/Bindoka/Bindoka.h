#pragma once

// Stand-in for the outside layout-document library: a layout document keeps
// its ".hqc" name but holds its node tree as XML. Nodes are elements (or
// text) with attributes in document order and children by index; a node
// keeps its document alive, so a context menu may hold its node after the
// loader reloads. Reading never throws: a file that is missing or does not
// parse gives no root.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace bindoka {

enum class TBinNodeType { ntNone = 0, ntElement = 1, ntText = 3 };

struct TBinAttribute {
    std::string Name;
    std::string Value;
};

class TBinNode {
public:
    TBinNode() = default;

    explicit operator bool() const { return node_ != nullptr; }
    TBinNodeType NodeType() const;
    std::string Name() const;
    // The node's own text (a text node), or an element's text content.
    std::string Text() const;
    std::size_t ChildCount() const;
    TBinNode Child(std::size_t index) const;
    std::size_t AttributeCount() const;
    TBinAttribute Attribute(std::size_t index) const;
    // nullopt when the node has no attribute of that (exact) name.
    std::optional<std::string> AttributeValue(std::string_view name) const;

private:
    friend class TBinDocument;
    TBinNode(std::shared_ptr<pugi::xml_document> doc, const void* node) : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<pugi::xml_document> doc_;
    const void* node_ = nullptr;  // a pugi node inside *doc_
};

class TBinDocument {
public:
    TBinDocument();
    ~TBinDocument();
    // False (and no root) when the file is missing or does not parse.
    bool LoadFile(const std::filesystem::path& file);
    bool LoadText(std::string_view bytes);
    // The document element; empty without a loaded document.
    TBinNode Root() const;

private:
    std::shared_ptr<pugi::xml_document> doc_;
};

// The loader's name rule: the first ".xml" in the name (any case) becomes ".hqc".
std::string LayoutFileName(std::string_view name);

}  // namespace bindoka

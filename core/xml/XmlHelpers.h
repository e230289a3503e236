#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// Small readers and writers over pugixml that the XML code of every module
// uses: attributes, node texts and values read with a default. A null
// pugi::xml_node stands for a missing node. Values that the DOM would give
// as null (an element's own value, say) read as the default.
namespace core {

// A new empty document; never null.
std::unique_ptr<pugi::xml_document> CreateXMLDOMDocument();

// The one way XML is loaded: parses XML bytes into `doc`, keeping comments
// and processing instructions as nodes. A document declared GB2312, GBK,
// GB18030 or CP936 is transcoded from code page 936 first; others are read
// as UTF-8 (or by their byte-order mark). False when the text does not parse
// or the file cannot be read, with the reason (the file, what went wrong, at
// which byte) in *error when given.
bool loadXmlText(pugi::xml_document& doc, std::string_view bytes, std::string* error = nullptr);
bool loadXmlFile(pugi::xml_document& doc, const std::filesystem::path& path, std::string* error = nullptr);

// The one way XML files are saved: through a temporary file and a rename,
// so a failed write never leaves half a file; a read-only file is made
// writable first. Gb2312 writes the declaration encoding="GB2312" and the
// text in code page 936 (files the bond modules share with older readers).
// False with the reason when it cannot.
enum class TXmlFileEncoding { Utf8, Gb2312 };
bool saveXmlFile(const pugi::xml_document& doc, const std::filesystem::path& file, std::string& error,
                 TXmlFileEncoding encoding = TXmlFileEncoding::Utf8);

// --- Trees a server sent ---------------------------------------------------
// How deep a walk of a tree a server sent (XML or JSON) may go: a reader
// refuses deeper input whole, with one log line, rather than recurse on the
// sender's nesting. A setting of the program, kDefaultServerTreeDepth
// unless set; tests lower it.
inline constexpr int kDefaultServerTreeDepth = 64;
int ServerTreeDepth();
void SetServerTreeDepth(int ADepth);
// Whether elements lie more than `limit` levels below `root` (its children
// are level 1), found without recursion.
bool XmlDeeperThan(pugi::xml_node root, int limit);

// --- The DOM family -------------------------------------------------------
std::string GetXMLDOMAttrDef(pugi::xml_node node, std::string_view name, std::string_view def);
std::string GetXMLDOMAttrText(pugi::xml_node node, std::string_view name);
// True for "TRUE", "YES" or "1" in any letter case.
bool GetXMLDOMAttrBool(pugi::xml_node node, std::string_view name);
std::int32_t GetXMLDOMAttrInt(pugi::xml_node node, std::string_view name, std::int32_t def);
// Value of the node's first child (an element's text); `def` when the node
// is null, has no child, or that child has no value (an element).
std::string GetXMLDOMNodeValueDef(pugi::xml_node node, std::string_view def);
// As above for the first node the XPath selects; an invalid XPath throws
// pugi::xpath_exception.
std::string GetXMLDOMPathValueDef(pugi::xml_node node, std::string_view xpath, std::string_view def);
std::string GetXMLDOMNodeText(pugi::xml_node node);
std::string GetXMLDOMPathText(pugi::xml_node node, std::string_view xpath);
void SetXMLDOMAttr(pugi::xml_node node, std::string_view name, std::string_view value);
// A new element appended as the last child of `parent`; null when the
// document or the parent is null or the parent is not in the document.
pugi::xml_node AppendXMLDOMElement(pugi::xml_document* document, pugi::xml_node parent, std::string_view tagName);

// --- The older family -----------------------------------------------------
std::string GetXmlAttrText(pugi::xml_node node, std::string_view name);
// `def` when absent; otherwise true only for "true" in any letter case.
bool GetXmlAttrBool(pugi::xml_node node, std::string_view name, bool def);
// `def` when absent; a present text that is not an integer throws
// EConvertError.
std::int32_t GetXmlAttrInt(pugi::xml_node node, std::string_view name, std::int32_t def);
// `def` when absent or not a number ("." is the decimal separator).
double GetXmlAttrFloat(pugi::xml_node node, std::string_view name, double def);
// Text of the node's only child when that child is a text node; else empty.
std::string GetXmlNodeText(pugi::xml_node node);

// --- The document-interface family ---------------------------------------
// nullopt for a null node; `def` when the attribute is absent.
std::optional<std::string> GetXMLNodeAttrDef(pugi::xml_node node, std::string_view name, std::string_view def);
// Value of the named child element (its text when it holds only text);
// `def` when the node is null, the child is absent or has no value.
std::string GetXMLNodeChildValueDef(pugi::xml_node node, std::string_view name, std::string_view def);

// A text for files written by hand rather than through the DOM: "<", ">",
// "&" and '"' as entities, and "'" too when asked, so it reads back as written.
std::string XmlEscapeText(std::string_view text, bool apostrophe = false);
// Whether a UTF-8 text may stand as an element or attribute name (an XML
// 1.0 Name without ":", so no namespace prefix is read into it): a name
// from a server goes into a file by hand only when it passes.
bool IsXmlName(std::string_view name);
std::string GetNodeAttributeDef(pugi::xml_node node, std::string_view name, std::string_view def);

}  // namespace core

#include "core/xml/XmlHelpers.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace core {

namespace {
std::atomic<int>& TreeDepth() {
    static std::atomic<int> depth{kDefaultServerTreeDepth};
    return depth;
}
}  // namespace

int ServerTreeDepth() { return TreeDepth(); }
void SetServerTreeDepth(int ADepth) { TreeDepth() = ADepth; }

bool XmlDeeperThan(pugi::xml_node root, int limit) {
    int depth = 1;
    for (pugi::xml_node n = root.first_child(); n;) {
        if (n.type() == pugi::node_element && depth > limit)
            return true;
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (!n.next_sibling()) {
            n = n.parent();
            --depth;
            if (!n || n == root)
                return false;
        }
        n = n.next_sibling();
    }
    return false;
}

namespace {

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

constexpr unsigned kParseOptions = platform::xml::kDomParseOptions;

pugi::xml_attribute findAttr(pugi::xml_node node, std::string_view name) {
    if (!node)
        return {};
    return node.attribute(std::string(name).c_str());
}

// A child that carries a value of its own (the DOM's nodeValue is not null).
bool hasValue(pugi::xml_node n) {
    switch (n.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment:
        case pugi::node_pi:
            return true;
        default:
            return false;
    }
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::unique_ptr<pugi::xml_document> CreateXMLDOMDocument() { return std::make_unique<pugi::xml_document>(); }

bool loadXmlText(pugi::xml_document& doc, std::string_view bytes, std::string* error) {
    return platform::xml::loadXmlText(doc, bytes, error, kParseOptions);
}

bool loadXmlFile(pugi::xml_document& doc, const std::filesystem::path& path, std::string* error) {
    return platform::xml::loadXmlFile(doc, path, error, kParseOptions);
}

std::string GetXMLDOMAttrDef(pugi::xml_node node, std::string_view name, std::string_view def) {
    const pugi::xml_attribute a = findAttr(node, name);
    return a ? std::string(a.value()) : std::string(def);
}

std::string GetXMLDOMAttrText(pugi::xml_node node, std::string_view name) { return findAttr(node, name).value(); }

bool GetXMLDOMAttrBool(pugi::xml_node node, std::string_view name) {
    const std::string v = asciiUpper(findAttr(node, name).value());
    return v == "TRUE" || v == "YES" || v == "1";
}

std::int32_t GetXMLDOMAttrInt(pugi::xml_node node, std::string_view name, std::int32_t def) {
    const pugi::xml_attribute a = findAttr(node, name);
    if (!a)
        return def;
    return platform::text::parseIntOrHex32(a.value()).value_or(def);
}

std::string GetXMLDOMNodeValueDef(pugi::xml_node node, std::string_view def) {
    if (!node)
        return std::string(def);
    const pugi::xml_node child = node.first_child();
    if (!child || !hasValue(child))
        return std::string(def);
    return child.value();
}

std::string GetXMLDOMPathValueDef(pugi::xml_node node, std::string_view xpath, std::string_view def) {
    if (!node)
        return std::string(def);
    const pugi::xml_node selected = node.select_node(std::string(xpath).c_str()).node();
    if (!selected)
        return std::string(def);
    return GetXMLDOMNodeValueDef(selected, def);
}

std::string GetXMLDOMNodeText(pugi::xml_node node) { return GetXMLDOMNodeValueDef(node, ""); }

std::string GetXMLDOMPathText(pugi::xml_node node, std::string_view xpath) {
    if (!node || xpath.empty())
        return {};
    return GetXMLDOMNodeText(node.select_node(std::string(xpath).c_str()).node());
}

void SetXMLDOMAttr(pugi::xml_node node, std::string_view name, std::string_view value) {
    if (node.type() != pugi::node_element)
        return;
    const std::string n(name);
    pugi::xml_attribute a = node.attribute(n.c_str());
    if (!a)
        a = node.append_attribute(n.c_str());
    a.set_value(std::string(value).c_str());
}

pugi::xml_node AppendXMLDOMElement(pugi::xml_document* document, pugi::xml_node parent, std::string_view tagName) {
    if (!document || !parent || parent.root() != document->root())
        return {};
    return parent.append_child(std::string(tagName).c_str());
}

std::string GetXmlAttrText(pugi::xml_node node, std::string_view name) { return GetXMLDOMAttrText(node, name); }

bool GetXmlAttrBool(pugi::xml_node node, std::string_view name, bool def) {
    const pugi::xml_attribute a = findAttr(node, name);
    if (!a)
        return def;
    return asciiEqualNoCase(a.value(), "true");
}

std::int32_t GetXmlAttrInt(pugi::xml_node node, std::string_view name, std::int32_t def) {
    const pugi::xml_attribute a = findAttr(node, name);
    if (!a)
        return def;
    const auto v = platform::text::parseIntOrHex32(a.value());
    if (!v)
        throw EConvertError(std::string("'") + a.value() + "' is not a valid integer value");
    return *v;
}

double GetXmlAttrFloat(pugi::xml_node node, std::string_view name, double def) {
    const pugi::xml_attribute a = findAttr(node, name);
    if (!a)
        return def;
    return platform::text::parseDecimal(trimBlanks(a.value())).value_or(def);
}

std::string GetXmlNodeText(pugi::xml_node node) {
    if (!node)
        return {};
    const pugi::xml_node child = node.first_child();
    if (!child || child.next_sibling() || child.type() != pugi::node_pcdata)
        return {};
    return child.value();
}

std::optional<std::string> GetXMLNodeAttrDef(pugi::xml_node node, std::string_view name, std::string_view def) {
    if (!node)
        return std::nullopt;
    return GetXMLDOMAttrDef(node, name, def);
}

std::string GetXMLNodeChildValueDef(pugi::xml_node node, std::string_view name, std::string_view def) {
    if (!node)
        return std::string(def);
    const pugi::xml_node child = node.child(std::string(name).c_str());
    if (!child)
        return std::string(def);
    const pugi::xml_node text = child.first_child();
    if (!text || text.next_sibling() || (text.type() != pugi::node_pcdata && text.type() != pugi::node_cdata))
        return std::string(def);
    return text.value();
}

std::string GetNodeAttributeDef(pugi::xml_node node, std::string_view name, std::string_view def) {
    return GetXMLDOMAttrDef(node, name, def);
}

namespace {

bool isNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

bool IsXmlName(std::string_view name) {
    const std::u16string units = platform::text::utf8ToUtf16(name);
    // Bytes that are no UTF-8 do not come back as they were.
    if (name.empty() || platform::text::utf16ToUtf8(units) != name)
        return false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool first = i == 0;
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (!(first ? isNameStart(c) : isNameChar(c)))
            return false;
    }
    return true;
}

std::string XmlEscapeText(std::string_view text, bool apostrophe) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                if (apostrophe)
                    out += "&apos;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool saveXmlFile(const pugi::xml_document& doc, const std::filesystem::path& file, std::string& error,
                 TXmlFileEncoding encoding) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        // Clear a read-only flag, as the user's own file must stay writable.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
        if (encoding == TXmlFileEncoding::Utf8) {
            doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        } else {
            // The declaration names the code page and the bytes follow it.
            pugi::xml_document copy;
            copy.reset(doc);
            while (copy.first_child().type() == pugi::node_declaration)
                copy.remove_child(copy.first_child());
            std::ostringstream text;
            text << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n";
            copy.save(text, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
            out << platform::text::utf8ToCp936(text.str());
        }
        out.flush();
        if (!out) {
            error = "cannot write " + tmp.string();
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace core

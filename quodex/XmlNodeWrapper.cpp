#include "quodex/XmlNodeWrapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace quodex {
namespace {

// The C library's blanks.
std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r')))
        s.remove_prefix(1);
    return s;
}

}  // namespace

bool LoadXmlFile(pugi::xml_document& doc, const std::filesystem::path& path, std::string* error) {
    return core::loadXmlFile(doc, path, error);
}

std::string AttributeText(pugi::xml_node node, const char* name) { return core::GetXMLDOMAttrText(node, name); }

int32_t LeadingInt(std::string_view text) {
    std::string_view s = SkipBlanks(text);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        v = std::min<int64_t>(v * 10 + (c - '0'), int64_t{1} << 32);
    }
    v = negative ? -v : v;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double LeadingReal(std::string_view text) {
    std::string_view s = SkipBlanks(text);
    if (s.starts_with('+') && !s.starts_with("+-"))
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

int32_t AttributeInt(pugi::xml_node node, const char* name) { return LeadingInt(node.attribute(name).value()); }
double AttributeReal(pugi::xml_node node, const char* name) { return LeadingReal(node.attribute(name).value()); }

std::string NodeText(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        // Depth first, within `node`.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (!n || n == node)
            break;
        n = n.next_sibling();
    }
    return std::string(platform::text::trim(text));
}

}  // namespace quodex

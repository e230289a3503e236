#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// How the library's loaders read XML (core/xml does the parsing): attributes
// by exact name, numbers by the C library's leading-digits rule, and the
// child nodes that are not comments.
namespace quodex {

// False, with the reason in *error, when the file cannot be read or parsed.
bool LoadXmlFile(pugi::xml_document& doc, const std::filesystem::path& path, std::string* error);

// Empty for a null node or a missing attribute.
std::string AttributeText(pugi::xml_node node, const char* name);
// Numbers by the C library's leading-digits rule: blanks, a sign, then the
// decimal digits that follow: "930abc" is 930, " -5" is -5, "" and "x" 0;
// beyond 32 bits the nearest 32-bit value.
int32_t LeadingInt(std::string_view text);
// The same for a real ("5.5h" is 5.5); 0 when not a number or not finite.
double LeadingReal(std::string_view text);
// An attribute's value by those rules; 0 when absent.
int32_t AttributeInt(pugi::xml_node node, const char* name);
double AttributeReal(pugi::xml_node node, const char* name);
// The text of the node and all its descendants, blanks and line breaks at
// either end taken off.
std::string NodeText(pugi::xml_node node);

// Calls visit with every child of `parent` that is not a comment, in order.
template <class F>
void ForEachChild(pugi::xml_node parent, F&& visit) {
    for (pugi::xml_node n : parent.children())
        if (n.type() != pugi::node_comment)
            visit(n);
}

}  // namespace quodex

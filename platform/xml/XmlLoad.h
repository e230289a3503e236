#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The one way XML bytes become a document. A document declared GB2312, GBK,
// GB18030 or CP936 is transcoded from code page 936 first, since the parser
// reads no code page 936 of its own; others are read as UTF-8 (or by their
// byte-order mark).
namespace platform::xml {

// Comments and processing instructions stay in the tree, as a DOM keeps them.
inline constexpr unsigned kDomParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// False when the text does not parse, with what went wrong and at which byte
// in *error when given.
bool loadXmlText(pugi::xml_document& doc, std::string_view bytes, std::string* error = nullptr,
                 unsigned options = kDomParseOptions);
// The same for a file; false, with the file named in *error, when it cannot
// be read or does not parse.
bool loadXmlFile(pugi::xml_document& doc, const std::filesystem::path& path, std::string* error = nullptr,
                 unsigned options = kDomParseOptions);

}  // namespace platform::xml

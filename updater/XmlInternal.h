#pragma once

// Shared by the sources of CXmlDocument only.

#include <cstdint>
#include <string>
#include <string_view>

#include "updater/XmlDocument.h"

namespace updater {

// The event report: empty elements one after the other, each with at most
// one text attribute, one number attribute and offset2. It stops taking
// events once it is longer than 999 UTF-16 units.
struct CXmlDocument::Report {
    std::string text;
    void add(std::string_view keyword, std::string_view textName = {}, std::string_view textValue = {},
             std::string_view numName = {}, std::int64_t num = 0, std::int64_t offset2 = -1);
};

namespace xml {

inline bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
inline char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
bool equalNoCase(std::u16string_view a, std::u16string_view b);
bool namesEqual(std::u16string_view a, std::u16string_view b, bool ignoreCase);

// One node of the text, as the scanner cuts it.
struct Token {
    enum Kind {
        Text,
        Whitespace,
        StartTag,
        EmptyTag,
        EndTag,
        Instruction,
        Comment,
        CData,
        Doctype,
        Error,
        Unterminated
    };
    Kind kind = Text;
    std::size_t start = 0;
    std::size_t end = 0;          // one past the node
    const char* what = nullptr;   // the error keyword, or the unterminated construct's type
    std::size_t nestedError = 0;  // Doctype: offset of the first bad "<!" inside (0: none)
};
// The node starting at `at` (< t.size()). An Error token covers the '<'
// alone; an Unterminated one runs to the end of the text.
Token scanNode(std::u16string_view t, std::size_t at);

// The name of a tag as parsing reads it: from `from` to the first blank,
// '/' or '>' (and '?' when `instruction`).
std::u16string_view parseName(std::u16string_view t, std::size_t from, std::size_t end, bool instruction = false);
// The name as reading operations take it (more delimiters).
std::u16string_view readName(std::u16string_view t, std::size_t from, std::size_t end);

struct Attr {
    bool found = false;
    std::size_t nameEnd = 0;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
    bool hasValue = false;
    bool quoted = false;
    std::size_t stop = 0;  // where the scan stopped: before the '/', '>' or '?' that closes the tag
};
// Scans the attributes of the tag [tagStart, tagEnd) for `name` (compared up
// to the first of " =/[]" of the argument).
Attr findAttr(std::u16string_view t, std::size_t tagStart, std::size_t tagEnd, std::u16string_view name,
              bool ignoreCase);

}  // namespace xml
}  // namespace updater

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 in memory. These helpers convert exactly at file and wire
// boundaries that are defined as code page 936 or UTF-16, and measure
// lengths in the unit a format counts in.
namespace platform::text {

// Conversions are lossy, never failing: a character that cannot be
// represented (or a malformed byte sequence) becomes '?'.
std::string cp936ToUtf8(std::string_view cp936);
std::string utf8ToCp936(std::string_view utf8);
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Length of the text once converted to code page 936 / UTF-16 units.
std::size_t cp936Length(std::string_view utf8);
std::size_t utf16Length(std::string_view utf8);

// The longest prefix of `utf8` whose code page 936 form fits in maxBytes,
// never splitting a character.
std::string truncateCp936(std::string_view utf8, std::size_t maxBytes);

// The lines of a text broken at CR LF, CR or LF; a break at the very end
// makes no empty last line.
std::vector<std::string> splitLines(std::string_view text);

// Cuts a fixed-width field's text at its first zero byte.
std::string_view untilNul(std::string_view field);

// The text without the given characters (blanks and line breaks unless
// told otherwise) at either end.
std::string_view trim(std::string_view s, std::string_view chars = " \t\r\n");

// ASCII-only case handling for code-page texts: bytes >= 0x80 (multi-byte
// characters) are left alone.
char asciiUpper(char c);
char asciiLower(char c);
std::string asciiUpper(std::string_view s);
std::string asciiLower(std::string_view s);
int asciiCompareNoCase(std::string_view a, std::string_view b);
bool asciiEqualNoCase(std::string_view a, std::string_view b);

}  // namespace platform::text

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
// The longest prefix of `utf8` of at most maxUnits UTF-16 units, never
// splitting a character (nor so a surrogate pair).
std::string truncateUtf16(std::string_view utf8, std::size_t maxUnits);

// The lines of a text broken at CR LF, CR or LF; a break at the very end
// makes no empty last line.
std::vector<std::string> splitLines(std::string_view text);

// Cuts a fixed-width field's text at its first zero byte.
std::string_view untilNul(std::string_view field);

// The text without the given characters (blanks and line breaks unless
// told otherwise) at either end.
std::string_view trim(std::string_view s, std::string_view chars = " \t\r\n");
// Trim: every byte up to the blank (0x00-0x20) goes at either end.
std::string_view trimControlsAndBlanks(std::string_view s);

// ASCII-only case handling for code-page texts: bytes >= 0x80 (multi-byte
// characters) are left alone.
char asciiUpper(char c);
char asciiLower(char c);
std::string asciiUpper(std::string_view s);
std::string asciiLower(std::string_view s);
int asciiCompareNoCase(std::string_view a, std::string_view b);
bool asciiEqualNoCase(std::string_view a, std::string_view b);

// A list of texts in one line as delimited text (comma text: the defaults
// ',' and '"').
// Scanning is character-wise, so no byte inside a UTF-8 character is taken
// for the delimiter or the quote.
//
// Joining: the items with the delimiter between them; an item holding a
// character 0x01-0x20, the quote or the delimiter is quoted, inner quotes
// doubled. A list of one empty item gives two quotes, so that it reads back
// as one item; an empty list gives an empty text.
std::string joinDelimited(const std::vector<std::string>& items, char delimiter = ',', char quote = '"');
// Splitting: the text ends at its first zero byte. Characters 0x01-0x20 are
// skipped around items and also end an unquoted item; a quoted item keeps
// them, a doubled quote in it stands for one and a missing closing quote
// takes the rest of the text. A delimiter that is the last character adds an
// empty item. An empty or blank text gives no items.
std::vector<std::string> splitDelimited(std::string_view text, char delimiter = ',', char quote = '"');

// A list text of configuration files ("930,1130,1300,1500", "A.SH,B.SH"),
// split the plain way: the text is trimmed of white space at both ends, then
// each piece up to a separator is taken as it stands (not trimmed) while the
// separator is not the first character of what remains; what remains at
// that point, when not empty, is the last piece. So ",930" is one piece
// ",930", "930,,1130" is "930" and ",1130", and "A," is "A". The separator
// is an ASCII character.
std::vector<std::string> splitText(std::string_view text, char separator);

// The value of one hexadecimal digit (either letter case), or -1.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The one integer reader of the program's own texts, layouts, ports and
// what servers send: blanks and tabs around, an optional sign, then decimal
// digits. nullopt for any other text (hexadecimal, "$", a point, a thousands
// separator) or a value outside [min, max].
std::optional<std::int64_t> parseInteger(std::string_view s, std::int64_t min, std::int64_t max);
// parseInteger over the type's whole range.
std::optional<std::int64_t> parseInt64(std::string_view s);
std::optional<std::int32_t> parseInt32(std::string_view s);

// An integer of a format that also allows hexadecimal (ini files and the
// like): the decimal form above, or hexadecimal digits after "$" or "0x"
// (with an optional sign before them); hexadecimal names the type's bit
// pattern ("$FFFFFFFF" is -1 as 32 bits). Every other reader takes
// parseInteger.
std::optional<std::int64_t> parseIntOrHex64(std::string_view s);
std::optional<std::int32_t> parseIntOrHex32(std::string_view s);

// A decimal number's text, the one grammar every reader of numbers in
// texts shares (what a user typed, what a server or a file holds), whatever
// the locale: blanks, tabs and line breaks around; one sign, '+' or '-';
// digits with '.' as the decimal point ("5", ".5", "5."); an exponent
// ("1e3", "-2.5E-1"). Thousands separators, full-width digits, hexadecimal,
// "inf" and "nan" make no number, nor does a value out of a double's range
// ("1e999", "1e-400"); nullopt then.
std::optional<double> parseDecimal(std::string_view s);

// A number as a display groups it ("1,234,567.5"): parseDecimal's grammar
// with ',' separators among the whole part's digits, each after a digit.
// The groups are not held to three digits, so a grouped number the user is
// editing ("1,23|4") still reads as what it shows without the separators.
std::optional<double> parseGroupedDecimal(std::string_view s);

// What a user typed into a number field, read by the user's decimal mark
// (the locale's: '.' or ','), the one rule of typed numbers. With '.' it is
// parseGroupedDecimal ("1,234" is 1234); with ',' that comma is the point
// ("1,5" is 1.5) and so is a '.' (the program itself writes numbers into
// fields with one), at most one of the two, and no thousands separators
// ("1.234,5" makes no number). nullopt for what it cannot read, which the
// field then refuses with a message: never a silent 0 or a cut.
std::optional<double> parseTypedDecimal(std::string_view s, char decimalMark);

// Boolean text: a decimal number ("0", "-2", "0.0",
// "1e3"; blanks around allowed) is false exactly when it is zero, and the
// words "true" and "false" count in any letter case; nullopt otherwise.
// (An ini file's Boolean is an integer only: see IniFile::readBool.)
std::optional<bool> parseBoolText(std::string_view s);

}  // namespace platform::text

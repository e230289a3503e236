#pragma once

// The binary property stream: a list of named properties, each a short
// name and one typed value, framed by a list-start and a list-end byte.
// Settings files and the screener's function cache are written in it.
// Integers are little-endian; floating values are 80-bit extended reals;
// texts pick the narrowest of short, long, UTF-8 and wide strings. The
// reader checks every length against the bytes and fails with EReadError,
// its message the caller's prefix and the reason. Any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The value type bytes.
enum : std::uint8_t {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaCollection = 0x0E,
    vaDate = 0x11,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
};

// 80-bit extended reals (x87 layout: 64-bit mantissa with its leading bit,
// then sign and 15-bit exponent).
void DoubleToExtended(double AValue, unsigned char AOut[10]);
double ExtendedToDouble(const unsigned char* AIn);

class TZrPropertyWriter {
public:
    std::string out;

    void Byte(std::uint8_t b) { out += static_cast<char>(b); }
    void LE(std::uint64_t v, int n);
    // One length byte and the bytes (names and identifiers: at most 255).
    void ShortText(std::string_view s);
    void PropName(std::string_view name) { ShortText(name); }
    void Bool(std::string_view name, bool v);
    void Ident(std::string_view name, std::string_view ident);
    // The narrowest of 8, 16, 32 and 64 bits.
    void IntValue(std::int64_t v);
    void Int(std::string_view name, std::int64_t v);
    // A text (UTF-8): short or long string when it is ASCII, a UTF-8
    // string when that form is shorter than two bytes a character, else a
    // wide string.
    void TextValue(std::string_view s);
    void Text(std::string_view name, std::string_view s, bool omitEmpty);
    // "<name>.Strings" and the lines as a list; nothing for no lines.
    void Lines(std::string_view name, const std::vector<std::string>& lines);
    void ExtendedValue(double v);
    // Nothing for 0 when AOmitZero.
    void Double(std::string_view name, double v, bool AOmitZero);
    // A collection property: the name, then items, each BeginItem, its
    // properties and EndList; EndList closes the collection.
    void BeginCollection(std::string_view name);
    void BeginItem() { Byte(vaList); }
    void EndList() { Byte(vaNull); }
};

class TZrPropertyReader {
public:
    // AErrorPrefix begins every error message ("Error reading ...: "). The
    // bytes are read in place: they outlive the reader.
    TZrPropertyReader(std::string_view ABytes, std::string AErrorPrefix);

    [[noreturn]] void Bad(const std::string& AWhat) const;
    std::uint8_t Byte();
    std::uint8_t Peek();
    std::string_view Bytes(std::uint64_t n);
    std::uint64_t LE(int n);
    std::string ShortText();
    bool AtEnd() const { return FPos == FBytes.size(); }
    std::size_t Position() const { return FPos; }

    // A text value of the kind read already, and of the next kind.
    std::string TextOf(std::uint8_t kind);
    std::string Text();
    bool Bool();
    std::int64_t IntOf(std::uint8_t kind);
    std::int32_t Int32();
    // A floating value: extended, or an integer read as that number.
    double Double();
    // An identifier's position in ANames; "invalid property value" else.
    int Ident(const char* const* ANames, std::size_t ACount);
    template <std::size_t N>
    int Ident(const char* const (&ANames)[N]) {
        return Ident(ANames, N);
    }
    std::vector<std::string> Lines();
    // A collection value: for each item (an integer before its list start
    // is read and ignored) AReadItem(index) reads its properties up to and
    // including the item's list end. Answers the number of items.
    int Collection(const std::function<void(int AIndex)>& AReadItem);
    // The list end of an item or list.
    void EndOfList();

private:
    std::string_view FBytes;
    std::size_t FPos = 0;
    std::string FPrefix;
};

}  // namespace core

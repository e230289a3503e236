/*
 * Writes and reads a binary property stream in which a kind byte before each value tells how the
 * bytes after it are laid out. The writer appends to out and chooses integer and text forms by
 * size; the reader walks its bytes with FPos, takes a kind byte and decodes what follows, or
 * throws through Bad. Lists and collections carry no count and run until vaNull, so the closing
 * marks must balance. Doubles are written as 10-byte extended values, converted by the two
 * functions at the top.
 */
#include "core/base/ZrPropertyStream.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace core {

// Rebiases the exponent from 1023 to 16383 and widens the 52-bit fraction to a 64-bit mantissa
// whose top bit is the explicit leading 1. For 1.0, exp is 1023 and frac 0, so e is 16383 and the
// bytes are seven 00, then 80 FF 3F.
void DoubleToExtended(double AValue, unsigned char AOut[10]) {
    std::memset(AOut, 0, 10);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(AValue);
    const bool negative = bits >> 63;
    const int exp = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
    std::uint64_t mant = 0;
    int e = 0;
    if (exp == 0 && frac == 0) {
        e = 0;
    } else if (exp == 0x7FF) {
        e = 0x7FFF;
        mant = (std::uint64_t(1) << 63) | (frac << 11);
    } else if (exp == 0) {  // subnormal: normalise
        int shift = 0;
        // Shifts until the leading 1 reaches bit 52 and lowers the exponent by as much. The
        // smallest double has frac 1: shift becomes 52 and e 15309, which stands for 2 to the
        // power -1074.
        while (!(frac & (std::uint64_t(1) << 52))) {
            frac <<= 1;
            ++shift;
        }
        e = 1 - 1023 - shift + 16383;
        mant = frac << 11;
    } else {
        e = exp - 1023 + 16383;
        mant = (std::uint64_t(1) << 63) | (frac << 11);
    }
    for (int i = 0; i < 8; ++i)
        AOut[i] = static_cast<unsigned char>(mant >> (8 * i));
    const std::uint16_t se = static_cast<std::uint16_t>(e | (negative ? 0x8000 : 0));
    AOut[8] = static_cast<unsigned char>(se);
    AOut[9] = static_cast<unsigned char>(se >> 8);
}

// The mantissa is taken as a whole number, so ldexp takes another 63 off the exponent: for 1.0 it
// scales 2^63 by -63. Finite values written by DoubleToExtended come back exactly, as their low 11
// mantissa bits are 0.
double ExtendedToDouble(const unsigned char* AIn) {
    std::uint64_t mant = 0;
    for (int i = 0; i < 8; ++i)
        mant |= std::uint64_t(AIn[i]) << (8 * i);
    const std::uint16_t se = static_cast<std::uint16_t>(AIn[8] | (AIn[9] << 8));
    const bool negative = se & 0x8000;
    const int e = se & 0x7FFF;
    double v;
    // Dropping the explicit top bit leaves the fraction: zero means infinity, anything else NaN.
    if (e == 0x7FFF)
        v = (mant << 1) ? std::nan("") : HUGE_VAL;
    else
        v = std::ldexp(static_cast<double>(mant), e - 16383 - 63);
    return negative ? -v : v;
}

// --- writer ------------------------------------------------------------------------

void TZrPropertyWriter::LE(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        Byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

void TZrPropertyWriter::ShortText(std::string_view s) {
    if (s.size() > 255)
        throw EWriteError("Error writing a property stream: a name longer than 255 bytes");
    Byte(static_cast<std::uint8_t>(s.size()));
    out += s;
}

void TZrPropertyWriter::Bool(std::string_view name, bool v) {
    PropName(name);
    Byte(v ? vaTrue : vaFalse);
}

void TZrPropertyWriter::Ident(std::string_view name, std::string_view ident) {
    PropName(name);
    Byte(vaIdent);
    ShortText(ident);
}

// Picks the narrowest signed form that holds v: 127 takes vaInt8, 128 takes vaInt16 with bytes 80
// 00. LE keeps the low bytes of the two's complement, and the reader restores the sign by casting
// to the same width.
void TZrPropertyWriter::IntValue(std::int64_t v) {
    if (v >= -128 && v <= 127) {
        Byte(vaInt8);
        LE(static_cast<std::uint64_t>(v), 1);
    } else if (v >= -32768 && v <= 32767) {
        Byte(vaInt16);
        LE(static_cast<std::uint64_t>(v), 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        Byte(vaInt32);
        LE(static_cast<std::uint64_t>(v), 4);
    } else {
        Byte(vaInt64);
        LE(static_cast<std::uint64_t>(v), 8);
    }
}

void TZrPropertyWriter::Int(std::string_view name, std::int64_t v) {
    PropName(name);
    IntValue(v);
}

void TZrPropertyWriter::TextValue(std::string_view s) {
    const std::u16string u = platform::text::utf8ToUtf16(s);
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Compares the UTF-8 size with the UTF-16 size in bytes; a tie goes to the wide form. "aé" is
    // 3 against 4 and stays UTF-8, a Chinese character of 3 against 2 goes wide, and so does the
    // empty text with 0 against 0.
    if (s.size() < 2 * u.size()) {
        if (ascii && s.size() <= 255) {
            Byte(vaString);
            Byte(static_cast<std::uint8_t>(s.size()));
            out += s;
        } else {
            Byte(ascii ? vaLString : vaUTF8String);
            LE(s.size(), 4);
            out += s;
        }
        return;
    }
    Byte(vaWString);
    LE(u.size(), 4);
    for (char16_t c : u)
        LE(c, 2);
}

void TZrPropertyWriter::Text(std::string_view name, std::string_view s, bool omitEmpty) {
    if (omitEmpty && s.empty())
        return;
    PropName(name);
    TextValue(s);
}

void TZrPropertyWriter::Lines(std::string_view name, const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    PropName(std::string(name) + ".Strings");
    Byte(vaList);
    // An empty line is written with its kind byte too, so it cannot be taken for the closing
    // vaNull.
    for (const std::string& l : lines)
        TextValue(l);
    Byte(vaNull);
}

void TZrPropertyWriter::ExtendedValue(double v) {
    Byte(vaExtended);
    unsigned char ext[10];
    DoubleToExtended(v, ext);
    out.append(reinterpret_cast<const char*>(ext), 10);
}

void TZrPropertyWriter::Double(std::string_view name, double v, bool AOmitZero) {
    if (AOmitZero && v == 0)
        return;
    PropName(name);
    ExtendedValue(v);
}

// Leaves the collection open: the caller writes each item as a vaList and then a vaNull to close.
void TZrPropertyWriter::BeginCollection(std::string_view name) {
    PropName(name);
    Byte(vaCollection);
}

// --- reader ------------------------------------------------------------------------

TZrPropertyReader::TZrPropertyReader(std::string_view ABytes, std::string AErrorPrefix)
    : FBytes(ABytes), FPrefix(std::move(AErrorPrefix)) {}

// Always throws, which is why the value-returning readers can end on it without a return.
void TZrPropertyReader::Bad(const std::string& AWhat) const { throw EReadError(FPrefix + AWhat); }

std::uint8_t TZrPropertyReader::Byte() {
    if (FPos >= FBytes.size())
        Bad("stream read error");
    return static_cast<std::uint8_t>(FBytes[FPos++]);
}

std::uint8_t TZrPropertyReader::Peek() {
    if (FPos >= FBytes.size())
        Bad("stream read error");
    return static_cast<std::uint8_t>(FBytes[FPos]);
}

std::string_view TZrPropertyReader::Bytes(std::uint64_t n) {
    // Compares with what is left instead of adding to FPos, so a huge length from the stream
    // cannot wrap around.
    if (n > FBytes.size() - FPos)
        Bad("stream read error");
    std::string_view s = FBytes.substr(FPos, static_cast<std::size_t>(n));
    FPos += static_cast<std::size_t>(n);
    return s;
}

std::uint64_t TZrPropertyReader::LE(int n) {
    std::string_view s = Bytes(static_cast<std::uint64_t>(n));
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= std::uint64_t(static_cast<unsigned char>(s[static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

std::string TZrPropertyReader::ShortText() { return std::string(Bytes(Byte())); }

std::string TZrPropertyReader::TextOf(std::uint8_t kind) {
    switch (kind) {
        case vaString:
            return ShortText();
        case vaLString:
        case vaUTF8String:
            return std::string(Bytes(LE(4)));
        case vaWString: {
            const std::uint64_t count = LE(4);
            // The count is in UTF-16 units of two bytes: with 5 bytes left, 2 units pass and 3
            // throw.
            if (count > (FBytes.size() - FPos) / 2)
                Bad("stream read error");
            std::string_view raw = Bytes(count * 2);
            std::u16string u;
            for (std::size_t i = 0; i < raw.size(); i += 2)
                u += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                           (static_cast<unsigned char>(raw[i + 1]) << 8));
            return platform::text::utf16ToUtf8(u);
        }
        default:
            Bad("text expected");
    }
}

std::string TZrPropertyReader::Text() { return TextOf(Byte()); }

bool TZrPropertyReader::Bool() {
    const std::uint8_t k = Byte();
    if (k != vaTrue && k != vaFalse)
        Bad("Boolean expected");
    return k == vaTrue;
}

std::int64_t TZrPropertyReader::IntOf(std::uint8_t k) {
    switch (k) {
        case vaInt8:
            return static_cast<std::int8_t>(LE(1));
        case vaInt16:
            return static_cast<std::int16_t>(LE(2));
        case vaInt32:
            return static_cast<std::int32_t>(LE(4));
        case vaInt64:
            return static_cast<std::int64_t>(LE(8));
        default:
            Bad("integer expected");
    }
}

std::int32_t TZrPropertyReader::Int32() {
    const std::int64_t v = IntOf(Byte());
    if (v < INT32_MIN || v > INT32_MAX)
        Bad("integer out of range");
    return static_cast<std::int32_t>(v);
}

double TZrPropertyReader::Double() {
    const std::uint8_t k = Byte();
    if (k == vaExtended) {
        std::string_view raw = Bytes(10);
        return ExtendedToDouble(reinterpret_cast<const unsigned char*>(raw.data()));
    }
    // A number in integer form is accepted too; beyond 2^53 the conversion may round.
    if (k == vaInt8 || k == vaInt16 || k == vaInt32 || k == vaInt64)
        return static_cast<double>(IntOf(k));
    Bad("floating value expected");
}

int TZrPropertyReader::Ident(const char* const* ANames, std::size_t ACount) {
    if (Byte() != vaIdent)
        Bad("identifier expected");
    const std::string id = ShortText();
    for (std::size_t i = 0; i < ACount; ++i)
        if (id == ANames[i])
            return static_cast<int>(i);
    Bad("invalid property value " + id);
}

std::vector<std::string> TZrPropertyReader::Lines() {
    if (Byte() != vaList)
        Bad("list expected");
    std::vector<std::string> lines;
    while (Peek() != vaNull)
        lines.push_back(Text());
    Byte();
    return lines;
}

int TZrPropertyReader::Collection(const std::function<void(int AIndex)>& AReadItem) {
    if (Byte() != vaCollection)
        Bad("collection expected");
    int index = 0;
    while (Peek() != vaNull) {
        std::uint8_t k = Byte();
        // An item's index may stand before its list.
        if (k == vaInt8 || k == vaInt16 || k == vaInt32) {
            // The stored index is read only to step over it; items are numbered by their order.
            IntOf(k);
            k = Byte();
        }
        if (k != vaList)
            Bad("item expected");
        // The callback must consume the item up to and including its closing vaNull; a vaNull left
        // behind would end this loop as if the collection were over.
        AReadItem(index++);
    }
    Byte();
    return index;
}

void TZrPropertyReader::EndOfList() {
    if (Byte() != vaNull)
        Bad("list end expected");
}

}  // namespace core

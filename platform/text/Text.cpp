#include "platform/text/Text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace platform::text {
namespace {

// An iconv_t must not be shared between threads, and iconv_open is costly:
// converters are kept for reuse (ConverterPool below).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; at an unconvertible or malformed sequence writes `bad`
    // and skips `skip(rest)` bytes of the input.
    template <class Out, class Skip>
    Out run(std::string_view in, const Out& bad, Skip skip) {
        Out out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[1024];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            append(out, buf, dst - buf);
            if (r != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            out += bad;
            std::size_t n = skip(std::string_view(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    static void append(std::string& out, const char* p, std::size_t n) { out.append(p, n); }
    static void append(std::u16string& out, const char* p, std::size_t n) {
        for (std::size_t i = 0; i + 1 < n; i += 2)
            out.push_back(
                static_cast<char16_t>(static_cast<unsigned char>(p[i]) | (static_cast<unsigned char>(p[i + 1]) << 8)));
    }
    iconv_t cd_;
};

// Length of the UTF-8 sequence starting at s[0], at least 1. A sequence cut
// short (by the end of the text or a byte that cannot continue it) ends
// before the first byte that does not continue it, so no ASCII byte after a
// stray lead byte is taken into it.
std::size_t utf8SequenceLength(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 1;
    if (n > s.size())
        n = s.size();
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return i;
    return n;
}

// A code page 936 lead byte takes its trail byte with it when skipped.
std::size_t cp936SequenceLength(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c >= 0x81 && c <= 0xFE && s.size() >= 2) {
        unsigned char t = static_cast<unsigned char>(s[1]);
        if (t >= 0x40 && t != 0x7F && t != 0xFF)
            return 2;
    }
    return 1;
}

// Idle converters of one direction, lent to one thread at a time. A pool
// rather than a thread_local: a thread_local with a destructor keeps the
// shared library that defines it mapped for as long as the thread lives, so
// a library whose own threads convert text could never be unloaded.
class ConverterPool {
public:
    constexpr ConverterPool(const char* to, const char* from) : to_(to), from_(from) {}

    template <class Out, class Skip>
    Out run(std::string_view in, const Out& bad, Skip skip) {
        std::unique_ptr<Converter> c = take();
        Out out = c->run(in, bad, skip);
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
        return out;
    }

private:
    std::unique_ptr<Converter> take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Converter> c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
        }
        return std::make_unique<Converter>(to_, from_);
    }

    const char* to_;
    const char* from_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Converter>> idle_;
};

// Constant-initialised, so they exist before any library object that runs
// threads and are destroyed after it.
constinit ConverterPool fromCp936("UTF-8", "CP936");
constinit ConverterPool toCp936("CP936", "UTF-8");
constinit ConverterPool toUtf16("UTF-16LE", "UTF-8");
constinit ConverterPool fromUtf16("UTF-8", "UTF-16LE");

bool isBlankOrControl(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x01 && u <= 0x20;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An integer text taken apart: its sign, its base and its magnitude.
struct IntegerText {
    bool negative = false;
    bool hex = false;
    std::uint64_t magnitude = 0;
};

std::optional<IntegerText> readIntegerText(std::string_view s, bool allowHex) {
    s = trim(s, " \t");
    IntegerText t;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        t.negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (allowHex && !s.empty() && s[0] == '$') {
        t.hex = true;
        s.remove_prefix(1);
    } else if (allowHex && s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        t.hex = true;
        s.remove_prefix(2);
    }
    if (s.empty() || s[0] == '-' || s[0] == '+')
        return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), t.magnitude, t.hex ? 16 : 10);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return t;
}

template <class T>
std::optional<T> toInteger(std::string_view s, bool allowHex) {
    using U = std::make_unsigned_t<T>;
    const std::optional<IntegerText> t = readIntegerText(s, allowHex);
    if (!t)
        return std::nullopt;
    if (t->hex && !t->negative) {  // the bit pattern of T
        if (t->magnitude > std::numeric_limits<U>::max())
            return std::nullopt;
        return static_cast<T>(static_cast<U>(t->magnitude));
    }
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (t->magnitude > maxPositive + (t->negative ? 1 : 0))
        return std::nullopt;
    const U magnitude = static_cast<U>(t->magnitude);
    return static_cast<T>(t->negative ? static_cast<U>(0 - magnitude) : magnitude);
}

// Whether a whole text is a decimal number (one sign, digits, a '.'
// fraction, an exponent) whose digits are all zero; nullopt when it is no
// such number. The value itself is not read, so no locale or rounding enters.
std::optional<bool> scanDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    bool digits = false;
    bool zero = true;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        digits = true;
        zero = zero && s[i] == '0';
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            digits = true;
            zero = zero && s[i] == '0';
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == from)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    return zero;
}

// Whether a decimal number's text (blanks and tabs around) names zero.
std::optional<bool> decimalIsZero(std::string_view s) { return scanDecimal(trim(s, " \t")); }

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

std::string cp936ToUtf8(std::string_view cp936) {
    if (isAscii(cp936))
        return std::string(cp936);
    return fromCp936.run(cp936, std::string("?"), cp936SequenceLength);
}

std::string utf8ToCp936(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    return toCp936.run(utf8, std::string("?"), utf8SequenceLength);
}

// ASCII texts (most of them: codes, numbers, expressions) convert unit for
// unit, with no converter taken or made.
std::u16string utf8ToUtf16(std::string_view utf8) {
    if (isAscii(utf8))
        return std::u16string(utf8.begin(), utf8.end());
    return toUtf16.run(utf8, std::u16string(u"?"), utf8SequenceLength);
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    if (std::all_of(utf16.begin(), utf16.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(utf16.begin(), utf16.end());
    std::string le;
    le.reserve(utf16.size() * 2);
    for (char16_t c : utf16) {
        le.push_back(static_cast<char>(c & 0xFF));
        le.push_back(static_cast<char>(c >> 8));
    }
    return fromUtf16.run(le, std::string("?"),
                         [](std::string_view s) { return s.size() < 2 ? s.size() : std::size_t{2}; });
}

std::size_t cp936Length(std::string_view utf8) { return isAscii(utf8) ? utf8.size() : utf8ToCp936(utf8).size(); }

std::size_t utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = utf8SequenceLength(utf8.substr(i));
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

std::string truncateCp936(std::string_view utf8, std::size_t maxBytes) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = utf8SequenceLength(utf8.substr(i));
        std::size_t width = len == 1 ? 1 : cp936Length(utf8.substr(i, len));
        if (used + width > maxBytes)
            break;
        used += width;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

std::string truncateUtf16(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t len = utf8SequenceLength(utf8.substr(i));
        const std::size_t width = len == 4 ? 2 : 1;
        if (units + width > maxUnits)
            break;
        units += width;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

std::string_view untilNul(std::string_view field) {
    std::size_t z = field.find('\0');
    return z == std::string_view::npos ? field : field.substr(0, z);
}

std::string_view trim(std::string_view s, std::string_view chars) {
    const std::size_t b = s.find_first_not_of(chars);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(chars) - b + 1);
}

std::string_view trimControlsAndBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string asciiUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = asciiUpper(c);
    return r;
}

std::string asciiLower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = asciiLower(c);
    return r;
}

int asciiCompareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(asciiUpper(a[i]));
        unsigned char y = static_cast<unsigned char>(asciiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && asciiCompareNoCase(a, b) == 0;
}

std::string joinDelimited(const std::vector<std::string>& items, char delimiter, char quote) {
    if (items.size() == 1 && items[0].empty())
        return std::string(2, quote);
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (i > 0)
            out += delimiter;
        bool needsQuotes = false;
        for (std::size_t p = 0; p < item.size() && !needsQuotes; p += utf8SequenceLength(item.substr(p)))
            needsQuotes = isBlankOrControl(item[p]) || item[p] == quote || item[p] == delimiter;
        if (!needsQuotes) {
            out += item;
            continue;
        }
        out += quote;
        for (std::size_t p = 0; p < item.size();) {
            const std::size_t n = utf8SequenceLength(item.substr(p));
            if (item[p] == quote)
                out += quote;
            out.append(item, p, n);
            p += n;
        }
        out += quote;
    }
    return out;
}

std::vector<std::string> splitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::string_view rest = trim(text, " \t\r\n\v\f");
    for (std::size_t at; (at = rest.find(separator)) != std::string_view::npos && at > 0; rest.remove_prefix(at + 1))
        pieces.emplace_back(rest.substr(0, at));
    if (!rest.empty())
        pieces.emplace_back(rest);
    return pieces;
}

std::vector<std::string> splitDelimited(std::string_view text, char delimiter, char quote) {
    text = untilNul(text);
    const std::size_t end = text.size();
    const auto next = [&](std::size_t p) { return p + utf8SequenceLength(text.substr(p)); };
    std::vector<std::string> items;
    std::size_t p = 0;
    while (p < end && isBlankOrControl(text[p]))
        ++p;
    while (p < end) {
        std::string item;
        if (text[p] == quote) {
            p = next(p);
            while (p < end) {
                if (text[p] != quote) {
                    const std::size_t n = next(p);
                    item.append(text.substr(p, n - p));
                    p = n;
                } else if (p + 1 < end && text[p + 1] == quote) {
                    item += quote;
                    p += 2;
                } else {
                    ++p;
                    break;
                }
            }
        } else {
            const std::size_t start = p;
            while (p<end&& static_cast<unsigned char>(text[p])> 0x20 && text[p] != delimiter)
                p = next(p);
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (p < end && isBlankOrControl(text[p]))
            ++p;
        if (p < end && text[p] == delimiter) {
            if (p + 1 == end)
                items.emplace_back();
            do
                ++p;
            while (p < end && isBlankOrControl(text[p]));
        }
    }
    return items;
}

std::optional<std::int64_t> parseInteger(std::string_view s, std::int64_t min, std::int64_t max) {
    const std::optional<std::int64_t> v = toInteger<std::int64_t>(s, false);
    if (!v || *v < min || *v > max)
        return std::nullopt;
    return v;
}
std::optional<std::int64_t> parseInt64(std::string_view s) { return toInteger<std::int64_t>(s, false); }
std::optional<std::int32_t> parseInt32(std::string_view s) { return toInteger<std::int32_t>(s, false); }
std::optional<std::int64_t> parseIntOrHex64(std::string_view s) { return toInteger<std::int64_t>(s, true); }
std::optional<std::int32_t> parseIntOrHex32(std::string_view s) { return toInteger<std::int32_t>(s, true); }

std::optional<double> parseDecimal(std::string_view s) {
    s = trim(s, " \t\r\n");
    if (!scanDecimal(s))
        return std::nullopt;
    // from_chars takes a minus but no plus.
    const char* first = s.data() + (s.front() == '+' ? 1 : 0);
    double v = 0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseGroupedDecimal(std::string_view s) {
    s = trim(s, " \t\r\n");
    const std::size_t wholeEnd = std::min(s.find_first_of(".eE"), s.size());
    if (s.substr(0, wholeEnd).find(',') == std::string_view::npos)
        return parseDecimal(s);
    std::string digits;
    digits.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ',') {
            digits += s[i];
        } else if (i >= wholeEnd || i == 0 || !isDigit(s[i - 1])) {
            return std::nullopt;
        }
    }
    return parseDecimal(digits);
}

std::optional<double> parseTypedDecimal(std::string_view s, char decimalMark) {
    if (decimalMark != ',')
        return parseGroupedDecimal(s);
    const std::size_t comma = s.find(',');
    if (comma == std::string_view::npos)
        return parseDecimal(s);
    if (s.find(',', comma + 1) != std::string_view::npos || s.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string pointed(s);
    pointed[comma] = '.';
    return parseDecimal(pointed);
}

std::optional<bool> parseBoolText(std::string_view s) {
    if (const std::optional<bool> zero = decimalIsZero(s))
        return !*zero;
    if (asciiEqualNoCase(s, "true"))
        return true;
    if (asciiEqualNoCase(s, "false"))
        return false;
    return std::nullopt;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find_first_of("\r\n", i);
        if (e == std::string_view::npos) {
            lines.emplace_back(text.substr(i));
            break;
        }
        lines.emplace_back(text.substr(i, e - i));
        i = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace platform::text

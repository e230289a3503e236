#include "platform/text/Text.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace platform::text {
namespace {

// One converter per thread and direction: iconv_open is costly and an
// iconv_t must not be shared between threads.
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

// Length of the UTF-8 sequence starting at s[0], at least 1.
std::size_t utf8SequenceLength(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 1;
    if (n > s.size())
        return s.size();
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

Converter& converter(int which) {
    thread_local Converter fromCp936("UTF-8", "CP936");
    thread_local Converter toCp936("CP936", "UTF-8");
    thread_local Converter toUtf16("UTF-16LE", "UTF-8");
    thread_local Converter fromUtf16("UTF-8", "UTF-16LE");
    switch (which) {
        case 0:
            return fromCp936;
        case 1:
            return toCp936;
        case 2:
            return toUtf16;
        default:
            return fromUtf16;
    }
}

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
    return converter(0).run(cp936, std::string("?"), cp936SequenceLength);
}

std::string utf8ToCp936(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    return converter(1).run(utf8, std::string("?"), utf8SequenceLength);
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    return converter(2).run(utf8, std::u16string(u"?"), utf8SequenceLength);
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string_view bytes;
    std::string le;
    le.reserve(utf16.size() * 2);
    for (char16_t c : utf16) {
        le.push_back(static_cast<char>(c & 0xFF));
        le.push_back(static_cast<char>(c >> 8));
    }
    return converter(3).run(le, std::string("?"),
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

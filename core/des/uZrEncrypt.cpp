#include "core/des/uZrEncrypt.h"

#include "platform/text/Text.h"

#include <openssl/evp.h>

#include <string>

#include "core/contracts/ZrExceptions.h"
#include "core/des/ObfuscationKeys.h"
#include "outside/tools/Tools.h"

namespace core {
namespace {

bool isUrlEscaped(char32_t c) {
    switch (c) {
        case '^':
        case '`':
        case '{':
        case '}':
        case '|':
        case ']':
        case '[':
        case '"':
        case '<':
        case '>':
        case '\\':
        case ' ':
            return true;
        default:
            return false;
    }
}

// Length of the UTF-8 sequence starting with `lead` and the code point it
// holds; malformed input is taken one byte at a time as that byte.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        cp = b;
        return 1;
    }
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            cp = b;
            return 1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

}  // namespace

std::string TZrEncrypt::InfoEncode(std::string_view source) {
    return TDes::EncryStrHex(source, obfuscationKeys().infoKey);
}

std::string TZrEncrypt::InfoEncodeByKey(std::string_view source, std::string_view encodeKey) {
    return TDes::EncryStrHex(source, encodeKey);
}

TEncryedBuffer TZrEncrypt::InfoEncodeArray(std::string_view source) {
    return TDes::EncryStrByteArray(source, obfuscationKeys().infoKey);
}

std::string TZrEncrypt::InfoDecode(std::string_view sourceHex, std::string_view key) {
    return TDes::DecryStrHex(sourceHex, key);
}

std::string TZrEncrypt::InfoDecodeWithoutKey(std::string_view sourceHex) {
    try {
        return TDes::DecryStrHex(sourceHex, obfuscationKeys().infoKey);
    } catch (const std::exception&) {
        return {};
    }
}

std::string TZrEncrypt::InfoDecodeArray(const TEncryedBuffer& source, std::string_view key) {
    return TDes::DecryStrByteArray(source, key);
}

std::string TZrEncrypt::InfoDecodeWithoutKeyArray(const TEncryedBuffer& source) {
    try {
        return TDes::DecryStrByteArray(source, obfuscationKeys().infoKey);
    } catch (const std::exception&) {
        return {};
    }
}

std::string TZrEncrypt::MD5Encode(std::string_view source) {
    const std::string digest = tools::MD5Digest(source);
    if (digest.size() != 16)
        return {};
    unsigned char b64[32] = {};
    const int n =
        EVP_EncodeBlock(b64, reinterpret_cast<const unsigned char*>(digest.data()), static_cast<int>(digest.size()));
    return n > 0 ? std::string(reinterpret_cast<char*>(b64), static_cast<std::size_t>(n)) : std::string();
}

std::string TZrEncrypt::HTTPEncode(std::string_view str) {
    std::string out;
    out.reserve(str.size() * 3);
    for (char c : str) {
        if (c == '*' || c == '-' || c == '.' || c == '_' || (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            out.push_back(c);
        else if (c == ' ')
            out.push_back('+');
        else
            out += FormatHex(c);
    }
    return out;
}

std::string TZrEncrypt::HTTPDecode(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        const char c = str[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            if (i + 1 < str.size() && str[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (i + 2 >= str.size())
                throw EConvertError("Invalid URL encoded character at position " + std::to_string(i));
            const int hi = platform::text::hexDigitValue(str[i + 1]);
            const int lo = platform::text::hexDigitValue(str[i + 2]);
            if (hi < 0 || lo < 0)
                throw EConvertError("Invalid URL encoded character at position " + std::to_string(i));
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string TZrEncrypt::EncodeUrlUtf8(std::string_view strUrl) {
    std::string out;
    out.reserve(strUrl.size());
    for (std::size_t i = 0; i < strUrl.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeUtf8(strUrl, i, cp);
        if (cp > 0xFF) {
            for (std::size_t k = 0; k < len; ++k)
                out += FormatHex(strUrl[i + k]);
        } else if (isUrlEscaped(cp)) {
            out += FormatHex(static_cast<char>(cp));
        } else {
            out.append(strUrl.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string TZrEncrypt::FormatHex(char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    return {'%', digits[b >> 4], digits[b & 0x0F]};
}

}  // namespace core

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/des/Des.h"

// The info encoder every module calls, and small URL and form encodings.
// "8-bit texts" are bytes (code page 936 where they hold text): callers
// convert with platform/text at their boundary. The info key is the shared
// obfuscation key (core/des/ObfuscationKeys.h), not a protection.
namespace core {

class TZrEncrypt {
public:
    static std::string InfoEncode(std::string_view source);
    static std::string InfoEncodeByKey(std::string_view source, std::string_view encodeKey);
    static TEncryedBuffer InfoEncodeArray(std::string_view source);
    // Errors (bad hex) propagate.
    static std::string InfoDecode(std::string_view sourceHex, std::string_view key);
    // Any error gives an empty text.
    static std::string InfoDecodeWithoutKey(std::string_view sourceHex);
    static std::string InfoDecodeArray(const TEncryedBuffer& source, std::string_view key);
    static std::string InfoDecodeWithoutKeyArray(const TEncryedBuffer& source);
    // MD5 of the bytes in Base64 (24 characters); empty on error.
    static std::string MD5Encode(std::string_view source);
    // Form encoding: "*-.@A-Z_a-z" copied, blank to "+", every other byte
    // (digits too) to "%XX".
    static std::string HTTPEncode(std::string_view str);
    // "+" to blank, "%%" to "%", "%XX" to its byte; throws
    // EConvertError on a short or non-hex escape.
    static std::string HTTPDecode(std::string_view str);
    // UTF-8 in: characters above U+00FF become escapes of their UTF-8 bytes,
    // the twelve characters ^ ` { } | ] [ " < > \ and blank become escapes,
    // everything else is copied.
    static std::string EncodeUrlUtf8(std::string_view strUrl);
    static std::string FormatHex(char c);
};

}  // namespace core

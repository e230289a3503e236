#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// DES (FIPS 46-3) in ECB mode over 8-bit texts, zero-padded. Texts and keys
// are bytes (code page 936 where they hold text); results of enciphering are
// arbitrary bytes. A key is zero-extended to 8 bytes and cut after 8.
// Stateless: every call derives its round keys; any thread may call.
namespace core {

using TEncryedBuffer = std::vector<std::uint8_t>;

class TDes {
public:
    // Str padded with zero bytes to a multiple of 8, each block enciphered.
    // Throws Exception when Str ends with a zero byte (the padding
    // could not be told from it on the way back).
    static std::string EncryStr(std::string_view str, std::string_view key);
    // Every whole block deciphered; zero bytes at the end removed.
    static std::string DecryStr(std::string_view str, std::string_view key);
    static std::string EncryStrHex(std::string_view str, std::string_view key);
    // Throws EConvertError naming the first character that is not a
    // hexadecimal digit; a final odd digit is ignored.
    static std::string DecryStrHex(std::string_view strHex, std::string_view key);
    static TEncryedBuffer EncryStrByteArray(std::string_view str, std::string_view key);
    static std::string DecryStrByteArray(const TEncryedBuffer& bytes, std::string_view key);
    static char Chr2(std::uint8_t b) { return static_cast<char>(b); }

    // One 8-byte block, most significant bit of the first byte first.
    static std::uint64_t encryptBlock(std::uint64_t block, std::string_view key);
    static std::uint64_t decryptBlock(std::uint64_t block, std::string_view key);
};

}  // namespace core

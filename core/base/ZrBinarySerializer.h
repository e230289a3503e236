#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A growable in-memory byte stream with a position. Reading past the end
// raises EReadError and moves nothing.
class TZrMemoryStream {
public:
    TZrMemoryStream() = default;
    explicit TZrMemoryStream(std::string ABytes) : FBytes(std::move(ABytes)) {}

    void Write(const void* AData, std::size_t ACount);
    void Read(void* AData, std::size_t ACount);
    std::size_t Position() const { return FPos; }
    void SetPosition(std::size_t APos) { FPos = APos > FBytes.size() ? FBytes.size() : APos; }
    std::size_t Size() const { return FBytes.size(); }
    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
    std::size_t FPos = 0;
};

// Static read and write operations of binary streams: little-endian
// integers, and texts as an unsigned 16-bit byte count followed by that many
// bytes of code page 936 (nothing more for an empty text).
class TZrBinarySerializer {
public:
    static void WriteByte(TZrMemoryStream& AStream, std::uint8_t AValue);
    static std::uint8_t ReadByte(TZrMemoryStream& AStream);
    static void WriteBool(TZrMemoryStream& AStream, bool AValue);
    // True only for the value 1.
    static bool ReadBool(TZrMemoryStream& AStream);
    static void WriteInteger(TZrMemoryStream& AStream, std::int32_t AValue);
    static std::int32_t ReadInteger(TZrMemoryStream& AStream);
    // Throws EWriteError for a text longer than 65535 bytes in code page 936.
    static void WriteString(TZrMemoryStream& AStream, std::string_view AValue);
    static std::string ReadString(TZrMemoryStream& AStream);
};

/*
 * Moves bytes, integers and code page 936 texts through an in-memory stream with one position for
 * reading and writing. The typed operations turn values into bytes and back, and the stream's
 * Write and Read advance the position. Nothing marks a value's type, so values must be read in the
 * order they were written.
 */
#include "core/base/ZrBinarySerializer.h"

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

void TZrMemoryStream::Write(const void* AData, std::size_t ACount) {
    // Writing inside the existing bytes overwrites them: with 4 bytes and position 2, writing 4
    // replaces two and grows the stream to 6.
    if (FPos + ACount > FBytes.size())
        FBytes.resize(FPos + ACount);
    if (ACount)
        std::memcpy(FBytes.data() + FPos, AData, ACount);
    FPos += ACount;
}

void TZrMemoryStream::Read(void* AData, std::size_t ACount) {
    // FPos never passes the size, since SetPosition clamps it and Write grows first, so this
    // subtraction cannot wrap.
    if (ACount > FBytes.size() - FPos)
        throw EReadError("Stream read error");
    if (ACount)
        std::memcpy(AData, FBytes.data() + FPos, ACount);
    FPos += ACount;
}

void TZrBinarySerializer::WriteByte(TZrMemoryStream& AStream, std::uint8_t AValue) { AStream.Write(&AValue, 1); }

std::uint8_t TZrBinarySerializer::ReadByte(TZrMemoryStream& AStream) {
    std::uint8_t v = 0;
    AStream.Read(&v, 1);
    return v;
}

void TZrBinarySerializer::WriteBool(TZrMemoryStream& AStream, bool AValue) { WriteByte(AStream, AValue ? 1 : 0); }

bool TZrBinarySerializer::ReadBool(TZrMemoryStream& AStream) { return ReadByte(AStream) == 1; }

void TZrBinarySerializer::WriteInteger(TZrMemoryStream& AStream, std::int32_t AValue) {
    std::uint32_t u = static_cast<std::uint32_t>(AValue);
    std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                         static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    AStream.Write(b, 4);
}

std::int32_t TZrBinarySerializer::ReadInteger(TZrMemoryStream& AStream) {
    std::uint8_t b[4];
    AStream.Read(b, 4);
    // The top byte is made unsigned first because its bit 7 lands in the sign bit: FE FF FF FF
    // gives -2.
    return static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

void TZrBinarySerializer::WriteString(TZrMemoryStream& AStream, std::string_view AValue) {
    std::string bytes = platform::text::utf8ToCp936(AValue);
    // The limit counts converted bytes, and the check precedes the first write, so a refused text
    // leaves the stream unchanged.
    if (bytes.size() > 0xFFFF)
        throw EWriteError("Text too long for a 16-bit length");
    std::uint8_t n[2] = {static_cast<std::uint8_t>(bytes.size()), static_cast<std::uint8_t>(bytes.size() >> 8)};
    AStream.Write(n, 2);
    AStream.Write(bytes.data(), bytes.size());
}

std::string TZrBinarySerializer::ReadString(TZrMemoryStream& AStream) {
    std::uint8_t n[2];
    AStream.Read(n, 2);
    std::size_t len = n[0] | n[1] << 8;
    if (len == 0)
        return {};
    std::string bytes(len, '\0');
    AStream.Read(bytes.data(), len);
    return platform::text::cp936ToUtf8(bytes);
}

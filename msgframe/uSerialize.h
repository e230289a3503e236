#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace msgframe {

class TMemoryStream;

// Reads and writes the primitive values of the messaging wire on a memory
// stream it does not own: bytes, big-endian 16- and 32-bit unsigned
// integers, and UTF-8 texts with a 16-bit byte count or in a fixed width.
//
// Texts are UTF-8 in memory as on the wire, so they pass unchanged. Bytes
// read from the wire that are not well-formed UTF-8 are kept as they are
// (nothing is lost; code that shows or converts the text marks them).
//
// Readers check what remains before reading: on short data they return
// false and leave both the output and the position unchanged (except
// StreamToAnsiString, which keeps its count consumed). A serializer with no
// stream assigned reads nothing and writes nothing.
class TStreamSerializer {
public:
    TStreamSerializer() = default;
    virtual ~TStreamSerializer() = default;
    TStreamSerializer(const TStreamSerializer&) = delete;
    TStreamSerializer& operator=(const TStreamSerializer&) = delete;

    TMemoryStream* Buffer() const { return FStream; }
    void SetBuffer(TMemoryStream* stream) { FStream = stream; }

    // Moves to the end of Buffer and writes all of `AStream` (from its first byte).
    void AppendStream(const TMemoryStream& AStream);
    // Copies the next ACount bytes into AStream (cleared first; its position
    // ends after them) and advances; false when fewer remain.
    bool ReadStream(TMemoryStream& AStream, int64_t ACount);
    // Moves to the end of Buffer and writes ABuf.
    void AppendBuffer(std::string_view ABuf);
    // Removes min(Count, size - Index) bytes at Index; nothing when Index is
    // at or beyond the end (or either argument is negative).
    void Delete(int64_t Index, int64_t Count);
    // Buffer := Count bytes of AStream from Index. False, nothing changed,
    // when that range does not lie within AStream.
    bool LoadFromStream(const TMemoryStream& AStream, int64_t Index, int64_t Count);
    // AStream := Count bytes of Buffer from Index. False, nothing changed,
    // when that range does not lie within Buffer.
    bool SaveToStream(int64_t Index, int64_t Count, TMemoryStream& AStream) const;

    void ByteToStream(uint8_t InData);
    void WordToStream(uint16_t InData);
    void LongWordToStream(uint32_t InData);
    // Word byte count (its low 16 bits), then that many leading bytes: the
    // prefix and the bytes always agree. Callers keep texts below 64 KiB.
    void AnsiStringToStream(std::string_view InData);
    // Exactly FixedLen bytes: cut (possibly inside a character) or padded
    // with zero bytes; nothing for FixedLen <= 0.
    void FixedAnsiStringToStream(std::string_view InData, int FixedLen);

    bool StreamToByte(uint8_t& OutData);
    bool StreamToWord(uint16_t& OutData);
    bool StreamToLongWord(uint32_t& OutData);
    bool StreamToAnsiString(std::string& OutData);
    // Keeps the zero padding; cut it with platform::text::untilNul. FixedLen 0
    // gives an empty text; a negative FixedLen gives false.
    bool StreamToFixedAnsiString(int FixedLen, std::string& OutData);

private:
    bool ReadExact(void* out, int64_t count);

    TMemoryStream* FStream = nullptr;
};

}  // namespace msgframe

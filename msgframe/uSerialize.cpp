/*
 * Moves bytes, big-endian integers and texts between the caller's variables and a borrowed memory
 * stream. Integers are taken apart and rebuilt by shifts, so the host's byte order plays no part.
 * Plain writers and readers share the stream's one position, so code that writes and then reads
 * back must reposition in between; the two append methods seek to the end first. Counted texts
 * build on the word methods for their length prefix.
 */
#include "msgframe/uSerialize.h"

#include "msgframe/MemoryStream.h"

namespace msgframe {

void TStreamSerializer::AppendStream(const TMemoryStream& AStream) {
    if (!FStream)
        return;
    FStream->Seek(FStream->Size());
    // Write copies first when AStream is Buffer itself.
    FStream->Write(AStream.Memory(), AStream.Size());
}

bool TStreamSerializer::ReadStream(TMemoryStream& AStream, int64_t ACount) {
    // The buffer itself is refused as target, because clearing it would destroy the bytes about to
    // be copied.
    if (!FStream || ACount < 0 || FStream->Remaining() < ACount || &AStream == FStream)
        return false;
    AStream.Clear();
    AStream.Write(FStream->Memory() + FStream->Position(), ACount);
    // The copy was taken straight from memory, which does not move the position, so it is advanced
    // by hand.
    FStream->Seek(FStream->Position() + ACount);
    return true;
}

void TStreamSerializer::AppendBuffer(std::string_view ABuf) {
    if (!FStream)
        return;
    FStream->Seek(FStream->Size());
    FStream->Write(ABuf);
}

void TStreamSerializer::Delete(int64_t Index, int64_t Count) {
    if (!FStream || Index < 0 || Count <= 0 || Index >= FStream->Size())
        return;
    int64_t n = FStream->Size() - Index;
    // With 10 bytes, Index 7 and Count 100, n is 3. Comparing with the remainder avoids forming
    // Index + Count, which could overflow.
    if (Count < n)
        n = Count;
    FStream->Erase(Index, n);
}

bool TStreamSerializer::LoadFromStream(const TMemoryStream& AStream, int64_t Index, int64_t Count) {
    // Index is checked first, so the subtraction cannot go negative. Index equal to the size with
    // Count 0 passes and loads nothing.
    if (!FStream || Index < 0 || Count < 0 || Index > AStream.Size() || Count > AStream.Size() - Index)
        return false;
    // A separate copy keeps the source bytes intact when AStream is the buffer itself.
    std::string copy(AStream.Memory() + Index, static_cast<std::size_t>(Count));
    int64_t pos = FStream->Position();
    FStream->Assign(copy);
    FStream->SetPosition(pos);
    FStream->SetSize(Count);
    return true;
}

bool TStreamSerializer::SaveToStream(int64_t Index, int64_t Count, TMemoryStream& AStream) const {
    if (!FStream || Index < 0 || Count < 0 || Index > FStream->Size() || Count > FStream->Size() - Index)
        return false;
    std::string copy(FStream->Memory() + Index, static_cast<std::size_t>(Count));
    int64_t pos = AStream.Position();
    AStream.Assign(copy);
    AStream.SetPosition(pos);
    AStream.SetSize(Count);
    return true;
}

void TStreamSerializer::ByteToStream(uint8_t InData) {
    if (FStream)
        FStream->Write(&InData, 1);
}

void TStreamSerializer::WordToStream(uint16_t InData) {
    // High byte first: 0x1234 goes out as 12 34.
    const uint8_t b[2] = {static_cast<uint8_t>(InData >> 8), static_cast<uint8_t>(InData)};
    if (FStream)
        FStream->Write(b, 2);
}

void TStreamSerializer::LongWordToStream(uint32_t InData) {
    const uint8_t b[4] = {static_cast<uint8_t>(InData >> 24), static_cast<uint8_t>(InData >> 16),
                          static_cast<uint8_t>(InData >> 8), static_cast<uint8_t>(InData)};
    if (FStream)
        FStream->Write(b, 4);
}

void TStreamSerializer::AnsiStringToStream(std::string_view InData) {
    if (!FStream)
        return;
    // Prefix and write use the same narrowed count: 65,538 bytes of text give a count of 2 and two
    // bytes.
    const uint16_t count = static_cast<uint16_t>(InData.size());
    WordToStream(count);
    FStream->Write(InData.data(), count);
}

void TStreamSerializer::FixedAnsiStringToStream(std::string_view InData, int FixedLen) {
    if (!FStream || FixedLen <= 0)
        return;
    std::string field(InData.substr(0, static_cast<std::size_t>(FixedLen)));
    // With FixedLen 4, "AB" becomes 41 42 00 00 and "ABCDE" becomes "ABCD".
    field.resize(static_cast<std::size_t>(FixedLen), '\0');
    FStream->Write(field);
}

bool TStreamSerializer::ReadExact(void* out, int64_t count) {
    if (!FStream || FStream->Remaining() < count)
        return false;
    FStream->Read(out, count);
    return true;
}

bool TStreamSerializer::StreamToByte(uint8_t& OutData) { return ReadExact(&OutData, 1); }

bool TStreamSerializer::StreamToWord(uint16_t& OutData) {
    uint8_t b[2];
    if (!ReadExact(b, 2))
        return false;
    OutData = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return true;
}

bool TStreamSerializer::StreamToLongWord(uint32_t& OutData) {
    uint8_t b[4];
    if (!ReadExact(b, 4))
        return false;
    // Widening before the shift matters: as a plain int, a first byte of 0x80 or more would reach
    // the sign bit. 12 34 56 78 gives 0x12345678.
    OutData = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    return true;
}

bool TStreamSerializer::StreamToAnsiString(std::string& OutData) {
    uint16_t count = 0;
    if (!StreamToWord(count))
        return false;
    if (count == 0) {
        OutData.clear();
        return true;
    }
    // No null test is needed, since StreamToWord fails without a stream. A count of 5 with 3 bytes
    // left returns false and keeps OutData.
    if (FStream->Remaining() < count)
        return false;
    std::string text(count, '\0');
    FStream->Read(text.data(), count);
    OutData = std::move(text);
    return true;
}

bool TStreamSerializer::StreamToFixedAnsiString(int FixedLen, std::string& OutData) {
    if (FixedLen < 0)
        return false;
    if (FixedLen == 0) {
        OutData.clear();
        return true;
    }
    if (!FStream || FStream->Remaining() < FixedLen)
        return false;
    std::string text(static_cast<std::size_t>(FixedLen), '\0');
    FStream->Read(text.data(), FixedLen);
    OutData = std::move(text);
    return true;
}

}  // namespace msgframe

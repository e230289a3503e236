#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// The growable byte buffer every outgoing quote-server message is built in,
// the packed-number writers and the steps that finish a frame.
namespace tavro {

// No message may grow beyond 100 MiB.
constexpr int32_t kMaxMessageSize = 104857600;
// The longest frame a peer that frames the stream as this client does (in a
// buffer of this size) can receive whole: the most one request may take.
constexpr int32_t kMaxFrameSize = 327680;

struct CPacketBuffer {
    int32_t length = 0;
    uint8_t* data = nullptr;
    int32_t capacity = 0;

    CPacketBuffer();  // 128 zero-filled bytes reserved
    explicit CPacketBuffer(int32_t capacity);
    ~CPacketBuffer();
    CPacketBuffer(const CPacketBuffer&) = delete;
    CPacketBuffer& operator=(const CPacketBuffer&) = delete;

    bool Extend(int32_t n);
    bool SetByte(int32_t position, uint8_t byte);
    bool AppendByte(uint8_t byte);
    bool AppendBytes(const void* source, int32_t n);
    int32_t GetLength() const { return length; }
    const uint8_t* GetData() const { return data; }
    std::string_view bytes() const { return {reinterpret_cast<const char*>(data), static_cast<size_t>(length)}; }
    // The little-endian id in the 4 bytes that end one byte before the end;
    // 0 for fewer than 5 bytes.
    uint32_t GetRequestId() const;
    void Free();
};

using PacketPtr = std::unique_ptr<CPacketBuffer>;

// Writers: each returns false, leaving the message unusable, when the buffer
// cannot grow.
bool WritePackedGroups(CPacketBuffer& b, int64_t v, int n);
bool WritePackedInt(CPacketBuffer& b, uint32_t v);
bool WritePackedByte(CPacketBuffer& b, uint32_t v);
bool WritePackedInt64(CPacketBuffer& b, int64_t v);
// A length-prefixed text of these bytes (already in the wire's code page).
bool WriteString(CPacketBuffer& b, std::string_view bytes);
// A UTF-8 text converted to code page 936, at most maxBytes of it (0: no limit).
bool WriteText(CPacketBuffer& b, std::string_view utf8, size_t maxBytes = 0);

// Number of groups WritePackedInt / WritePackedInt64 use for v.
int PackedUIntSize(uint32_t v);
int PackedInt64Size(int64_t v);

// Frame finishing, in this order: trailer, length prefix, checksum.
bool AppendRequestId(CPacketBuffer& b);
bool PrependLength(CPacketBuffer& b);
bool AppendChecksum(CPacketBuffer& b);
// The three steps together; false when any fails.
bool FinishFrame(CPacketBuffer& b);

// The value of the process-wide request counter after the last request built.
uint32_t LastRequestId();

// The heartbeat frame, both directions, compared as these exact bytes.
constexpr uint8_t kHeartbeat[3] = {0x81, 0xBA, 0xBA};
bool IsHeartbeat(const uint8_t* bytes, size_t size);

}  // namespace tavro

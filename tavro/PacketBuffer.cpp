#include "tavro/PacketBuffer.h"

#include "platform/text/Text.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace tavro {
namespace {

std::atomic<uint32_t> g_requestCounter{0};

}  // namespace

CPacketBuffer::CPacketBuffer() : CPacketBuffer(128) {}

CPacketBuffer::CPacketBuffer(int32_t n) {
    if (n > 0) {
        data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(n), 1));
        capacity = data ? n : 0;
    }
}

CPacketBuffer::~CPacketBuffer() { Free(); }

void CPacketBuffer::Free() {
    std::free(data);
    data = nullptr;
    length = 0;
    capacity = 0;
}

bool CPacketBuffer::Extend(int32_t n) {
    if (n < 0 || n > kMaxMessageSize || length + static_cast<int64_t>(n) > kMaxMessageSize)
        return false;
    if (capacity >= length + n) {
        length += n;
        return true;
    }
    int64_t want = static_cast<int64_t>(length) + n + 128;
    void* p = std::realloc(data, static_cast<size_t>(want));
    if (!p)
        return false;
    data = static_cast<uint8_t*>(p);
    capacity = static_cast<int32_t>(want);
    length += n;
    return true;
}

bool CPacketBuffer::SetByte(int32_t position, uint8_t byte) {
    if (position < 0 || position >= capacity || !data)
        return false;
    data[position] = byte;
    return true;
}

bool CPacketBuffer::AppendByte(uint8_t byte) {
    if (!Extend(1))
        return false;
    data[length - 1] = byte;
    return true;
}

bool CPacketBuffer::AppendBytes(const void* source, int32_t n) {
    if (n < 0 || !Extend(n))
        return false;
    if (n > 0)
        std::memcpy(data + length - n, source, static_cast<size_t>(n));
    return true;
}

uint32_t CPacketBuffer::GetRequestId() const {
    if (length < 5 || !data)
        return 0;
    const uint8_t* p = data + length - 5;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool WritePackedGroups(CPacketBuffer& b, int64_t v, int n) {
    if (n < 1 || !b.Extend(n))
        return false;
    uint8_t* p = b.data + b.length - n;
    for (int i = 1; i < n; ++i)
        *p++ = static_cast<uint8_t>((v >> (7 * (n - i))) & 0x7F);
    *p = static_cast<uint8_t>((v & 0x7F) | 0x80);
    return true;
}

int PackedUIntSize(uint32_t v) { return v < 128u ? 1 : v <= 16383u ? 2 : v <= 2097151u ? 3 : v <= 268435455u ? 4 : 5; }

int PackedInt64Size(int64_t v) {
    for (int n = 1; n < 7; ++n) {
        int64_t lim = int64_t(1) << (7 * n - 1);
        if (v >= -lim && v < lim)
            return n;
    }
    return 7;
}

bool WritePackedInt(CPacketBuffer& b, uint32_t v) { return WritePackedGroups(b, v, PackedUIntSize(v)); }
bool WritePackedByte(CPacketBuffer& b, uint32_t v) { return WritePackedInt(b, v & 0xFF); }
bool WritePackedInt64(CPacketBuffer& b, int64_t v) { return WritePackedGroups(b, v, PackedInt64Size(v)); }

bool WriteString(CPacketBuffer& b, std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(kMaxMessageSize))
        return false;
    return WritePackedInt(b, static_cast<uint32_t>(bytes.size())) &&
           b.AppendBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool WriteText(CPacketBuffer& b, std::string_view utf8, size_t maxBytes) {
    std::string wire;
    if (maxBytes > 0)
        wire = platform::text::utf8ToCp936(platform::text::truncateCp936(utf8, maxBytes));
    else
        wire = platform::text::utf8ToCp936(utf8);
    return WriteString(b, wire);
}

bool AppendRequestId(CPacketBuffer& b) {
    uint32_t id = g_requestCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    uint8_t t[5] = {0x01, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
    return b.AppendBytes(t, 5);
}

bool PrependLength(CPacketBuffer& b) {
    uint32_t len = static_cast<uint32_t>(b.length);
    int n = PackedUIntSize(len);
    if (!b.Extend(n))
        return false;
    std::memmove(b.data + n, b.data, len);
    for (int i = 1; i < n; ++i)
        b.data[i - 1] = static_cast<uint8_t>((len >> (7 * (n - i))) & 0x7F);
    b.data[n - 1] = static_cast<uint8_t>((len & 0x7F) | 0x80);
    return true;
}

bool AppendChecksum(CPacketBuffer& b) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < b.length; ++i)
        sum += b.data[i];
    return b.AppendByte(static_cast<uint8_t>((sum & 0xFF) | 0x80));
}

bool FinishFrame(CPacketBuffer& b) { return AppendRequestId(b) && PrependLength(b) && AppendChecksum(b); }

uint32_t LastRequestId() { return g_requestCounter.load(std::memory_order_relaxed); }

bool IsHeartbeat(const uint8_t* bytes, size_t size) {
    return size == 3 && bytes && std::memcmp(bytes, kHeartbeat, 3) == 0;
}

}  // namespace tavro

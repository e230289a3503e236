#pragma once

#include <cstddef>
#include <cstdint>

// Reading cursor over one received quote-server frame and the readers of
// the packed encodings. No reader reads at or beyond `end`; a read that
// wants bytes past it marks the reader failed, and the decoder then drops
// the whole message.
namespace tavro {

struct CFrameReader {
    const uint8_t* data = nullptr;
    size_t end = 0;       // one past the last readable byte
    size_t position = 0;  // next byte to read
    bool failed = false;  // truncated or malformed input was met

    CFrameReader() = default;
    CFrameReader(const uint8_t* d, size_t e, size_t pos = 0) : data(d), end(e), position(pos) {}

    size_t remaining() const { return position < end ? end - position : 0; }
    // Marks the input malformed; every later read yields nothing.
    void fail() {
        failed = true;
        position = end;
    }
    // A count of items that each need at least `bytesEach` bytes must fit in
    // what is left; otherwise the input is malformed.
    bool canHold(uint64_t count, uint64_t bytesEach = 1) {
        if (count * bytesEach <= remaining() && count <= (uint64_t(1) << 40))
            return true;
        fail();
        return false;
    }
};

uint32_t ReadPackedUIntSlow(CFrameReader& r);
int64_t ReadPackedInt64Slow(CFrameReader& r);

// Packed unsigned number: 7-bit groups, high group first, the last byte
// marked by its top bit; at most 5 bytes (5 unmarked bytes move 6 on).
inline uint32_t ReadPackedUInt(CFrameReader& r) {
    if (r.position < r.end && r.end - r.position >= 6) {
        const uint8_t* p = r.data + r.position;
        uint32_t b = p[0];
        if (b & 0x80) {
            r.position += 1;
            return b & 0x7F;
        }
        uint32_t v = b;
        b = p[1];
        if (b & 0x80) {
            r.position += 2;
            return (v << 7) | (b & 0x7F);
        }
        v = (v << 7) | b;
        b = p[2];
        if (b & 0x80) {
            r.position += 3;
            return (v << 7) | (b & 0x7F);
        }
        v = (v << 7) | b;
        b = p[3];
        if (b & 0x80) {
            r.position += 4;
            return (v << 7) | (b & 0x7F);
        }
        v = (v << 7) | b;
        b = p[4];
        r.position += (b & 0x80) ? 5 : 6;
        return (v << 7) | (b & 0x7F);
    }
    return ReadPackedUIntSlow(r);
}

// Packed signed number: as above in two's complement, the sign in bit 6 of
// the first byte, at most 7 bytes (7 unmarked bytes move 8 on).
inline int64_t ReadPackedInt64(CFrameReader& r) {
    if (r.position < r.end && r.end - r.position >= 8) {
        const uint8_t* p = r.data + r.position;
        uint64_t b = p[0];
        uint64_t v = (b & 0x40) ? ~uint64_t(0) : 0;
        v = (v << 7) | (b & 0x7F);
        if (b & 0x80) {
            r.position += 1;
            return static_cast<int64_t>(v);
        }
        for (int i = 1; i < 7; ++i) {
            b = p[i];
            v = (v << 7) | (b & 0x7F);
            if (b & 0x80) {
                r.position += i + 1;
                return static_cast<int64_t>(v);
            }
        }
        r.position += 8;
        return static_cast<int64_t>(v);
    }
    return ReadPackedInt64Slow(r);
}

// Exactly n bytes, each taken as a signed byte, shifted in by 7.
int32_t ReadFixedPacked(CFrameReader& r, int n);
// Two-byte time of day as HHMMSS; -1 with fewer than 2 bytes left.
int32_t ReadPackedTime(CFrameReader& r);
// Zero-fills n bytes of dst and copies what the frame holds of them.
void ReadBytes(CFrameReader& r, void* dst, size_t n);
// A length-prefixed text into dst of `capacity` bytes (terminator included).
// A longer text is cut to capacity - 1 bytes and the rest skipped; the
// result is false then. Never writes past dst.
bool ReadStringTo(CFrameReader& r, char* dst, size_t capacity);
// A length-prefixed text as a new malloc'ed zero-terminated copy (raw
// bytes, code page 936); nullptr when the frame is too short.
char* ReadStringNew(CFrameReader& r, size_t* length = nullptr);
// A seven-bit text into dst of capacity n (terminator included); true when
// its marked last byte was found within the capacity.
bool ReadPackedText(CFrameReader& r, char* dst, size_t n);

// The packed length at the start of a frame: value and byte count (6 when
// none of the first five bytes ends it). Reads at most min(5, size) bytes.
struct PackedLength {
    uint32_t value = 0;
    int size = 0;
};
PackedLength DecodePackedUInt(const uint8_t* bytes, size_t size);

}  // namespace tavro

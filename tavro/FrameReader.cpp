#include "tavro/FrameReader.h"

#include <cstdlib>
#include <cstring>

namespace tavro {

uint32_t ReadPackedUIntSlow(CFrameReader& r) {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        if (r.position >= r.end) {
            r.fail();
            return v;
        }
        uint32_t b = r.data[r.position++];
        v = (v << 7) | (b & 0x7F);
        if (b & 0x80)
            return v;
    }
    // Five unmarked bytes: the sixth position is skipped as well.
    if (r.position >= r.end) {
        r.fail();
        return v;
    }
    r.position += 1;
    return v;
}

int64_t ReadPackedInt64Slow(CFrameReader& r) {
    if (r.position >= r.end) {
        r.fail();
        return 0;
    }
    uint64_t v = (r.data[r.position] & 0x40) ? ~uint64_t(0) : 0;
    for (int i = 0; i < 7; ++i) {
        if (r.position >= r.end) {
            r.fail();
            return static_cast<int64_t>(v);
        }
        uint64_t b = r.data[r.position++];
        v = (v << 7) | (b & 0x7F);
        if (b & 0x80)
            return static_cast<int64_t>(v);
    }
    if (r.position >= r.end) {
        r.fail();
        return static_cast<int64_t>(v);
    }
    r.position += 1;
    return static_cast<int64_t>(v);
}

int32_t ReadFixedPacked(CFrameReader& r, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        if (r.position >= r.end) {
            r.fail();
            break;
        }
        int32_t b = static_cast<int8_t>(r.data[r.position++]);
        v = (v << 7) | static_cast<uint32_t>(b);
    }
    return static_cast<int32_t>(v);
}

int32_t ReadPackedTime(CFrameReader& r) {
    if (r.remaining() < 2) {
        r.failed = true;  // the position stays
        return -1;
    }
    uint32_t d = uint32_t(r.data[r.position]) << 8 | r.data[r.position + 1];
    r.position += 2;
    int32_t hours = static_cast<int32_t>(((d >> 12) + 8) & 15);
    int32_t minutes = static_cast<int32_t>((d >> 6) & 63);
    int32_t seconds = static_cast<int32_t>(d & 63);
    return hours * 10000 + minutes * 100 + seconds;
}

void ReadBytes(CFrameReader& r, void* dst, size_t n) {
    std::memset(dst, 0, n);
    size_t take = n < r.remaining() ? n : r.remaining();
    if (take)
        std::memcpy(dst, r.data + r.position, take);
    r.position += take;
    if (take < n)
        r.fail();
}

bool ReadStringTo(CFrameReader& r, char* dst, size_t capacity) {
    uint32_t n = ReadPackedUInt(r);
    if (capacity == 0)
        return false;
    dst[0] = 0;
    if (n > r.remaining()) {
        r.fail();
        return false;
    }
    size_t keep = n < capacity - 1 ? n : capacity - 1;
    std::memcpy(dst, r.data + r.position, keep);
    dst[keep] = 0;
    r.position += n;
    return keep == n;
}

char* ReadStringNew(CFrameReader& r, size_t* length) {
    uint32_t n = ReadPackedUInt(r);
    if (length)
        *length = 0;
    if (r.failed || n > r.remaining()) {
        r.fail();
        return nullptr;
    }
    char* s = static_cast<char*>(std::malloc(size_t(n) + 1));
    if (!s)
        return nullptr;
    std::memcpy(s, r.data + r.position, n);
    s[n] = 0;
    r.position += n;
    if (length)
        *length = n;
    return s;
}

bool ReadPackedText(CFrameReader& r, char* dst, size_t n) {
    if (n == 0)
        return false;
    size_t copied = 0;
    while (true) {
        if (r.position >= r.end) {
            // End of frame without a terminator: the last character goes.
            dst[copied ? copied - 1 : 0] = 0;
            r.fail();
            return false;
        }
        if (copied == n) {
            // Capacity reached: the n-th character becomes the terminator.
            dst[n - 1] = 0;
            r.position += 1;
            return false;
        }
        uint8_t b = r.data[r.position++];
        dst[copied++] = static_cast<char>(b & 0x7F);
        if (b & 0x80) {
            if (copied == 1) {
                dst[0] = 0;  // a marked first byte reads as the empty text
            } else if (copied < n) {
                dst[copied] = 0;
            } else {
                dst[n - 1] = 0;  // no room for the terminator after it
                return false;
            }
            return true;
        }
    }
}

PackedLength DecodePackedUInt(const uint8_t* bytes, size_t size) {
    PackedLength out;
    size_t limit = size < 5 ? size : 5;
    for (size_t i = 0; i < limit; ++i) {
        uint32_t b = bytes[i];
        out.value = (out.value << 7) | (b & 0x7F);
        if (b & 0x80) {
            out.size = static_cast<int>(i + 1);
            return out;
        }
    }
    out.size = 6;  // unterminated: no frame starts here
    return out;
}

}  // namespace tavro

#pragma once

// A minimal encoder of server frames for the tests, written apart from the
// module's own writers so that the decoders are checked against an
// independent reading of the wire format.
#include <zlib.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::test {

class Wire {
public:
    // Packed unsigned number.
    Wire& u(uint32_t v) {
        int n = v < 128u ? 1 : v <= 16383u ? 2 : v <= 2097151u ? 3 : v <= 268435455u ? 4 : 5;
        return groups(static_cast<int64_t>(v), n);
    }
    // Packed signed number.
    Wire& s(int64_t v) {
        int n = 1;
        while (n < 7 && !(v >= -(int64_t(1) << (7 * n - 1)) && v < (int64_t(1) << (7 * n - 1))))
            ++n;
        return groups(v, n);
    }
    Wire& byte(uint8_t b) {
        bytes_.push_back(static_cast<char>(b));
        return *this;
    }
    Wire& raw(std::string_view b) {
        bytes_.append(b);
        return *this;
    }
    // Length-prefixed text.
    Wire& text(std::string_view t) { return u(static_cast<uint32_t>(t.size())).raw(t); }
    // A code as class 0 and a seven-bit text.
    Wire& code(std::string_view c) {
        byte(0x80);
        for (size_t i = 0; i < c.size(); ++i)
            byte(static_cast<uint8_t>((c[i] & 0x7F) | (i + 1 == c.size() ? 0x80 : 0)));
        return *this;
    }
    // Two-byte time of day.
    Wire& time(int h, int m, int sec) {
        unsigned top = static_cast<unsigned>((h - 8) & 15);
        unsigned d = top << 12 | static_cast<unsigned>(m) << 6 | static_cast<unsigned>(sec);
        return byte(static_cast<uint8_t>(d >> 8)).byte(static_cast<uint8_t>(d));
    }
    const std::string& bytes() const { return bytes_; }

    // A whole frame: length, type, this body, optional trailer, checksum.
    std::string frame(uint32_t type, int64_t requestId = -1) const {
        Wire body;
        body.u(type).raw(bytes_);
        if (requestId >= 0) {
            uint32_t id = static_cast<uint32_t>(requestId);
            body.byte(0x01).byte(uint8_t(id)).byte(uint8_t(id >> 8)).byte(uint8_t(id >> 16)).byte(uint8_t(id >> 24));
        }
        Wire f;
        f.u(static_cast<uint32_t>(body.bytes_.size())).raw(body.bytes_);
        unsigned sum = 0;
        for (char c : f.bytes_)
            sum += static_cast<unsigned char>(c);
        f.byte(static_cast<uint8_t>((sum & 0xFF) | 0x80));
        return f.bytes_;
    }

private:
    Wire& groups(int64_t v, int n) {
        for (int i = 1; i < n; ++i)
            byte(static_cast<uint8_t>((v >> (7 * (n - i))) & 0x7F));
        return byte(static_cast<uint8_t>((v & 0x7F) | 0x80));
    }
    std::string bytes_;
};

// Three daily bars of 600000.SH (2024-01-02 to 01-04: close 10.00, 10.05,
// ...), as the server answers a history request; no trailer when the
// request id is negative.
inline std::string dailyBarsFrame(int64_t requestId) {
    Wire w;
    w.raw("\xBC\x80").u(2).u(33).u(3);
    w.u(20240102).u(1).u(1);
    w.u(1000).s(0).u(50).u(20).u(10).s(5).u(0).u(0).u(0).s(-5).u(1).u(1).u(1);
    w.s(7).s(1).s(1);
    w.s(3).s(0).s(0);
    return w.frame(3, requestId);
}

// A type-54 frame around a whole inner frame.
inline std::string compressedFrame(const std::string& inner) {
    uLongf n = compressBound(inner.size());
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(inner.data()), inner.size());
    z.resize(n);
    return Wire().raw(z).frame(54);
}

inline const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace tavro::test

#pragma once

// The IM service's plain fields as the stand-ins write and read them:
// big-endian numbers and texts behind a 16-bit length. A reader past the
// end of a short body returns zeros and leaves ok false.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit::standin::imwire {

inline std::string be16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
inline std::string be32(uint32_t v) { return be16(static_cast<uint16_t>(v >> 16)) + be16(static_cast<uint16_t>(v)); }
inline std::string text(const std::string& s) { return be16(static_cast<uint16_t>(s.size())) + s; }

struct Reader {
    const std::string& body;
    std::size_t at = 0;
    bool ok = true;

    bool has(std::size_t n) {
        if (at + n <= body.size())
            return true;
        ok = false;
        return false;
    }
    uint8_t u8() { return has(1) ? static_cast<uint8_t>(body[at++]) : 0; }
    uint16_t u16() {
        if (!has(2))
            return 0;
        const uint16_t v =
            static_cast<uint16_t>(static_cast<uint8_t>(body[at]) << 8 | static_cast<uint8_t>(body[at + 1]));
        at += 2;
        return v;
    }
    uint32_t u32() {
        if (!has(4))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(body[at++]);
        return v;
    }
    std::string str() {
        const std::size_t n = u16();
        if (!ok || !has(n))
            return {};
        std::string s = body.substr(at, n);
        at += n;
        return s;
    }
};

}  // namespace testkit::standin::imwire

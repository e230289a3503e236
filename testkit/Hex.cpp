/*
 * Converts between bytes and readable hex text, so that tests can write and compare binary
 * messages.
 */
#include "testkit/Hex.h"

#include "platform/text/Text.h"

#include <stdexcept>

namespace testkit {

std::string fromHex(std::string_view hex) {
    std::string out;
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
            continue;
        int d = platform::text::hexDigitValue(c);
        if (d < 0)
            throw std::invalid_argument("not a hex digit in: " + std::string(hex));
        // Digits pair up across white space. "8C" keeps 8 in high, then pushes 8 * 16 + 12 = 140;
        // -1 means no digit is waiting.
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<char>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in: " + std::string(hex));
    return out;
}

std::string toHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up do not give a negative index.
    for (unsigned char b : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace testkit

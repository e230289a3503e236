/*
 * Converts codes between UTF-8 strings and fixed code page 936 fields.
 */
#include "hqcalc/uZrTavroTypes.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Text.h"

namespace hqcalc {

std::string ReadZelmCodeField(const char (&AField)[kZelmCodeSize]) {
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(AField, kZelmCodeSize)));
}

void WriteZelmCodeField(char (&AField)[kZelmCodeSize], std::string_view ACode) {
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(ACode, kZelmCodeSize));
    // Cleared first, so a code shorter than the previous one leaves none of its bytes behind.
    std::memset(AField, 0, kZelmCodeSize);
    std::memcpy(AField, bytes.data(), std::min(bytes.size(), kZelmCodeSize));
}

}  // namespace hqcalc

#include "platform/com/ComObject.h"

#include <algorithm>

namespace platform::com {

int32_t CopyText(std::u16string_view value, char16_t* buffer, int32_t length) {
    const int32_t whole = static_cast<int32_t>(std::min<std::size_t>(value.size(), INT32_MAX));
    if (!buffer || length < 1)
        return whole;
    std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(length) - 1);
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (n > 0 && n < value.size() && high(value[n - 1]) && low(value[n]))
        --n;
    std::copy_n(value.data(), n, buffer);
    buffer[n] = 0;
    return whole;
}

}  // namespace platform::com

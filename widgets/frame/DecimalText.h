#pragma once

// A decimal integer with nothing around it (no blanks, no "$"): the form
// layout attributes give widget IDs, menu bindings and image numbers in.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace widgets {

inline std::optional<std::int64_t> DecimalText(std::string_view s) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

}  // namespace widgets

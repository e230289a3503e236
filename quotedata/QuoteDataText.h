#pragma once

#include <string_view>

#include "platform/text/Text.h"

namespace quotedata {

// Orders keys ignoring ASCII letter case. Transparent, so look-ups take
// string views.
struct TNoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return platform::text::asciiCompareNoCase(a, b) < 0;
    }
};

}  // namespace quotedata

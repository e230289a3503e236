#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Strict Base64 (the standard alphabet): blanks and line breaks between
// characters are ignored, "=" pads only the last group, anything else makes
// the whole text no Base64. The bytes, or nullopt; an empty text is no
// Base64 either.
std::optional<std::string> base64DecodeStrict(std::string_view text);

// The bytes in the standard alphabet, "=" completing the last group, on one line.
std::string base64Encode(std::string_view bytes);

}  // namespace platform::text

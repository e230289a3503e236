#pragma once

#include <string>
#include <string_view>

namespace testkit {

// "8C D0 83" (spaces and case free) -> the bytes; throws on an odd digit count
// or a character that is not a hex digit.
std::string fromHex(std::string_view hex);
// The bytes as upper-case hex pairs separated by single spaces: "8C D0 83".
std::string toHex(std::string_view bytes);

}  // namespace testkit

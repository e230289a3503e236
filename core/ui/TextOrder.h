#pragma once

// The order lists of names and titles sort in for the terminal's users:
// the collation of Chinese (China), so Chinese texts go by their pinyin and
// letters without regard to case. One place, so that every list of the
// terminal agrees.

#include <string_view>

namespace core::ui {

// -1, 0 or 1 as A sorts before, with or after B (UTF-8 texts).
int CompareUserText(std::string_view A, std::string_view B);

}  // namespace core::ui

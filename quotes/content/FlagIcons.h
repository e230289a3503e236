#pragma once

// The cross-currency table's flag pictures: PNG files named by a currency's
// icon name in a flags folder, 21 x 14 pixels with magenta transparent.

#include "platform/gfx/Bitmap.h"

#include <filesystem>
#include <string_view>

namespace quotes::content {

inline constexpr int kFlagWidth = 21;
inline constexpr int kFlagHeight = 14;
inline constexpr gfx::Color kFlagMask = 0xFF00FF;

// The flag of an icon name from `dir` (file name letter case ignored); a
// null bitmap for a name that is no plain name (letters, digits, "_", "-"),
// a missing or unreadable file, or one of another size.
gfx::Bitmap LoadFlagIcon(const std::filesystem::path& dir, std::string_view iconName);

}  // namespace quotes::content

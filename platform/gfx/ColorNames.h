#pragma once

// The colour texts that layouts and server configurations write: the named
// colours ("clRed", and the system colours as this desktop draws them) and
// numbers with red in the low byte (decimal, or hexadecimal after "$" or
// "0x"; a negative number names a system colour).

#include <optional>
#include <string_view>

#include "platform/gfx/Geometry.h"

namespace gfx {

// A named colour, the name's letter case ignored; nullopt for any other text.
std::optional<Color> colorFromName(std::string_view AName);
// A name or a number (blanks around it allowed); nullopt for anything else.
std::optional<Color> colorFromText(std::string_view AText);

}  // namespace gfx

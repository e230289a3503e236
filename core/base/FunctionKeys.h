#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The function keys as layouts, command tables and page short keys write
// them ("F1" .. "F12") and as virtual-key codes (F1 = 0x70): one conversion
// for every reader.
namespace core {

// The virtual-key code of "F1" .. "F12" (exact text); 0 for any other text.
std::uint16_t FunctionKeyCode(std::string_view AText);
// "F1" .. "F12" for their virtual-key codes; empty for any other code.
std::string FunctionKeyText(std::uint16_t AKey);

}  // namespace core

/*
 * Converts between function key names and codes, both counted from kF1.
 */
#include "core/base/FunctionKeys.h"

namespace core {
namespace {

constexpr std::uint16_t kF1 = 0x70;
constexpr int kFunctionKeys = 12;

}  // namespace

std::uint16_t FunctionKeyCode(std::string_view AText) {
    // Compares with each generated name, so "F5" gives 0x74 while "f5" and "F05" give 0.
    for (int n = 1; n <= kFunctionKeys; ++n)
        if (AText == "F" + std::to_string(n))
            return static_cast<std::uint16_t>(kF1 + n - 1);
    return 0;
}

std::string FunctionKeyText(std::uint16_t AKey) {
    if (AKey < kF1 || AKey >= kF1 + kFunctionKeys)
        return {};
    return "F" + std::to_string(AKey - kF1 + 1);
}

}  // namespace core

#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Small shared types of the framework contracts.

// Date and time: days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// A native window handle (0 for none).
using ZrHandle = std::intptr_t;

// A list of texts.
using TStringList = std::vector<std::string>;

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// Shift, Ctrl and Alt and the mouse buttons held with a key or a click.
enum TShiftFlag : std::uint8_t {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
using TShiftState = std::uint8_t;

// A loosely typed argument or answer (arguments of the quote global command).
using ZrVariant = std::variant<std::monostate, std::int64_t, double, bool, std::string>;

// A 16-byte session key.
struct TKey128 {
    std::uint8_t Bytes[16] = {};
};

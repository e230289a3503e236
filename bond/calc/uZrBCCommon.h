#pragma once

// The bond calculators' shared enumerations.

#include <cstdint>

namespace bond::calc {

// How checking a radio cell unchecks the others: the rest of its column,
// every other cell, or all but the two latest choices.
enum TZrBCGridRadioType : std::uint8_t { rtNormal, rtAll, rtDouble };
enum TZrBCBondType : std::uint8_t { btFixedRate, btFloatingRate, btEmbedded };
// Docked in the calculator page, or floating in a mini form.
enum TZrBCFrameType : std::uint8_t { ftBCMax, ftBCFloat };
// The calculators' worker kinds: a grid's configuration, a grid's data, a
// frame's own data-service request.
enum TZrBCThreadType : std::uint8_t { bttGrid, bttGridData, bttPelmo };

}  // namespace bond::calc

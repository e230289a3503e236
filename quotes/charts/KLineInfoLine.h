#pragma once

// The pieces of the price pane's info line for one bar: the security name,
// the cycle name and adjustment mode in red, and each shown MA line's name,
// period and value at that bar in the line's own colour. Colours travel as
// what they are taken from, so a scheme change shows at the next paint.
// Pure steps: they keep no state, so they are safe on any thread.

#include "quotes/charts/MALines.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace quotes::charts {

// The cycle's name ("日线" ...); empty for a value that is no cycle.
std::string CycleName(int cycle);
// "PMA", "EXPMA", "HMA", "LMA" or "UNKNOWN".
std::string MATypeName(std::uint32_t type);

struct TInfoPiece {
    enum class TColor { SchemeText, Red, MALine };
    std::string Text;
    TColor Color = TColor::SchemeText;
    int MALine = -1;  // the line whose pen colours the piece
};

struct TInfoLineInput {
    std::string SecurityName;
    int Cycle = 0;
    int Authority = 0;  // 1 backward, 2 forward adjustment
    const TMALines* Lines = nullptr;
    // The values of each MA line, one per bar; a line without values or
    // whose series ends before the bar is left out.
    std::array<std::span<const double>, kMALineCount> Values{};
};

std::vector<TInfoPiece> BuildKLineInfoPieces(const TInfoLineInput& in, int bar);

}  // namespace quotes::charts

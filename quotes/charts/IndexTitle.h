#pragma once

// The title line of an indicator pane for one bar: the kind's long name with
// the shown parameters, then each named line's value in its colour, the
// tower's three values, the rise/fall arrow of the money-flow kinds and the
// trend kind's market state. A pure step: the pane hands in its lines and
// series and paints the pieces.

#include "platform/gfx/Objects.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quotes::charts {

// The long name of an indicator kind; empty outside 1-45.
std::string IndexLongName(int kind);

struct TTitlePiece {
    std::string Text;
    // The scheme key of its colour; empty for a line's own Colour.
    std::string Scheme;
    gfx::Color Colour = 0;
};

struct TTitleLineIn {
    std::string Name;
    bool Visible = true;
    bool ShowName = true;
    bool Tower = false;  // a TWR line: items 79, 80 and 81
    gfx::Color Colour = 0;
    std::vector<std::string> ShownParams;  // values of the parameters shown, as text
    int ParamCount = 0;
    double SecondParam = 0;
    std::span<const double> Values;
    int FirstValid = 0;
};

struct TTitleIn {
    int Kind = 0;
    int Cycle = 1120;
    int Percent = 2;  // decimals of the values
    int Bar = 0;      // the bar shown; past the last bar the last
    int BarCount = 0;
    std::vector<TTitleLineIn> Lines;
    std::span<const double> TowerHigh, TowerMid, TowerLow;              // items 79, 80, 81
    std::span<const double> TrendState, TrendSupport, TrendResistance;  // items 93, 96, 95
    // Kind 34's values as the market's "Amount" format shows them; none:
    // the number format.
    std::function<std::string(double)> AmountText;
};

std::vector<TTitlePiece> IndexTitlePieces(const TTitleIn& in);

}  // namespace quotes::charts

#pragma once

// The moving-average lines of the price pane: eight lines, line i carrying
// history item 10 + i, each with an average type and a period, shown as the
// chosen parameter set or the custom list says and never beyond the
// pane's maximum number of lines. Not synchronised: plain values, one thread
// at a time.

#include "platform/gfx/Geometry.h"
#include "quotedata/indicators/uMACfgMgr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quotes::charts {

inline constexpr int kMALineCount = 8;
inline constexpr int kMAFirstItem = 10;

struct TMALine {
    bool Visible = false;
    std::uint32_t MAType = 0;
    std::int32_t Period = 0;
};
using TMALines = std::array<TMALine, kMALineCount>;

struct CustomizeMAInfo {
    std::uint32_t MAType = 0;
    std::int32_t MAParam = 0;
};

// The `MAType` attribute: 0..3 to 1130..1133, anything else to 0.
std::uint32_t MapMAType(int v);
// "type,period;type,period...": an entry with fewer than two numbers, or a
// number that does not read, gives 0, 0.
std::vector<CustomizeMAInfo> ParseCustomizeMA(std::string_view text);

// Line i takes the set's type and its period; visible as the set says while
// shown and below `maxNumber`, hidden otherwise.
void ApplyMASet(TMALines& lines, const indicators::TMACfgParam& set, bool showMA, int maxNumber);
// Only the lines the set switches on change: shown when `show` and below
// `maxNumber`, else hidden.
void ShowMALines(TMALines& lines, const indicators::TMACfgParam& set, bool show, int maxNumber);
// The first entries' lines shown with their type and period, the rest hidden.
void ApplyCustomizeMA(TMALines& lines, const std::vector<CustomizeMAInfo>& infos);

}  // namespace quotes::charts

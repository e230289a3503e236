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

// The price pane's lines and what chooses them: a parameter group of the
// frame's MA settings, whether the lines show, the most lines shown, and a
// custom list, which the group no longer overrides once the pane is marked
// custom.
class TMASettings {
public:
    const TMALines& Lines() const { return m_lines; }
    bool Show() const { return m_show; }
    void SetShow(bool v) { m_show = v; }
    int Group() const { return m_group; }
    void SetGroup(int v) { m_group = v; }
    int MaxNumber() const { return m_maxNumber; }
    // False, nothing changed, for a negative number.
    bool SetMaxNumber(int v);
    bool IsCustom() const { return m_custom; }
    void SetCustom(bool v) { m_custom = v; }

    // The group's set from the settings on the lines; false, the lines
    // unchanged, when they are custom or the settings hold no such group.
    bool ApplyGroup(const indicators::TMACfgMgr* cfg);
    // The same with the set's average type replaced (1130-1133).
    bool ApplyGroupType(const indicators::TMACfgMgr* cfg, std::uint32_t maType);
    // A set the MA settings form previews, custom lines or not.
    void Preview(const indicators::TMACfgParam& set) { ApplyMASet(m_lines, set, m_show, m_maxNumber); }
    void SetCustomLines(const std::vector<CustomizeMAInfo>& infos) { ApplyCustomizeMA(m_lines, infos); }

private:
    TMALines m_lines{};
    bool m_show = true;
    int m_group = 0;
    int m_maxNumber = 1024;
    bool m_custom = false;
};

}  // namespace quotes::charts

#pragma once

// The intraday indicator panes' pure rules: the six indicator items with
// their lines, the tabs a ShowIndexsConfig text gives, the custom tab's
// saved state, a pane's value range and the minute its title shows.
// Pure steps: they keep no state, so they are safe on any thread.

#include "platform/gfx/Canvas.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {
class TColorMgrEx;
}

namespace quotes::charts {

struct TMinuteIndexLineDef {
    const char* Caption;
    std::uint32_t CycleDataId;
    bool Bar;  // bars from zero, else a polyline
    int PenWidth;
    const char* ColorKey;
};

struct TMinuteIndexItemDef {
    const char* Token;
    std::uint32_t IndexType;
    const char* Caption;
    const char* TabCaption;
    const char* FormatName;
    bool ShowZeroLine;
    std::vector<int> DataItems;
    std::vector<TMinuteIndexLineDef> Lines;
};

// The six items in their order (MF, MBET, BIG, BR, VOLUMEDIV, INTRADAY).
const std::vector<TMinuteIndexItemDef>& MinuteIndexItems();
const TMinuteIndexItemDef* FindMinuteIndexItem(std::uint32_t AIndexType);

// "ALL" in any case stands for every item; other text is kept as given.
std::string NormalizeShowIndexsConfig(std::string_view AText);

struct TMinuteIndexTab {
    std::string Caption;  // empty for an unknown token
    std::uint32_t IndexType = 0;
};
// The tabs of the configured tokens, in order (upper-cased; unknown ones
// give an empty tab of type 0).
std::vector<TMinuteIndexTab> ParseShowIndexsConfig(std::string_view AConfig);
// More than one tab adds the custom tab in front.
inline bool HasCustomTab(std::span<const TMinuteIndexTab> ATabs) { return ATabs.size() > 1; }
// The type of the tab whose caption is exactly the text; none otherwise.
std::optional<std::uint32_t> SwitchIndexType(std::span<const TMinuteIndexTab> ATabs, std::string_view ACaption);

struct TCustomIndexStatus {
    bool IsVisible = false;
    std::int32_t CurIndex = 0;
};
// "flag,type;" entries into the first statuses; a malformed entry is
// skipped (its status kept).
void ParseCustomTabStatus(std::string_view AText, std::span<TCustomIndexStatus> AStatus);

// What adding an indicator does to the panes: the visible panes' types and
// the new one are dealt out to the panes in order (shown, type 0 kept), the
// pane taking the last becomes the selected one and panes left over hide;
// when every pane is taken, the selected pane switches to the type instead.
struct TMinutePaneState {
    bool Visible = false;
    std::uint32_t Type = 0;
    bool Selected = false;
};
void AddIndexToPanes(std::span<TMinutePaneState> APanes, std::uint32_t AType);
// Flags as -1 (true) or 0, then the type: "-1,51;0,52;".
std::string FormatCustomTabStatus(std::span<const TCustomIndexStatus> AStatus);

// A pane's value range over all values of its lines: 0 .. 100 without data,
// 0 .. 1 when everything is 0; a zero line keeps 0 inside.
struct TMinuteIndexRange {
    double Min = 0;
    double Max = 0;
};
TMinuteIndexRange MinuteIndexValueRange(std::span<const std::vector<double>> ALines, bool AShowZeroLine);

// The minute each line's title value is read at: a minute before or past a
// line's data is that line's last; once replaced, later lines keep it. -1
// for a line without data (skipped).
std::vector<int> MinuteIndexTitleMinutes(std::span<const std::vector<double>> ALines, int ACycle);

// A pane's map of one chart day: the day's columns, the pane's rows; the
// range from its minimum, or from 0 for a zero-based item.
void MinuteIndexMap(widgets::TVirtualCoordinate& AMap, const widgets::TVirtualCoordinate& AChartDay,
                    const gfx::Rect& APaneGlyph, int AScaleCount, const TMinuteIndexRange& ARange, bool AZeroBase);

// One line of an item through the map: a polyline in its colour, or bars
// from 0 (rise colour at or above 0, drop colour below).
void DrawMinuteIndexLine(gfx::Canvas& ADC, const widgets::TColorMgrEx* AScheme, const widgets::TVirtualCoordinate& AMap,
                         const TMinuteIndexLineDef& ALine, std::span<const double> AValues);

}  // namespace quotes::charts

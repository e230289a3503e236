#pragma once

// The rules of the embedded chart panels, apart from their widgets: mouse
// gating of the fixed charts, the indicator tabs, the multi-chart grids'
// sizes, pages and cells, the relation kinds and the intraday/K-line
// switch.

#include "platform/gfx/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace quotes::chartpanels {

// ---- fixed charts --------------------------------------------------------------------------------

struct FixMouseFlags {
    bool IsLButtonDown = false, IsRButtonDown = false, IsLButtonDbClk = false;
};
enum class MouseKind { LeftDown, RightDown, DoubleClick };
// Whether an event reaches the chart's own handling; the K-line always
// takes double clicks (they open the full K-line page), the pane only when
// allowed.
bool PassesToChart(const FixMouseFlags& f, MouseKind kind, bool isIndexPane);

// ---- indicator tabs ------------------------------------------------------------------------------

struct IndexTab {
    std::string caption;
    int id;
};
// The 32 tabs: the caption of indicator type k + 1 with ID k + 1.
std::vector<IndexTab> IndexTabs();

// ---- multi-chart grids ---------------------------------------------------------------------------

struct GridSize {
    int rows = 3, cols = 3;
    friend bool operator==(const GridSize&, const GridSize&) = default;
};
// Up (fewer cells) and Down (more) along 2x1, 1x2, 2x2, 3x2, 2x3, 3x3, 4x3,
// 3x4, 4x4; nullopt at either end.
std::optional<GridSize> GridUp(GridSize g);
std::optional<GridSize> GridDown(GridSize g, int maxRows = 4);

struct GridMenuItem {
    std::string caption;
    int tag;
};
std::vector<GridMenuItem> GridMenu();
GridSize GridOfMenuTag(int tag);

// Page Down: the next start, nullopt when nothing follows (`limit` the
// number of codes, or 9 for the multi-cycle grid's last view, checked with
// `limitIsLastIndex`).
std::optional<int> PageDown(int start, GridSize g, int limit, bool limitIsLastIndex);
std::optional<int> PageUp(int start, GridSize g);

// The cell at row i, column j of a grid rectangle; sizes rounded, halves
// to even.
gfx::Rect GridCell(const gfx::Rect& r, GridSize g, int i, int j);

// The multi-cycle grid's views: 0 the intraday chart, v the K-line in
// cycle 1120 + v - 1.
inline constexpr int kMultiCycleViews = 10;
inline int ViewCycle(int view) { return view == 0 ? 0 : 1120 + view - 1; }
// The views (or code indexes) shown from `start` in a grid, limited to `count`.
std::vector<int> ShownIndexes(int start, GridSize g, int count);

// ---- relative container --------------------------------------------------------------------------

struct RelativeKind {
    std::string caption;
    int type = 3;
    std::vector<std::string> symbols;
};
// "caption:type" pieces; a piece without ":" is skipped, a type that is no
// integer is 3.
std::vector<RelativeKind> ParseRelativeTypes(const std::string& text);

// ---- intraday and K-line switching ---------------------------------------------------------------

// What a code change does with the stock type's "HaveMinuteData": the new
// flag and whether the charts are swapped to show the K-line.
struct MinuteSwitch {
    bool haveMinuteData;
    bool swap;
};
MinuteSwitch OnHaveMinuteData(const std::string& value, bool haveMinuteData, bool klineExists, bool klineVisible);

}  // namespace quotes::chartpanels

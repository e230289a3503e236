#pragma once

// The price pane's interaction rules without the widget: the cross-hair's
// date text, the key steps, what a double click or Enter posts, the bars a
// mouse box selects and the zoom it asks for, the range band's edge drag and
// the four popup menus as the frame's menu model (a click comes back as the
// item's tag). Pure rules and plain records: not synchronised, one thread at a
// time.

#include "widgets/frame/FrameTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {

// "2024-1-5(五)" on day cycles, "1-5 10:30(五)" on minute cycles; the time
// is HHMMSS.
std::string KLineCycleDateText(int cycle, int yyyymmdd, int hhmmss);

// Ctrl with Left or Right moves round(bars in view / 8) bars.
int CtrlTrackStep(int barsInView);

// The frame message a double click posts for an OnDbClickSwitchPage value;
// none for another value.
std::optional<std::uint32_t> DblClickMessage(std::string_view AOnDbClickSwitchPage);
// Enter: 2094 in a pad workspace, else 2047.
std::uint32_t EnterMessage(bool AFreePad);

// The visible bars a box selects: the first bar whose x lies strictly
// between the box's edges, and the last of the run that follows it. `xs`
// are the visible bars' x in order; indices into it.
struct TBoxBars {
    int First = 0;
    int Last = 0;
};
std::optional<TBoxBars> BarsStrictlyInBox(std::span<const int> xs, int left, int right);

// A box of m bars zooms to m bars, or to 10 when fewer than 10 are boxed and
// at least 10 - m bars follow it; none when they do not.
std::optional<int> ZoomBoxCount(int boxed, int barsAfter);

// GetCycleRangeByRect's screen bars: the first bar whose x + half lies in
// [left, right), then the following ones whose x - half lies in [left,
// right] until the first outside.
std::optional<TBoxBars> BarsOfRangeRect(std::span<const int> xs, int half, int left, int right);

// The range band's edges (absolute bars) and the edge being dragged.
struct TBandEdges {
    int Start = 0;
    int End = 0;
    enum class TSide { None, Left, Right } Side = TSide::None;
    bool operator==(const TBandEdges&) const = default;
};
// The dragged edge follows the bar under the mouse; reaching the other edge
// it stays a bar away, passing it the edges swap and the other side is
// dragged.
TBandEdges DragBandEdge(const TBandEdges& e, int bar);
// Which edge a press at x grabs: within 3 pixels of the start bar's x + 0.5,
// else of the end bar's.
TBandEdges::TSide BandEdgeAt(double x, double startX, double endX);

// ---- menus ----

// Tags of the chart context menu.
enum TKLineMenuTag : int {
    kTagRealtime = 1,
    kTagF10 = 2,
    kTagNoAdjust = 3,
    kTagBackAdjust = 4,
    kTagForwardAdjust = 5,
    kTagAnyAdjust = 6,
    kTagSuspension = 7,
    kTagVolume = 8,
    kTagChip = 9,
    kTagIncIndex = 10,
    kTagDecIndex = 11,
    kTagIndexConfig = 12,
    kTagCycle = 13,
    kTagYBHLD = 15,
    kTagTargetPrice = 16,
    kTagTargetPriceAccess = 17,
    kTagUserDraw = 18,
    kTagUserSector = 19,
    kTagInfoMine = 20,
    kTagAreaStat = 21,
    kTagMAGroups = 100,
    kTagHideMA = 106,
    kTagMAConfig = 107,
    kTagKLineType = 200,
    kTagKLineCoord = 300,
};
// The sector items all have tag 19 and are told apart by caption; in the
// menu model each takes this base plus its index, so the chosen one comes
// back whole.
inline constexpr int kUserSectorCommandBase = 190000;

struct TKLineMenuState {
    std::string MarketType = "A.SH";
    std::vector<std::string> UserSectors;
    bool IsCustomizeMA = false;
    bool ShowMinuteCycle = false;
    int Authority = 0;
    bool Suspention = true;
    bool ShowVolume = false;
    bool ShowChip = false;
    bool ShowYBHLD = false;
    bool ShowTargetPrice = false;
    bool UserDraw = false;
    bool ShowInfoMine = false;
    int Cycle = 1120;
    bool ShowMA = true;
    int MAGroup = 0;
    int KLineType = 0;
    int KLineCoord = 0;
};

// The chart context menu, checked as UpdateRightMenu leaves it.
std::vector<widgets::TMenuItem> BuildKLineContextMenu(const TKLineMenuState& s);
// The coordinate-type menu over the right scale (tags 3-8), the current
// kind checked.
std::vector<widgets::TMenuItem> BuildCoordTypeMenu(int coord);
// The track-box menu: "放大(&I)" 1, "区间统计(&S)" 2.
std::vector<widgets::TMenuItem> BuildTrackBoxMenu();
// The user-line menu: "删除(&Delete)" 9.
std::vector<widgets::TMenuItem> BuildUserLineMenu();

// The item of a tag anywhere in a menu (null when none).
const widgets::TMenuItem* FindMenuItem(const std::vector<widgets::TMenuItem>& menu, int tag);

// The text of the adjustment help.
extern const char* const kAdjustHelpCaption;
extern const char* const kAdjustHelpText;

}  // namespace quotes::charts

#pragma once

// The pure steps of the K-line pane container: stacking its client-aligned
// panes in proportion, choosing the focused indicator pane, placing the date
// axis labels and turning a drag of the date strip into bar steps.
// Pure steps: they keep no state, so they are safe on any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quotes::charts {

class TKLineCycleLogic;

struct TStackedPane {
    bool Visible = true;
    int InitialHeight = 0;  // updated by the stacking, kept for the next one
    int Top = 0;
    int Height = 0;
};

// Stacks the panes from `top` over `height` rows in proportion to their
// initial heights; the last visible pane takes the rest. A hidden pane keeps
// a proportional initial height and gets no rows. False when nothing is
// placed (no visible pane with a height).
bool StackPanes(std::vector<TStackedPane>& panes, int top, int height);

struct TIndexPaneInfo {
    std::uint32_t ID = 0;
    bool Visible = true;
    int IndexType = 0;
};

// The focused pane id: `current` while a visible pane has it, else the first
// visible pane not showing a volume kind, else `current` unchanged.
std::uint32_t DefaultIndexFocus(const std::vector<TIndexPaneInfo>& panes, std::uint32_t current);

// One visible bar on the date axis.
struct TAxisBar {
    int Date = 0;  // yyyymmdd
    int Time = 0;  // HHMMSS
    int X = 0;
};

struct TAxisMark {
    int X = 0;
    std::string Text;  // empty for a week tick
};

// Day to year cycles: a month label where the month changes, in January
// always, elsewhere only more than `minSpacing` pixels right of the last
// label; a week tick where the weekday falls, more than 5 pixels right of the
// last tick.
std::vector<TAxisMark> DayAxisMarks(const std::vector<TAxisBar>& bars, int minSpacing, bool withWeekTicks);
// Minute cycles: a label at the first bar of a day or after an hour gap,
// more than `minSpacing` pixels right of the last label.
std::vector<TAxisMark> MinuteAxisMarks(const std::vector<TAxisBar>& bars, int minSpacing);

// Scrolling by dragging the date strip: each whole bar pitch dragged moves
// the view one bar. One per container; a new drag starts afresh.
class TBottomTrackDrag {
public:
    void OnBottomTrackStart(const TKLineCycleLogic& logic);
    // True when the origin changed (the caller then redraws).
    bool OnBottomTrackMove(TKLineCycleLogic& logic, int startX, int currentX);

private:
    int m_nStartTrackXOrg = 0;
    int m_lastStep = 0;
};

}  // namespace quotes::charts

#pragma once

// The intraday chart's interaction rules without the widget: moving the
// cross-hair by key across the days, the wheel's walk through a sector,
// what a double click does, the time range a mouse box selects and its
// statistics. Pure steps: they keep no state, so they are safe on any thread.

#include "platform/gfx/Geometry.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quotes::charts {

// The remembered cross-hair point: a day slot and a point of its axis.
struct TTrackPoint {
    int Day = -1;
    int Cycle = -1;
    bool Shown = false;  // switched on and its line drawn
};

struct TTrackDays {
    int DayCount = 1;
    int ScaleCount = 0;
    // The number of points of a day.
    std::function<int(int ADay)> Points;
    int HoverDay = -1;    // the day under the cursor, -1 none
    int HoverCycle = -1;  // the point under the cursor, -1 none
};

// Left or Right: from the remembered point, the day under the cursor, or
// day 0 (left) / the oldest day (right). Crossing a day's edge enters the
// neighbouring day; at the chart's ends the point stays. The result is
// always shown.
TTrackPoint MoveTrackByKey(const TTrackPoint& AFrom, bool ALeft, const TTrackDays& ADays);

// The wheel's next element of a list of ALength from the current index
// (-1: not in the list): up from the first wraps to the last.
int WheelNextIndex(int AIndex, int ALength, bool AUp);

enum class TDblClickAction { None, OpenMinutePage, PostDefaultPage };
TDblClickAction MinuteDblClickAction(std::string_view AOnDbClickSwitchPage, bool AIsDoF5Action);

// A selected range: start and end day slots and points.
struct TAreaRange {
    int StartDay = 0;
    int StartCycle = 0;
    int EndDay = 0;
    int EndCycle = 0;
};

// False without data, across days, outside the shown days, or when the
// start is not before the end; an end past the day's data is lowered to
// its last point first.
bool ValidateAreaRange(TAreaRange& ARange, bool AHasData, int ADayCount, const std::function<int(int)>& APoints);

// One day's minute series read by the statistics.
struct TAreaDay {
    int Date = 0;  // yyyymmdd
    std::span<const double> Price;
    std::span<const double> Volume;
    std::span<const double> Amount;
};

struct TAreaStatistics {
    std::string StartDate;  // "YY/MM/DD HH:mm", the time alone on day 0
    std::string EndDate;
    int DayCount = 0;  // points
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0;
    double Volume = 0;  // whole volumes summed, shown / 100
    double Amount = 0;
    double ChangeRange = 0;  // percent
    double Change = 0;
    double Fluctuation = 0;  // percent
    double AveragePrice = 0;
    double ChangeHand = 0;  // percent of the capital stock
    int UpPoints = 0;
    int DownPoints = 0;
};

// The statistics of a validated range; AStartTime and AEndTime are the
// points' clock texts.
TAreaStatistics ComputeAreaStatistics(const TAreaRange& ARange, const TAreaDay& AStartDay, const TAreaDay& AEndDay,
                                      const std::string& AStartTime, const std::string& AEndTime, double ACapitalStock);

// Which edge of a selected range a pixel x grabs: within 3 pixels of the
// start's pixel xs the left, else within 3 pixels of the end's xe the right.
enum class TAreaEdge { None, Left, Right };
TAreaEdge HitAreaEdge(int xs, int xe, int x);

// The range's box after its grabbed edge followed the mouse to x; passing
// the other edge swaps them, and the other edge is the grabbed one then.
gfx::Rect DragAreaEdge(gfx::Rect ABox, bool& ALeft, int x);

}  // namespace quotes::charts

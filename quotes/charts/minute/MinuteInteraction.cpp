/*
 * Works out what keyboard, wheel, double click and mouse drags do to the intraday chart, without
 * touching a widget. Day numbers grow towards the past, so moving left past a day's first point
 * leads to a higher day. A selected box has to pass ValidateAreaRange, which may shorten it,
 * before ComputeAreaStatistics sums it, as the sum reads the start day only. Point counts come
 * from a callback.
 */
#include "quotes/charts/minute/MinuteInteraction.h"

#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quotes::charts {

namespace {

int PointsOf(const std::function<int(int)>& APoints, int ADay) { return APoints ? std::max(APoints(ADay), 0) : 0; }

// An index outside the data reads as 0, so series of unequal length can be read with one index.
double At(std::span<const double> s, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < s.size() ? s[static_cast<std::size_t>(i)] : 0.0;
}

std::string DateTimeText(int ADay, int ADate, const std::string& ATime) {
    if (ADay == 0)
        return ATime;
    char buf[16];
    // The year keeps two digits: 20240315 gives "24/03/15 " before the time.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d ", (ADate / 10000) % 100, (ADate / 100) % 100, ADate % 100);
    return buf + ATime;
}

}  // namespace

TTrackPoint MoveTrackByKey(const TTrackPoint& AFrom, bool ALeft, const TTrackDays& ADays) {
    const int n = std::max(ADays.DayCount, 1);
    TTrackPoint p = AFrom;
    // A remembered day no longer shown is forgotten.
    if (p.Day >= n)
        p.Day = p.Cycle = -1;
    int d = p.Day;
    // With no usable remembered position the hovered day is taken, else the latest day for a left
    // key and the oldest for a right key.
    if (d < 0 || (p.Cycle < 0 && !p.Shown))
        d = ADays.HoverDay >= 0 && ADays.HoverDay < n ? ADays.HoverDay : (ALeft ? 0 : n - 1);

    const int points = PointsOf(ADays.Points, d);
    const int defaultPoint = ALeft ? points - 1 : 0;
    // Only a cross-hair already shown on this day moves by a step; otherwise the key just brings
    // it up at the default point. From point 0 of day 0 a left key goes to the last point of day
    // 1.
    if (p.Shown && p.Day == d && p.Cycle <= points - 1) {
        const int from = p.Cycle == -1 ? ADays.HoverCycle : p.Cycle;
        const int c = from + (ALeft ? -1 : 1);
        if (c >= 0 && c < points)
            return {d, c, true};
        if (ALeft && d < n - 1)
            return {d + 1, PointsOf(ADays.Points, d + 1) - 1, true};
        if (!ALeft && d > 0)
            return {d - 1, 0, true};
        // At the chart's ends the cross-hair stays.
        return p;
    }
    return {d, defaultPoint, true};
}

int WheelNextIndex(int AIndex, int ALength, bool AUp) {
    if (ALength <= 0)
        return -1;
    // An index outside the list restarts at 0 in either direction; inside it the ends wrap, so up
    // from 0 in a list of 5 gives 4.
    if (AIndex < 0 || AIndex >= ALength)
        return 0;
    if (AUp)
        return AIndex == 0 ? ALength - 1 : AIndex - 1;
    return (AIndex + 1) % ALength;
}

TDblClickAction MinuteDblClickAction(std::string_view AOnDbClickSwitchPage, bool AIsDoF5Action) {
    if (AOnDbClickSwitchPage.empty())
        return AIsDoF5Action ? TDblClickAction::PostDefaultPage : TDblClickAction::None;
    if (AOnDbClickSwitchPage == "minute" && AIsDoF5Action)
        return TDblClickAction::OpenMinutePage;
    return TDblClickAction::None;
}

bool ValidateAreaRange(TAreaRange& ARange, bool AHasData, int ADayCount, const std::function<int(int)>& APoints) {
    TAreaRange& r = ARange;
    if (!AHasData || r.StartDay > r.EndDay || r.StartDay < 0 || r.EndDay >= ADayCount || r.StartCycle >= r.EndCycle)
        return false;
    // A range is read within one day: older days lie to the left, so a box
    // over two days starts in a higher slot than it ends.
    if (r.StartDay != r.EndDay)
        return false;
    const int startPoints = PointsOf(APoints, r.StartDay);
    const int endPoints = PointsOf(APoints, r.EndDay);
    if (startPoints == 0 || endPoints == 0)
        return false;
    // The caller's range is cut to the data, and the order is then checked again: with 241 points
    // an end of 300 becomes 240, and a start of 240 is refused because nothing is left to span.
    if (r.EndCycle > endPoints - 1)
        r.EndCycle = endPoints - 1;
    return r.StartCycle >= 0 && r.StartCycle < r.EndCycle;
}

TAreaStatistics ComputeAreaStatistics(const TAreaRange& ARange, const TAreaDay& AStartDay, const TAreaDay& AEndDay,
                                      const std::string& AStartTime, const std::string& AEndTime,
                                      double ACapitalStock) {
    TAreaStatistics s;
    s.StartDate = DateTimeText(ARange.StartDay, AStartDay.Date, AStartTime);
    s.EndDate = DateTimeText(ARange.EndDay, AEndDay.Date, AEndTime);
    s.Open = At(AStartDay.Price, ARange.StartCycle);
    s.Close = At(AEndDay.Price, ARange.EndCycle);
    s.High = 0;
    s.Low = 99999999;
    double volume = 0;
    double previous = 0;  // the first point counts as up
    const TAreaDay& day = AStartDay;
    for (int j = ARange.StartCycle; j <= ARange.EndCycle; ++j) {
        const double p = At(day.Price, j);
        ++s.DayCount;
        s.High = std::max(s.High, p);
        s.Low = std::min(s.Low, p);
        if (p >= previous)
            ++s.UpPoints;
        else
            ++s.DownPoints;
        previous = p;
        // Each point's volume is rounded before it is added, so the total can differ from a
        // rounded sum.
        volume += widgets::pixel::RoundHalfEven(At(day.Volume, j));
        s.Amount += At(day.Amount, j);
    }
    // Only the reported volume is divided by 100; average price and ChangeHand below use the
    // undivided sum.
    s.Volume = volume / 100;
    s.Change = s.Close - s.Open;
    s.ChangeRange = s.Open == 0 ? 0 : (s.Close - s.Open) / s.Open * 100;
    s.Fluctuation = s.Open == 0 ? 0 : (s.High - s.Low) / s.Open * 100;
    s.AveragePrice = volume == 0 ? 0 : s.Amount / volume;
    s.ChangeHand = ACapitalStock == 0 ? 0 : volume / ACapitalStock * 100;
    return s;
}

TAreaEdge HitAreaEdge(int xs, int xe, int x) {
    // The left edge is tested first and wins where both are within reach: edges at 100 and 104
    // with x = 102 give Left.
    if (std::abs(x - xs) <= 3)
        return TAreaEdge::Left;
    if (std::abs(x - xe) <= 3)
        return TAreaEdge::Right;
    return TAreaEdge::None;
}

gfx::Rect DragAreaEdge(gfx::Rect ABox, bool& ALeft, int x) {
    if (ALeft) {
        if (x <= ABox.right) {
            ABox.left = x;
        } else {
            // Crossing the other edge swaps the held side so that left never exceeds right: a box
            // 10 .. 50 with its left edge dragged to 60 becomes 50 .. 60, and the right edge is
            // held from then on.
            ABox.left = ABox.right;
            ABox.right = x;
            ALeft = false;
        }
    } else if (x >= ABox.left) {
        ABox.right = x;
    } else {
        ABox.right = ABox.left;
        ABox.left = x;
        ALeft = true;
    }
    return ABox;
}

}  // namespace quotes::charts

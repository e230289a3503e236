#pragma once

// The intraday chart's line points and vertical scales as pure steps over
// plain day data: one run refills every shown day and rescales it about one
// reference price (the oldest shown day's previous close), rounds the grid
// to whole price ticks, computes the red/green strength bars and the
// suspension mark, and fits the index and IOPV overlays to the stock's day.
// Series of unequal length are read only as far as each goes (a missing
// value reads 0). Pure steps: they keep no state, so they are safe on any
// thread.

#include "platform/gfx/Geometry.h"
#include "quotes/charts/minute/MinuteDays.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quotes::charts {

// One day as the data object holds it: its quote record and its minute
// series by item (201 price, 202 amount, 203 volume, 204 average, 221
// strength, 267 open interest, 272 lead index, 273 estimated settlement).
struct TMinuteDayData {
    double PrevClose = 0;
    double TodayHigh = 0;
    double TodayLow = 0;
    std::vector<double> Price;
    std::vector<double> Amount;
    std::vector<double> Volume;
    std::vector<double> Average;
    std::vector<double> Strength;
    std::vector<double> Position;
    std::vector<double> LeadIndex;
    std::vector<double> Settle;
    // The information row's: change and change ratio against the previous
    // close, and the position's increase.
    std::vector<double> Change;
    std::vector<double> ChangePercent;
    std::vector<double> PositionInc;
};

// The security's global real-time values the scaling reads.
struct TMinuteGlobalQuote {
    double PrevClose = 0;
    double TodayHigh = 0;
    double TodayLow = 0;
    double PrevPosition = 0;
    double SuspensionMinutes = 0;  // special value 1
    double CapitalStock = 0;       // of the range statistics' turnover
    double TradeDate = 0;          // yyyymmdd, the information row's date
};

struct TMinuteScaleOptions {
    bool ShowVolume = true;  // volume, else amount
    bool ShowVolumeOrAmount = true;
    bool ShowPosition = false;
    bool ShowLeadIndexLine = false;
    bool ShowFuturePrice = false;
    bool ShowLingXian = false;
    int ScaleCount = 0;   // points of one day's axis
    int Precision = 100;  // price ticks per unit; 0 counts as 100
    int MinIndent = 30;   // pixels of one grid step at least
    // Called with the day range before the price scale is set.
    std::function<void(double& AHigh, double& ALow)> AdjustPriceRange;
};

// One shown day after a run: its areas, maps and line points by line id.
struct TMinuteDayGlyph {
    TMinuteDayRects Rects;
    widgets::TVirtualCoordinate vcMinute;
    widgets::TVirtualCoordinate vcVolume;
    widgets::TVirtualCoordinate vcPosition;
    std::vector<double> Price;                // line 1
    std::vector<double> Average;              // line 2
    std::vector<double> Volume;               // line 5, volume or amount, never below 0
    std::vector<double> Position;             // line 9
    std::vector<double> Settle;               // line 10
    std::vector<double> LeadIndex;            // line 11
    std::vector<widgets::TMACDBarData> Bars;  // line 8: x, pixel of Ref, pixel of the bar's value
};

struct TMinuteScaleResult {
    double Ref = 0;
    double High = 0;
    double Low = 0;
    double MaxVolume = 0;
    double MaxPosition = 0;
    double MinPosition = 0;
    double PrevPosition = 0;
    std::vector<TMinuteDayGlyph> Days;
    int Suspension = 0;  // minutes; 0 gives no mark
    gfx::Rect rcSuspension;
};

// One run over the shown days (index 0 the latest) in the plot rectangle.
// AGlobal is absent when the security has no global real-time item. The
// result's vectors are reused from the previous run.
void ScaleMinuteDays(const TMinuteScaleOptions& AOptions, const std::optional<TMinuteGlobalQuote>& AGlobal,
                     std::span<const TMinuteDayData> ADays, const gfx::Rect& APlot, TMinuteScaleResult& AResult);

// Widens a scale whose grid step (at least AMinIndent pixels) is smaller
// than one tick (1 / APrecision) to whole ticks about its centre. A map too
// low for two grid steps keeps its scale.
void AdjustScaleToTick(widgets::TVirtualCoordinate& AVC, int APrecision, int AMinIndent = 30);

// An overlay series with its day-0 quote record.
struct TMinuteOverlayData {
    double PrevClose = 0;
    double TodayHigh = 0;
    double TodayLow = 0;
    std::vector<double> Price;
};

// The index overlay: its map on the stock's day-0 price area, then both
// scaled to one percentage range about their centres.
void ScaleIndexOverlay(const TMinuteOverlayData& AIndex, int AScaleCount, widgets::TVirtualCoordinate& AStockDay0,
                       widgets::TVirtualCoordinate& AIndexVC);
void UnifyIndexScale(widgets::TVirtualCoordinate& AStock, widgets::TVirtualCoordinate& AIndex);
// The IOPV overlay about the oldest shown day's previous close; an IOPV
// further off than the stock's half range widens the stock's day 0 too.
// False (nothing changed) for an empty series.
bool ScaleIOPVOverlay(std::span<const double> AIOPV, double AOldestPrevClose, int AScaleCount,
                      widgets::TVirtualCoordinate& AStockDay0, widgets::TVirtualCoordinate& AIOPVVC);

}  // namespace quotes::charts

#pragma once

// The pure steps of an indicator pane: the vertical range of its lines, the
// volume axis and reference lines, and the pixel arrays of the indicator
// kinds not drawn as plain curves. Each step takes whole series (one value
// per bar of the data), the first visible bar and the price pane's records
// of the visible bars, and fills one entry per visible bar. A series shorter
// than the view, or a view that disagrees with the price pane's records,
// leaves the array as it was: nothing is read past a series' end.
// Pure steps: they keep no state, so they are safe on any thread.

#include "widgets/chart/ChartLines.h"
#include "widgets/chart/VirtualCoordinate.h"
#include "widgets/report/CArray.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace quotes::charts {

using Series = std::span<const double>;

// The volume kinds: zero-based, with a rounded volume axis.
bool IsVolumeKind(int kind);

// Line types drawn as bars from the zero row.
bool IsMACDBarLineType(int lineType);

inline constexpr gfx::Color kSarAboveColor = 0x00009000;  // RGB(0, 144, 0)
inline constexpr gfx::Color kSarBelowColor = 0x000000FF;  // RGB(255, 0, 0)

// The visible bars: StartCycle .. StartCycle + CycleCount - 1, placed in the
// columns of the price pane's records.
struct TVisibleBars {
    int StartCycle = 0;
    int CycleCount = 0;
    const widgets::KDataArray* KLines = nullptr;
    int FirstValid = 0;  // first bar with data

    // The view agrees with the price pane and every series covers it.
    bool Covers(std::initializer_list<Series> series) const;
    int XOf(int d) const { return (*KLines)[static_cast<std::size_t>(d)].XPos; }
};

// The row of a value in a pane's mapping. Inline: every value of every
// line of a view passes through it.
inline int RowOf(const widgets::TVirtualCoordinate& vc, double v) { return vc.RowOfValue(v); }

// Each returns false, leaving `out` as it was, when the view is not covered.
bool FillPlainLine(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series values,
                   widgets::CArray<int>& out);
bool FillMACDBars(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, int lineType, Series values,
                  widgets::CArray<widgets::TMACDBarData>& out);
bool FillSARCircles(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series sar, Series close,
                    int barWidth, widgets::CArray<widgets::TCircleData>& out);
bool FillTWR(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series v79, Series v80, Series v81,
             widgets::CArray<widgets::TTWRData>& out);
bool FillAmerica(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series high, Series low, Series close,
                 widgets::CArray<widgets::TAmericaData>& out);

struct TCandleSeries {
    Series High, Low, Open, Close, PrevClose;
};
// Candles of every visible bar; `data` gets a 0 per bar.
bool FillCandles(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, const TCandleSeries& s,
                 widgets::KDataArray& candles, widgets::CArray<int>& data);
// Buy/sell states over filled candles: 1 after a signal of 1 or 2, 2 after 3.
bool FillBuySellStates(const TVisibleBars& view, Series signal, widgets::KDataArray& candles,
                       widgets::CArray<int>& data);

// The range of a pane: widened by every value seen, at least 10 high when
// flat, 0 to 10 when nothing was seen.
struct TValueRange {
    double High = -99999999;
    double Low = 99999999;

    void Widen(double v);
    // Widens by the visible values from the first valid bar on.
    void WidenBy(const TVisibleBars& view, Series values, bool negate = false);
    void Finish();
};

// The y range of a volume axis: GetRoundVolume's range, at least two units.
double VolumeAxisLength(double highest);
// Two lines at L/2 and L, or three at L/3, 2L/3 and L when round(L) is a multiple of 3.
std::vector<double> VolumeRefLines(double L);
// `count` lines evenly up to L, the last exactly at L.
std::vector<double> FixCountRefLines(double L, int count);

}  // namespace quotes::charts

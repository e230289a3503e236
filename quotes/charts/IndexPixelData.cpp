/*
 * Turns indicator series into pixel rows and records for the visible bars, and works out the value
 * range, axis length and reference lines of a pane. Each Fill function asks TVisibleBars::Covers
 * before it touches its output, then sizes that output to one entry per visible bar.
 * FillBuySellStates marks candles that must already be filled, so it runs after FillCandles. A
 * TValueRange is widened by any number of series and closed by one Finish.
 */
#include "quotes/charts/IndexPixelData.h"

#include "core/format/ZrFormat.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

using widgets::pixel::Trunc;

bool IsVolumeKind(int kind) { return kind == 1 || kind == 34 || kind == 36 || kind == 45; }

bool IsMACDBarLineType(int t) { return t == 25 || t == 83 || t == 138 || t == 146 || t == 147 || t == 149 || t == 150; }

bool TVisibleBars::Covers(std::initializer_list<Series> series) const {
    // The negative tests come before the casts, which would turn -1 into a huge size. A view
    // starting at 100 with 50 bars needs exactly 50 price records but series of at least 150
    // values; longer ones are fine.
    if (KLines == nullptr || CycleCount < 0 || StartCycle < 0 || static_cast<std::size_t>(CycleCount) != KLines->size())
        return false;
    // Added as std::size_t, since the sum of two large ints could overflow int.
    const std::size_t need = static_cast<std::size_t>(StartCycle) + static_cast<std::size_t>(CycleCount);
    for (const Series& s : series)
        if (s.size() < need)
            return false;
    return true;
}

namespace {

std::size_t At(const TVisibleBars& view, int d) { return static_cast<std::size_t>(view.StartCycle + d); }

// One zeroed entry per visible bar: a pooled array keeps its old entries
// otherwise, and a bar before the first valid one must not draw them.
template <class T>
void Size(widgets::CArray<T>& a, int n) {
    a.SetCount(0);
    a.SetLength(n);
    a.SetCount(n);
    for (T& e : a)
        e = T{};
}

}  // namespace

bool FillPlainLine(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series values,
                   widgets::CArray<int>& out) {
    if (!view.Covers({values}))
        return false;
    Size(out, view.CycleCount);
    // The bars before the first valid one keep Size's zeros; the rest in
    // one plain loop (a view of thousands of bars maps every value).
    const int n = view.CycleCount, from = std::clamp(view.FirstValid - view.StartCycle, 0, n);
    // RowOf's mapping and the view read once: the stores into the rows
    // cannot change them.
    const int bottom = vc.WindowYMax();
    const double org = vc.LogicYMin(), ratio = vc.YLogicCoordRatio();
    const double* in = values.data() + At(view, 0);
    int* rows = out.begin();
    // With StartCycle 100 and FirstValid 103 the loop starts at 3; a FirstValid of 90 starts it at
    // 0, and one past the view skips it. A bottom row of 200, an origin of 10 and a ratio of 4 put
    // the value 15 on row 200 - 20 = 180, so larger values lie higher up.
    for (int d = from; d < n; ++d)
        rows[d] = bottom - Trunc((in[d] - org) * ratio);
    return true;
}

bool FillMACDBars(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, int lineType, Series values,
                  widgets::CArray<widgets::TMACDBarData>& out) {
    if (!view.Covers({values}))
        return false;
    Size(out, view.CycleCount);
    const int zero = RowOf(vc, 0);
    for (int d = 0; d < view.CycleCount; ++d) {
        double v = 0;
        // A bar before the first valid one still gets its column here, with v at 0: both its rows
        // are the zero row, which makes a bar without height.
        if (view.StartCycle + d >= view.FirstValid) {
            v = values[At(view, d)];
            // A value of -3 becomes 3 for type 147, 0 for type 149 and stays -3 for type 150 and
            // the remaining types. The record keeps the changed value, not the one from the
            // series.
            if (lineType == 147)
                v = -v;
            else if (lineType == 149 && v < 0)
                v = 0;
            else if (lineType == 150 && v > 0)
                v = 0;
        }
        out[d] = {view.XOf(d), zero, RowOf(vc, v), v};
    }
    return true;
}

bool FillSARCircles(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series sar, Series close,
                    int barWidth, widgets::CArray<widgets::TCircleData>& out) {
    if (!view.Covers({sar, close}))
        return false;
    Size(out, view.CycleCount);
    for (int d = 0; d < view.CycleCount; ++d) {
        // Skipped bars keep the zeroed entry from Size, so their column is 0 as well and not the
        // bar's own.
        if (view.StartCycle + d < view.FirstValid)
            continue;
        const double s = sar[At(view, d)];
        const double c = close[At(view, d)];
        // A point level with the close counts as above it. The last field is halved in whole
        // numbers: a bar width of 9 gives 4.
        out[d] = {view.XOf(d), RowOf(vc, s), s >= c ? kSarAboveColor : kSarBelowColor, 0, barWidth / 2};
    }
    return true;
}

bool FillTWR(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series v79, Series v80, Series v81,
             widgets::CArray<widgets::TTWRData>& out) {
    if (!view.Covers({v79, v80, v81}))
        return false;
    Size(out, view.CycleCount);
    for (int d = 0; d < view.CycleCount; ++d) {
        if (view.StartCycle + d < view.FirstValid)
            continue;
        const std::size_t i = At(view, d);
        out[d] = {view.XOf(d), RowOf(vc, v79[i]), RowOf(vc, v80[i]), RowOf(vc, v81[i])};
    }
    return true;
}

bool FillAmerica(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, Series high, Series low, Series close,
                 widgets::CArray<widgets::TAmericaData>& out) {
    if (!view.Covers({high, low, close}))
        return false;
    Size(out, view.CycleCount);
    for (int d = 0; d < view.CycleCount; ++d) {
        if (view.StartCycle + d < view.FirstValid)
            continue;
        const std::size_t i = At(view, d);
        // This record takes its rows first and its column last, unlike the other brace-filled
        // records here; all are ints, so a swap would compile unnoticed.
        out[d] = {RowOf(vc, high[i]), RowOf(vc, low[i]), RowOf(vc, close[i]), view.XOf(d)};
    }
    return true;
}

bool FillCandles(const widgets::TVirtualCoordinate& vc, const TVisibleBars& view, const TCandleSeries& s,
                 widgets::KDataArray& candles, widgets::CArray<int>& data) {
    if (!view.Covers({s.High, s.Low, s.Open, s.Close, s.PrevClose}))
        return false;
    candles.assign(static_cast<std::size_t>(view.CycleCount), {});
    Size(data, view.CycleCount);
    // FirstValid plays no part here: every visible bar gets a candle.
    for (int d = 0; d < view.CycleCount; ++d) {
        const std::size_t i = At(view, d);
        widgets::TKLineData& k = candles[static_cast<std::size_t>(d)];
        k.XPos = view.XOf(d);
        k.nHigh = RowOf(vc, s.High[i]);
        k.nLow = RowOf(vc, s.Low[i]);
        // A bar that closes where it opened is red. bRed compares within the bar and bRise with
        // the previous close, so the two can differ: open 10, close 9.5 and previous close 9 give
        // a bar that is not red but rises.
        k.bRed = !(s.Open[i] > s.Close[i]);
        k.nTop = RowOf(vc, k.bRed ? s.Open[i] : s.Close[i]);
        k.nBottom = RowOf(vc, k.bRed ? s.Close[i] : s.Open[i]);
        k.bRise = s.Close[i] >= s.PrevClose[i];
        data[d] = 0;
    }
    return true;
}

bool FillBuySellStates(const TVisibleBars& view, Series signal, widgets::KDataArray& candles,
                       widgets::CArray<int>& data) {
    // The candles are a separate array from the view's price records, so Covers says nothing about
    // their length.
    if (!view.Covers({signal}) || candles.size() != static_cast<std::size_t>(view.CycleCount))
        return false;
    Size(data, view.CycleCount);
    // The state carries over until another signal changes it: signals 0, 1, 0, 3, 0 give the
    // styles 0, 1, 1, 2, 2. It starts at 0 with the first visible bar, while `data` holds each
    // bar's own signal.
    int state = 0;
    for (int d = 0; d < view.CycleCount; ++d) {
        widgets::TKLineData& k = candles[static_cast<std::size_t>(d)];
        if (view.StartCycle + d < view.FirstValid) {
            data[d] = 0;
            k.nRectStyle = 0;
            continue;
        }
        // Rounded before truncation, so a signal stored as 2.9999999 counts as 3 and not as 2.
        const int v = Trunc(core::format::RoundHalfAway(signal[At(view, d)], 0));
        data[d] = v;
        if (v == 1 || v == 2)
            state = 1;
        else if (v == 3)
            state = 2;
        k.nRectStyle = state;
    }
    return true;
}

void TValueRange::Widen(double v) {
    if (std::isnan(v))
        return;
    if (v > High)
        High = v;
    if (v < Low)
        Low = v;
}

void TValueRange::WidenBy(const TVisibleBars& view, Series values, bool negate) {
    const int from = std::max(view.StartCycle, view.FirstValid);
    // Short series are cut off here instead of being refused as in the Fill functions: start 100,
    // 50 bars, first valid 105 and 120 values read bars 105 to 119. The sum is taken in long long
    // so that it cannot overflow, and an empty series leaves the range alone.
    const int to = std::min<long long>(static_cast<long long>(view.StartCycle) + view.CycleCount,
                                       static_cast<long long>(values.size()));
    // Widen's tests in line, in a loop of their own for each sign (a NaN
    // fails both tests, so it widens nothing).
    double high = High, low = Low;
    const auto widen = [&](double v) {
        if (v > high)
            high = v;
        if (v < low)
            low = v;
    };
    // A line drawn with its sign flipped, as FillMACDBars does for type 147, needs the range of
    // the flipped values: 2 and 5 widen it to -5 and -2.
    if (negate)
        for (int i = from; i < to; ++i)
            widen(-values[static_cast<std::size_t>(i)]);
    else
        for (int i = from; i < to; ++i)
            widen(values[static_cast<std::size_t>(i)]);
    High = high;
    Low = low;
}

void TValueRange::Finish() {
    // Nothing seen (a pane whose values have not come yet): 0 to 10.
    if (High < Low) {
        High = 10;
        Low = 0;
    }
    // A flat range grows upwards only: a constant 5 gives 5 to 15. This keeps the height of the
    // range away from zero.
    if (std::fabs(High - Low) < 0.000001)
        High = Low + 10;
}

double VolumeAxisLength(double highest) {
    double range = highest;
    double unit = 0;
    widgets::TVolumeCoordinateRender::GetRoundVolume(highest, range, unit);
    // With a unit of 100 a highest value of 150 gives an axis of 200; from 200 on, the range from
    // GetRoundVolume stands. A unit of 0 skips the minimum.
    if (unit > 0 && highest < 2 * unit)
        range = 2 * unit;
    return range;
}

std::vector<double> VolumeRefLines(double L) {
    const double r = core::format::RoundHalfAway(L, 0);
    // Rounding serves this test alone; the lines divide L itself. 9 gives 3, 6 and 9, while 10
    // gives 5 and 10. An L of 8.6 rounds to 9 and so is split into thirds of 8.6.
    if (std::fmod(r, 3) != 0)
        return {L / 2, L};
    return {L / 3, 2 * L / 3, L};
}

std::vector<double> FixCountRefLines(double L, int count) {
    std::vector<double> lines;
    if (count <= 0)
        return lines;
    // A count of 4 and an L of 100 give 25, 50 and 75 here, and 100 after the loop; a count of 1
    // gives L alone.
    for (int k = 0; k < count - 1; ++k)
        lines.push_back((k + 1) * L / count);
    lines.push_back(L);
    return lines;
}

}  // namespace quotes::charts

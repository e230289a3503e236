/*
 * Turns day series into line points and window maps in two passes: the first gathers the high,
 * low, reference, volume and open interest ranges over the shown days, the second fills each day's
 * glyph and sets its maps from them. The overlay functions work on a day 0 map that already has
 * its window and axis, and may change that axis. They therefore run after ScaleMinuteDays, and
 * again after each new run, which sets the day maps afresh.
 */
#include "quotes/charts/minute/MinuteScaling.h"

#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

namespace {

using widgets::TVirtualCoordinate;

// The running high starts far below ordinary quotes and the running low far above them, so a
// comparison with a real quote replaces either.
constexpr double kStartHigh = -999999999;
constexpr double kStartLow = 999999999;

double MinuteScalingAt(const std::vector<double>& ASeries, std::size_t j) {
    return j < ASeries.size() ? ASeries[j] : 0.0;
}

void MapRect(TVirtualCoordinate& AVC, const gfx::Rect& r) {
    AVC.SetMapOfWindow(r.left, r.bottom, r.right - r.left, r.bottom - r.top);
}

// The same window as another map.
void MapLike(TVirtualCoordinate& AVC, const TVirtualCoordinate& AOther) { MapRect(AVC, AOther.Rect()); }

// SetAxisInfo wants x length, y length, x minimum, y minimum; this helper takes the y minimum
// before the y length and starts x at 0.
void SetY(TVirtualCoordinate& AVC, int AScaleCount, double AOrg, double ALen) {
    AVC.SetAxisInfo(AScaleCount, ALen, 0, AOrg);
}

}  // namespace

void AdjustScaleToTick(TVirtualCoordinate& AVC, int APrecision, int AMinIndent) {
    // Counts the AMinIndent steps that fit in half the range, then compares one step with a tick.
    // Half range 0.03 with c = 5 and p = 100 gives a step of 0.006, under the tick of 0.01, so the
    // axis becomes 0.10 long, five ticks either side of the same centre.
    double a = AVC.WindowY2Logic(AMinIndent);
    const double b = AVC.YAxisLen() / 2;
    int c = a == 0 ? 0 : widgets::pixel::Trunc(b / a);
    // Under two grid steps of height the scale stays as it is: whole ticks
    // would give a range of zero length.
    if (c == 0)
        return;
    c = std::max(c, 2);
    a = b / c;
    const double p = APrecision == 0 ? 100.0 : double(APrecision);
    if (a * p < 1) {
        const double centre = AVC.LogicYMin() + b;
        AVC.SetAxisInfo(AVC.XAxisLen(), 2 * c / p, AVC.LogicXMin(), centre - c / p);
    }
}

void ScaleMinuteDays(const TMinuteScaleOptions& AOptions, const std::optional<TMinuteGlobalQuote>& AGlobal,
                     std::span<const TMinuteDayData> ADays, const gfx::Rect& APlot, TMinuteScaleResult& AResult) {
    TMinuteScaleResult& r = AResult;
    const int n = static_cast<int>(std::min<std::size_t>(ADays.size(), TMinuteDays::kMaxDays));
    r.Days.resize(static_cast<std::size_t>(n));
    r.High = kStartHigh;
    r.Low = kStartLow;
    r.Ref = 0;
    r.MaxVolume = -1;
    r.MaxPosition = -1;
    r.MinPosition = kStartLow;
    r.PrevPosition = 0;
    if (AGlobal) {
        r.Ref = AGlobal->PrevClose;
        r.High = AGlobal->TodayHigh;
        r.Low = AGlobal->TodayLow;
        if (AOptions.ShowPosition)
            r.PrevPosition = AGlobal->PrevPosition;
    }

    // First pass: the range of every day, the reference ends as the oldest
    // day's previous close.
    for (int d = 0; d < n; ++d) {
        const TMinuteDayData& day = ADays[static_cast<std::size_t>(d)];
        if (day.PrevClose != 0) {
            // A quote of 0 counts as missing: it never replaces a known high or low, while a high
            // or low still at 0 takes the first non-zero one, even a negative high that the plain
            // comparison would refuse.
            if (r.High < day.TodayHigh || (r.High == 0 && day.TodayHigh != 0))
                r.High = day.TodayHigh;
            if ((r.Low > day.TodayLow && day.TodayLow != 0) || (r.Low == 0 && day.TodayLow != 0))
                r.Low = day.TodayLow;
            // Days run from latest to oldest, so the last non-zero previous close wins and
            // overrides the global one.
            r.Ref = day.PrevClose;
        }
        if (d == 0 && AOptions.ShowLeadIndexLine)
            for (double v : day.LeadIndex) {
                if (v <= 0)
                    continue;
                if (v > r.High)
                    r.High = v;
                else if (v < r.Low)
                    r.Low = v;
            }
        const std::vector<double>& bars = AOptions.ShowVolume ? day.Volume : day.Amount;
        // The price count bounds the loop, so bars beyond the last price do not raise the volume
        // scale.
        for (std::size_t j = 0; j < day.Price.size(); ++j)
            r.MaxVolume = std::max(r.MaxVolume, std::max(MinuteScalingAt(bars, j), 0.0));
        if (AOptions.ShowPosition) {
            if (day.Position.empty()) {
                r.MinPosition = r.MaxPosition = r.PrevPosition;
            } else {
                for (double v : day.Position) {
                    r.MaxPosition = std::max(r.MaxPosition, v);
                    r.MinPosition = std::min(r.MinPosition, v);
                }
            }
        }
    }
    if (AOptions.AdjustPriceRange)
        AOptions.AdjustPriceRange(r.High, r.Low);
    // Ref divides the strength factor below, so it must not stay 0.
    if (r.Ref == 0)
        r.Ref = -1;
    // No bars at all (or none shown) still gives a scale the right way up.
    if (r.MaxVolume <= 0 || !AOptions.ShowVolumeOrAmount)
        r.MaxVolume = 1;

    // Second pass: the points and scales of every day.
    const int count = AOptions.ScaleCount;
    for (int d = 0; d < n; ++d) {
        const TMinuteDayData& day = ADays[static_cast<std::size_t>(d)];
        TMinuteDayGlyph& g = r.Days[static_cast<std::size_t>(d)];
        g.Price.clear();
        g.Average.clear();
        g.Volume.clear();
        g.Position.clear();
        g.Settle.clear();
        g.LeadIndex.clear();
        g.Bars.clear();
        // Without a previous close the day keeps empty lines, and so no strength bars, but still
        // gets its areas and scales.
        if (day.PrevClose != 0) {
            const std::size_t points = day.Price.size();
            const std::vector<double>& bars = AOptions.ShowVolume ? day.Volume : day.Amount;
            g.Price.reserve(points);
            g.Average.reserve(points);
            g.Volume.reserve(points);
            for (std::size_t j = 0; j < points; ++j) {
                const double p = day.Price[j];
                // Prices outside the gathered or adjusted range widen it again before this day's
                // map is set.
                if (p > r.High)
                    r.High = p;
                if (p < r.Low)
                    r.Low = p;
                g.Price.push_back(p);
                g.Average.push_back(MinuteScalingAt(day.Average, j));
                g.Volume.push_back(std::max(MinuteScalingAt(bars, j), 0.0));
            }
            if (d == 0 && AOptions.ShowLeadIndexLine)
                g.LeadIndex = day.LeadIndex;
            if (AOptions.ShowFuturePrice)
                for (std::size_t j = 0; j < points; ++j)
                    g.Settle.push_back(MinuteScalingAt(day.Settle, j));
            if (AOptions.ShowPosition)
                g.Position = day.Position;
        }

        g.Rects = GetDayRects(APlot, n, d);
        MapRect(g.vcMinute, g.Rects.rcPrice);
        MapRect(g.vcVolume, g.Rects.rcVolume);
        MapRect(g.vcPosition, g.Rects.rcVolume);

        // The farther end sets both halves, which keeps Ref in the middle: Ref 10, high 10.5 and
        // low 9.8 give h = 0.5 and an axis from 9.5 to 10.5. A flat range would have no height, so
        // it takes a tenth of Ref, here 9 to 11.
        double h = std::max(std::fabs(r.High - r.Ref), std::fabs(r.Low - r.Ref));
        if (std::fabs(h) < 0.000001 || (r.High == 0 && r.Low == 0))
            h = r.Ref * 0.1;
        SetY(g.vcMinute, count, r.Ref - h, 2 * h);
        AdjustScaleToTick(g.vcMinute, AOptions.Precision, AOptions.MinIndent);

        SetY(g.vcVolume, count, 0, r.MaxVolume);

        if (AOptions.ShowPosition) {
            double hp = std::max(std::fabs(r.MaxPosition - r.PrevPosition), std::fabs(r.MinPosition - r.PrevPosition));
            if (std::fabs(hp) < 0.000001)
                hp = r.PrevPosition * 0.1;
            SetY(g.vcPosition, count, r.PrevPosition - hp, 2 * hp);
            AdjustScaleToTick(g.vcPosition, AOptions.Precision, AOptions.MinIndent);
        }
        g.vcMinute.Recalc();
        g.vcVolume.Recalc();
        g.vcPosition.Recalc();

        if (AOptions.ShowLingXian) {
            // A strength value v stands at Ref + v * (H + Ref) / Ref.
            const double factor = (h + r.Ref) / r.Ref;
            // All bars start at the pixel row of Ref. With Ref 10 and h 0.5 the factor is 1.05, so
            // a strength of 0.2 ends at 10.21; a missing strength reads 0 and gives a bar without
            // height.
            const int base = g.vcMinute.Logic2Window({0, r.Ref}).y;
            g.Bars.reserve(g.Price.size());
            for (std::size_t j = 0; j < g.Price.size(); ++j) {
                const double v = MinuteScalingAt(day.Strength, j);
                const gfx::Point top = g.vcMinute.Logic2Window({double(j), r.Ref + v * factor});
                g.Bars.push_back({top.x, base, top.y, v});
            }
        }
    }

    r.Suspension = AGlobal ? widgets::pixel::Trunc(AGlobal->SuspensionMinutes) : 0;
    r.rcSuspension = {};
    if (n > 0) {
        const TMinuteDayGlyph& day0 = r.Days.front();
        r.rcSuspension = day0.Rects.rcPrice;
        r.rcSuspension.left += 1;
        r.rcSuspension.top += 1;
        // Above 120 the mark ends one point later: 120 minutes end at point 120, 130 at point 131.
        const int x = r.Suspension > 120 ? r.Suspension + 1 : r.Suspension;
        r.rcSuspension.right = day0.vcMinute.Logic2Window({double(x), 0}).x;
    }
}

void UnifyIndexScale(TVirtualCoordinate& AStock, TVirtualCoordinate& AIndex) {
    double cs = (AStock.LogicYMax() + AStock.LogicYMin()) / 2;
    if (cs == 0)
        cs = 0.00001;
    double ci = (AIndex.LogicYMax() + AIndex.LogicYMin()) / 2;
    if (ci == 0)
        ci = 0.00001;
    // The larger half range relative to its centre serves both maps, so equal percentages share a
    // height. A stock axis of 9 to 11 is 10% either way, an index axis of 2850 to 3150 only 5%;
    // the index becomes 2700 to 3300.
    const double ratio = std::max((AStock.LogicYMax() - cs) / cs, (AIndex.LogicYMax() - ci) / ci);
    AStock.SetAxisInfo(AStock.XAxisLen(), 2 * cs * ratio, AStock.LogicXMin(), cs - cs * ratio);
    AIndex.SetAxisInfo(AIndex.XAxisLen(), 2 * ci * ratio, AIndex.LogicXMin(), ci - ci * ratio);
}

void ScaleIndexOverlay(const TMinuteOverlayData& AIndex, int AScaleCount, TVirtualCoordinate& AStockDay0,
                       TVirtualCoordinate& AIndexVC) {
    MapLike(AIndexVC, AStockDay0);
    double mx = kStartHigh;
    double mn = kStartLow;
    for (double v : AIndex.Price) {
        if (v > mx)
            mx = v;
        else if (v < mn)
            mn = v;
    }
    const double pc = AIndex.PrevClose;
    // With a previous close the quote record's high and low set the range, not the series: 3000
    // with high 3060 and low 2970 gives 2940 to 3060.
    if (pc != 0) {
        const double h = std::max(std::fabs(AIndex.TodayHigh - pc), std::fabs(AIndex.TodayLow - pc));
        SetY(AIndexVC, AScaleCount, pc - h, 2 * h);
    } else {
        SetY(AIndexVC, AScaleCount, mn, mx - mn);
    }
    UnifyIndexScale(AStockDay0, AIndexVC);
}

bool ScaleIOPVOverlay(std::span<const double> AIOPV, double AOldestPrevClose, int AScaleCount,
                      TVirtualCoordinate& AStockDay0, TVirtualCoordinate& AIOPVVC) {
    if (AIOPV.empty())
        return false;
    MapLike(AIOPVVC, AStockDay0);
    double mx = kStartHigh;
    double mn = kStartLow;
    for (double v : AIOPV) {
        if (v > mx)
            mx = v;
        if (v < mn)
            mn = v;
    }
    const double ref = AOldestPrevClose;
    if (ref != 0) {
        // Both maps must end with the same axis for equal prices to share a row. Around ref 10,
        // IOPV values of 9.7 to 10.8 give f = 0.8; against a stock half range of 0.5 both axes
        // become 9.2 to 10.8. Had f been 0.3, the overlay would take the stock's 9.5 to 10.5.
        const double f = std::max(std::fabs(mx - ref), std::fabs(mn - ref));
        const double e = AStockDay0.YAxisLen() / 2;
        if (f > e) {
            SetY(AIOPVVC, AScaleCount, ref - f, 2 * f);
            AStockDay0.SetAxisInfo(AStockDay0.XAxisLen(), 2 * f, AStockDay0.LogicXMin(), ref - f);
        } else {
            SetY(AIOPVVC, AScaleCount, ref - e, AStockDay0.YAxisLen());
        }
    } else {
        // Without a reference the overlay spans its own minimum to maximum, and the stock's map
        // keeps its axis.
        SetY(AIOPVVC, AScaleCount, mn, mx - mn);
    }
    return true;
}

}  // namespace quotes::charts

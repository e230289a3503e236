/*
 * Lays out one day's plot in a fixed order: margins first, then the split into price and volume
 * areas, the two maps on those areas, and last the axis values and the tick grid. The small
 * helpers below supply the title's change and the kept date.
 */
#include "quotes/charts/minute/MinuteFixLogic.h"

#include "quotes/charts/minute/MinuteScaling.h"
#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

namespace {

void MinuteFixLogicMapRect(widgets::TVirtualCoordinate& AVC, const gfx::Rect& r) {
    AVC.SetMapOfWindow(r.left, r.bottom, r.right - r.left, r.bottom - r.top);
}

}  // namespace

TMinuteFixLayout LayoutMinuteFix(const TMinuteFixInput& AIn) {
    TMinuteFixLayout out;
    const gfx::Rect& c = AIn.Client;
    out.rcGlyph = {c.left + 50, c.top + 18, c.right - (AIn.ShowRightText ? 50 : 18), c.bottom - 18};

    // Start values beyond real data let the first price replace them; without volumes the maximum
    // stays negative, which later selects a volume axis of length 1.
    double high = -999999999;
    double low = 999999999;
    double maxVolume = -999999999;
    for (std::size_t i = 0; i < AIn.Price.size(); ++i) {
        high = std::max(high, AIn.Price[i]);
        low = std::min(low, AIn.Price[i]);
        if (i < AIn.Volume.size())
            maxVolume = std::max(maxVolume, AIn.Volume[i]);
    }

    const gfx::Rect& g = out.rcGlyph;
    out.rcPrice = {g.left, g.top, g.right, g.top + widgets::pixel::RoundHalfEven(g.height() * 2 / 3.0)};
    out.rcVolume = {g.left, out.rcPrice.bottom, g.right, g.bottom};
    MinuteFixLogicMapRect(out.vcMinute, out.rcPrice);
    MinuteFixLogicMapRect(out.vcVolume, out.rcVolume);

    if (AIn.PrevClose < 0.000001) {
        out.PrevClose = 0;
        out.vcMinute.SetAxisInfo(AIn.ScaleCount, 10, 0, 0);
    } else {
        const double p = AIn.PrevClose;
        out.PrevClose = p;
        high = std::max(high, AIn.TodayHigh);
        low = std::min(low, AIn.TodayLow);
        // The larger distance sets both halves: a previous close of 10 with high 10.5 and low 9.8
        // gives d = 0.5 and an axis from 9.5 to 10.5.
        double d = std::max(std::fabs(high - p), std::fabs(low - p));
        // Prices that never leave the previous close span ten per cent of it.
        if (d < 0.000001)
            d = p * 0.1;
        out.vcMinute.SetAxisInfo(AIn.ScaleCount, 2 * d, 0, p - d);
    }
    const double volumeLen = maxVolume <= 0 || !AIn.ShowVolumeOrAmount ? 1 : maxVolume;
    out.vcVolume.SetAxisInfo(AIn.ScaleCount, volumeLen, 0, 0);
    // The price grid keeps 20-pixel steps on whole ticks.
    AdjustScaleToTick(out.vcMinute, AIn.Precision, 20);
    out.vcMinute.Recalc();
    return out;
}

double MinuteFixChange(double APrice, double APrevClose) {
    if (APrevClose == 0 || APrice < 0.000001)
        return 0;
    return (APrice - APrevClose) / APrevClose;
}

bool MinuteFixShowsFullTitle(int APlotWidth) { return APlotWidth > 155; }

// Today is stored as 0, so choosing today while 0 is kept reports no change.
int MinuteFixHisDate(int AChosenYyyymmdd, int ATodayYyyymmdd, int AKept, bool& AChanged) {
    const int date = AChosenYyyymmdd == ATodayYyyymmdd ? 0 : AChosenYyyymmdd;
    AChanged = date != AKept;
    return AChanged ? date : AKept;
}

}  // namespace quotes::charts

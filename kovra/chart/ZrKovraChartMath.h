#pragma once

#include <cmath>

#include "kovra/chart/ZrKovraChart.h"
#include "kovra/core/ZrKovraDates.h"

// Where series values and dates land: the mapping the series, the stacked
// bricks and the hit tests share.
namespace kovra {

struct TPaneScale {
    double S = 0, E = 0;
    bool Log = false, Rev = false;
    int Top = 0, Bottom = 0;

    double t(double v) const { return Log ? std::log10(v) : v; }
    int h() const { return Bottom - Top; }
    // The pixel y of a scale value (already a logarithm on a log axis).
    int YOfScale(double tv) const {
        const double r = (tv - S) / (E - S);
        return Rev ? KovraRound(Top + r * h()) : KovraRound(Bottom - r * h());
    }
    int Y(double v) const { return YOfScale(t(v)); }
    bool Degenerate() const { return E == S; }
};

inline TPaneScale PaneScaleOf(const TZrKovraVerticalAxis& AAxis, const gfx::Rect& ARect) {
    return {AAxis.StartValue, AAxis.EndValue, AAxis.IsLogarithmic(), AAxis.IsReversed(), ARect.top, ARect.bottom};
}

// The fraction of the date axis at which a day lands.
inline double DateFraction(const TZrKovraHorizontalAxis& AAxis, int ADay) {
    const double ds = AAxis.StartValue, de = AAxis.EndValue;
    if (AAxis.AxisMode == TZrKovraHorizontalAxisMode::hamEveryday)
        return (ADay - ds) / (de - ds);
    const int all = CountWorkdaysBetween(int(ds), int(de));
    return all == 0 ? 0.0 : double(CountWorkdaysBetween(int(ds), ADay)) / all;
}

inline double DateX(const TZrKovraHorizontalAxis& AAxis, int ADay) {
    return AAxis.LeftAxisX + DateFraction(AAxis, ADay) * (AAxis.RightAxisX - AAxis.LeftAxisX);
}

}  // namespace kovra

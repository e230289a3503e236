#pragma once

// The fixed minute chart's pure steps: its plot and the price and volume
// maps of one day (symmetric about the previous close, the grid on whole
// ticks), the change shown in its title, which title fits, and the history
// date it keeps. Pure steps: they keep no state, so they are safe on any
// thread.

#include "platform/gfx/Geometry.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <span>
#include <vector>

namespace quotes::charts {

struct TMinuteFixInput {
    gfx::Rect Client;  // the control's client rectangle
    bool ShowRightText = false;
    bool ShowVolumeOrAmount = true;
    int ScaleCount = 0;
    int Precision = 100;  // ticks per unit (100 for own sessions)
    // The day's quote record.
    double PrevClose = 0;
    double TodayHigh = 0;
    double TodayLow = 0;
    std::span<const double> Price;   // 201
    std::span<const double> Volume;  // 203, or 202 for amounts
};

struct TMinuteFixLayout {
    gfx::Rect rcGlyph;
    gfx::Rect rcPrice;
    gfx::Rect rcVolume;
    widgets::TVirtualCoordinate vcMinute;
    widgets::TVirtualCoordinate vcVolume;
    double PrevClose = 0;  // 0 without a record: the axis runs 0 .. 10
};

TMinuteFixLayout LayoutMinuteFix(const TMinuteFixInput& AIn);

// The title's change (p - c) / c; 0 without a previous close or a price.
double MinuteFixChange(double APrice, double APrevClose);
// The title with price and change fits a plot wider than 155 pixels.
bool MinuteFixShowsFullTitle(int APlotWidth);
// The date kept for a chosen day: 0 for today. AChanged tells whether it
// differs from the one kept (only then is data requested).
int MinuteFixHisDate(int AChosenYyyymmdd, int ATodayYyyymmdd, int AKept, bool& AChanged);

}  // namespace quotes::charts

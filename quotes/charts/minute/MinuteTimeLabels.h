#pragma once

// Where the time labels of a minute axis go: under the plot of the intraday
// and fixed charts and along the top of the chart container. Each label is
// centred on its mark's pixel; a label closer than 10 pixels to the end of
// the last one drawn is left out (the first is always drawn). Over several
// days a day's start shows its date, its session breaks their times where
// the day draws its middle lines, and only day 0 shows its close.
// Pure steps: they keep no state, so they are safe on any thread.

#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {

struct TTimeLabel {
    std::string Text;
    int X = 0;             // left edge of the text
    int Width = 0;         // the text's width
    bool DateBox = false;  // a day's date, drawn on a filled box
};

using TTextWidth = std::function<int(std::string_view)>;

// Every mark's Name at the pixel of its block's start in AVC.
std::vector<TTimeLabel> LayoutDayTimeLabels(const TScaleInfoList& AList, const widgets::TVirtualCoordinate& AVC,
                                            const TTextWidth& AWidth);

struct TTimeLabelDay {
    const widgets::TVirtualCoordinate* VC = nullptr;  // none: the day is skipped
    int Date = 0;                                     // yyyymmdd; 0: the mark's Name
    bool DrawMiddleLine = false;
    bool IsDayZero = false;
};

// The days from the oldest to day 0.
std::vector<TTimeLabel> LayoutMultiDayTimeLabels(const TScaleInfoList& AList, std::span<const TTimeLabelDay> ADays,
                                                 const TTextWidth& AWidth);

// "YY-MM-dd" of a date yyyymmdd.
std::string ShortDateText(int AYyyymmdd);

}  // namespace quotes::charts

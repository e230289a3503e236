#pragma once

// The world clocks' steps: a city's time from the server clock, the
// global clock's digit size and the clock container's count, cities and
// zoom.

#include "core/contracts/ZrTypes.h"

#include <string>
#include <vector>

namespace quotedata {
class IZrWorldClock;
}

namespace quotes::content {

// The time at `toCity` ("hh:nn:ss") of the server time `now` given at
// `fromCity`; an unknown city counts as offset 0 without summer time.
std::string CityTimeText(quotedata::IZrWorldClock& clock, const std::string& fromCity, const std::string& toCity,
                         TDateTime now);

// A global clock's digit height: 12..500.
int ClampClockFontHeight(int v);

// The container's default cities.
inline constexpr const char* kDefaultClockCitys = "北京,东京,芝加哥,纽约,伦敦,法兰克福,孟买";

// The starting city of clock i: the last item of `citys` equal to entry i
// of `showCitys`, else the first item; empty for no cities.
std::string ClockStartCity(const std::string& citys, const std::string& showCitys, int i);

// The container's arithmetic.
struct ClockZoom {
    int maxCount = 9;
    int curCount = 5;
    double initWidth = 0;  // width of one clock at the last reset
    double rate = 1.0;     // the user's zoom

    // The count clamped to 1..maxCount; true when it changed.
    bool SetCurClockCount(int v);
    // Up (38) shows one clock less, Down (40) one more.
    void OnKeyDown(int key);
    // Ctrl+wheel: 1.1 or 0.9, kept so the digits stay 12..500.
    void OnWheel(bool up, int widgetWidth);
    // Size change: the width of one clock; the first sets initWidth.
    void OnSize(int widgetWidth);
    // The clocks' digit height for the widget's width.
    int FontHeight(int widgetWidth) const;
    // The effective scale as decimal text, "1" before the first layout.
    std::string ChangeRateString(int widgetWidth) const;
    // Sets the zoom from decimal text (1 when it is not a number).
    void SetChangeRateString(const std::string& text);
};

// The city boxes' height for the widget height: 20..40.
int ClockBoxHeight(int widgetHeight);

}  // namespace quotes::content

/*
 * Computes what the world clock widgets show: a city's time, the city each clock starts with, and
 * the number and digit size of the clocks in a container. The zoom keeps three values that work
 * together: the clock count, the width of one clock at the first layout, and the user's rate.
 * Digit height is 24 times the rate times the current clock width over that first width, so the
 * count and the widget width scale the digits too. OnSize must run once before wheel steps are
 * bounded.
 */
#include "quotes/content/WorldClocks.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotes/content/ContentText.h"
#include "widgets/UGraphicsUtil.h"

#include <algorithm>

namespace quotes::content {

std::string CityTimeText(quotedata::IZrWorldClock& clock, const std::string& fromCity, const std::string& toCity,
                         TDateTime now) {
    hqcalc::TTimeZoneInfo from{}, to{};
    if (!clock.GetTimeZoneInfoByCity(fromCity, from))
        from = {};
    // A failed lookup resets the entry, so nothing it may have written is used as an offset.
    if (!clock.GetTimeZoneInfoByCity(toCity, to))
        to = {};
    clock.ShiftDateTimeEx(from.TimeZone, to.TimeZone, now);
    return core::format::FormatDateTime("hh:nn:ss", now);
}

int ClampClockFontHeight(int v) { return std::clamp(v, 12, 500); }

std::string ClockStartCity(const std::string& citys, const std::string& showCitys, int i) {
    if (citys.empty())
        return {};
    std::vector<std::string> items, shown;
    // Empty entries are kept, so "a,,b" gives three items and the positions still match the clock
    // numbers.
    const auto split = [](const std::string& s, std::vector<std::string>& out) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = s.find(',', from);
            out.push_back(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                return;
            from = comma + 1;
        }
    };
    split(citys, items);
    if (!showCitys.empty())
        split(showCitys, shown);
    std::string start = items.front();
    if (i >= 0 && static_cast<std::size_t>(i) < shown.size())
        for (const std::string& item : items)
            if (item == shown[static_cast<std::size_t>(i)])
                start = item;
    return start;
}

bool ClockZoom::SetCurClockCount(int v) {
    // The inner max keeps the bounds in order for a maxCount below 1, and a count of at least 1
    // keeps the width divisions below valid.
    v = std::clamp(v, 1, std::max(1, maxCount));
    const bool changed = v != curCount;
    curCount = v;
    return changed;
}

void ClockZoom::OnKeyDown(int key) {
    if (key == 38)
        SetCurClockCount(curCount - 1);
    else if (key == 40)
        SetCurClockCount(curCount + 1);
}

void ClockZoom::OnSize(int widgetWidth) {
    const double w = static_cast<double>(widgetWidth) / curCount;
    if (initWidth == 0)
        initWidth = w;
}

void ClockZoom::OnWheel(bool up, int widgetWidth) {
    rate *= up ? 1.1 : 0.9;
    if (initWidth == 0)
        return;
    // With a first width of 100 and one clock now 500 wide, a is 5, so the rate stays within 0.1
    // and about 4.17: 5 * 0.1 * 24 = 12 and 5 * 4.17 * 24 = 500.
    const double a = static_cast<double>(widgetWidth) / curCount / initWidth;
    if (a <= 0)
        return;
    if (rate < 0.5 / a)
        rate = 0.5 / a;
    else if (rate > (500.0 / 24) / a)
        rate = (500.0 / 24) / a;
}

int ClockZoom::FontHeight(int widgetWidth) const {
    if (initWidth == 0)
        return widgets::RoundEven(rate * 24);
    return widgets::RoundEven(static_cast<double>(widgetWidth) / curCount / initWidth * rate * 24);
}

std::string ClockZoom::ChangeRateString(int widgetWidth) const {
    if (initWidth == 0)
        return "1";
    return core::format::FloatToStr(static_cast<double>(widgetWidth) / curCount / initWidth * rate);
}

void ClockZoom::SetChangeRateString(const std::string& s) { rate = platform::text::parseDecimal(s).value_or(1.0); }

int ClockBoxHeight(int widgetHeight) { return std::clamp(widgets::RoundEven(widgetHeight / 3.0), 20, 40); }

}  // namespace quotes::content

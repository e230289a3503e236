#pragma once

// The axis collection of one chart: six value-axis settings (left and right
// of each plot image), the working axes of the current layout, the comma-list
// properties that set the six at once, and the value-label text.

#include "Components/tzmchart/uZrChartTypes.h"

#include <array>
#include <string>
#include <vector>

namespace tzmchart {

class TAllAxis {
public:
    explicit TAllAxis(TGlobal& gb) : GB(gb) {}

    int LeftAxisScaleLength = 0;
    int RightAxisScaleLength = 0;
    TFont LeftAxisFont;
    TFont RightAxisFont;
    TGlobal& GB;
    // The working axes of the current layout.
    std::vector<TAxisLeft> Axis;
    // [axis position][image position].
    std::array<std::array<TAxisLeft, 3>, 2> AxisData{};

    TAxisLeft& Data(TAxisPosition ap, TImgPosition ip) { return AxisData[std::size_t(ap)][std::size_t(ip)]; }
    const TFont& FontOf(TAxisPosition ap) const { return ap == TAxisPosition::apLeft ? LeftAxisFont : RightAxisFont; }
    int ScaleLengthOf(TAxisPosition ap) const {
        return ap == TAxisPosition::apLeft ? LeftAxisScaleLength : RightAxisScaleLength;
    }

    // Comma lists of six items in the order left-top, left-center,
    // left-bottom, right-top, right-center, right-bottom. A list is checked
    // whole before anything is applied: false, and nothing changed, when it
    // has fewer than six items or an item is not a number.
    const std::string& AxisName() const { return FAxisName; }
    const std::string& AxisAutoBoundString() const { return FAxisAutoBoundString; }
    const std::string& AxisLogString() const { return FAxisLogString; }
    const std::string& AxisMaxyString() const { return FAxisMaxyString; }
    const std::string& AxisMinyString() const { return FAxisMinyString; }
    const std::string& AxisUnitString() const { return FAxisUnitString; }
    bool SetAxisName(const std::string& s);
    bool SetAxisAutoBoundString(const std::string& s);
    bool SetAxisLogString(const std::string& s);
    bool SetAxisMaxyString(const std::string& s);
    bool SetAxisMinyString(const std::string& s);
    bool SetAxisUnitString(const std::string& s);

private:
    std::string FAxisName, FAxisAutoBoundString, FAxisLogString, FAxisMaxyString, FAxisMinyString, FAxisUnitString;
};

// A comma text split as a string list reads it: items separated by commas,
// double-quoted items may hold commas ("" for a quote).
std::vector<std::string> SplitCommaText(std::string_view s);
std::string JoinCommaText(const std::vector<std::string>& items);

// The text of one value label of `ax`: `widthy` the span of the axis, `y` the
// value, `dot` the least number of decimals. `plotHeight` is the height of
// the plot frame (AxisY2 - AxisY1).
std::string GetFloatStr(const TAxisLeft& ax, double widthy, double y, int dot, int plotHeight);

}  // namespace tzmchart

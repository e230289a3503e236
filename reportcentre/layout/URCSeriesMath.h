#pragma once

#include <optional>
#include <span>
#include <string_view>

// The numbers behind the layouts' chart series: a point's value from its
// text and the fitted range and step of a vertical axis. Qt-free.
namespace reportcentre::layout {

struct TURCPointValue {
    double Value = 0;
    bool IsNull = false;
};

// "-" and an empty text are null points; any other text must be a number
// (EConvertError otherwise).
TURCPointValue PointValueOf(std::string_view AText);

struct TURCAxisRange {
    double Min = 0;
    double Max = 0;
    double Step = 0;  // 0: the chart's automatic step
};

// The range of an axis over all values of its series, with head room; none
// (the axis back to automatic) when the values give no span.
std::optional<TURCAxisRange> AdjustAxisRange(std::span<const double> AValues);
// A tenth of the span, rounded to a readable step; 0 below 10.
double AxisStep(double AMin, double AMax);

}  // namespace reportcentre::layout

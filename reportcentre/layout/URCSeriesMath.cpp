/*
 * Turns a cell's text into a chart point and fits a vertical axis around the values of its series.
 * AdjustAxisRange widens the extremes first and then passes the widened range to AxisStep, so the
 * step matches the axis shown. No state is kept between calls.
 */
#include "reportcentre/layout/URCSeriesMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace reportcentre::layout {

TURCPointValue PointValueOf(std::string_view AText) {
    const std::string_view text = platform::text::trim(AText, " ");
    if (text.empty() || text == "-")
        return {0, true};
    const std::optional<double> v = platform::text::parseDecimal(text);
    if (!v)
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return {*v, false};
}

double AxisStep(double AMin, double AMax) {
    // A span of 12345 gives 1235 after rounding and a step of 1200; a span of 670 gives 67 and
    // then 65.
    const long long m = std::llabs(std::llround((AMax - AMin) / 10.0));
    if (m >= 1000)
        return static_cast<double>(m / 100 * 100);
    if (m >= 500)
        return static_cast<double>(m / 50 * 50);
    if (m >= 100)
        return static_cast<double>(m / 10 * 10);
    if (m >= 50)
        return static_cast<double>(m / 5 * 5);
    if (m >= 10)
        return static_cast<double>(m);
    return 0;
}

std::optional<TURCAxisRange> AdjustAxisRange(std::span<const double> AValues) {
    if (AValues.empty())
        return std::nullopt;
    double max = *std::max_element(AValues.begin(), AValues.end());
    double min = *std::min_element(AValues.begin(), AValues.end());
    // Equal values get zero as the other end, so a lone 5 spans 0 to 6.
    if (max == min) {
        if (max > 0)
            min = 0;
        else if (max < 0)
            max = 0;
    }
    // The lower bound is worked from the unwidened maximum: 100 and 200 become 50 and 220, not 40
    // and 220.
    const double max0 = max;
    if (max >= 0 && min >= 0) {
        max += (max - min) / 5;
        min = std::max(0.0, min - (max0 - min) / 2);
    } else if (max < 0 && min < 0) {
        max = std::min(0.0, max + (max - min) / 2);
        min -= (max0 - min) / 5;
    } else {
        max += max / 10;
        min -= std::fabs(min) / 10;
    }
    if (max == min)
        return std::nullopt;
    return TURCAxisRange{min, max, AxisStep(min, max)};
}

}  // namespace reportcentre::layout

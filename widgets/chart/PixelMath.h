#pragma once

// Conversions of chart values to pixels, held inside a range no drawing
// reaches, so that a huge or undefined value never overflows an int.

#include <cmath>

namespace widgets::pixel {

inline constexpr double kLimit = 1e9;

// Toward zero; NaN gives 0.
inline int Trunc(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, v))));
}

// Half to even, as the FPU rounds; NaN gives 0.
inline int RoundHalfEven(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::nearbyint(std::fmax(-kLimit, std::fmin(kLimit, v))));
}

}  // namespace widgets::pixel

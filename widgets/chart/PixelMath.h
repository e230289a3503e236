#pragma once

// Conversions of chart values to pixels, held inside a range no drawing
// reaches, so that a huge or undefined value never overflows an int.

#include <cmath>

namespace widgets::pixel {

inline constexpr double kLimit = 1e9;

// v held inside the limits (v not NaN). Comparisons, not fmin and fmax:
// those are library calls here, and every bar's rows and column pass
// through this.
inline double Clamped(double v) { return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v); }

// Toward zero; NaN gives 0. The conversion itself truncates.
inline int Trunc(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(Clamped(v));
}

// Half to even, as the FPU rounds; NaN gives 0.
inline int RoundHalfEven(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::nearbyint(Clamped(v)));
}

}  // namespace widgets::pixel

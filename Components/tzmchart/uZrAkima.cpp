/*
 * Turns knots into cubic pieces: it checks the input, takes the slope of each chord and the turn
 * between neighbouring chords, derives a slope for each knot, then writes one piece per interval.
 * Two pieces that meet at a knot use the same value and slope there, so the curve has no kink.
 * Nothing is kept between calls.
 */
#include "Components/tzmchart/uZrAkima.h"

#include <cmath>
#include <cstddef>

namespace tzmchart {

namespace {

// The slope at t of the parabola through (x0, f0), (x1, f1), (x2, f2).
double ParabolaSlope(double t, double x0, double f0, double x1, double f1, double x2, double f2) {
    // With the origin moved to x0 the parabola is f0 + b*t + a*t*t; the three x values must
    // differ, or a division by zero follows. For (0,0), (1,1), (2,4) a is 1 and b is 0, so the
    // slope at 2 is 4.
    t -= x0;
    x1 -= x0;
    x2 -= x0;
    const double a = (f2 - f0 - x2 / x1 * (f1 - f0)) / (x2 * x2 - x1 * x2);
    const double b = (f1 - f0 - a * x1 * x1) / x1;
    return 2 * a * t + b;
}

}  // namespace

std::vector<TAkimaPiece> BuildAkimaSpline(const std::vector<double>& xs, const std::vector<double>& ys) {
    const std::size_t n = xs.size();
    if (n < 5 || ys.size() != n)
        return {};
    // Refusing equal as well as falling xs keeps every chord width below above zero.
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]) || (i > 0 && !(xs[i] > xs[i - 1])))
            return {};
    // Chord slopes, and how much the chords turn at each knot.
    std::vector<double> m(n - 1), w(n - 1, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i)
        m[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
    for (std::size_t i = 1; i + 1 < n; ++i)
        w[i] = std::fabs(m[i] - m[i - 1]);
    std::vector<double> d(n);
    for (std::size_t i = 2; i + 2 < n; ++i) {
        // Chord slopes 0, 0, 1, 3 around knot 2 give turns of 0 and 2, hence slope 0: the straight
        // side wins.
        if (w[i - 1] + w[i + 1] != 0)
            d[i] = (w[i + 1] * m[i - 1] + w[i - 1] * m[i]) / (w[i + 1] + w[i - 1]);
        else  // no turn on either side: the chords weighted by the other's width
            d[i] = ((xs[i + 1] - xs[i]) * m[i - 1] + (xs[i] - xs[i - 1]) * m[i]) / (xs[i + 1] - xs[i - 1]);
    }
    d[0] = ParabolaSlope(xs[0], xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
    d[1] = ParabolaSlope(xs[1], xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
    d[n - 2] = ParabolaSlope(xs[n - 2], xs[n - 3], ys[n - 3], xs[n - 2], ys[n - 2], xs[n - 1], ys[n - 1]);
    d[n - 1] = ParabolaSlope(xs[n - 1], xs[n - 3], ys[n - 3], xs[n - 2], ys[n - 2], xs[n - 1], ys[n - 1]);
    std::vector<TAkimaPiece> pieces;
    pieces.reserve(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = xs[i + 1] - xs[i];
        const double dy = ys[i + 1] - ys[i];
        pieces.push_back({xs[i], xs[i + 1], ys[i], d[i], (3 * dy - (2 * d[i] + d[i + 1]) * h) / (h * h),
                          (-2 * dy + (d[i] + d[i + 1]) * h) / (h * h * h)});
    }
    return pieces;
}

}  // namespace tzmchart

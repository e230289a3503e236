/*
 * Computes where two kinds of price axis put their reference lines, one by truncating a sixth of
 * the range, the other by asking the grid-step library.
 */
#include "quotes/charts/PriceAxis.h"

#include "outside/Ctulo/Ctulo.h"
#include "widgets/chart/PixelMath.h"

#include <cmath>

namespace quotes::charts {

using widgets::pixel::RoundHalfEven;

// For bottom 10.03 and length 1.5, s is 0.25; one decimal is the first scale at which it rounds to
// at least 1, so the step is 0.2 and the values run from 10.0 to 12.2.
std::vector<double> RoundGraduationRefLines(double bottom, double length) {
    std::vector<double> lines;
    const double s = length / 6;
    if (!(s > 0) || !std::isfinite(s) || !std::isfinite(bottom))
        return lines;
    int k = 0;
    while (k <= 10 && std::nearbyint(s * std::pow(10.0, k)) < 1)
        ++k;
    const double scale = std::pow(10.0, k);
    const double step = std::trunc(s * scale) / scale;
    const double start = std::trunc(bottom * scale) / scale;
    for (int j = 0; j < 12; ++j)
        lines.push_back(start + j * step);
    return lines;
}

std::vector<double> AutoGraduationRefLines(TCtuloGrad* grad, int pixels, double bottom, double length) {
    const int c = RoundHalfEven(pixels / 11.0);
    grad_setgradcount(grad, c, 3);
    grad_setrange(grad, bottom + length, bottom);
    bool ok = grad_calc(grad);
    if (!ok) {
        grad_setgradcount(grad, c, 2);
        ok = grad_calc(grad);
    }
    if (!ok || !(grad_getstep(grad) > 0))
        return {bottom, bottom + length / 2, bottom + length};
    const double step = grad_getstep(grad);
    // Both ends count: 10 to 12 by 0.5 gives 4 + 1 = 5 values.
    const int n = RoundHalfEven((grad_getroundmax(grad) - grad_getroundmin(grad)) / step) + 1;
    std::vector<double> lines;
    for (int j = 0; j < n; ++j)
        lines.push_back(grad_getroundmax(grad) - j * step);
    return lines;
}

}  // namespace quotes::charts

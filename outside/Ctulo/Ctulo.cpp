/*
 * Finds round graduations for a value axis: the caller sets the counts and the range on a heap
 * object, runs grad_calc, then reads back the step and the end graduations. grad_calc must run
 * again after either setter, since the setters leave the earlier results standing. The setters
 * ignore a null object and the getters answer 0 for it.
 */
#include "outside/Ctulo/Ctulo.h"

#include <cmath>
#include <initializer_list>

struct TCtuloGrad {
    int MaxCount = 0;
    int MinCount = 0;
    double Top = 0;
    double Bottom = 0;
    double RoundMax = 0;
    double RoundMin = 0;
    double Step = 0;
};

TCtuloGrad* grad_create() { return new TCtuloGrad; }

void grad_free(TCtuloGrad* grad) { delete grad; }

void grad_setgradcount(TCtuloGrad* grad, int maxCount, int minCount) {
    if (grad == nullptr)
        return;
    grad->MaxCount = maxCount;
    grad->MinCount = minCount;
}

void grad_setrange(TCtuloGrad* grad, double top, double bottom) {
    if (grad == nullptr)
        return;
    // fmax and fmin pass over a NaN, so one NaN end makes both ends equal and grad_calc fails on
    // the zero span.
    grad->Top = std::fmax(top, bottom);
    grad->Bottom = std::fmin(top, bottom);
}

bool grad_calc(TCtuloGrad* grad) {
    if (grad == nullptr)
        return false;
    grad->RoundMax = grad->RoundMin = grad->Step = 0;
    const double span = grad->Top - grad->Bottom;
    if (!std::isfinite(span) || span <= 0 || grad->MaxCount < 1 || grad->MinCount > grad->MaxCount)
        return false;
    // Start one decade below the span divided by the most graduations, so
    // the first fitting step is the smallest.
    double decade = std::pow(10.0, std::floor(std::log10(span / grad->MaxCount)) - 1);
    // For 0 to 10 with at most 5 graduations the search starts at 0.1; steps 1 and 2 give 11 and 6
    // graduations, and 5 fits with 0, 5, 10.
    for (int round = 0; round < 8; ++round, decade *= 10) {
        for (double m : {1.0, 2.0, 5.0}) {
            const double step = m * decade;
            // A hair of tolerance keeps graduations that lie on the range's
            // ends despite rounding of the division.
            const double lo = std::ceil(grad->Bottom / step - 1e-9) * step;
            const double hi = std::floor(grad->Top / step + 1e-9) * step;
            if (hi < lo)
                continue;
            const long long count = std::llround((hi - lo) / step) + 1;
            if (count > grad->MaxCount)
                continue;
            if (count < grad->MinCount)
                return false;
            grad->RoundMin = lo;
            grad->RoundMax = hi;
            grad->Step = step;
            return true;
        }
    }
    return false;
}

double grad_getroundmax(const TCtuloGrad* grad) { return grad ? grad->RoundMax : 0; }
double grad_getroundmin(const TCtuloGrad* grad) { return grad ? grad->RoundMin : 0; }
double grad_getstep(const TCtuloGrad* grad) { return grad ? grad->Step : 0; }

#pragma once

// Reference values of the price axis kinds that choose their own steps: the
// rounded axis (twelve values from a truncated sixth of the range) and the
// automatic axis (rounded steps from the grid-step library). Pure steps: they
// keep no state, so they are safe on any thread.

#include <vector>

struct TCtuloGrad;

namespace quotes::charts {

// Twelve values from the truncated bottom by a truncated sixth of the range;
// none for an empty range.
std::vector<double> RoundGraduationRefLines(double bottom, double length);

// The automatic axis over `pixels` rows: values from the rounded maximum
// down by the step, or the bottom, middle and top when no step fits.
// `grad` is the pane's grid-step object.
std::vector<double> AutoGraduationRefLines(TCtuloGrad* grad, int pixels, double bottom, double length);

}  // namespace quotes::charts

#pragma once

// Stand-in for the outside grid-step library: a rounded scale for a value
// axis. Steps are searched in the 1-2-5 series; the smallest step whose
// graduations inside the range number at most the asked maximum wins, and
// the calculation fails when even that gives fewer than the asked minimum,
// or when the range is empty or not finite. Not thread-safe per object.

struct TCtuloGrad;

TCtuloGrad* grad_create();
void grad_free(TCtuloGrad* grad);
// At most `maxCount` and at least `minCount` graduations.
void grad_setgradcount(TCtuloGrad* grad, int maxCount, int minCount);
// The range in either order.
void grad_setrange(TCtuloGrad* grad, double top, double bottom);
// True when a step fits; the getters then answer the graduations found.
bool grad_calc(TCtuloGrad* grad);
// The highest and lowest graduation inside the range, and the step (> 0).
double grad_getroundmax(const TCtuloGrad* grad);
double grad_getroundmin(const TCtuloGrad* grad);
double grad_getstep(const TCtuloGrad* grad);

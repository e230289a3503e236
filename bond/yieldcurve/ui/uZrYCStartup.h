#pragma once

// The yield curves' start-up: the curve models, the space links and the
// page of "YC" (3701) with the bond page manager.
void registerStartupYieldCurve();

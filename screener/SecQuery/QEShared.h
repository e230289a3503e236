#pragma once

#include <functional>

#include "core/contracts/ZrInterface.h"

class TZrUserAddInBase;

// The screener's one way into the application and its clock.
namespace screener::secquery {

// The data-cube add-in the screener is compiled into (set by that add-in,
// cleared with null before it goes); the screener reaches the context, the
// shared cache and the trading calendar only through it.
void SetDataCubeAddIn(TZrUserAddInBase* AAddIn);
ZrPtr<TZrUserAddInBase> GetDataCubeAddIn();

// The moment the screener and its scripts see as now: a date-time in the
// servers' zone (UTC+8), never the machine's. Tests set a fixed clock; an
// empty function restores the system clock.
void SetScreenerClock(std::function<double()> AClock);
double ScreenerNow();

}  // namespace screener::secquery

#pragma once

// Hands a page frame what it reaches through the application context and
// its shared cache: the stock-type manager, the sectors, the current
// security and sector, the user-sector order, the HTTP channel, the
// command manager and the user's ID. A service the cache lacks when the
// frame is made stays unset, and the frame's calls on it do nothing (or
// log that it is not available).

#include "core/contracts/ZrInterface.h"

class IZrContext;

namespace widgets {

class TGraphicsFrameEx;

void WireContextServices(TGraphicsFrameEx& AFrame, const ZrPtr<IZrContext>& AContext);

}  // namespace widgets

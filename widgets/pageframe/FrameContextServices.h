#pragma once

// Hands a page frame what it reaches through the application context and
// its shared cache: the stock-type manager, the securities and sectors, the
// current security and sector, the user-sector order, the HTTP channel, the
// command manager, the user's ID, the session's servers, browser pages and
// the master page's window. A service the cache lacks when the
// frame is made stays unset, and the frame's calls on it do nothing (or
// log that it is not available).

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

#include <functional>

class IZrContext;

namespace widgets {

class TGraphicsFrameEx;

void WireContextServices(TGraphicsFrameEx& AFrame, const ZrPtr<IZrContext>& AContext);

// Gives the top-level window above a window handle the focus and brings it
// to the front; false when the handle names no live window. The window
// layer sets it once at start-up (the frames know no windowing system);
// unset, frames cannot reach the application's main window.
using TWindowActivator = std::function<bool(ZrHandle)>;
void SetWindowActivator(TWindowActivator AActivator);

}  // namespace widgets

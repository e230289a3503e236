#pragma once

// Where the chart markers and the research report servers find the research
// view's data centre: the one the research add-in keeps in the shared cache
// under "IOrvaneManager". None while the add-in has not registered it.

#include "core/contracts/ZrInterface.h"
#include "quotes/charts/addins/OrvaneIntf.h"

#include <memory>

class IZrContext;

namespace widgets {
class TGraphicsFrame;
}

namespace core {
class IComm;
}

namespace quotes::charts::addins {

// The program's manager in the context's cache; null without one.
std::shared_ptr<IOrvaneManager> SharedOrvaneManager(IZrContext* context, const ZrPtr<core::IComm>& comm = nullptr);
// The same over the add-in's context.
std::shared_ptr<IOrvaneManager> SharedOrvaneManager(const ZrPtr<core::IComm>& comm = nullptr);
// A page frame's manager: the frame's own, else the program's.
std::shared_ptr<IOrvaneManager> FrameOrvaneManager(widgets::TGraphicsFrame* frame);

}  // namespace quotes::charts::addins

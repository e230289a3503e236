#pragma once

// The widget framework's start-up registration: its process-wide objects
// (the number renderer, the drawing-resource manager, the widgets' singleton
// repository) and the published properties and methods of its classes.

#include "core/startup/ZrStartup.h"

#include <span>

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {

// The graphics object, the widget base with its 32 script events, the
// container, the floating object, the virtual control and the buttons.
void RegisterFrameClasses(core::rtti::TPublishedRegistry& reg);

// The steps, for a program list that puts them between other modules' in
// the start-up order.
void startupGraphicsUtil();   // the shared number renderer
void startupHQSingleton();    // the widgets' singleton repository (and the framework's globals)
void startupGdiMgr();         // the shared drawing-resource manager
void startupGraphicsFrame();  // the published classes of the frame

std::span<const core::startup::StartupStep> widgetsStartupSteps();

}  // namespace widgets

// All of the widget framework's steps, in order.
void registerStartupWidgets();

#pragma once

// The web video window's browser over the browser library: one inner
// browser instance in the window, its document-complete event, and host
// scripts run in the frame whose document completed. Main thread only.

#include "pad/ui/FormCompositeWebTV.h"

#include <cstdint>
#include <memory>

namespace pad::ui {

// A view of the browser library, or null when the library makes none.
std::unique_ptr<IWebVideoBrowser> MakePagrVideoBrowser(QWidget* AParent);

}  // namespace pad::ui

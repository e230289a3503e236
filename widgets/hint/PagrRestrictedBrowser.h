#pragma once

// The hint window's browser view over the browser host library: an inner
// instance of the library made a restricted view (nothing kept in a history
// or a cache, its standard menu left to selections and links), F5 swallowed
// anywhere inside it, no drops, and no host object for the page's scripts
// (the library offers none). Main thread only.

#include "widgets/hint/ufrmHint.h"

#include <memory>

class QWidget;

namespace widgets {

// A view inside the parent; null when no widget application runs or the
// library has no browser engine.
std::unique_ptr<IRestrictedBrowserView> MakePagrRestrictedBrowserView(QWidget* AParent);

// Start-up: hint windows show their pages through the browser library.
void registerStartupRestrictedBrowser();

}  // namespace widgets

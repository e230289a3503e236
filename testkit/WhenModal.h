#pragma once

// For tests of modal steps: runs a step once a modal window is up, from
// inside the loop that window runs. A test answers the window there, or frees
// its owner to show that nothing is touched after the loop. Qt tests only
// (testkit_qtmain).

#include <functional>

class QWidget;

namespace testkit {

// AStep runs once, with the active modal widget, on the first poll that
// finds one.
void whenModal(std::function<void(QWidget*)> AStep);
// The same for an open popup (a context menu, run in its loop or not).
void whenPopup(std::function<void(QWidget*)> AStep);

}  // namespace testkit

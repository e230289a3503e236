#pragma once

// The quotes add-in's windows in the program: the quotes page, the pad
// component windows and main panel, the index bar in the status bar, the
// short-term alert window, the message boxes, the desktop's browser and the
// modal dialogs. It fills the add-in's hooks and registers the add-in as the
// compiled-in "PlovanHQ.DLL". Main thread only.

#include "platform/Export.h"

namespace quotes::addin {
class TZrHQTestAddIn;
}

namespace quotes::addin::ui {

// Fills the add-in's UI hooks with the program's windows.
void InstallQuotesAddinUi(TZrHQTestAddIn& AAddIn);

}  // namespace quotes::addin::ui

// The module's start-up step: the compiled-in add-in "PlovanHQ.DLL" joins
// the shell's table (created once, finalised by AddinFinalization).
void registerStartupQuotesAddin();

// Tears the quotes module down; the shell calls it after unregistering every
// add-in.
TARSK_EXPORT void AddinFinalization();

#pragma once

#include <memory>
#include <string>

#include "screener/engine/ScreenerEngine.h"

class QWidget;

// The system library's dialogs on the user-interface thread: message boxes,
// the input box of InputQuery and the system sound.
namespace screener::dialogs {

// A scripter on the user-interface thread sets this as its UI.
std::shared_ptr<screener::engine::IScriptUI> CreateScriptDialogs();

// The input box: caption, prompt and value in, the edited value out. True
// after OK (AValue then holds the edit's text); false after Cancel (AValue
// untouched). The box is modal, its top at a third of the screen's height,
// centred across it. AOnShown, when given, runs with the box once it is
// shown (tests close it from there).
bool RunInputBoox(const std::string& ACaption, const std::string& APrompt, std::string& AValue,
                  void (*AOnShown)(QWidget* ABox, void* AContext) = nullptr, void* AContext = nullptr);

}  // namespace screener::dialogs

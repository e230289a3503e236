#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screener/engine/Variant.h"

// The engine's process-wide state and its start-up: the script constants,
// the event adapter list (EventBroker.h), the library list (ScriptLibraries.h), the user
// procedures (ZQLScripter.h) and the user-interface hook for message boxes.
namespace screener::engine {

// The constants of inPushConst and inStoreVarConst: 0 Boolean true, 1
// Boolean false, 2 Null, 3 Empty, 4 the integer 0 held as an unsigned byte.
inline constexpr int kScriptConstantCount = 5;
const Variant& ScriptConstant(int AIndex);

// Message boxes of the engine and its libraries. A user-interface module
// sets an implementation; without one, the text goes to the log.
class IScriptUI {
public:
    virtual ~IScriptUI() = default;
    virtual void ShowMessage(const std::string& ACaption, const std::string& AText) = 0;
    // A modal input box: true and AValue the edited text after OK; false
    // and AValue untouched after Cancel.
    virtual bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& AValue) {
        (void)ACaption;
        (void)APrompt;
        (void)AValue;
        return false;
    }
    virtual void Beep() {}
    // Handles the pending events of the user interface once (a paused script
    // on the user-interface thread keeps it alive so); false when there is no
    // event loop to serve.
    virtual bool ProcessMessages() { return false; }
};
void SetScriptUI(std::shared_ptr<IScriptUI> AUI);
std::shared_ptr<IScriptUI> ScriptUI();
// Shows the message, or logs it when no user interface is set.
void ShowScriptMessage(const std::string& ACaption, const std::string& AText);

}  // namespace screener::engine

// The engine's start-up: the user-procedure collection, the constants, the
// adapter list and the library list with the registered libraries. Runs once.
void registerStartupScreenerEngine();

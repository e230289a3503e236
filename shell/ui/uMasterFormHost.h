#pragma once

// What the master forms, their event and page managers, the window services
// and the multi-monitor helper need of the application object. The
// application object (TZrMainControl) implements it; tests use a double.
// Its callers are main-thread objects, the event and page managers among them,
// which check it (platform::ThreadAffinity).

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/IMasterPage.h"
#include "core/contracts/ZrTypes.h"

class IZrContext;
class TMasterForm;
class TMbMenu;
class TZrCommand;
class TZrLayoutInfo;
class TZrMultiMonitorsHelper;

namespace shell {

// The one smart-input window of the process, as the master forms and the
// event manager use it. The shell's UI plugs it in; until then the host
// answers null and smart input does not open.
class IZrSmartInputWindow {
public:
    virtual ~IZrSmartInputWindow() = default;
    // Shows the window for the master page, its AAnchor corner on APos,
    // AChar typed, and returns once it closes (the program's other windows
    // take no input meanwhile); AIsFullCategory is true when ACategorySet is
    // empty. The chosen command, or null when cancelled.
    virtual TZrCommand* Execute(IZrMasterPage* AMasterPage, TPoint APos, TZrAnchor AAnchor, char32_t AChar,
                                bool AIsOnlyEquity, bool AIsFullCategory, TZrBaseSectorCategorySet ACategorySet) = 0;
    virtual bool IsVisible() = 0;
    // Raises the window when it is visible but not the top window.
    virtual void KeepInFront() = 0;
};

class IZrMainControlHost {
public:
    virtual ~IZrMainControlHost() = default;

    // The context that pages and commands receive (the application object).
    virtual IZrContext* Context() = 0;

    // The application proper: started once by the first master form's start
    // message, finalised once when the last master form closes.
    virtual void InitApplication() = 0;
    virtual void FinalizeApplication() = 0;
    virtual void FinalizeTavroAndNimra() = 0;
    // Stops add-in loading, sends the guard its exit notice and closes every
    // master form (message 2023, the multi-monitor exit message).
    virtual void Shutdown() = 0;
    virtual bool IsShutDown() = 0;
    virtual bool IsAutoLogin() = 0;
    virtual bool IsLoadingAddins() = 0;
    // Starts the guard program; the first master form calls it right after
    // InitApplication with its class name ("TMasterForm").
    virtual void StartGuardProgram(const std::string& AFormClassName) = 0;
    // Ends the message loop once control is back in it (the last master form
    // has closed).
    virtual void QuitMessageLoop() = 0;

    // The master forms in creation order (a copy: closing one while walking
    // the list is safe).
    virtual std::vector<TMasterForm*> MasterPageObjs() = 0;
    // The form leaves both master-page lists (it is closing).
    virtual void RemoveMasterForm(TMasterForm* AForm) = 0;
    virtual void SetActiveMasterPage(IZrMasterPage* Value) = 0;
    // Opens one more master form (tool action 100).
    virtual void NewMasterPage() = 0;

    // The window services of the application object.
    virtual void DoSystemCall(ZrHandle AHWND, std::uint32_t AKey, TShiftState AStates) = 0;
    virtual void ExecuteBindingCommand(TZrCommand* ACommand) = 0;
    virtual std::string GetCaption() = 0;
    virtual void SetCaption(const std::string& Value) = 0;

    // The user's layout and menu tree; null before the environment is set up.
    virtual TZrLayoutInfo* Layout() = 0;
    virtual TMbMenu* RootMenu() = 0;
    virtual std::int32_t MonitorID() = 0;
    // The process's multi-monitor helper (the application object owns it).
    virtual TZrMultiMonitorsHelper& MultiMonitors() = 0;
    // Writes the audit log's pending records at once (before the close question).
    virtual void ForceFlushAuditLog() = 0;
    // Null while the shell's UI has no smart-input window.
    virtual IZrSmartInputWindow* SmartInput() = 0;
};

}  // namespace shell

#pragma once

// The bond page manager: the page of each bond command, made once by the
// factory its module registered for the command's ID, kept until the
// add-in ends and shown again when the command runs again. The manager
// knows no page class. Main thread only (checked).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

class QWidget;
class TZrParamInfo;

namespace bond::base::ui {

class TfrmB1GlobalBasePage;

// Makes the page of a command in the master page's page area (a new page
// gets no DoCommand from the manager: a factory that serves several
// commands with one page, the calculators', hands it the command itself).
using TZrB1PageFactory =
    std::function<TfrmB1GlobalBasePage*(QWidget* AHost, IZrContext* AContext, std::uint32_t ACommandID)>;

// The factories of the pages, by command ID; a module registers its own at
// start-up (a later registration of an ID replaces the earlier).
void RegisterB1Page(std::uint32_t ACommandID, TZrB1PageFactory AFactory);
void UnregisterB1Pages();

class TZrB1GlobalManager {
public:
    // Makes the one manager on the first call; every call gives it the context.
    static TZrB1GlobalManager& InitInstance(IZrContext* AContext);
    static TZrB1GlobalManager* Instance();
    // Frees the manager and with it every page it made, each page once.
    static void FreeInstance();
    ~TZrB1GlobalManager();
    TZrB1GlobalManager(const TZrB1GlobalManager&) = delete;
    TZrB1GlobalManager& operator=(const TZrB1GlobalManager&) = delete;

    // Shows the command's page, making it when there is none; the page is
    // made active unless the parameter "NotActivePage" is given (non-empty).
    // A page that already existed gets DoCommand(ACommandID). Null for an
    // ID no module registered.
    TfrmB1GlobalBasePage* ShowModuleForm(std::uint32_t ACommandID, TZrParamInfo* AParamInfo);
    TfrmB1GlobalBasePage* Page(std::uint32_t ACommandID) const;
    IZrContext* Context() const { return FContext.get(); }

private:
    TZrB1GlobalManager() = default;
    struct TPages;

    ZrPtr<IZrContext> FContext;
    std::unique_ptr<TPages> FPages;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::base::ui

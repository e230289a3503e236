/*
 * Ties an add-in to its module. Commands and events pass to the managers of the context when one
 * is set, while exceptions go to the last add-in constructed if it is still alive, otherwise to a
 * plain message function or the trace log. The handler, the handle accessors and the constructor
 * share one module-wide struct. SetContext has to come before AddCommand and AddAutoEvent: without
 * a context both merely list the item, and nothing here registers it later.
 */
#include "core/addin/ZrAddInBase.h"

#include "core/base/ZrTrace.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"

namespace {

struct ModuleApp {
    ZrHandle handle = 0;
    core::Weak<TZrUserAddInBase> exceptionAddIn;
    std::function<void(const std::string&)> plainMessageBox;
};

// A function-local static is built on first use, so it is ready even for an add-in constructed
// during static initialization.
ModuleApp& app() {
    static ModuleApp a;
    return a;
}

}  // namespace

namespace ZrModuleApplication {

ZrHandle Handle() { return app().handle; }
void SetHandle(ZrHandle AHandle) { app().handle = AHandle; }

void HandleException(void* Sender, const std::exception& E) noexcept {
    try {
        if (TZrUserAddInBase* addIn = app().exceptionAddIn.get())
            addIn->HandleException(Sender, E);
        else
            ShowPlainMessage(E.what());
    } catch (...) {
        // The error box itself failed: the trace log is the last resort.
        try {
            core::ZrTrace(std::string("Unhandled exception: ") + E.what());
        } catch (...) {
            // The trace log failed too: nowhere left to report.
        }
    }
}

void SetPlainMessageBox(std::function<void(const std::string&)> AShow) { app().plainMessageBox = std::move(AShow); }

void ShowPlainMessage(const std::string& AText) {
    if (app().plainMessageBox)
        app().plainMessageBox(AText);
    else
        core::ZrTrace(AText);
}

}  // namespace ZrModuleApplication

TZrUserAddInBase::TZrUserAddInBase(const std::string& ADescription) : FDescription(ADescription) {
    // When this add-in dies, the handler falls back to the plain message, not to an add-in created
    // earlier.
    app().exceptionAddIn = core::Weak<TZrUserAddInBase>(this);
}

TZrUserAddInBase::~TZrUserAddInBase() = default;

void TZrUserAddInBase::SetContext(IZrContext* Value) {
    FContext = Value;
    if (Value)
        ZrModuleApplication::SetHandle(Value->GetApplicationHandle());
}

void TZrUserAddInBase::AddCommand(TZrCommand* ACommand) {
    if (!ACommand)
        return;
    ACommand->SetSourceAddinDescription(FDescription);
    FCommandList.push_back(ACommand);
    if (FContext)
        if (ZrPtr<IZrCommand> commands = FContext->GetCommands())
            commands->RegisterCommand(ACommand);
}

void TZrUserAddInBase::AddAutoEvent(IZrAutoEventItem* AEvent) {
    if (!AEvent)
        return;
    // Held first: the list keeps only a weak handle.
    FEventList.emplace_back(AEvent);
    if (FContext)
        if (ZrPtr<IZrAutoEvent> events = FContext->GetEvents())
            events->Add(AEvent);
}

void TZrUserAddInBase::UnRegisterCommands() {
    // Counting down keeps the indexes still to come valid after an erase. With three commands and
    // the middle one failing, indexes 2 and 0 go and the failed one ends at index 0.
    for (std::size_t i = FCommandList.size(); i-- > 0;) {
        try {
            TZrCommand* cmd = FCommandList[i];
            if (FContext)
                if (ZrPtr<IZrCommand> commands = FContext->GetCommands())
                    commands->RemoveCommand(cmd);
            // Erase and delete follow the removal, so a throw there leaves the command allocated
            // as well as listed.
            FCommandList.erase(FCommandList.begin() + static_cast<std::ptrdiff_t>(i));
            delete cmd;
        } catch (...) {
            // One faulty command must not keep the others registered.
        }
    }
}

void TZrUserAddInBase::HandleException(void* Sender, const std::exception& E) {
    if (FContext)
        FContext->DoException(Sender, E);
    else
        ZrModuleApplication::ShowPlainMessage(E.what());
}

ZrPtr<TZrUserAddInBase>& GlobalAddIn() {
    static ZrPtr<TZrUserAddInBase> g;
    return g;
}

void ZrGetAddIn(IZrAddIn** AAddIn) noexcept {
    if (!AAddIn)
        return;
    IZrAddIn* a = GlobalAddIn().get();
    if (a)
        a->AddRef();
    *AAddIn = a;
}

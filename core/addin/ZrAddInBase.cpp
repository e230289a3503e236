#include "core/addin/ZrAddInBase.h"

#include "core/base/ZrTrace.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"

namespace {

struct ModuleApp {
    ZrHandle handle = 0;
    TZrUserAddInBase* exceptionAddIn = nullptr;
    std::function<void(const std::string&)> plainMessageBox;
};

ModuleApp& app() {
    static ModuleApp a;
    return a;
}

}  // namespace

namespace ZrModuleApplication {

ZrHandle Handle() { return app().handle; }
void SetHandle(ZrHandle AHandle) { app().handle = AHandle; }

void HandleException(void* Sender, const std::exception& E) {
    if (app().exceptionAddIn)
        app().exceptionAddIn->HandleException(Sender, E);
    else
        ShowPlainMessage(E.what());
}

void SetPlainMessageBox(std::function<void(const std::string&)> AShow) { app().plainMessageBox = std::move(AShow); }

void ShowPlainMessage(const std::string& AText) {
    if (app().plainMessageBox)
        app().plainMessageBox(AText);
    else
        ZrTrace(AText);
}

}  // namespace ZrModuleApplication

TZrUserAddInBase::TZrUserAddInBase(const std::string& ADescription) : FDescription(ADescription) {
    app().exceptionAddIn = this;
}

TZrUserAddInBase::~TZrUserAddInBase() {
    if (app().exceptionAddIn == this)
        app().exceptionAddIn = nullptr;
}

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
    if (FContext)
        if (ZrPtr<IZrAutoEvent> events = FContext->GetEvents())
            events->Add(AEvent);
    FEventList.push_back(AEvent);
}

void TZrUserAddInBase::UnRegisterCommands() {
    for (std::size_t i = FCommandList.size(); i-- > 0;) {
        try {
            TZrCommand* cmd = FCommandList[i];
            if (FContext)
                if (ZrPtr<IZrCommand> commands = FContext->GetCommands())
                    commands->RemoveCommand(cmd);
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

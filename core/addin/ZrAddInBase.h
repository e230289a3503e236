#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/IAddIn.h"
#include "core/contracts/IAutoEvent.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrWeakHandle.h"

class TZrCommand;

// The base of every add-in object: keeps the description and the context,
// owns the commands and auto events it registered so that it can take them
// back, and receives its module's unhandled exceptions (the last add-in
// created in a module does, while it lives).
class TZrUserAddInBase : public TZrRefCounted, public IZrAddIn, public virtual core::WeakTarget {
public:
    explicit TZrUserAddInBase(const std::string& ADescription);
    ~TZrUserAddInBase() override;

    std::string GetDescription() override { return FDescription; }
    const std::string& Description() const { return FDescription; }
    ZrPtr<IZrContext> GetContext() override { return FContext; }
    IZrContext* Context() const { return FContext.get(); }
    // Keeps the context; a non-null one also gives the module the
    // application's window handle.
    void SetContext(IZrContext* Value) override;

    void RegisterCommands() override = 0;
    // Removes and frees the commands, the last added first; a command whose
    // removal raises stays listed and the others are still removed.
    void UnRegisterCommands() override;
    void RegisterAutoEvents() override = 0;
    // Does nothing; an add-in that wants its events gone overrides it.
    void UnRegisterAutoEvents() override {}

    // Takes the command over: stamps it with the description, registers it
    // with the command manager and lists it. Null is ignored.
    void AddCommand(TZrCommand* ACommand);
    // Adds the item to the auto-event list, which keeps only a weak handle:
    // the add-in holds the item (a counted reference) from now on.
    void AddAutoEvent(IZrAutoEventItem* AEvent);

    // The module's exception handler: the context's DoException when there is
    // a context, else the module's plain message box.
    void HandleException(void* Sender, const std::exception& E);

    const std::vector<TZrCommand*>& Commands() const { return FCommandList; }

protected:
    std::vector<TZrCommand*> FCommandList;
    std::vector<ZrPtr<IZrAutoEventItem>> FEventList;
    std::string FDescription;
    ZrPtr<IZrContext> FContext;
};

// The module's application: its window handle, and where its unhandled
// exceptions go. One per module (each library that links the core library
// has its own).
namespace ZrModuleApplication {
ZrHandle Handle();
void SetHandle(ZrHandle AHandle);
// Hands an exception of an event handler to the module's add-in (or the plain
// message box when the module has none). Never throws.
void HandleException(void* Sender, const std::exception& E) noexcept;
// What shows a message without a context; by default the trace log.
void SetPlainMessageBox(std::function<void(const std::string&)> AShow);
void ShowPlainMessage(const std::string& AText);
}  // namespace ZrModuleApplication

// The module's global add-in variable (null at start).
ZrPtr<TZrUserAddInBase>& GlobalAddIn();

// The body of a library's GetAddIn export: stores a counted reference of the
// global add-in, or null. Never throws.
void ZrGetAddIn(IZrAddIn** AAddIn) noexcept;

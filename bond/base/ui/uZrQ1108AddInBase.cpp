/*
 * Holds the single bond add-in object and ties its life to the program's add-in registry.
 * Registration stores only callbacks; the object is made when the registry calls Create, and the
 * bond code then gets its context through it.
 */
#include "bond/base/ui/uZrQ1108AddInBase.h"

#include "bond/base/uZrB1Module.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrB1ModuleCommands.h"
#include "core/ui/QtLoop.h"
#include "shell/uZrLoadStaticAddIns.h"

namespace bond::base::ui {

namespace {

ZrPtr<TZrB1AddIn>& addInObject() {
    static ZrPtr<TZrB1AddIn> addIn;
    return addIn;
}

}  // namespace

TZrB1AddIn::TZrB1AddIn() : TZrUserAddInBase("B1") {}

void TZrB1AddIn::RegisterCommands() {
    for (const TZrB1CommandRow& row : B1CommandTable())
        AddCommand(new TZrB1FormCommand(row));
}

void CreateB1AddIn() {
    if (!addInObject())
        addInObject() = ZrPtr<TZrB1AddIn>(new TZrB1AddIn);
}

ZrPtr<IZrAddIn> GetB1AddInIntf() { return ZrPtr<IZrAddIn>(addInObject().get()); }

TZrB1AddIn* GetB1AddIn() { return addInObject().get(); }

// Null both before the add-in exists and after FreeB1AddIn.
ZrPtr<IZrContext> B1Context() { return addInObject() ? addInObject()->GetContext() : nullptr; }

// The order matters: pages go first, while the managers still live, so that a frame's destructor
// can tell its workers to exit. The context is cleared before the pointer is dropped, because
// another holder may still keep the object.
void FreeB1AddIn() {
    TZrB1GlobalManager::FreeInstance();
    FreeB1Modules();
    if (addInObject())
        addInObject()->SetContext(nullptr);
    addInObject() = nullptr;
}

}  // namespace bond::base::ui

void registerStartupBond() {
    // The module threads' results reach the program's loop.
    bond::base::SetB1HostExecutor(&core::QtLoopHostPost, nullptr);
    shell::TZrCompiledInProcs procs;
    procs.Create = [] { bond::base::ui::CreateB1AddIn(); };
    procs.GetAddIn = [] { return bond::base::ui::GetB1AddInIntf(); };
    procs.Finalize = [] { bond::base::ui::FreeB1AddIn(); };
    shell::CompiledInAddIns().Register("Q1108.DLL", std::move(procs));
}

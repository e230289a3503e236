#pragma once

// The bond add-in ("B1"), compiled into the program ("Q1108.DLL"): it
// registers the bond commands, and every bond module reaches the
// application's context through it. Its end frees the page manager with
// every bond page, then the module threads' managers and the logs.

#include "core/addin/ZrAddInBase.h"

namespace bond::base::ui {

class TZrB1AddIn : public TZrUserAddInBase {
public:
    TZrB1AddIn();
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// Makes the one add-in object (a second call does nothing).
void CreateB1AddIn();
ZrPtr<IZrAddIn> GetB1AddInIntf();
// Null before CreateB1AddIn.
TZrB1AddIn* GetB1AddIn();
// The context the add-in was given; null without one.
ZrPtr<IZrContext> B1Context();
// The add-in's end: the pages, the module threads (told to exit and waited
// for), the logs, the add-in object.
void FreeB1AddIn();

}  // namespace bond::base::ui

// Enters the bond add-in into the compiled-in add-ins ("Q1108.DLL").
void registerStartupBond();

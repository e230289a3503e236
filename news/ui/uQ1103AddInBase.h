#pragma once

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ZrInterface.h"
#include "news/uZrFinaInfoTypes.h"

// The news add-in, compiled into the program: the entry of the information
// centre, whose context every class of the news module uses.
namespace news::ui {

class TZrNewsAddIn_News : public TZrUserAddInBase {
public:
    TZrNewsAddIn_News();
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// The three command tables: the centre's for users of kind utLudex (A) and
// for the global kinds (B), and the information pages' (C).
extern const TZrFinaCommandInfo kInfoCenterCommandsA[7];
extern const TZrFinaCommandInfo kInfoCenterCommandsB[4];
extern const TZrFinaCommandInfo kIICommands[8];

// The loader's calls: make the add-in once, give its interface (null before
// it exists), and free the manager and the URL catalogue at the end.
void CreateNewsAddIn();
void GetNewsAddInIntf(ZrPtr<IZrAddIn>& AAddIn);
void FinalizeNewsAddIn();
TZrNewsAddIn_News* NewsAddIn();

}  // namespace news::ui

// Adds the news add-in ("Q1103.DLL") to the compiled-in add-ins.
void registerStartupNews();

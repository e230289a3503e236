#pragma once

// The research add-in ("Orvane"), compiled in for the row "Orvane.DLL": it
// makes the research data centre when it registers its commands, keeps it
// in the shared cache under "IOrvaneManager" and gives every research module
// its way to the context. Main thread only.

#include "core/addin/ZrAddInBase.h"
#include "platform/thread/ThreadAffinity.h"

#include <memory>

namespace research {
class TZrOrvaneManagerImpl;
}

namespace research::ui {

class TZrSampleAddIn : public TZrUserAddInBase {
public:
    TZrSampleAddIn();
    ~TZrSampleAddIn() override;
    void RegisterCommands() override;
    void UnRegisterCommands() override;
    void RegisterAutoEvents() override {}

    const std::shared_ptr<TZrOrvaneManagerImpl>& OrvaneImpl() const { return FOrvaneImpl; }

private:
    platform::ThreadAffinity FThread;
    std::shared_ptr<TZrOrvaneManagerImpl> FOrvaneImpl;
};

// Makes the add-in once; later calls do nothing.
void CreateOrvaneAddIn();
ZrPtr<IZrAddIn> GetOrvaneAddInIntf();
// The add-in (null before CreateOrvaneAddIn) and its context.
TZrSampleAddIn* OrvaneAddIn();
IZrContext* OrvaneContext();
// Drops the add-in (tests and the end of the program).
void FreeOrvaneAddIn();

}  // namespace research::ui

// Registers the add-in for the compiled-in row "Orvane.DLL".
void registerStartupResearch();

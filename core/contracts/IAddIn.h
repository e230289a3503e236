#pragma once

#include <string>

#include "core/contracts/ZrInterface.h"

class IZrContext;

// What the shell knows of an add-in.
class ZR_INTERFACE IZrAddIn : public virtual IZrUnknown {
public:
    virtual std::string GetDescription() = 0;
    virtual ZrPtr<IZrContext> GetContext() = 0;
    virtual void SetContext(IZrContext* Value) = 0;
    virtual void RegisterCommands() = 0;
    virtual void UnRegisterCommands() = 0;
    virtual void RegisterAutoEvents() = 0;
    virtual void UnRegisterAutoEvents() = 0;
};

// The exports of an add-in library, looked up by these names:
//   extern "C" void GetAddIn(IZrAddIn** AAddIn);   // stores a counted reference or null
//   extern "C" void AddinFinalization();            // optional, called at exit
using TZrGetAddInProc = void (*)(IZrAddIn** AAddIn);
using TZrAddinFinalizationProc = void (*)();
inline constexpr const char* kGetAddInExport = "GetAddIn";
inline constexpr const char* kAddinFinalizationExport = "AddinFinalization";

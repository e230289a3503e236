#pragma once

// The page-script bridge: the native functions through which page scripts
// read and change widgets, call their script-callable methods, find widgets
// and ask the application a few facts.
//
// Scripts name widgets and frames by handle: a number from the table of live
// objects, never an address, so a handle of an object that is gone (or one a
// script made up) finds nothing and answers 0, nil or an empty text. Only
// the methods and properties registered in the published-class registry can
// be reached. Main thread only: the table of frames keeps a
// platform::ThreadAffinity and checks it at each change and look-up, and
// widgets are reached through the checked table of live objects.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/contracts/ZrInterface.h"

class IZrContext;

namespace skrivo {
class TEngine;
}

namespace quotedata {
class IQuoteScriptLibrary;
}

namespace widgets {

// A page frame as scripts reach it.
class IScriptBridgeFrame {
public:
    virtual bool GotoTechAnalyzePage(const std::string& AZelmCode, const std::string& APageType,
                                     const std::string& ACycleType) = 0;
    virtual std::string ScriptFrameName() = 0;
    virtual std::string ScriptFrameGUID() = 0;

protected:
    ~IScriptBridgeFrame() = default;
};

// The frames scripts may name, by handle; a frame is listed from its
// construction to its destruction (TScriptFrameHandle).
class TScriptFrameTable {
public:
    std::uint32_t Add(IScriptBridgeFrame* AFrame);
    void Remove(std::uint32_t AHandle);
    // Null once the frame is gone.
    IScriptBridgeFrame* Find(std::uint32_t AHandle) const;
    // The frame's handle, 0 when it is not listed.
    std::uint32_t HandleOf(const IScriptBridgeFrame* AFrame) const;
};
TScriptFrameTable& ScriptFrames();

// Lists a frame while it lives; a member of the frame.
class TScriptFrameHandle {
public:
    explicit TScriptFrameHandle(IScriptBridgeFrame* AFrame) : FHandle(ScriptFrames().Add(AFrame)) {}
    ~TScriptFrameHandle() { ScriptFrames().Remove(FHandle); }
    TScriptFrameHandle(const TScriptFrameHandle&) = delete;
    TScriptFrameHandle& operator=(const TScriptFrameHandle&) = delete;
    std::uint32_t Handle() const { return FHandle; }

private:
    std::uint32_t FHandle;
};

// What the bridge asks the application.
struct TScriptBridgeServices {
    // The application context (session servers, user role, shared cache).
    std::function<ZrPtr<IZrContext>()> Context;
    // The current main futures contract's code; empty when unknown.
    std::function<std::string()> MainContractCode;
    // The frame factory's layout folder: script files load only from it.
    std::filesystem::path LayoutFolder;
    // The library that evaluates script files.
    quotedata::IQuoteScriptLibrary* Library = nullptr;
};

// The functions' names in registration order.
inline constexpr const char* kScriptFunctionNames[] = {
    "invoke-proc",
    "invoke-dword",
    "invoke-string",
    "invoke-double",
    "set-string-prop",
    "set-enumerable-prop",
    "set-integer-prop",
    "set-double-prop",
    "get-string-prop",
    "get-integer-prop",
    "get-double-prop",
    "get-enumerable-prop",
    "get-prop-type",
    "get-proc-result-type",
    "script_load_file_wrapper",
    "inner-get-server-byalias",
    "inner-get-assoc-widget",
    "get-login-user-type",
    "get-main-contract",
    "get-widget-byid",
    "inner-get-frame-id",
    "goto-techanalyze-page",
    "inner-get-widget-byname",
};

// Selects the context MAIN and registers every function on the engine; the
// services are copied. Answers how many were registered.
int RegisterScriptFunctions(skrivo::TEngine& AEngine, TScriptBridgeServices AServices);

}  // namespace widgets

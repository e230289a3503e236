#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLScript.h"

// The scripter of the screening language: scripts of the language's script
// class run on the language's machine. A host may expose a procedure of its
// own (receiving the scripter) as a routine scripts call, through the
// process-wide user-procedure collection.
namespace screener::engine {

class TQEZQLScripter;

class TQEZQLMachine : public TQEVirtualMachine {
public:
    using TQEVirtualMachine::TQEVirtualMachine;
    TQEZQLScripter& ZQLScripter() const;
    void DebugEvaluateWatches() {}
    // While paused: the routine of the current inPrepare must be described
    // in the script information ("Subroutine '%s' not exists" otherwise).
    void DebugExecute(std::string_view AScriptStub);
};

using TUserProc = std::function<void(TQEZQLScripter&)>;

struct TQEProcCollectionItem {
    TQEZQLScripter* Scripter = nullptr;  // not owned
    TUserProc UserProc;
};

class TQEProcCollection {
public:
    TQEProcCollectionItem& AddUserProc(TQEZQLScripter* AScripter, TUserProc AUserProc);
    // Frees the items of the scripter (when it is destroyed).
    void RemoveScripter(const TQEZQLScripter* AScripter);
    std::int32_t Count() const;

private:
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<TQEProcCollectionItem>> items_;
};

TQEProcCollection& UserProcCollection();

class TQEZQLScripter : public TQECustomScripter {
public:
    explicit TQEZQLScripter(TZQLDialect ADialect = TZQLDialect::Screening);
    ~TQEZQLScripter() override;
    // A routine that calls AProc with this scripter, to register as the body
    // of a script-callable method.
    TGenericProc UserProc(TUserProc AProc);
};

}  // namespace screener::engine

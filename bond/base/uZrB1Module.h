#pragma once

// The bond sub-modules' thread families. Each module (convertible bonds,
// pricing, bond analysis, quote depth, the fixed-income platform, swaps,
// broker quotes...) names its folders and module words once in a
// TZrB1Module; its threads are the three query threads set up with them,
// listed in the module's manager and writing to the module's log. Both are
// made on first use and freed by FreeB1Modules at the add-in's end (first
// every manager, which waits for its threads, then the logs).

#include <filesystem>
#include <memory>
#include <string>

#include "bond/base/uZrB1Log.h"
#include "bond/base/uZrB1QueryThread.h"
#include "bond/base/uZrB1Thread.h"

class IZrContext;

namespace bond::base {

struct TZrB1Module {
    const char* LogFolder;         // log/B1/<LogFolder>
    const char* ConfigFolder;      // of the configuration command ("CBAUI")
    const char* DataFolder;        // the cache B1/<DataFolder> of the user's folder
    const char* ConfigModuleName;  // the configuration download's envelope
    const char* DataModuleName;    // the data requests' envelope
    const char* DebugName;         // what marks the module's messages
};

// Where a module's threads run, taken on the main thread when a frame
// makes them: the manager they are listed in, the module log, the
// transport over the context's communication pool, the request URL and
// the user's folder.
struct TZrB1ThreadEnv {
    TZrB1ThreadManager* Manager = nullptr;
    std::shared_ptr<TZrB1Log> Log;
    TZrB1Transport Transport;
    std::string RequestURL;
    std::filesystem::path UserFolder;
};

// The module's manager and log (main thread).
TZrB1ThreadManager& B1ModuleManager(const TZrB1Module& AModule);
std::shared_ptr<TZrB1Log> B1ModuleLog(const TZrB1Module& AModule);
// The transport over the context's pool, its request URL and user folder
// (no manager, no log).
TZrB1ThreadEnv B1ContextEnv(IZrContext* AContext);
// That with the module's manager and log: where the module's threads run.
TZrB1ThreadEnv B1ModuleEnv(IZrContext* AContext, const TZrB1Module& AModule);
// How results of every module's manager reach the main loop, now and for
// managers made later.
void SetB1HostExecutor(platform::HostPostFn APost, void* AContext);
// Frees the managers (their threads told to exit and waited for), then the
// logs. Main thread.
void FreeB1Modules();

// A module's grid configuration download: its configuration folder, its
// cache folder in the user's folder, its module name; messages to its log.
class TZrB1ModuleGridConfigThread : public TZrB1DownloadFileThread {
public:
    TZrB1ModuleGridConfigThread(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, bool ABackground = true);
};

class TZrB1ModuleDataThread : public TZrB1DownloadDataThread {
public:
    TZrB1ModuleDataThread(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, bool ABackground = true);
};

class TZrB1ModuleHintThread : public TZrB1GridHintThread {
public:
    TZrB1ModuleHintThread(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, bool ABackground = true);
};

}  // namespace bond::base

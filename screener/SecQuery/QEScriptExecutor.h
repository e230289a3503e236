#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/base/ZrSingleton.h"

// Runs a screening on a worker thread: compiles the plan's script, lets each
// condition routine load its data once, then runs the main routine for every
// security and hands each hit to the result browser. Events are called on
// the thread that reaches them, one at a time under the event lock.
namespace screener::secquery {

class TQEDataBrowser;

using TQueryEvent = std::function<void(std::int32_t AResultCount, bool AIsResult, bool AIsFinished)>;
using TDownProgressEvent = std::function<void(std::int32_t AFinishedCount, std::int32_t ATotal)>;
using TNotifyEvent = std::function<void()>;

// The process's stop flag: set by Stop, cleared by the page before a run.
extern std::atomic<bool> ScreeningStopped;

class TQEScriptExecutor : public TZrBaseSingleton {
public:
    // The browser that receives hits; by default the program's.
    explicit TQEScriptExecutor(TQEDataBrowser* ABrowser = nullptr);
    // Stops and joins a worker that still runs.
    ~TQEScriptExecutor() override;
    TQEScriptExecutor(const TQEScriptExecutor&) = delete;
    TQEScriptExecutor& operator=(const TQEScriptExecutor&) = delete;

    void Init();
    // Main thread. Releases the last worker (telling it to stop first), then
    // starts a new one unless ScreeningStopped is set.
    void Run();
    // Tells the worker to stop (the notice (0, false, true) comes from here)
    // and sets ScreeningStopped.
    void Stop();
    // Waits for the last worker to end (tests and the page's close).
    void WaitFor();

    std::vector<std::string> Securites;
    std::string Script;
    std::vector<std::string> DataFunctionNames;
    std::int32_t ScriptFunctionNumber = 0;
    std::int32_t DataLoadNumber = 0;

    TQueryEvent QueryEvent;
    TDownProgressEvent DownProgress;
    TNotifyEvent AfterDownData;
    TNotifyEvent BeforeDownData;

private:
    struct Worker;
    void ReleaseWorker();
    TQEDataBrowser* browser_;
    std::unique_ptr<Worker> last_;
};

}  // namespace screener::secquery

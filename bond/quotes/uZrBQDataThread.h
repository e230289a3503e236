#pragma once

// The bond-quote threads: a data thread posts one report command and hands
// the answer to the form that asked, which fills a grid or a drop-down from
// it; a hint thread asks the hint of the row under the mouse once the
// command stayed the same for one poll. A form never waits for a thread: it
// finds the thread working for the same grid and re-aims it, or starts a
// new one. The threads are the bond family's (base::TZrB1ModuleDataThread
// and its manager); TZrBQThreadManager lists them by form, target and kind.
// Forms and grids are keys here, compared and never followed; a form that
// goes tells its threads to exit first (ExitThreadsOf), so no late answer
// reaches it. Manager: main thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bond/base/uZrB1Module.h"
#include "bond/quotes/uZrBQGlobal.h"

namespace screener::broker {
class TPelmoResponse;
}

namespace bond::quotes {

enum TZrBQThreadType : std::uint8_t { ttData = 0, ttHint = 1 };

class TZrBQDataThread : public base::TZrB1ModuleDataThread {
public:
    explicit TZrBQDataThread(const base::TZrB1ThreadEnv& AEnv, bool ABackground = true);

    // Read on the main thread when the answer is handed over.
    bool HasBandTime = false;
    bool IsLastAlwaysBottom = false;
    // The answer, on the main thread, unless the thread was told to exit.
    std::function<void(TZrBQDataThread& ASender, screener::broker::TPelmoResponse& AResponse)> OnFill;
};

class TZrBQHintThread : public base::TZrB1QueryThread {
public:
    TZrBQHintThread(const base::TZrB1ThreadEnv& AEnv, std::int64_t APollMs = kBQHintPollMs);

    // A new command for a thread whose hint is not handed over yet: it
    // waits one more poll. False once it is past that (start another).
    bool SetCMD(const std::string& ACMD);
    std::string CMD() const;
    // The form's stop request.
    void SetIsExit() { FIsExit = true; }
    bool IsExit() const { return FIsExit.load(); }
    // The hint text, on the main thread.
    std::function<void(TZrBQHintThread& ASender, const std::string& AText)> OnResponse;

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;

private:
    const std::int64_t FPollMs;
    mutable std::mutex FStateLock;
    std::string FCMD;
    std::string FOldCMD;  // the worker's own
    bool FReload = false;
    bool FDone = false;
    std::atomic<bool> FIsExit{false};
};

// The layouts' download ("ui name=GetGridInfo") off the main thread: the
// answer is written to BQGrid.xml on the worker (whole or not at all), and
// whether it worked reaches the form on the main thread.
class TZrBQGridInfoThread : public base::TZrB1QueryThread {
public:
    TZrBQGridInfoThread(const base::TZrB1ThreadEnv& AEnv, std::filesystem::path AGridXMLFile);

    std::function<void(bool ADone)> OnDone;

protected:
    bool Execute() override;

private:
    const base::TZrB1ThreadEnv FEnv;
    const std::filesystem::path FGridXMLFile;
};

// The first cell of a hint answer as text; empty without one.
std::string GetBQHintText(screener::broker::TPelmoResponse& AResponse);

class TZrBQThreadManager {
public:
    explicit TZrBQThreadManager(base::TZrB1ThreadManager& ABase) : FBase(&ABase), FAlive(ABase.Alive()) {}
    // The program's: over the "BQ" family's manager.
    static TZrBQThreadManager& CreateManager();

    base::TZrB1ThreadManager& Base() { return *FBase; }
    void Add(const std::shared_ptr<base::TZrB1QueryThread>& AThread, TZrBQThreadType AType);
    // The first listed thread of the kind that is not exiting, whose target
    // is ATarget and whose form is AMainForm (any form for a null one);
    // null for a null form and target.
    std::shared_ptr<base::TZrB1QueryThread> FindThread(const void* AMainForm, const void* ATarget,
                                                       TZrBQThreadType AType);
    // Tells the threads of a form or target that is going to exit.
    void ExitThreadsOf(const void* AOwner);

private:
    struct TEntry {
        std::weak_ptr<base::TZrB1QueryThread> Thread;
        TZrBQThreadType Type;
    };
    base::TZrB1ThreadManager* FBase;
    std::weak_ptr<const void> FAlive;
    std::vector<TEntry> FThreads;
};

// One request of a form: where its answer goes and how it is read.
struct TBQQuery {
    const void* MainForm = nullptr;
    const void* Target = nullptr;
    std::string CMD;
    std::uint8_t DataSource = base::kB1DataSourceGrid;
    bool HasBandTime = false;
    bool IsLastAlwaysBottom = false;
    // A foreground query always takes a new thread, which waits for the
    // manager's foreground threads made before it: its fetches run one
    // after the other and none is re-aimed.
    bool Foreground = false;
    std::function<void(TZrBQDataThread&, screener::broker::TPelmoResponse&)> OnFill;
};
// Re-aims the thread working for the query's form and target, or starts a
// background one. Main thread.
std::shared_ptr<TZrBQDataThread> StartBQQuery(TZrBQThreadManager& AManager, const base::TZrB1ThreadEnv& AEnv,
                                              const TBQQuery& AQuery);

}  // namespace bond::quotes

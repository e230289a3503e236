#pragma once

// The calculators' workers. Each calculator grid fetches its layout and its
// results from the bond service:
//  - TZrBCGridRequest (background): shows the grid's cached configuration
//    (<user>/B1/BC/<grid>.zip) at once, asks the service with the cache's
//    MD5 and replaces and shows a newer one; up to three more attempts when
//    the post fails or the answer is empty;
//  - TZrBCGridDataRequest (foreground, not queued): waits for running
//    configuration downloads and for the data requests of the grids it
//    requires, builds the grid's command on the main thread, posts it
//    (again while the grid is re-queried), and applies the answer;
//  - TZrBCPelmoDataRequest (foreground, queued): posts a frame's command and
//    hands the decoded answer over.
// Workers never touch a grid: every step that does is a message to the
// grid's weak handle, run on the main thread; the worker waits for the
// steps whose result it needs, polling its exit flag. The thread manager
// lists the calculator workers under two locks (foreground, background).

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1Log.h"
#include "bond/base/uZrB1Module.h"
#include "bond/base/uZrB1Thread.h"
#include "bond/calc/uZrBCCommon.h"
#include "core/contracts/ZrTypes.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::calc {

// What a grid worker asks of its grid, always on the main thread.
class TZrBCGridTarget {
public:
    using Handle = platform::WeakRef<TZrBCGridTarget>;
    Handle TargetHandle() const { return FWeak.ref(); }

    // The configuration's name (the grid's component name).
    virtual std::string GridName() const = 0;
    virtual std::string ReportName() const = 0;
    virtual std::vector<std::string> RequireGridList() const = 0;
    virtual bool HasData() const = 0;
    // The request text; with AisRequire false it is also kept as Command.
    virtual std::string BuildCommandStr(bool AisRequire) = 0;
    virtual std::string Command() const = 0;
    virtual void ClearGrid() = 0;
    // Lays the grid out by a configuration; raises for one that does not parse.
    virtual void LoadFromStream(const std::string& AXml) = 0;
    virtual void RepaintGrid() = 0;
    // Writes an answer into the cells; AClearEdited: it replaces edits.
    virtual void ApplyAnswer(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse,
                             bool AClearEdited) = 0;
    // After an answer: HasData, Calc off, repainted.
    virtual void AnswerApplied() = 0;

protected:
    TZrBCGridTarget() = default;
    virtual ~TZrBCGridTarget() = default;
    // Turns the handles null first thing in a destructor.
    void WithdrawTargetHandle() { FWeak.invalidate(); }

private:
    platform::WeakFactory<TZrBCGridTarget> FWeak{this};
};

class TZrBCBaseThread;

// Where the calculator workers are listed, beside the bond manager that runs
// them (its queue, its window for the main thread). Main thread (checked:
// Add, ExitThreadsOf), except the look-ups that workers make under the locks.
class TZrBCThreadManager {
public:
    explicit TZrBCThreadManager(base::TZrB1ThreadManager& ABase);
    // The singleton over the bond module "BC", whose manager it asks for
    // each time (the add-in frees the bond modules' managers at its end).
    static TZrBCThreadManager& CreateManager();

    base::TZrB1ThreadManager& Base() const { return FBase(); }

    // The first live worker of the kind (a value outside the enumeration:
    // any) whose target is AObj and that is not exiting or past its work.
    std::shared_ptr<TZrBCBaseThread> FindThread(const void* AObj, int AThreadType) const;
    // Tells the workers of that target to exit (the target is going).
    void ExitThreadsOf(const void* AObj);

    // Any running configuration download; any running data request of a
    // report in ANames other than ASelf's.
    bool IsGridConfigLoading() const;
    bool IsRequiredGridLoading(const std::vector<std::string>& ANames, const TZrBCBaseThread* ASelf) const;

    void Add(const std::shared_ptr<TZrBCBaseThread>& AThread);
    std::size_t Count() const;

private:
    using TList = std::vector<std::weak_ptr<TZrBCBaseThread>>;
    explicit TZrBCThreadManager(std::function<base::TZrB1ThreadManager&()> ABase) : FBase(std::move(ABase)) {}
    std::function<base::TZrB1ThreadManager&()> FBase;
    mutable std::mutex FLock;    // foreground workers
    mutable std::mutex FbgLock;  // background workers
    TList FThreadList;
    TList FbgThreadList;
    platform::ThreadAffinity FThread;
};

class TZrBCBaseThread : public base::TZrB1BaseThread {
public:
    TZrBCThreadType ThreadType() const { return FType; }
    TZrBCThreadManager& BCManager() const { return FBCManager; }
    base::TZrB1Client& Client() { return FClient; }
    // Past its work: a new query needs a new worker.
    bool IsFinished() const { return FFinished.load(); }

    // Where its lines go (the calculator log); null: nowhere.
    std::shared_ptr<base::TZrB1Log> Log;
    std::string Tid() const { return "TID:" + std::to_string(Handle()); }
    void WriteLog(const std::string& AText) const;

    // Makes, lists and (unless ASuspended) starts a worker.
    template <class T, class... A>
    static std::shared_ptr<T> CreateBC(bool ASuspended, TZrBCThreadManager& AManager, A&&... AArgs);

    // The worker's copy of its grid's report name (taken when it was made).
    std::string TargetReportName() const;

protected:
    TZrBCBaseThread(TZrBCThreadManager& AManager, bool ABackground, TZrBCThreadType AType,
                    base::TZrB1Transport ATransport);
    // Runs AWork on the main thread and waits for it, polling the exit flag
    // every millisecond; false when the worker was told to exit first or the
    // work raised (then logged).
    bool SyncCall(std::function<void()> AWork);
    void Finish() { FFinished.store(true); }
    void ReportError(const std::string& AError) override;
    void ReportUIError(const std::string& AError) override;

    mutable std::mutex FStateLock;
    std::string FReportName;

private:
    TZrBCThreadManager& FBCManager;
    const TZrBCThreadType FType;
    base::TZrB1Client FClient;
    std::atomic<bool> FFinished{false};
};

// A grid's configuration download.
class TZrBCGridRequest : public TZrBCBaseThread {
public:
    TZrBCGridRequest(TZrBCThreadManager& AManager, base::TZrB1Transport ATransport);

    // Takes the grid's name (main thread): its handle, its configuration
    // name, its target.
    void SetGrid(TZrBCGridTarget* AGrid);
    // The folder of the cached zips (<user>/B1/BC).
    std::filesystem::path DataPath;
    std::string GridName() const { return FGridName; }
    int Retry() const { return FRetry.load(); }
    // Attempts after the first.
    int MaxRetries = 3;
    // A configuration larger than this is not read back from the cache.
    std::size_t MaxConfigBytes = std::size_t{16} << 20;

protected:
    bool Execute() override;

private:
    // One attempt: false when it asks for another.
    bool DownloadGridXML(bool AShowCache);
    void ShowConfiguration(const std::string& AZip, bool AFromCache);
    void SaveGridXML(const std::string& AZip);

    TZrBCGridTarget::Handle FGrid;
    std::string FGridName;
    std::atomic<int> FRetry{0};
};

// A grid's data request.
class TZrBCGridDataRequest : public TZrBCBaseThread {
public:
    TZrBCGridDataRequest(TZrBCThreadManager& AManager, base::TZrB1Transport ATransport);

    void SetGrid(TZrBCGridTarget* AGrid);
    // Main thread, after the answer went into the cells.
    std::function<void(const TStringList&, screener::broker::TPelmoResponse&)> OnCustomDecodeData;
    std::function<void()> OnAfterLoadData;

    // Asks for another post with the grid's cells as they are then; false
    // when the worker is exiting or done (the caller makes a new one).
    bool TryReload();
    std::string LastCommand() const;

protected:
    bool Execute() override;

private:
    bool WaitForGridConfig();
    TZrBCGridTarget::Handle FGrid;
    std::vector<std::string> FRequireGridList;
    bool FHasData = false;
    bool FReload = false;
    std::string FCommand;
};

// A frame's own data-service request.
class TZrBCPelmoDataRequest : public TZrBCBaseThread {
public:
    TZrBCPelmoDataRequest(TZrBCThreadManager& AManager, base::TZrB1Transport ATransport);

    void SetCommand(const std::string& ACommand);
    std::string Command() const;
    // A new command for a worker whose post is not over; false once it is.
    bool TryReload(const std::string& ACommand);
    // Main thread, unless the worker was told to exit (bind the owner weakly
    // or stop the worker when it goes).
    std::function<void(const TStringList&, screener::broker::TPelmoResponse&)> OnCustomDecodeData;

protected:
    bool Execute() override;

private:
    std::string FCommand;
    bool FReload = false;
};

// Starts the configuration download of a grid (module name AModuleName,
// "BC1" for the calculator frames); AOnTerminate on the main thread after.
std::shared_ptr<TZrBCGridRequest> DownloadBCGridXML(TZrBCGridTarget* AGrid, const base::TZrB1ThreadEnv& AEnv,
                                                    TZrBCThreadManager& AManager, const std::string& AModuleName,
                                                    std::function<void()> AOnTerminate);

// --- inline ------------------------------------------------------------------------

template <class T, class... A>
std::shared_ptr<T> TZrBCBaseThread::CreateBC(bool ASuspended, TZrBCThreadManager& AManager, A&&... AArgs) {
    std::shared_ptr<T> thread = base::TZrB1BaseThread::CreateEx<T>(true, AManager, std::forward<A>(AArgs)...);
    AManager.Add(thread);
    if (!ASuspended)
        thread->Start();
    return thread;
}

}  // namespace bond::calc

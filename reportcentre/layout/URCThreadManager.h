#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "reportcentre/layout/URCRequest.h"

namespace screener::broker {
class TPelmoResponse;
}

// The report centre's request threads: one worker per layout download or
// grid-data request, keyed by the page that asked, the control that gets the
// result and the kind, so that a repeated request re-aims the running
// worker. Results reach the main thread through the host's poster. The
// manager lives on the main thread; the workers' shared state (command,
// reload, exit) sits under one mutex per worker.
namespace reportcentre::layout {

enum TZrURCThreadType { ttUI = 0, ttGrid = 1 };

// A log line; called on the worker's own thread.
using TZrThreadSendMSGEvent = std::function<void(const std::string&)>;

class TZrURCThreadManager;
struct TURCWorkerList;

class TZrURCBaseThread : public std::enable_shared_from_this<TZrURCBaseThread> {
public:
    TZrURCBaseThread(TZrURCThreadType AType, const void* AMainFrame, const void* ATarget);
    virtual ~TZrURCBaseThread();
    TZrURCBaseThread(const TZrURCBaseThread&) = delete;
    TZrURCBaseThread& operator=(const TZrURCBaseThread&) = delete;

    const void* MainFrame() const { return FMainFrame; }
    const void* Target() const { return FTarget; }
    TZrURCThreadType ThreadType() const { return FThreadType; }
    int ThreadID() const { return FThreadID; }

    std::string CMD() const;
    void SetCMD(std::string ACMD);
    // A new command: fetched again before anything is delivered.
    void Reaim(std::string ACMD);
    bool Reload() const;
    bool IsExitting() const;
    // Finish without delivering; stops a running exchange.
    void Detach();

    TZrThreadSendMSGEvent OnMessage;
    TURCRequestSettings Settings;
    TURCPoster Post;
    // Called on the worker after its last fetch, just before it commits to
    // delivering (where a late re-aim has to be caught).
    std::function<void()> OnBeforeDelivery;

protected:
    friend class TZrURCThreadManager;
    virtual void Execute() = 0;
    void Log(const std::string& AText) const;
    // Takes the reload flag (clearing it); true when it was set.
    bool TakeReload();
    // The last step before delivery: false when a re-aim arrived (fetch
    // again); true when the worker left the manager's list, so that a later
    // request starts a worker of its own.
    bool LeaveBeforeDelivery();
    std::string Tid() const { return "TID:" + std::to_string(FThreadID); }

    std::weak_ptr<TURCWorkerList> FList;

private:
    const void* FMainFrame;
    const void* FTarget;
    TZrURCThreadType FThreadType;
    int FThreadID;
    mutable std::mutex FLock;
    std::string FCMD;
    bool FReload = false;
    bool FIsExitting = false;
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FFinished{false};
};

// The layout download: GET the zipped layout, unzip, hand the text over.
class TZrURCFrameThread : public TZrURCBaseThread {
public:
    TZrURCFrameThread(const void* AMainFrame, const void* ATarget) : TZrURCBaseThread(ttUI, AMainFrame, ATarget) {}
    int UILanguage = 2052;
    // Main thread: the unzipped layout bytes.
    std::function<void(TZrURCFrameThread&, const std::string& ALayout)> OnDecode;

protected:
    void Execute() override;
};

// The grid data: POST the command to the data broker, decode, hand over;
// OnTerminate (the grid's OnLoaded) follows on the main thread in any case.
class TZrURCGridDataThread : public TZrURCBaseThread {
public:
    TZrURCGridDataThread(const void* AMainFrame, const void* ATarget) : TZrURCBaseThread(ttGrid, AMainFrame, ATarget) {}
    ~TZrURCGridDataThread() override;
    // Main thread; delivered also when decoding failed.
    std::function<void(TZrURCGridDataThread&, screener::broker::TPelmoResponse& AResponse)> OnDecode;
    std::function<void(TZrURCGridDataThread&)> OnTerminate;
    // The last body posted (for tests).
    std::string LastRequest() const;

protected:
    void Execute() override;

private:
    mutable std::mutex FBodyLock;
    std::string FRequestStream;
};

class TZrURCThreadManager {
public:
    TZrURCThreadManager();
    // Detaches every worker (none delivers any more) and joins them.
    ~TZrURCThreadManager();
    TZrURCThreadManager(const TZrURCThreadManager&) = delete;
    TZrURCThreadManager& operator=(const TZrURCThreadManager&) = delete;

    void AddThread(const std::shared_ptr<TZrURCBaseThread>& AThread);
    void DeleteThread(const TZrURCBaseThread* AThread);
    // The last added thread of that key; null without a main frame.
    std::shared_ptr<TZrURCBaseThread> FindThread(const void* AMainFrame, const void* ATarget,
                                                 TZrURCThreadType AThreadType) const;
    // Re-aims the listed worker of that key at ACMD, atomically with the
    // look-up; false when there is none.
    bool Reaim(const void* AMainFrame, const void* ATarget, TZrURCThreadType AThreadType, const std::string& ACMD);
    // Lists and starts a configured worker.
    void Start(const std::shared_ptr<TZrURCBaseThread>& AThread);
    int Count() const;
    // Workers started and not yet finished (for tests).
    int Running() const;

private:
    std::shared_ptr<TURCWorkerList> FList;
    std::vector<std::pair<std::shared_ptr<TZrURCBaseThread>, std::thread>> FWorkers;
    void JoinFinished();
};

}  // namespace reportcentre::layout

#pragma once

// The bond modules' worker threads and their managers. Every bond request
// runs on a worker: a grid configuration download, the data of a grid, the
// hint of a grid cell. A module's manager lists its live workers, runs its
// foreground workers one at a time in the order they were made, lets a
// frame find and re-aim a running worker, and at its end tells every worker
// to stop (which stops its post in progress) and joins it: no worker
// outlives the add-in, whose end frees the managers. Results reach the main
// thread as messages on the manager's window (a platform::MsgTarget), each
// dropped when its worker was told to exit before it ran; what receives them
// is bound weakly by its owner. The manager lives on the main thread
// (checked); the workers on their own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bond/base/uZrB1Client.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/Clock.h"

namespace bond::base {

class TZrB1ThreadManager;
class TZrB1QueryThread;

// The intervals and bounds of a manager's workers; tests shorten them.
struct TZrB1ThreadSettings {
    // The mouse at rest this long over a cell before its hint is asked for.
    std::int64_t HintDelayMs = 2000;
    // Attempts of a configuration download after the first.
    int ConfigRetries = 3;
    // The largest cached configuration a download reads back.
    std::size_t MaxCachedConfigBytes = std::size_t{16} << 20;
    // How long a manager's end waits on the main thread for its workers,
    // told to exit and their posts stopped, to end (a frame); one whose
    // transport cannot stop its post and that is still in it then is joined
    // off the main thread, by the process's reaper, which the program's end
    // waits for.
    std::int64_t EndWaitMs = 16;
    TZrB1AnswerLimits Limits;
};

class TZrB1BaseThread;

// What a manager's workers share with it: its lists, lock, clock, settings
// and the handle of its window. Each worker keeps it, so one that ends
// after its manager went touches nothing freed.
struct TZrB1ThreadCore {
    using TList = std::vector<std::weak_ptr<TZrB1BaseThread>>;
    TZrB1ThreadCore(const platform::Clock& AClock, TZrB1ThreadSettings ASettings)
        : Clock(AClock), Settings(ASettings) {}
    void Add(TList& AList, const std::shared_ptr<TZrB1BaseThread>& AThread);
    // Removes the last entry of the worker; an absent one is ignored.
    void Remove(TList& AList, const TZrB1BaseThread* AThread);
    void Unlist(const TZrB1BaseThread* AThread);
    void Wake();
    // The worker's foreground turn: false when told to exit meanwhile.
    bool WaitForTurn(const TZrB1BaseThread& AThread);
    // Until no running configuration download of that frame and target is
    // listed: false when told to exit meanwhile.
    bool WaitForConfiguration(const TZrB1QueryThread& AThread);
    bool WaitFor(const TZrB1BaseThread& AThread, std::int64_t AMs);

    const platform::Clock& Clock;
    bool Manual = false;  // the clock moves by hand and wakes the waits
    TZrB1ThreadSettings Settings;
    mutable std::mutex Lock;
    std::condition_variable Changed;
    TList ThreadList;
    TList bgThreadList;
    std::atomic<std::size_t> Pausing{0};
    platform::MsgTarget::Handle Window;
};

class TZrB1BaseThread : public std::enable_shared_from_this<TZrB1BaseThread> {
public:
    virtual ~TZrB1BaseThread();
    TZrB1BaseThread(const TZrB1BaseThread&) = delete;
    TZrB1BaseThread& operator=(const TZrB1BaseThread&) = delete;

    // Lists the worker in its manager (a background worker in the manager's
    // background list) and, unless ASuspended, starts it; as the creators
    // made them, suspended when they still set it up.
    template <class T, class... A>
    static std::shared_ptr<T> CreateEx(bool ASuspended, A&&... AArgs);

    // Starts a worker made suspended; once only. Main thread.
    void Start();
    // Asks the worker to stop at its next check: it leaves its manager's
    // lists at once (the next foreground worker goes on) and skips what it
    // had still to post and to hand over. Any thread.
    void SetIsExitting();
    bool IsExitting() const { return FIsExitting.load(); }
    // The flag itself, for a post that stops when it turns true.
    const std::atomic<bool>& ExitFlag() const { return FIsExitting; }
    bool isBackThread() const { return FIsBackThread; }
    // The request ID of its posts, unique in the process.
    std::int32_t Handle() const { return FHandle; }
    TZrB1ThreadManager& Manager() const { return FManager; }

    // What the result is for (usually a grid): a key, compared and never
    // followed. Set before Start.
    const void* Target() const { return FTarget.load(); }
    void SetTarget(const void* AValue) { FTarget.store(AValue); }

    // Written into each envelope; set before Start.
    std::string ModuleName;
    std::uint8_t DataSource = 0;
    // "http://" + the address of "urcserver" + "/b1/b1.aspx", from the
    // session when the worker was made; empty when the session does not
    // know the alias (the post then fails).
    std::string RequestURL;
    // On the main thread once the work ended, unless the worker was told to
    // exit first.
    std::function<void(TZrB1BaseThread&)> OnTerminate;

protected:
    // Subclasses' constructors are public for CreateEx, which lists them;
    // Start lists one made otherwise.
    TZrB1BaseThread(TZrB1ThreadManager& AManager, bool ABackground);

    // The work. The base waits for the foreground turn (a background worker
    // goes at once); subclasses call it first and stop when it answers false.
    virtual bool Execute();
    // Waits on the manager's clock; false when told to exit meanwhile.
    bool Pause(std::int64_t AMs);
    // Runs AWork on the main thread, unless the worker is told to exit
    // before it runs. A failure of AWork goes to ReportUIError there.
    void Synchronize(std::function<void()> AWork);
    virtual void ReportUIError(const std::string& AError) { (void)AError; }
    // What Execute raised.
    virtual void ReportError(const std::string& AError) { (void)AError; }
    // The manager's settings and shared state, which the worker keeps: the
    // worker's thread reaches its manager only through them.
    const TZrB1ThreadSettings& Settings() const { return FCore->Settings; }
    TZrB1ThreadCore& Core() const { return *FCore; }

private:
    friend class TZrB1ThreadManager;
    void Run();

    // Main thread only (Start, CreateEx): the manager may go before the worker ends.
    TZrB1ThreadManager& FManager;
    const std::shared_ptr<TZrB1ThreadCore> FCore;
    const bool FIsBackThread;
    const std::int32_t FHandle;
    std::atomic<bool> FIsExitting{false};
    std::atomic<const void*> FTarget{nullptr};
    bool FStarted = false;
    bool FListed = false;
};

class TZrB1ThreadManager {
public:
    explicit TZrB1ThreadManager(const platform::Clock& AClock = platform::systemClock(),
                                TZrB1ThreadSettings ASettings = {});
    // Tells every worker to exit, which stops a post in progress, and joins
    // those that end within Settings().EndWaitMs; the rest, which hold what
    // they touch and post nothing more, are joined by the reaper. Main thread.
    ~TZrB1ThreadManager();
    TZrB1ThreadManager(const TZrB1ThreadManager&) = delete;
    TZrB1ThreadManager& operator=(const TZrB1ThreadManager&) = delete;

    // The lists, in order of creation. Removal takes the last entry of the
    // worker; an absent one is ignored. Any thread.
    void AddThread(const std::shared_ptr<TZrB1BaseThread>& AThread);
    void RemoveThread(const TZrB1BaseThread* AThread);
    void AddbgThread(const std::shared_ptr<TZrB1BaseThread>& AThread);
    void RemovebgThread(const TZrB1BaseThread* AThread);

    // The first listed worker that is not exiting, of the type (0, 1 or 2;
    // other values find nothing), main frame and target: the background
    // list first, then the foreground one. Main thread.
    std::shared_ptr<TZrB1QueryThread> FindThread(std::uint8_t AThreadType, const void* AObj1, const void* AObj2) const;
    // FindThread, then tells it to exit.
    void StopThread(std::uint8_t AThreadType, const void* AObj1, const void* AObj2);
    // Tells every worker whose main frame or target AOwner is to exit: the
    // owner is being freed. A worker that finished with its answer or its
    // end still to be handed over is told too. Main thread.
    void ExitThreadsOf(const void* AOwner);

    // Where results reach the main thread. The program drains it through
    // its loop (SetHostExecutor); tests pump it.
    platform::MsgTarget& Window() { return FWindow; }
    void SetHostExecutor(platform::HostPostFn APost, void* AContext);

    // Expires with the manager: owners that outlive it test it first.
    std::weak_ptr<const void> Alive() const { return FAlive; }

    const platform::Clock& Clock() const { return FCore->Clock; }
    TZrB1ThreadSettings& Settings() { return FCore->Settings; }
    const TZrB1ThreadSettings& Settings() const { return FCore->Settings; }

    // Workers listed in either list, workers started and not finished, and
    // workers waiting on the clock (for tests).
    std::size_t Count() const;
    std::size_t Running() const;
    std::size_t Pausing() const { return FCore->Pausing.load(); }
    // Workers of every manager started and not ended, those handed to the
    // reaper included (tests wait for none before they end).
    static int LiveWorkers();
    // Joins what the reaper holds (the program's end, and tests).
    static void JoinReaped();

private:
    friend class TZrB1BaseThread;
    using TList = TZrB1ThreadCore::TList;
    // A worker's end, which its thread signals last.
    struct TWorkerEnd {
        std::mutex Lock;
        std::condition_variable Ended;
        bool Done = false;
        bool IsDone() {
            std::lock_guard lock(Lock);
            return Done;
        }
    };
    struct TWorker {
        std::thread Thread;
        std::shared_ptr<TWorkerEnd> End;
    };

    void Launch(const std::shared_ptr<TZrB1BaseThread>& AThread);
    void JoinFinished();

    const std::shared_ptr<TZrB1ThreadCore> FCore;
    const platform::ManualClock* FManual;
    int FWakerId = 0;
    std::vector<TWorker> FWorkers;
    // Every worker started and still held: one that finished has left the
    // lists, but the posts of its answer and its end hold it until they ran,
    // and ExitThreadsOf reaches it here. Main thread.
    std::vector<std::weak_ptr<TZrB1BaseThread>> FStarted;
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
    platform::MsgTarget FWindow;
    platform::ThreadAffinity FThread;
};

// --- inline ------------------------------------------------------------------------

template <class T, class... A>
std::shared_ptr<T> TZrB1BaseThread::CreateEx(bool ASuspended, A&&... AArgs) {
    std::shared_ptr<T> thread = std::make_shared<T>(std::forward<A>(AArgs)...);
    TZrB1ThreadManager& manager = thread->Manager();
    if (thread->isBackThread())
        manager.AddbgThread(thread);
    else
        manager.AddThread(thread);
    thread->FListed = true;
    if (!ASuspended)
        thread->Start();
    return thread;
}

}  // namespace bond::base

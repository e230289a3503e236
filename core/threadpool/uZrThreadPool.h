#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/time/Clock.h"

namespace platform {
class TimerQueue;
}

// A self-sizing set of worker threads over one queue of work items. A caller
// queues a TZrWorkItem subclass; a worker takes it, hands it to
// OnProcessRequest and frees it. The pool keeps between ThreadsMin and
// ThreadsMax workers, adds one while the workers are busy, retires an idle
// one at each check-down tick, replaces workers that hang beyond
// ThreadDeadTimeout, can refuse duplicate items and reports when its queue
// runs empty.
//
// Locks, always taken in this order: the queue lock, the thread lock, a
// worker's item lock. Events run on worker threads; OnQueueEmpty with
// ekQueueEmpty runs while the queue lock is held, so it must not queue work.

// A re-entrant lock.
class TZrCriticalSection {
public:
    void Enter() { m_.lock(); }
    void Leave() { m_.unlock(); }
    bool TryEnter() { return m_.try_lock(); }
    // For std::lock_guard and friends.
    void lock() { m_.lock(); }
    void unlock() { m_.unlock(); }
    bool try_lock() { return m_.try_lock(); }

private:
    std::recursive_mutex m_;
};

class TZrWorkItem {
public:
    virtual ~TZrWorkItem() = default;
    // Whether this item duplicates the other; the base says no.
    virtual bool IsTheSame(const TZrWorkItem& ADataObj) const;
    virtual std::string TextForLog() const;
};

enum TZrThreadState : std::uint8_t {
    tcsInitializing,
    tcsWaiting,
    tcsGetting,
    tcsProcessing,
    tcsProcessed,
    tcsTerminating,
    tcsCheckingDown
};

enum TZrEmptyKind : std::uint8_t {
    ekQueueEmpty,          // the last queued item has been taken
    ekProcessingFinished,  // nothing queued and no worker processing
};

class TZrThreadsPool;

class TZrProcessorThread {
public:
    // Starts the thread and waits for its initialisation; throws
    // Exception with the initialisation's message when it failed.
    explicit TZrProcessorThread(TZrThreadsPool* APool);
    // Waits for the thread to end.
    ~TZrProcessorThread();
    TZrProcessorThread(const TZrProcessorThread&) = delete;
    TZrProcessorThread& operator=(const TZrProcessorThread&) = delete;

    // Marks the thread terminated and wakes it; it ends after its current item.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    bool Finished() const { return finished_.load(); }

    TZrThreadsPool* Pool() const { return FPool; }
    TZrThreadState CurState() const { return FCurState.load(); }
    std::int32_t Tag = 0;  // free for the owner

    // Averages in ms; the current ones count the wait or the work in progress.
    std::int64_t AverageWaitingTime() const { return FAverageWaitingTime.load(); }
    std::int64_t AverageProcessing() const { return FAverageProcessing.load(); }
    std::int64_t CurrentWaitingAverage(std::int64_t ANow) const;
    std::int64_t CurrentProcessingAverage(std::int64_t ANow) const;
    std::int64_t ProcessingStart() const { return FProcessingStart.load(); }

private:
    friend class TZrThreadsPool;
    void Execute();
    bool IsBusyWith(const TZrWorkItem& AItem);

    TZrThreadsPool* FPool;
    std::string FInitError;
    std::mutex FInitLock;
    std::condition_variable FInitCv;
    bool FInitFinished = false;

    std::mutex FcsProcessingDataObject;
    std::unique_ptr<TZrWorkItem> FProcessingDataObject;

    std::atomic<std::int64_t> FAverageProcessing{3000};
    std::atomic<std::int64_t> FAverageWaitingTime{1000};
    std::atomic<TZrThreadState> FCurState{tcsInitializing};
    std::atomic<std::int64_t> FProcessingStart{0};
    std::atomic<std::int64_t> FWaitingStart{0};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class TZrThreadsPool {
public:
    using TZrProcessRequest = std::function<void(TZrThreadsPool*, TZrWorkItem*, TZrProcessorThread*)>;
    using TZrQueueEmpty = std::function<void(TZrThreadsPool*, TZrEmptyKind)>;
    using TZrThreadEvent = std::function<void(TZrThreadsPool*, TZrProcessorThread*)>;

    // The check-down timer is due at once and then every ACheckDownIntervalMs
    // on AClock (tests shorten it and run a manual clock). No worker starts
    // before the first request.
    static constexpr std::int64_t kCheckDownIntervalMs = 30000;
    explicit TZrThreadsPool(const platform::Clock& AClock = platform::systemClock(),
                            std::int64_t ACheckDownIntervalMs = kCheckDownIntervalMs);
    // Stops and joins every worker and frees the queued items unprocessed.
    virtual ~TZrThreadsPool();
    TZrThreadsPool(const TZrThreadsPool&) = delete;
    TZrThreadsPool& operator=(const TZrThreadsPool&) = delete;

    // Queues an item from any thread. True: the pool took the item (moved
    // from ADataObject) and frees it after processing or at destruction.
    // False (a duplicate, with ACheckForDoubles): ADataObject keeps it.
    bool AddRequest(std::unique_ptr<TZrWorkItem>&& ADataObject, bool ACheckForDoubles = false);
    std::string InfoText() const { return {}; }

    // What Destroy does; a subclass whose overrides the workers call must
    // call it first in its own destructor. No request may be added meanwhile.
    void Shutdown();

    // Settings and events: set them before the first request.
    TZrProcessRequest OnProcessRequest;
    TZrQueueEmpty OnQueueEmpty;
    TZrThreadEvent OnThreadInitializing;
    TZrThreadEvent OnThreadFinalizing;
    std::uint32_t ThreadDeadTimeout = 0;  // ms; 0 = never
    std::int32_t ThreadsMax = 1;
    std::int32_t ThreadsMin = 0;

    // Active workers (empty slots left by a failed start not counted).
    std::int32_t ThreadCount();
    const platform::Clock& Clock() const { return clock_; }

protected:
    virtual void DoProcessRequest(TZrWorkItem* AItem, TZrProcessorThread* AThread);
    virtual void DoQueueEmpty(TZrEmptyKind AKind);
    virtual void DoThreadFinalizing(TZrProcessorThread* AThread);
    virtual void DoThreadInitializing(TZrProcessorThread* AThread);

private:
    friend class TZrProcessorThread;
    enum class Wake { Terminated, Request, Timer };
    Wake WaitForWork(TZrProcessorThread* AThread);
    std::unique_ptr<TZrWorkItem> TakeNextItem();
    void EmptyCheck();
    void GrowthCheckLocked();
    void ShrinkCheck();
    void ReplaceDeadLocked();
    std::unique_ptr<TZrProcessorThread> StartWorker();
    void WakeAll();

    const platform::Clock& clock_;
    std::int64_t checkDownIntervalMs_;

    TZrCriticalSection FcsQueueManagment;
    std::vector<std::unique_ptr<TZrWorkItem>> FQueue;  // taken slots are empty
    std::size_t FLastGetPoint = 0;

    TZrCriticalSection FcsThreadManagment;
    std::vector<std::unique_ptr<TZrProcessorThread>> FThreads;  // a slot may be empty
    std::vector<std::unique_ptr<TZrProcessorThread>> FThreadsKilling;

    // The request semaphore and the auto-reset check-down timer.
    std::mutex sigLock_;
    std::condition_variable sigCv_;
    std::int64_t semCount_ = 0;
    bool timerSignalled_ = false;

    std::unique_ptr<platform::TimerQueue> timer_;
    bool shutDown_ = false;
};

/*
 * Runs queued work items on worker threads whose number follows the load. AddRequest queues an
 * item and raises a semaphore count; a worker wakes, takes the oldest item, hands it to the
 * handler and updates its averages of waiting and processing time. Short waits make the pool grow,
 * and a periodic timer wakes a worker to retire idle ones. Where both main locks are held,
 * FcsQueueManagment is taken before FcsThreadManagment, and this order must be kept to avoid a
 * deadlock.
 */
#include "core/threadpool/uZrThreadPool.h"

#include <algorithm>

#include "core/contracts/ZrExceptions.h"
#include "platform/time/TimerQueue.h"

namespace {
// Growth and shrink thresholds of the workers' averages.
constexpr std::int64_t kBusyWaitMs = 100;
// A worker that got its request in less than this time runs a growth check itself.
constexpr std::int64_t kQuickWaitMs = 5;
// Queues up to this length are not packed, since moving their entries would gain little.
constexpr std::size_t kPackAbove = 127;

// The old average counts two thirds and the new sample one third, rounded by integer division:
// 1000 and 0 give 666.
std::int64_t blend(std::int64_t avg, std::int64_t sample) { return (2 * avg + sample) / 3; }
}  // namespace

bool TZrWorkItem::IsTheSame(const TZrWorkItem&) const { return false; }
std::string TZrWorkItem::TextForLog() const { return "Request"; }

// --- worker -----------------------------------------------------------------

TZrProcessorThread::TZrProcessorThread(TZrThreadsPool* APool) : FPool(APool) {
    // Set before the thread starts, because Execute reads it for the first wait.
    FWaitingStart = FPool->clock_.nowMs();
    thread_ = std::thread([this] { Execute(); });
    // Waits until the initialising handler is done. StartWorker is called with the pool's thread
    // lock held, so that handler must not wait for anything that needs this lock.
    std::unique_lock<std::mutex> l(FInitLock);
    FInitCv.wait(l, [this] { return FInitFinished; });
    // A constructor that throws gets no destructor call, and destroying a std::thread that was not
    // joined ends the process. The join has to happen here.
    if (!FInitError.empty()) {
        l.unlock();
        thread_.join();  // a worker whose set-up failed ends at once
        throw Exception(FInitError);
    }
}

TZrProcessorThread::~TZrProcessorThread() {
    // The join waits for the current handler to return; nothing interrupts it.
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void TZrProcessorThread::Terminate() {
    // The flag is set before the wake-up, so a woken worker finds it.
    terminated_ = true;
    FPool->WakeAll();
}

std::int64_t TZrProcessorThread::CurrentWaitingAverage(std::int64_t ANow) const {
    TZrThreadState s = FCurState.load();
    // Counts the wait still going on as a sample: an average of 600 with 3000 ms idle gives (1200
    // + 3000) / 3 = 1400. An idle worker's average so rises without any request.
    if (s == tcsWaiting || s == tcsCheckingDown)
        return blend(FAverageWaitingTime, ANow - FWaitingStart);
    return FAverageWaitingTime;
}

std::int64_t TZrProcessorThread::CurrentProcessingAverage(std::int64_t ANow) const {
    if (FCurState.load() == tcsProcessing)
        return blend(FAverageProcessing, ANow - FProcessingStart);
    return FAverageProcessing;
}

bool TZrProcessorThread::IsBusyWith(const TZrWorkItem& AItem) {
    // The lock keeps the worker from freeing its item during the comparison.
    std::lock_guard<std::mutex> g(FcsProcessingDataObject);
    return FProcessingDataObject && AItem.IsTheSame(*FProcessingDataObject);
}

void TZrProcessorThread::Execute() {
    FCurState = tcsInitializing;
    std::string error;
    try {
        FPool->DoThreadInitializing(this);
    } catch (const std::exception& e) {
        // An empty error text means success to the constructor, so an exception without a message
        // gets a text of its own.
        error = *e.what() ? e.what() : "worker initialisation failed";
    } catch (...) {
        error = "worker initialisation failed";
    }
    {
        std::lock_guard<std::mutex> g(FInitLock);
        FInitError = error;
        FInitFinished = true;
    }
    FInitCv.notify_all();
    // A worker that was not set up ends here, without a call of the finalising handler.
    if (!error.empty()) {
        finished_ = true;
        return;
    }
    const platform::Clock& clock = FPool->clock_;
    while (!terminated_) {
        FCurState = tcsWaiting;
        TZrThreadsPool::Wake wake = FPool->WaitForWork(this);
        if (wake == TZrThreadsPool::Wake::Terminated)
            break;
        // FWaitingStart is left alone on this path, so the idle time keeps adding up over several
        // check-downs.
        if (wake == TZrThreadsPool::Wake::Timer) {
            FCurState = tcsCheckingDown;
            FPool->ShrinkCheck();
            continue;
        }
        std::int64_t waited = clock.nowMs() - FWaitingStart;
        FAverageWaitingTime = blend(FAverageWaitingTime, waited);
        FCurState = tcsGetting;
        if (waited < kQuickWaitMs) {
            std::lock_guard<TZrCriticalSection> g(FPool->FcsThreadManagment);
            FPool->GrowthCheckLocked();
        }
        std::unique_ptr<TZrWorkItem> item = FPool->TakeNextItem();
        TZrWorkItem* raw = item.get();
        {
            // The worker owns the item through this field, where IsBusyWith can see it. The
            // handler gets the raw pointer and runs without the lock, so duplicate checks do not
            // wait for it.
            std::lock_guard<std::mutex> g(FcsProcessingDataObject);
            FProcessingDataObject = std::move(item);
        }
        // Set before the state changes: the check for dead workers reads this time as soon as it
        // sees tcsProcessing, and an old value could make a new item look overdue.
        FProcessingStart = clock.nowMs();
        FCurState = tcsProcessing;
        if (raw) {
            try {
                FPool->DoProcessRequest(raw, this);
            } catch (...) {
                // A failed request must not end the worker.
            }
        }
        {
            std::lock_guard<std::mutex> g(FcsProcessingDataObject);
            FProcessingDataObject.reset();
        }
        FAverageProcessing = blend(FAverageProcessing, clock.nowMs() - FProcessingStart);
        // The state must leave tcsProcessing before EmptyCheck, or the worker would count itself
        // as busy and the finished signal would not come.
        FCurState = tcsProcessed;
        FPool->EmptyCheck();
        FWaitingStart = clock.nowMs();
    }
    FCurState = tcsTerminating;
    try {
        FPool->DoThreadFinalizing(this);
    } catch (...) {
        // A failed finalising handler must not keep the worker from ending.
    }
    // Set last, since ShrinkCheck destroys retired workers that report it and their join should
    // then return almost at once.
    finished_ = true;
}

// --- pool -------------------------------------------------------------------

TZrThreadsPool::TZrThreadsPool(const platform::Clock& AClock, std::int64_t ACheckDownIntervalMs)
    : clock_(AClock), checkDownIntervalMs_(std::max<std::int64_t>(1, ACheckDownIntervalMs)) {
    timer_ = std::make_unique<platform::TimerQueue>(clock_);
    // The timer just sets a flag; the check-down itself runs on the worker that picks the flag up.
    timer_->schedulePeriodic(
        checkDownIntervalMs_,
        [this] {
            {
                std::lock_guard<std::mutex> g(sigLock_);
                timerSignalled_ = true;
            }
            sigCv_.notify_one();
        },
        0);
}

TZrThreadsPool::~TZrThreadsPool() { Shutdown(); }

void TZrThreadsPool::Shutdown() {
    // The workers are moved out under the lock and joined after it is released, because a worker
    // may need the same lock before it can end. A second call finds shutDown_ set and returns.
    std::vector<std::unique_ptr<TZrProcessorThread>> all;
    {
        std::lock_guard<TZrCriticalSection> g(FcsThreadManagment);
        if (shutDown_)
            return;
        shutDown_ = true;
        for (auto& w : FThreads)
            if (w) {
                w->Terminate();
                all.push_back(std::move(w));
            }
        for (auto& w : FThreadsKilling) {
            w->Terminate();
            all.push_back(std::move(w));
        }
        FThreads.clear();
        FThreadsKilling.clear();
    }
    timer_.reset();
    all.clear();  // joins every worker
    // The workers have been joined by now, so the items left can be freed without a worker taking
    // one.
    std::lock_guard<TZrCriticalSection> g(FcsQueueManagment);
    FQueue.clear();
    FLastGetPoint = 0;
}

bool TZrThreadsPool::AddRequest(std::unique_ptr<TZrWorkItem>&& ADataObject, bool ACheckForDoubles) {
    if (!ADataObject)
        return false;
    std::lock_guard<TZrCriticalSection> q(FcsQueueManagment);
    // Entries before FLastGetPoint have been taken already, so the search starts there.
    if (ACheckForDoubles)
        for (std::size_t i = FLastGetPoint; i < FQueue.size(); ++i)
            if (FQueue[i] && ADataObject->IsTheSame(*FQueue[i]))
                return false;
    {
        std::lock_guard<TZrCriticalSection> t(FcsThreadManagment);
        if (shutDown_)
            return false;
        GrowthCheckLocked();
        // An abandoned worker is no longer in FThreads, so the item it hangs on does not block an
        // equal new one.
        if (ACheckForDoubles)
            for (auto& w : FThreads)
                if (w && w->IsBusyWith(*ADataObject))
                    return false;
    }
    // Ownership passes here, after the last refusal. The count is raised afterwards, so each count
    // stands for an item already in the queue.
    FQueue.push_back(std::move(ADataObject));
    {
        std::lock_guard<std::mutex> g(sigLock_);
        ++semCount_;
    }
    sigCv_.notify_one();
    return true;
}

std::int32_t TZrThreadsPool::ThreadCount() {
    std::lock_guard<TZrCriticalSection> g(FcsThreadManagment);
    // A slot is null when a dead worker's replacement could not be started.
    return static_cast<std::int32_t>(std::count_if(FThreads.begin(), FThreads.end(), [](auto& w) { return !!w; }));
}

void TZrThreadsPool::DoProcessRequest(TZrWorkItem* AItem, TZrProcessorThread* AThread) {
    if (OnProcessRequest)
        OnProcessRequest(this, AItem, AThread);
}
void TZrThreadsPool::DoQueueEmpty(TZrEmptyKind AKind) {
    if (OnQueueEmpty)
        OnQueueEmpty(this, AKind);
}
void TZrThreadsPool::DoThreadFinalizing(TZrProcessorThread* AThread) {
    if (OnThreadFinalizing)
        OnThreadFinalizing(this, AThread);
}
void TZrThreadsPool::DoThreadInitializing(TZrProcessorThread* AThread) {
    if (OnThreadInitializing)
        OnThreadInitializing(this, AThread);
}

// Taking and releasing the lock looks idle but is needed: a worker may have tested its end flag
// and not yet begun to wait, and without the lock it would miss the notification.
void TZrThreadsPool::WakeAll() {
    { std::lock_guard<std::mutex> g(sigLock_); }
    sigCv_.notify_all();
}

TZrThreadsPool::Wake TZrThreadsPool::WaitForWork(TZrProcessorThread* AThread) {
    std::unique_lock<std::mutex> l(sigLock_);
    sigCv_.wait(l, [&] { return AThread->terminated_.load() || semCount_ > 0 || timerSignalled_; });
    // Ending comes before work, so a terminated worker leaves the remaining requests in the queue.
    if (AThread->terminated_)
        return Wake::Terminated;
    // Requests come before the timer. Its flag stays set until a worker finds no request waiting.
    if (semCount_ > 0) {
        --semCount_;
        return Wake::Request;
    }
    timerSignalled_ = false;
    return Wake::Timer;
}

std::unique_ptr<TZrWorkItem> TZrThreadsPool::TakeNextItem() {
    std::lock_guard<TZrCriticalSection> q(FcsQueueManagment);
    while (FLastGetPoint < FQueue.size() && !FQueue[FLastGetPoint])
        ++FLastGetPoint;
    // Taken entries stay in the vector as nulls until three quarters are used up. With 200 entries
    // and FLastGetPoint at 150, packing drops 150 nulls and keeps 50 items. Waiting that long
    // keeps the moves rare.
    if (FQueue.size() > kPackAbove && FLastGetPoint >= FQueue.size() * 3 / 4) {
        FQueue.erase(std::remove(FQueue.begin(), FQueue.end(), nullptr), FQueue.end());
        FLastGetPoint = 0;
    }
    if (FLastGetPoint >= FQueue.size())
        return nullptr;  // the semaphore keeps this from happening
    std::unique_ptr<TZrWorkItem> item = std::move(FQueue[FLastGetPoint++]);
    // That was the last queued item. The handler runs with the queue lock held, so it must be
    // short and must not wait for a thread that wants to add a request.
    if (FLastGetPoint == FQueue.size()) {
        try {
            DoQueueEmpty(ekQueueEmpty);
        } catch (...) {
            // A failed queue-empty handler must not lose the item taken.
        }
        FQueue.clear();
        FLastGetPoint = 0;
    }
    return item;
}

void TZrThreadsPool::EmptyCheck() {
    {
        std::lock_guard<TZrCriticalSection> q(FcsQueueManagment);
        // Items are still queued, so processing is not finished. The queue lock is released before
        // the thread lock is taken.
        if (FLastGetPoint < FQueue.size())
            return;
    }
    bool idle;
    {
        std::lock_guard<TZrCriticalSection> t(FcsThreadManagment);
        idle =
            std::none_of(FThreads.begin(), FThreads.end(), [](auto& w) { return w && w->CurState() == tcsProcessing; });
    }
    // Both locks are free again when the handler is called.
    if (idle) {
        try {
            DoQueueEmpty(ekProcessingFinished);
        } catch (...) {
            // A failed queue-empty handler must not end the worker.
        }
    }
}

std::unique_ptr<TZrProcessorThread> TZrThreadsPool::StartWorker() {
    try {
        return std::make_unique<TZrProcessorThread>(this);
    } catch (...) {
        return nullptr;  // skipped; a later check tries again
    }
}

void TZrThreadsPool::ReplaceDeadLocked() {
    if (shutDown_)
        return;
    // The caller holds the thread lock. One time is used for all slots, so they are judged alike.
    const std::int64_t now = clock_.nowMs();
    for (auto& slot : FThreads) {
        if (!slot)
            continue;
        // A limit of 0 turns the time check off. With 2000, a handler running for exactly 2000 ms
        // is kept and one at 2001 ms is replaced.
        bool dead =
            slot->Terminated() || (ThreadDeadTimeout != 0 && slot->CurState() == tcsProcessing &&
                                   now - slot->ProcessingStart() > static_cast<std::int64_t>(ThreadDeadTimeout));
        if (!dead)
            continue;
        // Abandoned, not interrupted: its handler runs on until it returns.
        slot->Terminate();
        // The old worker is kept in FThreadsKilling, as destroying it here would wait for its
        // handler. If no replacement starts, the slot stays null and a later growth check appends
        // a worker instead.
        FThreadsKilling.push_back(std::move(slot));
        slot = StartWorker();
    }
}

void TZrThreadsPool::GrowthCheckLocked() {
    if (shutDown_)
        return;
    ReplaceDeadLocked();
    std::int32_t count = 0;
    std::int64_t sum = 0;
    const std::int64_t now = clock_.nowMs();
    for (auto& w : FThreads)
        if (w) {
            ++count;
            sum += w->CurrentWaitingAverage(now);
        }
    // Below the minimum the gap is filled at once, whatever the averages say. A start that fails
    // is left to a later check.
    if (count < ThreadsMin) {
        for (std::int32_t i = count; i < ThreadsMin; ++i)
            if (auto w = StartWorker())
                FThreads.push_back(std::move(w));
    } else if (count < ThreadsMax) {
        // Without workers the mean is taken as 1, which is below the limit, so a pool with a
        // minimum of 0 still gets its first worker. Averages of 90 and 130 give 110 and no growth.
        // At most one worker is added per check.
        std::int64_t mean = count == 0 ? 1 : sum / count;
        if (mean < kBusyWaitMs)
            if (auto w = StartWorker())
                FThreads.push_back(std::move(w));
    }
}

void TZrThreadsPool::ShrinkCheck() {
    std::lock_guard<TZrCriticalSection> t(FcsThreadManagment);
    if (shutDown_)
        return;
    ReplaceDeadLocked();
    // Just workers that have finished are destroyed. The worker running this check has not, so it
    // cannot end up joining itself.
    FThreadsKilling.erase(
        std::remove_if(FThreadsKilling.begin(), FThreadsKilling.end(), [](auto& w) { return w->Finished(); }),
        FThreadsKilling.end());
    const std::int64_t now = clock_.nowMs();
    // Runs from the end and leaves the first ThreadsMin slots alone. The index is signed so that
    // the loop can pass below 0 when the minimum is 0.
    for (std::int64_t i = static_cast<std::int64_t>(FThreads.size()) - 1; i >= std::max(0, ThreadsMin); --i) {
        auto& w = FThreads[static_cast<std::size_t>(i)];
        if (!w)
            continue;
        TZrThreadState s = w->CurState();
        if (s != tcsWaiting && s != tcsCheckingDown)
            continue;
        std::int64_t wait = w->CurrentWaitingAverage(now);
        // Retires a worker that waits long compared with its work. With a waiting average of 400,
        // a processing average of 700 is below 800 and the worker goes; with 900 it stays.
        if (wait > kBusyWaitMs && w->CurrentProcessingAverage(now) < 2 * wait) {
            w->Terminate();
            FThreadsKilling.push_back(std::move(w));
            FThreads.erase(FThreads.begin() + i);
            // One worker per check is enough, and after the erase the reference w must not be used
            // again.
            break;
        }
    }
}

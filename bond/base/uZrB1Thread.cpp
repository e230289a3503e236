#include "bond/base/uZrB1Thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "bond/base/uZrB1QueryThread.h"

namespace bond::base {

namespace {

// Request IDs: the process's workers are told apart by them in the
// service's answers and in the logs.
std::atomic<std::int32_t> gNextHandle{1000};

}  // namespace

namespace {

// Workers started and not yet ended, of every manager.
std::atomic<int> gLiveWorkers{0};

// Joins, on a thread of its own, the workers a manager's end could not wait
// for on the main thread; the process's end (its static destruction) joins
// it in turn, so no worker outlives the program's statics.
class TZrB1Reaper {
public:
    void Take(std::thread AThread) {
        {
            std::lock_guard lock(FLock);
            FQueue.push_back(std::move(AThread));
            if (!FThread.joinable())
                FThread = std::thread([this] { Run(); });
        }
        FChanged.notify_all();
    }
    // Returns once everything taken so far is joined.
    void JoinAll() {
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [&] { return FQueue.empty() && FBusy == 0; });
    }
    ~TZrB1Reaper() {
        {
            std::lock_guard lock(FLock);
            FEnding = true;
        }
        FChanged.notify_all();
        if (FThread.joinable())
            FThread.join();
    }

private:
    void Run() {
        std::unique_lock lock(FLock);
        for (;;) {
            FChanged.wait(lock, [&] { return FEnding || !FQueue.empty(); });
            if (FQueue.empty())
                return;
            std::thread t = std::move(FQueue.front());
            FQueue.erase(FQueue.begin());
            ++FBusy;
            lock.unlock();
            t.join();
            lock.lock();
            --FBusy;
            FChanged.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<std::thread> FQueue;
    int FBusy = 0;
    bool FEnding = false;
    std::thread FThread;
};

TZrB1Reaper& Reaper() {
    static TZrB1Reaper reaper;
    return reaper;
}

}  // namespace

// --- TZrB1ThreadCore ---------------------------------------------------------------

void TZrB1ThreadCore::Add(TList& AList, const std::shared_ptr<TZrB1BaseThread>& AThread) {
    {
        std::lock_guard lock(Lock);
        AList.push_back(AThread);
    }
    Changed.notify_all();
}

void TZrB1ThreadCore::Remove(TList& AList, const TZrB1BaseThread* AThread) {
    {
        std::lock_guard lock(Lock);
        for (auto it = AList.end(); it != AList.begin();) {
            --it;
            const std::shared_ptr<TZrB1BaseThread> t = it->lock();
            if (t.get() == AThread) {
                AList.erase(it);
                break;
            }
        }
    }
    Changed.notify_all();
}

void TZrB1ThreadCore::Unlist(const TZrB1BaseThread* AThread) {
    Remove(AThread->isBackThread() ? bgThreadList : ThreadList, AThread);
}

void TZrB1ThreadCore::Wake() {
    { std::lock_guard lock(Lock); }
    Changed.notify_all();
}

bool TZrB1ThreadCore::WaitForTurn(const TZrB1BaseThread& AThread) {
    std::unique_lock lock(Lock);
    Changed.wait(lock, [&] {
        if (AThread.IsExitting())
            return true;
        // Workers dropped unstarted are no longer ahead.
        while (!ThreadList.empty() && ThreadList.front().expired())
            ThreadList.erase(ThreadList.begin());
        return ThreadList.empty() || ThreadList.front().lock().get() == &AThread;
    });
    return !AThread.IsExitting();
}

bool TZrB1ThreadCore::WaitForConfiguration(const TZrB1QueryThread& AThread) {
    std::unique_lock lock(Lock);
    Changed.wait(lock, [&] {
        if (AThread.IsExitting())
            return true;
        for (const auto& w : bgThreadList) {
            const std::shared_ptr<TZrB1BaseThread> t = w.lock();
            const auto* q = dynamic_cast<const TZrB1QueryThread*>(t.get());
            if (q && q != &AThread && q->ThreadType() == cttGridConfig && !q->IsExitting() &&
                q->MainFrame() == AThread.MainFrame() && q->Target() == AThread.Target())
                return false;
        }
        return true;
    });
    return !AThread.IsExitting();
}

bool TZrB1ThreadCore::WaitFor(const TZrB1BaseThread& AThread, std::int64_t AMs) {
    // A worker left to end on its own may outlive the clock's owner: an
    // ending thread never reads it.
    if (AThread.IsExitting())
        return false;
    const std::int64_t deadline = Clock.nowMs() + AMs;
    std::unique_lock lock(Lock);
    ++Pausing;
    struct TDone {
        std::atomic<std::size_t>& N;
        ~TDone() { --N; }
    } done{Pausing};
    while (!AThread.IsExitting()) {
        const std::int64_t now = Clock.nowMs();
        if (now >= deadline)
            return true;
        if (Manual)
            Changed.wait(lock);
        else
            Changed.wait_for(lock, std::chrono::milliseconds(deadline - now));
    }
    return false;
}

// --- TZrB1BaseThread ---------------------------------------------------------------

TZrB1BaseThread::TZrB1BaseThread(TZrB1ThreadManager& AManager, bool ABackground)
    : FManager(AManager), FCore(AManager.FCore), FIsBackThread(ABackground), FHandle(gNextHandle.fetch_add(1)) {}

TZrB1BaseThread::~TZrB1BaseThread() = default;

void TZrB1BaseThread::Start() {
    FManager.FThread.check();
    if (FStarted)
        return;
    FStarted = true;
    if (!FListed) {
        FListed = true;
        if (FIsBackThread)
            FManager.AddbgThread(shared_from_this());
        else
            FManager.AddThread(shared_from_this());
    }
    FManager.Launch(shared_from_this());
}

void TZrB1BaseThread::SetIsExitting() {
    FIsExitting.store(true);
    // It leaves the queue at once, so the next foreground worker goes on.
    FCore->Unlist(this);
}

bool TZrB1BaseThread::Execute() { return FIsBackThread || FCore->WaitForTurn(*this); }

bool TZrB1BaseThread::Pause(std::int64_t AMs) { return FCore->WaitFor(*this, AMs); }

void TZrB1BaseThread::Synchronize(std::function<void()> AWork) {
    std::shared_ptr<TZrB1BaseThread> self = shared_from_this();
    // Through the window's handle: once the manager went, the post is dropped.
    FCore->Window.post([self, work = std::move(AWork)] {
        if (self->IsExitting())
            return;
        try {
            work();
        } catch (const std::exception& e) {
            self->ReportUIError(e.what());
        }
    });
}

void TZrB1BaseThread::Run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
    // A finished worker leaves its manager, then its owner hears of it.
    FCore->Unlist(this);
    if (OnTerminate && !IsExitting()) {
        std::function<void(TZrB1BaseThread&)> terminate = OnTerminate;
        Synchronize([this, terminate] { terminate(*this); });
    }
}

// --- TZrB1ThreadManager ------------------------------------------------------------

TZrB1ThreadManager::TZrB1ThreadManager(const platform::Clock& AClock, TZrB1ThreadSettings ASettings)
    : FCore(std::make_shared<TZrB1ThreadCore>(AClock, ASettings)),
      FManual(dynamic_cast<const platform::ManualClock*>(&AClock)) {
    FCore->Manual = FManual != nullptr;
    FCore->Window = FWindow.handle();
    // A test's clock moves by hand: each move wakes the waiting workers.
    if (FManual)
        FWakerId = FManual->addWaker([core = FCore] { core->Wake(); });
}

TZrB1ThreadManager::~TZrB1ThreadManager() {
    FThread.check();
    std::vector<std::shared_ptr<TZrB1BaseThread>> listed;
    {
        std::lock_guard lock(FCore->Lock);
        for (TList* list : {&FCore->ThreadList, &FCore->bgThreadList})
            for (const auto& w : *list)
                if (std::shared_ptr<TZrB1BaseThread> t = w.lock())
                    listed.push_back(std::move(t));
    }
    // Told to exit, a worker leaves its waits and its post in progress (the
    // transport stops it), and posts nothing more.
    for (const auto& t : listed)
        t->SetIsExitting();
    listed.clear();
    FCore->Wake();
    if (FManual)
        FManual->removeWaker(FWakerId);
    // The main thread waits at most a frame: a worker whose transport stops
    // its post has ended by then and is joined here. One still in a post its
    // transport cannot stop holds itself and the shared state and posts
    // nothing; the reaper joins it off the main thread, and the program's
    // end waits for the reaper, so none outlives the statics it touches.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FCore->Settings.EndWaitMs);
    for (TWorker& w : FWorkers) {
        if (!w.Thread.joinable())
            continue;
        std::unique_lock lock(w.End->Lock);
        const bool ended = w.End->Ended.wait_until(lock, deadline, [&] { return w.End->Done; });
        lock.unlock();
        if (ended)
            w.Thread.join();
        else
            Reaper().Take(std::move(w.Thread));
    }
}

void TZrB1ThreadManager::JoinReaped() { Reaper().JoinAll(); }

void TZrB1ThreadManager::AddThread(const std::shared_ptr<TZrB1BaseThread>& AThread) {
    FCore->Add(FCore->ThreadList, AThread);
}

void TZrB1ThreadManager::AddbgThread(const std::shared_ptr<TZrB1BaseThread>& AThread) {
    FCore->Add(FCore->bgThreadList, AThread);
}

void TZrB1ThreadManager::RemoveThread(const TZrB1BaseThread* AThread) { FCore->Remove(FCore->ThreadList, AThread); }

void TZrB1ThreadManager::RemovebgThread(const TZrB1BaseThread* AThread) { FCore->Remove(FCore->bgThreadList, AThread); }

std::shared_ptr<TZrB1QueryThread> TZrB1ThreadManager::FindThread(std::uint8_t AThreadType, const void* AObj1,
                                                                 const void* AObj2) const {
    FThread.check();
    if (AThreadType > cttGridHint)
        return nullptr;
    std::lock_guard lock(FCore->Lock);
    for (const TList* list : {&FCore->bgThreadList, &FCore->ThreadList})
        for (const auto& w : *list) {
            const std::shared_ptr<TZrB1BaseThread> t = w.lock();
            auto* q = dynamic_cast<TZrB1QueryThread*>(t.get());
            if (q && !q->IsExitting() && q->ThreadType() == AThreadType && q->MainFrame() == AObj1 &&
                q->Target() == AObj2)
                return std::static_pointer_cast<TZrB1QueryThread>(t);
        }
    return nullptr;
}

void TZrB1ThreadManager::StopThread(std::uint8_t AThreadType, const void* AObj1, const void* AObj2) {
    if (const std::shared_ptr<TZrB1QueryThread> t = FindThread(AThreadType, AObj1, AObj2))
        t->SetIsExitting();
}

void TZrB1ThreadManager::ExitThreadsOf(const void* AOwner) {
    FThread.check();
    if (!AOwner)
        return;
    std::vector<std::shared_ptr<TZrB1BaseThread>> going;
    const auto take = [&](const std::weak_ptr<TZrB1BaseThread>& AWorker) {
        std::shared_ptr<TZrB1BaseThread> t = AWorker.lock();
        if (!t || t->IsExitting())
            return;
        const auto* q = dynamic_cast<const TZrB1QueryThread*>(t.get());
        if (t->Target() == AOwner || (q && q->MainFrame() == AOwner))
            going.push_back(std::move(t));
    };
    {
        std::lock_guard lock(FCore->Lock);
        for (const TList* list : {&FCore->bgThreadList, &FCore->ThreadList})
            for (const auto& w : *list)
                take(w);
    }
    // Those that finished: their answer's post and their end's still wait
    // in the window and would reach the owner that goes.
    for (const auto& w : FStarted)
        take(w);
    for (const auto& t : going)
        t->SetIsExitting();
}

void TZrB1ThreadManager::SetHostExecutor(platform::HostPostFn APost, void* AContext) {
    FThread.check();
    FWindow.setHostExecutor(APost, AContext);
}

std::size_t TZrB1ThreadManager::Count() const {
    std::lock_guard lock(FCore->Lock);
    std::size_t n = 0;
    for (const TList* list : {&FCore->ThreadList, &FCore->bgThreadList})
        for (const auto& w : *list)
            n += w.expired() ? 0 : 1;
    return n;
}

std::size_t TZrB1ThreadManager::Running() const {
    std::size_t n = 0;
    for (const TWorker& w : FWorkers)
        n += w.End->IsDone() ? 0 : 1;
    return n;
}

int TZrB1ThreadManager::LiveWorkers() { return gLiveWorkers.load(); }

void TZrB1ThreadManager::Launch(const std::shared_ptr<TZrB1BaseThread>& AThread) {
    JoinFinished();
    FStarted.erase(std::remove_if(FStarted.begin(), FStarted.end(),
                                  [](const std::weak_ptr<TZrB1BaseThread>& w) { return w.expired(); }),
                   FStarted.end());
    FStarted.push_back(AThread);
    auto end = std::make_shared<TWorkerEnd>();
    ++gLiveWorkers;
    try {
        FWorkers.push_back({std::thread([thread = AThread, end]() mutable {
                                thread->Run();
                                // Its last hold on what it touched goes before it counts as ended.
                                thread.reset();
                                --gLiveWorkers;
                                {
                                    std::lock_guard lock(end->Lock);
                                    end->Done = true;
                                }
                                end->Ended.notify_all();
                            }),
                            end});
    } catch (...) {
        --gLiveWorkers;
        throw;
    }
}

void TZrB1ThreadManager::JoinFinished() {
    // Only workers that are done: joining them cannot wait on a server.
    for (auto it = FWorkers.begin(); it != FWorkers.end();) {
        if (it->End->IsDone()) {
            it->Thread.join();
            it = FWorkers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bond::base

#include "bond/base/uZrB1Thread.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "bond/base/uZrB1QueryThread.h"

namespace bond::base {

namespace {

// Request IDs: the process's workers are told apart by them in the
// service's answers and in the logs.
std::atomic<std::int32_t> gNextHandle{1000};

}  // namespace

// --- TZrB1BaseThread ---------------------------------------------------------------

TZrB1BaseThread::TZrB1BaseThread(TZrB1ThreadManager& AManager, bool ABackground)
    : FManager(AManager), FIsBackThread(ABackground), FHandle(gNextHandle.fetch_add(1)) {}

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
    FManager.Unlist(this);
}

bool TZrB1BaseThread::Execute() { return FIsBackThread || FManager.WaitForTurn(*this); }

bool TZrB1BaseThread::Pause(std::int64_t AMs) { return FManager.WaitFor(*this, AMs); }

void TZrB1BaseThread::Synchronize(std::function<void()> AWork) {
    std::shared_ptr<TZrB1BaseThread> self = shared_from_this();
    FManager.FWindow.post([self, work = std::move(AWork)] {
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
    FManager.Unlist(this);
    if (OnTerminate && !IsExitting()) {
        std::function<void(TZrB1BaseThread&)> terminate = OnTerminate;
        Synchronize([this, terminate] { terminate(*this); });
    }
}

// --- TZrB1ThreadManager ------------------------------------------------------------

TZrB1ThreadManager::TZrB1ThreadManager(const platform::Clock& AClock, TZrB1ThreadSettings ASettings)
    : FClock(AClock), FManual(dynamic_cast<const platform::ManualClock*>(&AClock)), FSettings(ASettings) {
    // A test's clock moves by hand: each move wakes the waiting workers.
    if (FManual)
        FWakerId = FManual->addWaker([this] { Wake(); });
}

TZrB1ThreadManager::~TZrB1ThreadManager() {
    FThread.check();
    std::vector<std::shared_ptr<TZrB1BaseThread>> listed;
    {
        std::lock_guard lock(FLock);
        for (TList* list : {&FThreadList, &FbgThreadList})
            for (const auto& w : *list)
                if (std::shared_ptr<TZrB1BaseThread> t = w.lock())
                    listed.push_back(std::move(t));
    }
    for (const auto& t : listed)
        t->SetIsExitting();
    listed.clear();
    Wake();
    for (TWorker& w : FWorkers)
        if (w.Thread.joinable())
            w.Thread.join();
    if (FManual)
        FManual->removeWaker(FWakerId);
}

void TZrB1ThreadManager::AddThread(const std::shared_ptr<TZrB1BaseThread>& AThread) {
    {
        std::lock_guard lock(FLock);
        FThreadList.push_back(AThread);
    }
    FChanged.notify_all();
}

void TZrB1ThreadManager::AddbgThread(const std::shared_ptr<TZrB1BaseThread>& AThread) {
    {
        std::lock_guard lock(FLock);
        FbgThreadList.push_back(AThread);
    }
    FChanged.notify_all();
}

void TZrB1ThreadManager::RemoveFrom(TList& AList, const TZrB1BaseThread* AThread) {
    for (auto it = AList.end(); it != AList.begin();) {
        --it;
        const std::shared_ptr<TZrB1BaseThread> t = it->lock();
        if (t.get() == AThread) {
            AList.erase(it);
            return;
        }
    }
}

void TZrB1ThreadManager::RemoveThread(const TZrB1BaseThread* AThread) {
    {
        std::lock_guard lock(FLock);
        RemoveFrom(FThreadList, AThread);
    }
    FChanged.notify_all();
}

void TZrB1ThreadManager::RemovebgThread(const TZrB1BaseThread* AThread) {
    {
        std::lock_guard lock(FLock);
        RemoveFrom(FbgThreadList, AThread);
    }
    FChanged.notify_all();
}

void TZrB1ThreadManager::Unlist(const TZrB1BaseThread* AThread) {
    if (AThread->isBackThread())
        RemovebgThread(AThread);
    else
        RemoveThread(AThread);
}

std::shared_ptr<TZrB1QueryThread> TZrB1ThreadManager::FindThread(std::uint8_t AThreadType, const void* AObj1,
                                                                 const void* AObj2) const {
    FThread.check();
    if (AThreadType > cttGridHint)
        return nullptr;
    std::lock_guard lock(FLock);
    for (const TList* list : {&FbgThreadList, &FThreadList})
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
    {
        std::lock_guard lock(FLock);
        for (const TList* list : {&FbgThreadList, &FThreadList})
            for (const auto& w : *list) {
                std::shared_ptr<TZrB1BaseThread> t = w.lock();
                if (!t)
                    continue;
                const auto* q = dynamic_cast<const TZrB1QueryThread*>(t.get());
                if (t->Target() == AOwner || (q && q->MainFrame() == AOwner))
                    going.push_back(std::move(t));
            }
    }
    for (const auto& t : going)
        t->SetIsExitting();
}

void TZrB1ThreadManager::SetHostExecutor(platform::HostPostFn APost, void* AContext) {
    FThread.check();
    FWindow.setHostExecutor(APost, AContext);
}

std::size_t TZrB1ThreadManager::Count() const {
    std::lock_guard lock(FLock);
    std::size_t n = 0;
    for (const TList* list : {&FThreadList, &FbgThreadList})
        for (const auto& w : *list)
            n += w.expired() ? 0 : 1;
    return n;
}

std::size_t TZrB1ThreadManager::Running() const {
    std::size_t n = 0;
    for (const TWorker& w : FWorkers)
        n += w.Done->load() ? 0 : 1;
    return n;
}

void TZrB1ThreadManager::Launch(const std::shared_ptr<TZrB1BaseThread>& AThread) {
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    FWorkers.push_back({std::thread([AThread, done] {
                            AThread->Run();
                            done->store(true);
                        }),
                        done});
}

void TZrB1ThreadManager::JoinFinished() {
    // Only workers that are done: joining them cannot wait on a server.
    for (auto it = FWorkers.begin(); it != FWorkers.end();) {
        if (it->Done->load()) {
            it->Thread.join();
            it = FWorkers.erase(it);
        } else {
            ++it;
        }
    }
}

void TZrB1ThreadManager::Wake() {
    { std::lock_guard lock(FLock); }
    FChanged.notify_all();
}

bool TZrB1ThreadManager::WaitForTurn(const TZrB1BaseThread& AThread) {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] {
        if (AThread.IsExitting())
            return true;
        // Workers dropped unstarted are no longer ahead.
        while (!FThreadList.empty() && FThreadList.front().expired())
            FThreadList.erase(FThreadList.begin());
        return FThreadList.empty() || FThreadList.front().lock().get() == &AThread;
    });
    return !AThread.IsExitting();
}

bool TZrB1ThreadManager::WaitForConfiguration(const TZrB1QueryThread& AThread) {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] {
        if (AThread.IsExitting())
            return true;
        for (const auto& w : FbgThreadList) {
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

bool TZrB1ThreadManager::WaitFor(const TZrB1BaseThread& AThread, std::int64_t AMs) {
    const std::int64_t deadline = FClock.nowMs() + AMs;
    std::unique_lock lock(FLock);
    ++FPausing;
    struct TDone {
        std::atomic<std::size_t>& N;
        ~TDone() { --N; }
    } done{FPausing};
    while (!AThread.IsExitting()) {
        const std::int64_t now = FClock.nowMs();
        if (now >= deadline)
            return true;
        if (FManual)
            FChanged.wait(lock);
        else
            FChanged.wait_for(lock, std::chrono::milliseconds(deadline - now));
    }
    return false;
}

}  // namespace bond::base

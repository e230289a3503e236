/*
 * Runs each layout download or grid request on its own thread and posts the result back through
 * Post. Start marks the worker for fetching, lists it and launches Execute, which fetches until no
 * reload is pending and then leaves the list through LeaveBeforeDelivery. The list is shared
 * between the manager and the workers, which hold it weakly. Where both mutexes are needed, the
 * list's Lock is taken before a worker's FLock, and new code must keep that order or risk a
 * deadlock.
 */
#include "reportcentre/layout/URCThreadManager.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "screener/broker/PelmoResponse.h"

namespace reportcentre::layout {

// Held by shared_ptr in the manager and by weak_ptr in the workers, so a worker whose list is gone
// sees an empty pointer. Lock guards Threads, and Changed wakes the grid workers waiting for a
// layout.
struct TURCWorkerList {
    mutable std::mutex Lock;
    std::vector<std::shared_ptr<TZrURCBaseThread>> Threads;
    std::condition_variable Changed;
};

namespace {

std::atomic<int> GURCThreadIDs{0};

// The caller holds AList.Lock. A worker that is no longer listed is no error, since Execute and
// the closing step in Start may both remove it.
void RemoveFromList(TURCWorkerList& AList, const TZrURCBaseThread* AThread) {
    for (auto it = AList.Threads.rbegin(); it != AList.Threads.rend(); ++it) {
        if (it->get() == AThread) {
            AList.Threads.erase(std::next(it).base());
            break;
        }
    }
    AList.Changed.notify_all();
}

std::shared_ptr<TZrURCBaseThread> FindInList(const TURCWorkerList& AList, const void* AMainFrame, const void* ATarget,
                                             TZrURCThreadType AType) {
    if (!AMainFrame)
        return nullptr;
    for (auto it = AList.Threads.rbegin(); it != AList.Threads.rend(); ++it)
        if ((*it)->MainFrame() == AMainFrame && (*it)->Target() == ATarget && (*it)->ThreadType() == AType)
            return *it;
    return nullptr;
}

}  // namespace

// --- TZrURCBaseThread -------------------------------------------------------------

TZrURCBaseThread::TZrURCBaseThread(TZrURCThreadType AType, const void* AMainFrame, const void* ATarget)
    : FMainFrame(AMainFrame), FTarget(ATarget), FThreadType(AType), FThreadID(++GURCThreadIDs) {}

TZrURCBaseThread::~TZrURCBaseThread() = default;

std::string TZrURCBaseThread::CMD() const {
    std::lock_guard lock(FLock);
    return FCMD;
}

void TZrURCBaseThread::SetCMD(std::string ACMD) {
    std::lock_guard lock(FLock);
    FCMD = std::move(ACMD);
}

// Command and flag change under one lock, so a worker that takes the flag afterwards reads this
// command or a later one.
void TZrURCBaseThread::Reaim(std::string ACMD) {
    std::lock_guard lock(FLock);
    FCMD = std::move(ACMD);
    FReload = true;
}

bool TZrURCBaseThread::Reload() const {
    std::lock_guard lock(FLock);
    return FReload;
}

bool TZrURCBaseThread::IsExitting() const {
    std::lock_guard lock(FLock);
    return FIsExitting;
}

void TZrURCBaseThread::Detach() {
    {
        std::lock_guard lock(FLock);
        FIsExitting = true;
    }
    FAbort = true;
}

// The flag is cleared before the command is read; a re-aim in between sets it again and costs one
// more fetch, but no command is lost.
bool TZrURCBaseThread::TakeReload() {
    std::lock_guard lock(FLock);
    const bool reload = FReload;
    FReload = false;
    return reload;
}

bool TZrURCBaseThread::LeaveBeforeDelivery() {
    if (OnBeforeDelivery)
        OnBeforeDelivery();
    const std::shared_ptr<TURCWorkerList> list = FList.lock();
    if (!list)
        return true;
    // Holding the list lock across the check and the removal shuts out the manager's Reaim, which
    // needs the same lock: it comes before and is seen here, or after and finds no worker.
    std::lock_guard listLock(list->Lock);
    {
        std::lock_guard lock(FLock);
        if (FReload)
            return false;
    }
    RemoveFromList(*list, this);
    return true;
}

void TZrURCBaseThread::Log(const std::string& AText) const {
    if (!OnMessage)
        return;
    try {
        OnMessage(AText);
    } catch (const std::exception&) {
        // A log line must never stop the request; the sink reports its own faults.
    }
}

// --- the layout download ------------------------------------------------------------

void TZrURCFrameThread::Execute() {
    std::string answer;
    try {
        while (true) {
            // Start sets the flag, so the first pass fetches; a re-aim during the download sends
            // the loop round again and the stale answer is overwritten.
            while (TakeReload()) {
                const std::string url = URCLayoutUrl(Settings, UILanguage, CMD());
                Log(Tid() + " DFMLoad : " + url);
                answer = URCHttpGet(Settings, url, Settings.MaxZipBytes);
                Log(Tid() + " DFMReceive : " + url);
                if (IsExitting())
                    return;
            }
            auto layout = std::make_shared<std::string>(URCUnzipFirstEntry(answer, Settings.MaxLayoutBytes));
            if (IsExitting())
                return;
            if (!LeaveBeforeDelivery())
                continue;
            // The closure owns the worker and the text, because both must live until the main
            // thread runs it.
            auto self = std::static_pointer_cast<TZrURCFrameThread>(shared_from_this());
            if (Post)
                Post([self, layout] {
                    if (!self->IsExitting() && self->OnDecode)
                        self->OnDecode(*self, *layout);
                });
            return;
        }
    } catch (const std::exception& e) {
        if (!IsExitting())
            Log(Tid() + " DFMLoadError : " + e.what());
    }
}

// --- the grid data ------------------------------------------------------------------

TZrURCGridDataThread::~TZrURCGridDataThread() = default;

std::string TZrURCGridDataThread::LastRequest() const {
    std::lock_guard lock(FBodyLock);
    return FRequestStream;
}

void TZrURCGridDataThread::Execute() {
    // A layout still loading for the same page and control comes first.
    if (const std::shared_ptr<TURCWorkerList> list = FList.lock()) {
        std::unique_lock listLock(list->Lock);
        while (FindInList(*list, MainFrame(), Target(), ttUI)) {
            if (IsExitting())
                return;
            // The wait lets go of the list lock so that the layout worker can remove itself; the
            // short timeout has IsExitting checked again even without a notification.
            list->Changed.wait_for(listLock, std::chrono::milliseconds(1));
        }
    }
    const std::string url = URCServerUrl(Settings, kURCDataBrokerPath);
    std::string answer;
    while (true) {
        while (TakeReload()) {
            const std::string command = CMD();
            Log(Tid() + " ReportRequest : " + command);
            std::string body = PelmoRequestBody(command);
            {
                std::lock_guard lock(FBodyLock);
                FRequestStream = body;
            }
            // A failed post must leave the answer empty, or the text of an earlier round would be
            // delivered for the new command.
            answer.clear();
            try {
                answer = URCHttpPost(Settings, url, std::move(body), Settings.MaxAnswerBytes);
                Log(Tid() + " ReportReceive : " + command + " Size: " + std::to_string(answer.size()));
            } catch (const std::exception& e) {
                Log(Tid() + " PostGridDataError : " + e.what());
            }
            if (IsExitting())
                return;
        }
        if (LeaveBeforeDelivery())
            break;
    }
    auto self = std::static_pointer_cast<TZrURCGridDataThread>(shared_from_this());
    if (!answer.empty()) {
        auto response = std::make_shared<screener::broker::TPelmoResponse>();
        response->MaxReportBytes = Settings.MaxAnswerBytes;
        try {
            response->Deserialize(answer);
        } catch (const std::exception& e) {
            Log(Tid() + " DecodeReportError : " + e.what());
        }
        if (!IsExitting() && Post)
            Post([self, response] {
                if (!self->IsExitting() && self->OnDecode)
                    self->OnDecode(*self, *response);
            });
    }
    // Posted after OnDecode and also for an empty answer, so the grid hears of the end even when
    // the request failed.
    if (!IsExitting() && Post)
        Post([self] {
            if (!self->IsExitting() && self->OnTerminate)
                self->OnTerminate(*self);
        });
}

// --- TZrURCThreadManager ------------------------------------------------------------

TZrURCThreadManager::TZrURCThreadManager() : FList(std::make_shared<TURCWorkerList>()) {}

TZrURCThreadManager::~TZrURCThreadManager() {
    {
        std::lock_guard lock(FList->Lock);
        for (const auto& t : FList->Threads)
            t->Detach();
        FList->Threads.clear();
    }
    // Workers that already left the list are reached only here; detaching them stops closures not
    // yet run on the main thread from delivering. The join waits until Execute returns.
    for (auto& [thread, worker] : FWorkers) {
        thread->Detach();
        if (worker.joinable())
            worker.join();
    }
}

void TZrURCThreadManager::AddThread(const std::shared_ptr<TZrURCBaseThread>& AThread) {
    if (!AThread)
        return;
    std::lock_guard lock(FList->Lock);
    AThread->FList = FList;
    FList->Threads.push_back(AThread);
}

void TZrURCThreadManager::DeleteThread(const TZrURCBaseThread* AThread) {
    if (!AThread)
        return;
    std::lock_guard lock(FList->Lock);
    RemoveFromList(*FList, AThread);
}

std::shared_ptr<TZrURCBaseThread> TZrURCThreadManager::FindThread(const void* AMainFrame, const void* ATarget,
                                                                  TZrURCThreadType AThreadType) const {
    std::lock_guard lock(FList->Lock);
    return FindInList(*FList, AMainFrame, ATarget, AThreadType);
}

bool TZrURCThreadManager::Reaim(const void* AMainFrame, const void* ATarget, TZrURCThreadType AThreadType,
                                const std::string& ACMD) {
    // Look-up and re-aim share one lock hold, otherwise the worker could leave the list in between
    // and the command would be lost.
    std::lock_guard lock(FList->Lock);
    const std::shared_ptr<TZrURCBaseThread> thread = FindInList(*FList, AMainFrame, ATarget, AThreadType);
    if (!thread)
        return false;
    thread->Reaim(ACMD);
    return true;
}

void TZrURCThreadManager::Start(const std::shared_ptr<TZrURCBaseThread>& AThread) {
    JoinFinished();
    // Sets the reload flag with the command unchanged; without it Execute would skip its first
    // fetch. Listing comes before the thread starts, so the worker can find the list from its
    // first step.
    AThread->Reaim(AThread->CMD());
    AddThread(AThread);
    std::weak_ptr<TURCWorkerList> list = FList;
    std::thread worker([AThread, list] {
        try {
            AThread->Execute();
        } catch (const std::exception& e) {
            AThread->Log(AThread->Tid() + " Error : " + e.what());
        }
        // Covers the ways out of Execute that skip LeaveBeforeDelivery, such as an exception; a
        // finished worker still listed would swallow later re-aims and keep grid workers waiting.
        if (const auto l = list.lock()) {
            std::lock_guard lock(l->Lock);
            RemoveFromList(*l, AThread.get());
        }
        AThread->FFinished = true;
    });
    FWorkers.emplace_back(AThread, std::move(worker));
}

int TZrURCThreadManager::Count() const {
    std::lock_guard lock(FList->Lock);
    return static_cast<int>(FList->Threads.size());
}

int TZrURCThreadManager::Running() const {
    return static_cast<int>(
        std::count_if(FWorkers.begin(), FWorkers.end(), [](const auto& w) { return !w.first->FFinished; }));
}

void TZrURCThreadManager::JoinFinished() {
    std::erase_if(FWorkers, [](auto& w) {
        if (!w.first->FFinished)
            return false;
        w.second.join();
        return true;
    });
}

}  // namespace reportcentre::layout

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/thread/Guarded.h"

namespace core {
class TZrHTTPClientWrapper;
}

// The economic database page's worker threads and the transfers they run.
// The page starts a worker per request (the catalogues, their prefetch,
// node properties, the maker's templates); when the page goes, every
// transfer is cut, or refused when it is about to start, and every worker
// is joined. Start and the destructor run on the main thread, the rest on
// the workers.
namespace kovra {

class TKovraPageWorkers {
public:
    TKovraPageWorkers() = default;
    ~TKovraPageWorkers();
    TKovraPageWorkers(const TKovraPageWorkers&) = delete;
    TKovraPageWorkers& operator=(const TKovraPageWorkers&) = delete;

    // Runs AWork on a new worker; those that ended are joined first.
    void Start(std::function<void()> AWork);
    // Whether the page is leaving: a worker's result then goes nowhere.
    bool Leaving() const { return FLeaving.load(); }
    const std::atomic<bool>& LeavingFlag() const { return FLeaving; }
    // Cuts every transfer and joins every worker (the page's destructor;
    // the destructor does it too).
    void LeaveAndJoin();

private:
    friend class TKovraTransfer;
    struct TWorker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    // The clients in use; the leaving flag is set and checked under this
    // lock, so a transfer is either registered before it (and cut) or
    // refused after it.
    platform::Guarded<std::set<core::TZrHTTPClientWrapper*>> FClients;
    std::atomic<bool> FLeaving{false};
    std::vector<TWorker> FWorkers;
};

// One transfer of a worker through its client, registered while it lives so
// that the page's leaving cuts it. Allowed: false when the page was leaving
// already (nothing is to be asked then).
class TKovraTransfer {
public:
    TKovraTransfer(TKovraPageWorkers& AWorkers, core::TZrHTTPClientWrapper& AClient);
    ~TKovraTransfer();
    TKovraTransfer(const TKovraTransfer&) = delete;
    TKovraTransfer& operator=(const TKovraTransfer&) = delete;
    bool Allowed() const { return FAllowed; }

private:
    TKovraPageWorkers& FWorkers;
    core::TZrHTTPClientWrapper& FClient;
    bool FAllowed = false;
};

}  // namespace kovra

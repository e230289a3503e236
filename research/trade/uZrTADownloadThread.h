#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/http/CommNotify.h"
#include "research/trade/uZrTAUserAssociate.h"

// The download threads: each takes a queued item, fetches its broker icon,
// its package and the package's signature from the file server, stores
// them and has the settings window install it on the main thread. Every
// wait (for work, for a request) is a condition variable with its
// predicate, so a signal that comes before the wait is never lost.
namespace research::trade {

enum TDownloadResourceType { DRTIcon, DRTSoftware, DRTSignature };

// One request: filled by the HTTP object's completion on its worker.
struct TZrTradeItemDownloadObject {
    TDownloadResourceType ResourceType = DRTIcon;
    std::weak_ptr<TZrUserAssociateItem> AssociatedItem;
    std::mutex Lock;
    std::condition_variable Event;
    bool Finished = false;
    bool DownloadCompleted = false;
    std::string DownloadData;
    // Where the HTTP object reports the package's progress.
    std::shared_ptr<core::ICommNotifyTarget> Progress;
};

enum TAppDownloadThreadStatus { Idle, Downloading, Downloaded, Unzipping, Unzipped };

class TZrTATradeAppDownloadThreadManager {
public:
    // The one manager, made with two threads on first use.
    static TZrTATradeAppDownloadThreadManager* GetInstance();
    // Stops the threads (they leave any wait at once), joins them and
    // forgets the manager. Main thread.
    static void FreeTATradeAppDownloadThreadManager();

    int ThreadCount() const;
    // Adds running threads up to the value; smaller values change nothing.
    void SetThreadCount(int AValue);
    bool AddTaskItem(const TZrAssociateItemPtr& AUserItem);
    int QueueLength() const;
    int IdleCount() const;

    TZrTATradeAppDownloadThreadManager();
    ~TZrTATradeAppDownloadThreadManager();

    // The request a thread waits for: the completion, or the manager's end.
    bool WaitFor(const std::shared_ptr<TZrTradeItemDownloadObject>& AObject, int AThread);

private:
    TZrAssociateItemPtr NextTask(int AThread);
    void Run(int AThread);
    void Work(const TZrAssociateItemPtr& AItem, int AThread);

    mutable std::mutex FCritial;
    std::condition_variable FWork;
    std::deque<TZrAssociateItemPtr> FTaskItemList;
    std::vector<std::thread> FThreadList;
    std::vector<TAppDownloadThreadStatus> FStatus;
    std::vector<std::shared_ptr<TZrTradeItemDownloadObject>> FCurrent;
    std::atomic<bool> FTerminated{false};
};

}  // namespace research::trade

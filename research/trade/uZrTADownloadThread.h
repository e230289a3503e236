#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
    // Stops the threads and forgets the manager at once, main thread: a
    // thread in a request or in a send to the settings window (up to its
    // time-out) is left to end on its own, touching only what it holds.
    static void FreeTATradeAppDownloadThreadManager();
    // Download threads not yet ended, of every manager (tests).
    static int LiveThreads();

    int ThreadCount() const;
    // Adds running threads up to the value; smaller values change nothing.
    void SetThreadCount(int AValue);
    bool AddTaskItem(const TZrAssociateItemPtr& AUserItem);
    int QueueLength() const;
    int IdleCount() const;

    TZrTATradeAppDownloadThreadManager();
    ~TZrTATradeAppDownloadThreadManager();
    TZrTATradeAppDownloadThreadManager(const TZrTATradeAppDownloadThreadManager&) = delete;
    TZrTATradeAppDownloadThreadManager& operator=(const TZrTATradeAppDownloadThreadManager&) = delete;

    // What the threads share with the manager; they hold it, so it outlives
    // the manager until the last of them ends.
    struct TCore;

private:
    struct TWorker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::shared_ptr<TCore> FCore;
    std::vector<TWorker> FThreadList;
};

}  // namespace research::trade

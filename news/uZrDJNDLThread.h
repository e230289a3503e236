#pragma once

// The RSS reader's download thread: fetches the feeds of the given channels
// one after another, merges each download into the channel's stored feed
// and reports to the reader frame through its events (which the frame posts
// on to its own queue). Feeds on one of the session's servers go through the
// communication pool; others through the foreign-feed client. Qt-free.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "news/uZrDJNFeedClient.h"
#include "news/uZrDJNTools.h"
#include "news/uZrFinaInfoTypes.h"

class IZrContext;

namespace news {

// A fetch's outcome: the bytes, or none (a refused answer), or an error (no
// connection at all).
struct TZrFeedFetch {
    std::optional<std::string> Bytes;
    bool Error = false;
    std::string ErrorText;
};
using TZrFeedFetcher = std::function<TZrFeedFetch(const std::string& AUrl)>;
// The program's fetcher: session aliases through the context's pool
// (request id "NEWS"), other hosts through DownloadForeignFeed.
TZrFeedFetcher ContextFeedFetcher(IZrContext* AContext, TZrFeedClientSettings ASettings);

enum class TZrDownloadResult { drSaved, drRefused, drError };
// Fetches the address into the file (its folder made when missing); an
// empty address is refused.
TZrDownloadResult DownloadUrlToFile(const TZrFeedFetcher& AFetch, const std::string& AUrl,
                                    const std::filesystem::path& AFile);

struct TZrDJNThreadEvents {
    // At the start and at the end of a run (the frame flips its refresh actions).
    std::function<void()> OnRunState;
    // After each channel: its caption, the following channel's (empty after
    // the last and for a single one), and how many items it got.
    std::function<void(const std::string& ACurrent, const std::string& ANext, int ANew)> OnChannel;
    // At the end unless nothing changed: show the selected channel again.
    std::function<void()> OnChanged;
    // A fault to tell the user (single channels and groups only).
    std::function<void(const std::string& AText)> OnMessage;
};

// What fetching one channel did.
struct TZrChannelFetch {
    int NewItems = 0;
    bool NoUpdate = false;
    std::string Message;  // for the user; empty for none
};
// Fetches and merges one channel (the thread's step for each node). Once
// AStop is set, a fetch that returns leaves the files alone and counts nothing.
TZrChannelFetch FetchDJNChannel(const std::filesystem::path& ADJNFolder, const TZrDJNInfo& AInfo, bool AIsAll,
                                const TZrFeedFetcher& AFetch, TDateTime ANow, const std::atomic<bool>* AStop = nullptr);

class TZrDJNDLThread {
public:
    TZrDJNDLThread(std::filesystem::path ADirstring, std::vector<TZrDJNInfo> ANodes, bool AIsAll, TZrFeedFetcher AFetch,
                   TZrDJNThreadEvents AEvents);
    // Tells the run to stop without waiting for it (a fetch may hang on a
    // stalled server): it ends on its own, fetches nothing more and saves
    // nothing it fetched since. It still calls its events, which must
    // outlive it (the frame's post to a weak handle does).
    ~TZrDJNDLThread();
    TZrDJNDLThread(const TZrDJNDLThread&) = delete;
    TZrDJNDLThread& operator=(const TZrDJNDLThread&) = delete;
    // After the run's last event.
    bool Finished() const;

private:
    struct TRun;
    std::shared_ptr<TRun> FRun;
};

}  // namespace news

#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>

#include "kovra/calc/ZrKovraRecords.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;

// The load of a work file's observations from the data service (and the
// user-data store) for the economic database page: one request at a time,
// on a thread of its own that fills copies of the series, never the ones the
// grid paints and edits meanwhile; the copies' observations are handed over
// on the main thread. A newer load or a stop voids the one before, whose
// late result is dropped. The request shares nothing of the page's, so a
// stop lets go of it without waiting and its thread ends on its own. Main
// thread only; a child of the page.
namespace kovra {

class TKovraTree;

class TKovraWorkFileLoad : public QObject {
public:
    explicit TKovraWorkFileLoad(QObject* AParent);
    ~TKovraWorkFileLoad() override;

    // Loads AVisible out of the work file AWorkFile (its hidden series that
    // they depend on come along); the nodes of ATree get the loaded ranges
    // unless MarksTree says otherwise when the result comes.
    void Start(IZrContext& AContext, const TZrKovraSeriesList& AWorkFile, const TZrKovraSeriesList& AVisible,
               std::shared_ptr<TKovraTree> ATree);
    // From the start until the result is handed over (or the load is stopped).
    bool Running() const { return FJob != nullptr; }
    // Stops the running load; false when none was running.
    bool Stop();
    // Whether the running load reads a series of the work file.
    bool Reads(const TZrKovraWorkfileSeries* ASeries) const;
    // The load threads of every page still running, those of pages gone
    // included (tests).
    static int RunningRequests();

    // Asked as the result comes: whether the tree's nodes take its ranges.
    std::function<bool()> MarksTree;
    // Once the observations were handed over: the service's answer code and
    // the visible series that were loaded.
    std::function<void(int ACode, const TZrKovraSeriesList& AShown)> OnLoaded;

private:
    struct TJob;
    void arrived(TJob& AJob, int AToken, TKovraTree* ATree);

    // Shared with its thread: the request and the copies it fills.
    std::shared_ptr<TJob> FJob;
    TZrKovraSeriesList FReadSeries;
    int FToken = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra

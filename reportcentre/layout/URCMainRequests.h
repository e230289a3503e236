#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "reportcentre/layout/URCFormInfo.h"
#include "reportcentre/layout/URCRequest.h"

namespace screener::broker {
class TPelmoResponse;
}

// The report-centre main frame's request threads: a layout download, a
// grid's data from the data broker, a memo, a report list and the
// finance-area tree. Each runs on a thread of its own with its own client
// and its own response, and hands results to the main thread through the
// poster (the frame's callbacks hold a weak handle of the frame). The list
// that runs them stops and joins every thread when it goes, so nothing
// outlives the frame. Qt-free.
namespace reportcentre::layout {

enum class TURCRequestKind { Layout, GridData, Memo, ReportList, AreaTree, ReportInfo };

class TURCRequestList;
struct TURCRequestShared;

class TURCRequest : public std::enable_shared_from_this<TURCRequest> {
public:
    explicit TURCRequest(TURCRequestKind AKind);
    virtual ~TURCRequest();
    TURCRequest(const TURCRequest&) = delete;
    TURCRequest& operator=(const TURCRequest&) = delete;

    TURCRequestKind Kind() const { return FKind; }
    int ThreadID() const { return FThreadID; }
    bool IsExitting() const { return FExitting.load(); }
    // Only ever from false to true; stops a running transfer too.
    void Stop();

    TURCRequestSettings Settings;
    TURCPoster Post;
    // A log line (any thread).
    std::function<void(const std::string&)> OnLog;

protected:
    friend class TURCRequestList;
    virtual void Execute() = 0;
    void Log(const std::string& AText) const;
    std::string Tid() const { return "TID:" + std::to_string(FThreadID) + " "; }
    // Posts a step to the main thread; it runs only while this request is
    // not stopped and, with ALeave, takes the request out of its list
    // afterwards (where a layout stays pending until it is shown).
    void PostStep(std::function<void()> AStep, bool ALeave = false);
    std::shared_ptr<TURCRequestShared> Shared() const { return FShared.lock(); }

private:
    TURCRequestKind FKind;
    int FThreadID;
    std::atomic<bool> FExitting{false};
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FLeavesOnMain{false};
    std::weak_ptr<TURCRequestShared> FShared;
};

// The layout download: ".../dfm/<language>/<catalog>/<id>.dfm.zip",
// unzipped within the size caps.
class TURCDFMRequest : public TURCRequest {
public:
    TURCDFMRequest() : TURCRequest(TURCRequestKind::Layout) {}
    std::string ID, CataLog;
    int UILanguage = 2052;
    // Load the data as soon as the layout is shown (the main thread sets it).
    std::atomic<bool> AutoCalc{false};
    // Main thread, only while this is the latest layout asked for.
    std::function<void(TURCDFMRequest&, const std::string& ALayout)> OnLayout;
    // Main thread: the download failed.
    std::function<void(TURCDFMRequest&)> OnFailed;
    std::string Url() const;

protected:
    void Execute() override;
};

// A grid's data: the latest command handed in is posted to the data broker;
// a newer one arriving while an answer is on its way is posted again.
class TURCGridDataRequest : public TURCRequest {
public:
    TURCGridDataRequest() : TURCRequest(TURCRequestKind::GridData) {}
    ~TURCGridDataRequest() override;
    // False once the request has committed to its answer (start another).
    bool AddCommand(const std::string& ACommand);
    // The layout the request works for; its answer is dropped once the
    // frame's working layout (ALayoutToken) moved on.
    int LayoutToken = 0;
    std::shared_ptr<const std::atomic<int>> WorkingLayout;
    // The most records a report may hold.
    int MaxRecords = 165535;
    // Posts the body and gives the answer (any thread; throws on a
    // failure); the data broker of Settings over HTTP when not set.
    std::function<std::string(std::string ABody)> PostBody;
    // Main thread steps, in this order: OnBegin, then one of OnFill (the
    // request's own response, handed over) or OnFailed, then OnEnd.
    std::function<void(TURCGridDataRequest&)> OnBegin, OnFailed, OnEnd;
    std::function<void(TURCGridDataRequest&, std::unique_ptr<screener::broker::TPelmoResponse>)> OnFill;
    // Main thread: the data broker refused the data right (once per frame).
    std::function<void(TURCGridDataRequest&)> OnNoPrivilege;
    // Set on the main thread once OnBegin ran (so OnEnd has something to undo).
    bool Counted = false;
    // The commands posted so far (for tests and the log).
    std::vector<std::string> Posted() const;

protected:
    void Execute() override;

private:
    bool StillWorking() const;
    // One post and its answer; true when the command has to go again.
    bool PostCommand(int& ARetry);
    mutable std::mutex FLock;
    std::vector<std::string> FCommands;
    std::vector<std::string> FPosted;
    bool FClosed = false;
};

// A memo cell's text from the data broker.
class TURCMemoRequest : public TURCRequest {
public:
    TURCMemoRequest() : TURCRequest(TURCRequestKind::Memo) {}
    std::string CMD;
    // Main thread: the memo's text, "<无内容>" / "No Content" when none.
    std::function<void(TURCMemoRequest&, const std::string& AText)> OnMemo;

protected:
    void Execute() override;
};

// Where a report lives: its id, the catalogue folder of its layout and its
// type, as the data broker knows them.
struct TZrURCReportInfo {
    std::string FID;
    std::string FTree;
    TURCFrameType FFrameType = tfStock;
};

// A report's information from the data broker by its short name ("R00101").
class TURCReportLstRequest : public TURCRequest {
public:
    TURCReportLstRequest() : TURCRequest(TURCRequestKind::ReportInfo) {}
    std::string ReportID;
    // Main thread: the report's information.
    std::function<void(const TZrURCReportInfo& AInfo)> OnLoadInfo;
    // The data-broker command asked.
    std::string Command() const;

protected:
    void Execute() override;
};

// A plain GET whose answer is parsed on the request's thread and handed
// over (report lists, the finance-area tree).
class TURCGetRequest : public TURCRequest {
public:
    explicit TURCGetRequest(TURCRequestKind AKind = TURCRequestKind::ReportList) : TURCRequest(AKind) {}
    std::string Url;
    std::size_t MaxBytes = std::size_t{4} << 20;
    // Worker: the answer's bytes into the result handed to OnDone.
    std::function<std::shared_ptr<void>(const std::string& ABytes)> Parse;
    // Main thread.
    std::function<void(TURCGetRequest&, std::shared_ptr<void> AResult)> OnDone;
    // The log line of a failure, with "%s" for the reason and the URL.
    std::string FailureText = "Request XML List failure, Exception : ";

protected:
    void Execute() override;
};

// The frame's list of running requests.
class TURCRequestList {
public:
    TURCRequestList();
    // Stops every request and joins every thread.
    ~TURCRequestList();
    TURCRequestList(const TURCRequestList&) = delete;
    TURCRequestList& operator=(const TURCRequestList&) = delete;

    void Start(const std::shared_ptr<TURCRequest>& ARequest);
    // Stops the layout, grid and report-information requests (a new report
    // was chosen).
    void TryToStopAllThread();
    // The last layout request listed and not stopped, or null.
    std::shared_ptr<TURCDFMRequest> PendingLayout() const;
    // Scanning from the end, the first layout request is this one and it
    // is not stopped.
    bool IsCurrentLayout(const TURCRequest* ARequest) const;
    int Count() const;
    // False once the data broker refused the data right; a new layout
    // request sets it again (main thread).
    bool HasPrivilege() const;
    void SetHasPrivilege(bool AValue);
    // Threads not yet ended (for tests).
    int Running() const;

private:
    std::shared_ptr<TURCRequestShared> FShared;
    struct TWorker {
        std::shared_ptr<TURCRequest> Request;
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Ended;
    };
    std::vector<TWorker> FWorkers;
    void JoinEnded();
};

}  // namespace reportcentre::layout

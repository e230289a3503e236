#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/log/LogFiles.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "timeseries/core/ZrTimeSeriesContext.h"

namespace kovra {
class TKovraTree;
}

// The time-series page's request threads: the indicator tree, the data
// query, the properties of picked indicators and of an old template's, a
// maker template and a file download. Each runs once on a std::thread of
// its own, logs every failure and hands its result to the page's frame on
// the main thread, addressed through a weak handle. Qt-free.
namespace timeseries {

class TZrBaseThread;

enum class TTimeSeriesThreadKind : std::uint8_t { Tree, Data, Props, PropsByID, ZelmItem, DownLoadFile };

// The frame's list of running request threads, its list lock and its data
// lock. Closing stops every transfer and joins the threads.
class TTimeSeriesThreadList {
public:
    TTimeSeriesThreadList() = default;
    ~TTimeSeriesThreadList();
    TTimeSeriesThreadList(const TTimeSeriesThreadList&) = delete;
    TTimeSeriesThreadList& operator=(const TTimeSeriesThreadList&) = delete;

    // Lists the thread and runs it.
    void Start(std::shared_ptr<TZrBaseThread> AThread);
    // Marks every thread exiting, stops their transfers and joins them.
    void StopAll();
    bool HasPropsThread() const;
    std::size_t RunningCount() const;
    // Waits until no properties thread is listed or AThread is exiting.
    void WaitForNoPropsThread(const TZrBaseThread& AThread);
    // Waits until no thread is listed; false on the deadline.
    bool WaitIdle(std::chrono::milliseconds ATimeout);
    // Two data queries never build or send at once.
    std::mutex& DataLock() { return FDataLock; }

private:
    friend class TZrBaseThread;
    void Remove(const TZrBaseThread* AThread);
    void Reap();

    mutable std::mutex FListLock;
    std::condition_variable FChanged;
    std::vector<std::shared_ptr<TZrBaseThread>> FRunning;
    struct TEntry {
        std::shared_ptr<TZrBaseThread> Thread;
        std::thread Worker;
    };
    std::vector<TEntry> FThreads;
    std::mutex FDataLock;
};

// What the threads need of the page's frame (the next layer implements it;
// tests use a test frame). The calls under "main thread" are made from the
// frame's main thread alone, through its message target.
class ITimeSeriesFrame {
public:
    virtual ~ITimeSeriesFrame() = default;

    // --- any thread --------------------------------------------------------
    virtual TTimeSeriesThreadList& RequestThreads() = 0;
    // Where results go: the main thread's target and the frame's weak handle.
    virtual platform::MsgTarget::Handle MainThread() = 0;
    virtual platform::WeakRef<ITimeSeriesFrame> FrameRef() = 0;
    // The data server (without "http://") and a new client for one thread.
    virtual std::string DataServer() = 0;
    virtual std::unique_ptr<core::TZrHTTPClientWrapper> CreateHTTPClient() = 0;
    virtual core::log::WallClock LogClock() = 0;
    // Which languages' trees the frame holds.
    virtual bool IsCacheLoaded(int ALanguage) = 0;
    virtual void AdjustCacheLoadedStates(int ALanguage) = 0;

    // --- main thread -------------------------------------------------------
    // Takes the tree and binds it (the binding's database id is 50).
    virtual void BindTimeSeriesTree(std::unique_ptr<kovra::TKovraTree> ATree) = 0;
    virtual TQueryContext& QueryContext() = 0;
    // The grid's current command (the latest query handed to it).
    virtual std::string CurrentCommand() = 0;
    virtual void SetCurrentCommand(const std::string& ACommand) = 0;
    virtual void DataResponsed(const std::string& AStream) = 0;
    // Stores a fetched property record on the tree node of that id (marked
    // fetched and no folder).
    virtual bool StoreNodeProps(std::uint64_t ANodeId, const TTimeSeriesNodeProps& AProps) = 0;
    // The grid binds its report again.
    virtual void RebindReport() = 0;
    // A maker template saved at APath: a data template or a graph.
    virtual void OpenDataTemplate(const std::filesystem::path& APath) = 0;
    virtual void OpenGraphTemplate(const std::filesystem::path& APath) = 0;
    // The old template AFileName may load: the old function list is there
    // (the download fills it while it is empty).
    virtual void LoadOldTemplate(const std::string& AFileName) = 0;
};

class TZrBaseThread : public std::enable_shared_from_this<TZrBaseThread> {
public:
    TZrBaseThread(ITimeSeriesFrame& AFrame, TTimeSeriesThreadKind AKind);
    virtual ~TZrBaseThread();

    TTimeSeriesThreadKind Kind() const { return FKind; }
    bool IsExitting() const { return FIsExitting.load(); }
    // Stops the work and ends the transfer in progress.
    void SetExitting();
    // "yyyy-m-d h:nn:ss zzz TID:<handle> " + text, to the page's log.
    virtual void WriteLog(const std::string& AText);
    std::uint64_t Handle() const { return FHandle; }

protected:
    friend class TTimeSeriesThreadList;
    virtual void Execute() = 0;
    // GET or POST on the data server through this thread's client.
    std::string Get(const std::string& APath);
    std::string Post(const std::string& APath, const std::string& ABody);
    // Runs AStep on the main thread unless exiting (then, or when the frame
    // is gone, it never runs).
    void Synchronize(std::function<void(ITimeSeriesFrame&)> AStep);
    // Waits for AStep to run on the main thread; false when exiting first.
    bool SynchronizeWait(std::function<void(ITimeSeriesFrame&)> AStep);

    // Set before the thread starts and used on it for the calls of any
    // thread; the calls of the main thread go through FrameRef.
    ITimeSeriesFrame& FFrameForWorker;
    TTimeSeriesThreadList* FList = nullptr;

private:
    void Run();
    std::string Transfer(const std::string& AMethod, const std::string& APath, const std::string* ABody);

    TTimeSeriesThreadKind FKind;
    std::atomic<bool> FIsExitting{false};
    std::uint64_t FHandle;
    platform::MsgTarget::Handle FMain;
    platform::WeakRef<ITimeSeriesFrame> FFrame;
    std::string FServer;
    core::log::WallClock FClock;
    std::mutex FClientLock;
    core::TZrHTTPClientWrapper* FClient = nullptr;  // the transfer in progress
};

class TTimeSeriesTreeRequest : public TZrBaseThread {
public:
    TTimeSeriesTreeRequest(ITimeSeriesFrame& AFrame, int ALanguage);

protected:
    void Execute() override;

private:
    void HandleResponseStream(const std::string& AStream, double AStamp);
    int FLanguage;
};

class TTimeSeriesDataRequest : public TZrBaseThread {
public:
    explicit TTimeSeriesDataRequest(ITimeSeriesFrame& AFrame);
    const std::string& CMD() const { return FCMD; }

protected:
    void Execute() override;

private:
    std::string FCMD;
};

// One indicator picked in the tree: its node id and caption (UTF-8).
struct TTimeSeriesNodeRef {
    std::uint64_t Id = 0;
    std::string Caption;
};

// What the two property requests share: the nodes' properties asked of the
// data server and read on the worker, then, on the main thread, handed to
// the rows (the list leaves with the thread only after the rows have their
// texts, so a data query waiting for it sends them).
class TTimeSeriesPropsRequest : public TZrBaseThread {
protected:
    // AName names the request in the log ("Props", "PropsByID").
    TTimeSeriesPropsRequest(ITimeSeriesFrame& AFrame, TTimeSeriesThreadKind AKind, const char* AName);
    void Execute() final;
    virtual std::vector<std::uint32_t> NodeIds() const = 0;
    // On the main thread, the records in the order of the ids.
    virtual void ShowProps(ITimeSeriesFrame& AFrame, const std::vector<TTimeSeriesNodeProps>& ARecords) = 0;

private:
    const char* FName;
};

class TZrTimeSeriesPropsThread : public TTimeSeriesPropsRequest {
public:
    TZrTimeSeriesPropsThread(ITimeSeriesFrame& AFrame, std::vector<TTimeSeriesNodeRef> AResultNodeList);

protected:
    std::vector<std::uint32_t> NodeIds() const override;
    void ShowProps(ITimeSeriesFrame& AFrame, const std::vector<TTimeSeriesNodeProps>& ARecords) override;

private:
    std::vector<TTimeSeriesNodeRef> FResultNodeList;
};

class TZrTimeSeriesPropsByIDThread : public TTimeSeriesPropsRequest {
public:
    // "name=id" entries.
    TZrTimeSeriesPropsByIDThread(ITimeSeriesFrame& AFrame, std::vector<std::string> ARequestNodeIDList);

protected:
    std::vector<std::uint32_t> NodeIds() const override;
    void ShowProps(ITimeSeriesFrame& AFrame, const std::vector<TTimeSeriesNodeProps>& ARecords) override;

private:
    std::vector<std::string> FRequestNodeIDList;
};

class TZrTimeSZelmItemThread : public TZrBaseThread {
public:
    TZrTimeSZelmItemThread(ITimeSeriesFrame& AFrame, std::string AFileName, bool AIsWorkFile = true);

protected:
    void Execute() override;

private:
    bool FIsWorkFile;
    std::string FFileName;
};

class TZrTimeSDownLoadFileThread : public TZrBaseThread {
public:
    // APath on the data server; AFileName the old template to load then.
    TZrTimeSDownLoadFileThread(ITimeSeriesFrame& AFrame, std::string APath, std::string AFileName);

protected:
    void Execute() override;

private:
    std::string FUrl;
    std::string FFileName;
};

}  // namespace timeseries

/*
 * Implements the frame interface for the request threads without any window, around a real grid.
 * Threads post their messages to the target, and the test thread handles them by pumping, so the
 * tree, the properties and the answers reach the grid on one thread. Counters and recorded values
 * let a test see what arrived. Only the cache states are guarded by a lock.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kovra/core/ZrKovraTree.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/WaitFor.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesThreads.h"

// A frame for the request threads: the test thread is its main thread and
// pumps it while it waits.
namespace timeseries::testing {

class TestFrame : public ITimeSeriesFrame {
public:
    explicit TestFrame(std::string AServer) : FServer(std::move(AServer)) {}
    // Invalidating the weak reference first keeps late messages from reaching a frame that is
    // being destroyed. The threads are then stopped while the members they use still exist.
    ~TestFrame() override {
        weak.invalidate();
        threads.StopAll();
    }

    // The thread object receives this frame by reference, so the frame has to outlive it. The list
    // is given a share in the object and the caller gets another, which keeps it valid for
    // inspection.
    template <class T, class... A>
    std::shared_ptr<T> start(A&&... AArgs) {
        auto t = std::make_shared<T>(*this, std::forward<A>(AArgs)...);
        threads.Start(t);
        return t;
    }
    // Pumps until the condition holds or the deadline passes.
    bool pumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            target.pump();
            return ACondition();
        });
    }
    // Idle means that no thread is running, not that the queue is empty: a thread may post its
    // last message just before it ends. Tests that check for its effect pump the target once more.
    bool pumpUntilIdle() {
        return pumpUntil([&] { return threads.RunningCount() == 0; });
    }

    TTimeSeriesThreadList& RequestThreads() override { return threads; }
    platform::MsgTarget::Handle MainThread() override { return target.handle(); }
    platform::WeakRef<ITimeSeriesFrame> FrameRef() override { return weak.ref(); }
    std::string DataServer() override { return FServer; }
    std::unique_ptr<core::TZrHTTPClientWrapper> CreateHTTPClient() override {
        auto client = std::make_unique<core::TZrHTTPClientWrapper>();
        client->ConnectTimeout = std::chrono::milliseconds(5000);
        return client;
    }
    core::log::WallClock LogClock() override { return clock; }
    bool IsCacheLoaded(int ALanguage) override {
        std::lock_guard lock(FLoadedLock);
        return FLoaded.count(ALanguage) != 0;
    }
    void AdjustCacheLoadedStates(int ALanguage) override {
        std::lock_guard lock(FLoadedLock);
        FLoaded[ALanguage] = true;
    }
    void BindTimeSeriesTree(std::unique_ptr<kovra::TKovraTree> ATree) override {
        tree = std::move(ATree);
        ++binds;
    }
    TQueryContext& QueryContext() override { return grid.QueryContext(); }
    std::string CurrentCommand() override { return grid.CMD; }
    void SetCurrentCommand(const std::string& ACommand) override { grid.CMD = ACommand; }
    // Counts every answer, even one without a report. A response is kept only if the grid accepted
    // its report, because the grid was handed a plain pointer into it; a refused one leaves the
    // earlier response in place.
    void DataResponsed(const std::string& AStream) override {
        auto response = std::make_unique<screener::broker::TPelmoResponse>();
        response->Deserialize(AStream);
        ++answers;
        if (response->Report && grid.ReadAReport(response->Report.get()))
            FResponse = std::move(response);
    }
    bool StoreNodeProps(std::uint64_t ANodeId, const TTimeSeriesNodeProps& AProps) override {
        stored[ANodeId] = AProps;
        return true;
    }
    void RebindReport() override {
        ++rebinds;
        grid.Bind();
    }
    void OpenDataTemplate(const std::filesystem::path& APath) override { opened.push_back("data " + APath.string()); }
    void OpenGraphTemplate(const std::filesystem::path& APath) override { opened.push_back("graph " + APath.string()); }
    void LoadOldTemplate(const std::string& AFileName) override { opened.push_back("old " + AFileName); }

    platform::MsgTarget target;
    // The clock the threads' log lines are stamped with (the system's when empty).
    core::log::WallClock clock;
    TZrTimeSeriesGrid grid;
    std::unique_ptr<kovra::TKovraTree> tree;
    int binds = 0, answers = 0, rebinds = 0;
    std::map<std::uint64_t, TTimeSeriesNodeProps> stored;
    std::vector<std::string> opened;
    TTimeSeriesThreadList threads;

private:
    std::string FServer;
    std::mutex FLoadedLock;
    std::map<int, bool> FLoaded;
    std::unique_ptr<screener::broker::TPelmoResponse> FResponse;

public:
    // Declared last and so destroyed first, before the members that a holder of the reference
    // could reach through the frame.
    platform::WeakFactory<ITimeSeriesFrame> weak{this};
};

}  // namespace timeseries::testing

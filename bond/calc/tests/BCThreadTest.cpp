// The calculators' workers against a scripted bond service: the cached
// configuration and its MD5, retries, re-queries during a post and during
// the apply step, the waits for configurations and required grids, stale
// answers, and grids that go while their workers run.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "bond/base/uZrB1Utils.h"
#include "bond/calc/uZrBCDataThread.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"
#include "platform/time/Clock.h"
#include "testkit/AffinityProbe.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/BondService.h"

namespace {

using namespace bond::calc;
namespace pelmo = testkit::pelmo;
using testkit::standin::bondDataAnswer;
using testkit::standin::bondFileAnswer;
using testkit::standin::parseBondEnvelope;

// A grid as the workers see it.
struct FakeGrid : TZrBCGridTarget {
    std::string name = "BC2BaseInfo", report = "BC2", command;
    std::vector<std::string> require;
    bool hasData = false;
    // built numbers the commands: the first query is "n=1", the next "n=2". Since the service
    // echoes the command, each answer shows which query it belongs to.
    int built = 0, cleared = 0, repainted = 0, finished = 0;
    std::vector<std::string> loaded;
    std::vector<std::pair<std::string, bool>> applied;  // first value, update flag
    std::function<void()> onApply;
    // Withdrawn here, while the overrides below still exist. In the base destructor the derived
    // part would already be gone, and a worker's call could reach a half-destroyed grid.
    ~FakeGrid() override { WithdrawTargetHandle(); }

    std::string GridName() const override { return name; }
    std::string ReportName() const override { return report; }
    std::vector<std::string> RequireGridList() const override { return require; }
    bool HasData() const override { return hasData; }
    // A command built on behalf of another grid is returned but not stored, so it can't make the
    // grid's own pending answer look stale.
    std::string BuildCommandStr(bool AisRequire) override {
        const std::string c = "report name=" + report + " n=" + std::to_string(++built);
        if (!AisRequire)
            command = c;
        return c;
    }
    // The worker compares this with the command it posted; when they differ, the answer is dropped
    // as stale.
    std::string Command() const override { return command; }
    void ClearGrid() override { ++cleared; }
    void LoadFromStream(const std::string& AXml) override { loaded.push_back(AXml); }
    void RepaintGrid() override { ++repainted; }
    // Notes the first cell, or "-" for an answer without a report, and then runs the test's hook.
    // The hook therefore acts in the middle of the apply step, before AnswerApplied.
    void ApplyAnswer(const TStringList&, screener::broker::TPelmoResponse& AResponse, bool AClearEdited) override {
        applied.emplace_back(AResponse.Report ? AResponse.Report->GetValueAsString(0, 0) : "-", AClearEdited);
        if (onApply)
            onApply();
    }
    void AnswerApplied() override {
        // From now on the grid counts as filled, which makes its next request wait for the grids
        // it requires.
        hasData = true;
        ++finished;
    }
};

// The scripted service: configurations by name, data answers that echo the
// command, commands it holds until released.
class Service {
public:
    bond::base::TZrB1Transport Transport() {
        return
            [this](const std::string&, const std::string&, const std::string& ABody, const std::atomic<bool>& AStop) {
                // Runs on the workers' threads. FLock guards the list of commands and the held
                // set, which the test's thread reads and changes at the same time.
                const auto r = parseBondEnvelope(ABody);
                std::unique_lock lock(FLock);
                // Recorded before the wait below, so a test can see that a held command has
                // arrived and act while it is in flight.
                FCommands.push_back(r->command);
                FChanged.notify_all();
                // A held command waits for the test, or for its worker's stop.
                while (FHeld.count(r->command) && !AStop)
                    FChanged.wait_for(lock, std::chrono::milliseconds(5));
                // Still held after the loop means that the worker was told to stop. The stop flag
                // notifies nobody, which is why the loop above wakes every few milliseconds to
                // look at it.
                if (FHeld.count(r->command))
                    throw Exception("Error Message" + std::string("stopped"));
                // A request that isn't for data asks for a configuration file.
                if (r->isData == 0) {
                    if (emptyConfig)
                        return std::string();
                    // An empty md5 has to be excluded: "MD5Value=" followed by nothing is found in
                    // every such command, and the first download would then be answered as
                    // current.
                    const bool current = r->command.find("MD5Value=" + md5) != std::string::npos && !md5.empty();
                    return bondFileAnswer(true, r->id, !current, current ? std::string() : configZip);
                }
                // The one cell holds the command itself, so the tests can read from an applied
                // answer which query produced it.
                return bondDataAnswer(true, r->id, update, {"v"},
                                      pelmo::reportAnswer(pelmo::encodeTextReport({"v"}, {{r->command}})));
            };
    }
    // Call it before the request is started; a command that has already passed the check is no
    // longer stopped.
    void Hold(const std::string& c) {
        std::lock_guard lock(FLock);
        FHeld.insert(c);
    }
    void Release(const std::string& c) {
        {
            // The lock is given up before the notification, so a woken worker can take it at once.
            std::lock_guard lock(FLock);
            FHeld.erase(c);
        }
        FChanged.notify_all();
    }
    std::vector<std::string> Commands() {
        // Returns a copy made under the lock, since workers may append while the caller looks
        // through it.
        std::lock_guard lock(FLock);
        return FCommands;
    }
    bool Posted(const std::string& c) {
        // Waits without pumping the main thread, so it suits only commands that a worker can post
        // without it, such as the configuration requests.
        return testkit::waitFor([&] {
            const auto all = Commands();
            return std::find(all.begin(), all.end(), c) != all.end();
        });
    }
    std::string configZip = tools::ZipOneEntry("<g c='BC2'/>", "BC2BaseInfo.xml");
    // Not atomic, unlike the flags below: it is changed only between requests, before the next
    // worker is started.
    std::string md5;
    std::atomic<bool> emptyConfig{false}, update{false};

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<std::string> FCommands;
    std::set<std::string> FHeld;
};

struct BCThreads : ::testing::Test {
    testkit::TempDir dir{"bcthreads"};
    // Declared before the manager that refers to it. Members go in reverse order, so env and
    // service are destroyed before both managers; a test has to see its workers end before it
    // returns.
    bond::base::TZrB1ThreadManager base;
    TZrBCThreadManager manager{base};
    Service service;
    bond::base::TZrB1ThreadEnv env;
    std::shared_ptr<bond::base::TZrB1Log> log = std::make_shared<bond::base::TZrB1Log>(dir / "log");

    void SetUp() override {
        env.Transport = service.Transport();
        env.RequestURL = "http://h/b1/b1.aspx";
        env.UserFolder = dir / "user";
        env.Log = log;
    }
    bool PumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            // What the workers leave for the main thread runs here, on the test's own thread. This
            // is why the grids' counters and lists need no lock.
            base.Window().pump();
            return ACondition();
        });
    }
    // The data workers build their commands on the main thread: pumped here.
    bool Posted(const std::string& ACommand) {
        return PumpUntil([&] {
            const auto all = service.Commands();
            return std::find(all.begin(), all.end(), ACommand) != all.end();
        });
    }
    std::shared_ptr<TZrBCGridDataRequest> Data(FakeGrid& AGrid, bool AStart = true) {
        auto t = TZrBCBaseThread::CreateBC<TZrBCGridDataRequest>(true, manager, env.Transport);
        t->RequestURL = env.RequestURL;
        t->Log = log;
        // The grid is set before Start, because the worker may run at once.
        t->SetGrid(&AGrid);
        if (AStart)
            t->Start();
        return t;
    }
    std::string LogText() {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(dir / "log"))
            all += platform::file::readFile(e.path(), 1 << 20).value_or("");
        return all;
    }
};

TEST_F(BCThreads, AConfigurationIsCachedThenCheckedByItsMD5) {
    FakeGrid grid;
    const std::filesystem::path zip = dir / "user" / "B1" / "BC" / "BC2BaseInfo.zip";
    bool ended = false;
    DownloadBCGridXML(&grid, env, manager, "BC1", [&] { ended = true; });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    // First use: nothing cached, shown once the answer is in, then kept.
    EXPECT_EQ(service.Commands(), (std::vector<std::string>{"report name=BC2BaseInfo MD5Value="}));
    EXPECT_EQ(grid.loaded, (std::vector<std::string>{"<g c='BC2'/>"}));
    ASSERT_TRUE(std::filesystem::exists(zip));
    EXPECT_EQ(platform::file::readFile(zip, 1 << 20), service.configZip);
    // The next start shows the cache and asks with its MD5; "current" loads nothing more.
    service.md5 = bond::base::GetFileMD5(zip);
    ASSERT_EQ(service.md5.size(), 32u);
    ended = false;
    DownloadBCGridXML(&grid, env, manager, "BC1", [&] { ended = true; });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_EQ(service.Commands().back(), "report name=BC2BaseInfo MD5Value=" + service.md5);
    // The second load is the cached copy, shown at once. A third would mean that the "current"
    // answer had been loaded too.
    EXPECT_EQ(grid.loaded.size(), 2u);
    EXPECT_EQ(grid.cleared, 2);
}

TEST_F(BCThreads, EmptyAnswersAreAskedForFourTimesOnTheWorker) {
    service.emptyConfig = true;
    FakeGrid grid;
    bool ended = false;
    // Waiting on the worker itself, without a pump, shows that the retries don't depend on the
    // main thread. The end callback does, so it is awaited with PumpUntil at the end.
    auto t = DownloadBCGridXML(&grid, env, manager, "BC1", [&] { ended = true; });
    // Nothing is pumped: the retries need no main thread.
    ASSERT_TRUE(testkit::waitFor([&] { return t->IsFinished(); }));
    EXPECT_EQ(service.Commands().size(), 4u);
    EXPECT_TRUE(grid.loaded.empty());
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
}

TEST_F(BCThreads, AQueryDuringThePostPostsAgainAndOnlyTheLastAnswerApplies) {
    FakeGrid grid;
    service.Hold("report name=BC2 n=1");
    auto t = Data(grid);
    ASSERT_TRUE(Posted("report name=BC2 n=1"));
    // Accepted while "n=1" is still in flight: the same worker builds and posts "n=2" afterwards,
    // and the answer to "n=1" is never applied.
    EXPECT_TRUE(t->TryReload());
    service.Release("report name=BC2 n=1");
    ASSERT_TRUE(PumpUntil([&] { return t->IsFinished(); }));
    EXPECT_EQ(service.Commands().size(), 2u);
    ASSERT_EQ(grid.applied.size(), 1u);
    EXPECT_EQ(grid.applied[0].first, "report name=BC2 n=2");
    // A finished worker refuses. The caller then has to start a new one, or the query would be
    // lost.
    EXPECT_FALSE(t->TryReload());
}

TEST_F(BCThreads, AQueryWhileTheAnswerIsAppliedIsNotLost) {
    FakeGrid grid;
    std::shared_ptr<TZrBCGridDataRequest> t;
    // The hook captures t by reference before it is set. That works because answers are applied
    // only while the test pumps, which is after Data has returned.
    grid.onApply = [&] {
        // Only the first apply asks again; without the test each answer would bring on another
        // query and the worker would never end.
        if (grid.applied.size() == 1) {
            EXPECT_TRUE(t->TryReload());
        }
    };
    t = Data(grid);
    ASSERT_TRUE(PumpUntil([&] { return t->IsFinished(); }));
    EXPECT_EQ(service.Commands().size(), 2u);
    ASSERT_EQ(grid.applied.size(), 2u);
    EXPECT_EQ(grid.applied[1].first, "report name=BC2 n=2");
}

TEST_F(BCThreads, UpdateAnswersAreMarkedToReplaceEdits) {
    FakeGrid grid;
    service.update = true;
    auto t = Data(grid);
    ASSERT_TRUE(PumpUntil([&] { return t->IsFinished(); }));
    // The flag travels with each answer and isn't remembered: the second, ordinary answer must not
    // clear the user's edits.
    service.update = false;
    t = Data(grid);
    ASSERT_TRUE(PumpUntil([&] { return t->IsFinished(); }));
    ASSERT_EQ(grid.applied.size(), 2u);
    EXPECT_TRUE(grid.applied[0].second);
    EXPECT_FALSE(grid.applied[1].second);
    // Each applied answer is followed by one AnswerApplied call.
    EXPECT_EQ(grid.finished, 2);
}

TEST_F(BCThreads, AStaleAnswerIsDropped) {
    FakeGrid grid;
    service.Hold("report name=BC2 n=1");
    auto t = Data(grid);
    ASSERT_TRUE(Posted("report name=BC2 n=1"));
    // The grid now wants something else although nobody called TryReload, so only the comparison
    // of commands can reveal that the answer is outdated.
    grid.command = "report name=BC2 other";
    service.Release("report name=BC2 n=1");
    ASSERT_TRUE(PumpUntil([&] { return t->IsFinished(); }));
    EXPECT_TRUE(grid.applied.empty());
    EXPECT_NE(LogText().find("Different Command."), std::string::npos);
}

TEST_F(BCThreads, WaitsForConfigurationsAndRequiredGrids) {
    FakeGrid config, required, dependent;
    required.report = "BCR";
    dependent.report = "BCD";
    dependent.require = {"BCR", "BCD"};  // its own report too: that it skips
    // Only a grid that already has data waits for the grids it requires; the last part of the test
    // shows the opposite case.
    dependent.hasData = true;
    service.Hold("report name=BC2BaseInfo MD5Value=");
    DownloadBCGridXML(&config, env, manager, "BC1", nullptr);
    ASSERT_TRUE(service.Posted("report name=BC2BaseInfo MD5Value="));
    service.Hold("report name=BCR n=1");
    auto r = Data(required);
    auto d = Data(dependent);
    // Time for a worker that doesn't wait to give itself away. A slow machine can't make this
    // check fail by mistake, only make it less strict.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Both wait for the configuration download.
    EXPECT_EQ(service.Commands().size(), 1u);
    service.Release("report name=BC2BaseInfo MD5Value=");
    ASSERT_TRUE(Posted("report name=BCR n=1"));
    for (int i = 0; i < 30; ++i) {
        // Data workers build their commands on the main thread, so without these pumps the
        // dependent grid could not post in any case and the check below would prove nothing.
        base.Window().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The dependent grid waits for the required grid's request to end.
    EXPECT_EQ(service.Commands().size(), 2u);
    service.Release("report name=BCR n=1");
    ASSERT_TRUE(PumpUntil([&] { return d->IsFinished() && r->IsFinished(); }));
    EXPECT_EQ(service.Commands().back(), "report name=BCD n=1");
    // A grid without data yet waits only for configurations.
    FakeGrid fresh;
    fresh.report = "BCF";
    fresh.require = {"BCR"};
    // "n=2" because this grid has already built one command for its first request.
    service.Hold("report name=BCR n=2");
    r = Data(required);
    ASSERT_TRUE(Posted("report name=BCR n=2"));
    auto f = Data(fresh);
    // Ends while "BCR n=2" is still held, so the fresh grid can't have waited for it.
    ASSERT_TRUE(PumpUntil([&] { return f->IsFinished(); }));
    service.Release("report name=BCR n=2");
    ASSERT_TRUE(PumpUntil([&] { return r->IsFinished(); }));
}

TEST_F(BCThreads, AFramesOwnRequestIsQueuedReAimedAndHandedOver) {
    FakeGrid first;
    service.Hold("report name=BC2 n=1");
    auto grid = Data(first);
    ASSERT_TRUE(Posted("report name=BC2 n=1"));
    auto t = TZrBCBaseThread::CreateBC<TZrBCPelmoDataRequest>(true, manager, env.Transport);
    t->RequestURL = env.RequestURL;
    t->Log = log;
    // This worker serves no grid: it is given its command directly and hands the answer to the
    // callback below.
    t->SetCommand("report name=BC.Rate a=1");
    std::vector<std::string> got;
    t->OnCustomDecodeData = [&](const TStringList&, screener::broker::TPelmoResponse& r) {
        got.push_back(r.Report ? r.Report->GetValueAsString(0, 0) : "-");
    };
    t->Start();
    // Queued behind the running foreground request: re-aimed before it posts.
    EXPECT_TRUE(t->TryReload("report name=BC.Rate a=2"));
    service.Release("report name=BC2 n=1");
    ASSERT_TRUE(PumpUntil([&] { return !got.empty() && grid->IsFinished(); }));
    // Only the new command was answered. Had "a=1" been posted before the change, its answer could
    // have appeared here as well.
    EXPECT_EQ(got, (std::vector<std::string>{"report name=BC.Rate a=2"}));
    // Once the answer has been handed over, the request takes no new command.
    EXPECT_FALSE(t->TryReload("report name=BC.Rate a=3"));
}

TEST_F(BCThreads, AGridThatGoesStopsItsWorkers) {
    auto grid = std::make_unique<FakeGrid>();
    service.Hold("report name=BC2 n=1");
    auto t = Data(*grid);
    ASSERT_TRUE(Posted("report name=BC2 n=1"));
    // Workers are found by grid and kind together: the same grid has a data worker but no
    // configuration worker.
    EXPECT_EQ(manager.FindThread(grid.get(), bttGridData), t);
    EXPECT_EQ(manager.FindThread(grid.get(), bttGrid), nullptr);
    // Must come before the grid is destroyed, so that its workers are told to stop while the
    // pointer still identifies a live grid.
    manager.ExitThreadsOf(grid.get());
    grid.reset();
    service.Release("report name=BC2 n=1");
    // The request was in flight when the grid went, so the worker has to end by itself, without
    // any help from the main thread.
    ASSERT_TRUE(testkit::waitFor([&] { return base.Running() == 0; }));
    // Runs whatever the worker still left for the main thread; none of it may touch the grid,
    // which is gone.
    base.Window().pump();
}

TEST_F(BCThreads, TheListOfWorkersIsKeptOnTheMainThreadOnly) {
    auto grid = std::make_unique<FakeGrid>();
    testkit::AffinityProbe probe;
    // The probe runs the call on another thread and reports whether the main-thread check caught
    // it. Changes to the list have to be caught, while the two look-ups at the end have to pass.
    EXPECT_TRUE(probe.caughtOffThread([&] { manager.ExitThreadsOf(grid.get()); }));
    EXPECT_TRUE(probe.caughtOffThread(
        [&] { manager.Add(TZrBCBaseThread::CreateEx<TZrBCPelmoDataRequest>(true, manager, env.Transport)); }));
    // The workers' look-ups are made under the locks, from any thread.
    EXPECT_FALSE(probe.caughtOffThread([&] {
        (void)manager.FindThread(grid.get(), bttGridData);
        (void)manager.IsGridConfigLoading();
    }));
}

}  // namespace

// The workers and their managers: the foreground queue, the wait for a
// grid's configuration, the configuration cache, re-aiming, hints, and
// owners that go while their workers run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/uZrCBAThread.h"
#include "core/contracts/ZrWeakHandle.h"
#include "testkit/Gate.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace bond::base;
namespace pelmo = testkit::pelmo;
using testkit::standin::bondDataAnswer;
using testkit::standin::parseBondEnvelope;

// A transport that records each command, answers from a script and can
// hold chosen commands until the test lets them go or the worker's stop
// stops the post.
class Script {
public:
    TZrB1Transport Transport() {
        return [this](const std::string&, const std::string&, const std::string& ABody,
                      const std::atomic<bool>& AStop) {
            const auto request = parseBondEnvelope(ABody);
            std::unique_lock lock(FLock);
            FCommands.push_back(request->command);
            FChanged.notify_all();
            while (FHeld.count(request->command) && !AStop)
                FChanged.wait_for(lock, std::chrono::milliseconds(5));
            if (FHeld.count(request->command))
                throw Exception("Error Message" + std::string("stopped"));
            if (FFail.count(request->command))
                throw Exception("Error Message" + std::string("refused"));
            return FEmpty
                       ? std::string()
                       : bondDataAnswer(true, request->id, true, {"hint"},
                                        pelmo::reportAnswer(pelmo::encodeTextReport({"hint"}, {{request->command}})));
        };
    }
    void Hold(const std::string& ACommand) {
        std::lock_guard lock(FLock);
        FHeld.insert(ACommand);
    }
    void Release(const std::string& ACommand) {
        {
            std::lock_guard lock(FLock);
            FHeld.erase(ACommand);
        }
        FChanged.notify_all();
    }
    void Fail(const std::string& ACommand) {
        std::lock_guard lock(FLock);
        FFail.insert(ACommand);
    }
    void AnswerEmpty() { FEmpty = true; }
    std::vector<std::string> Commands() {
        std::lock_guard lock(FLock);
        return FCommands;
    }
    // Waits until the command was posted (held there or answered).
    bool Posted(const std::string& ACommand) {
        return testkit::waitFor([&] {
            const auto c = Commands();
            return std::find(c.begin(), c.end(), ACommand) != c.end();
        });
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<std::string> FCommands;
    std::set<std::string> FHeld, FFail;
    std::atomic<bool> FEmpty{false};
};

struct Threads : ::testing::Test {
    testkit::TempDir dir{"bondthreads"};
    platform::ManualClock clock;
    TZrB1ThreadManager manager{clock};
    Script script;
    std::vector<std::string> messages;
    std::mutex messageLock;

    std::shared_ptr<TZrB1DownloadDataThread> Data(const std::string& ACommand, const void* AFrame, const void* AGrid,
                                                  bool ABackground = false) {
        auto t = TZrB1BaseThread::CreateEx<TZrB1DownloadDataThread>(true, manager, ABackground, script.Transport());
        t->SetCommand(ACommand);
        t->SetMainFrame(AFrame);
        t->SetTarget(AGrid);
        t->RequestURL = "http://h/b1/b1.aspx";
        t->OnSendMessage = [this](const std::string& m) {
            std::lock_guard lock(messageLock);
            messages.push_back(m);
        };
        return t;
    }
    bool PumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            manager.Window().pump();
            return ACondition();
        });
    }
    std::vector<std::string> Messages() {
        std::lock_guard lock(messageLock);
        return messages;
    }
};

const int kFrame = 0, kGrid = 0, kOtherGrid = 0;

TEST_F(Threads, ForegroundWorkersPostInTheOrderTheyWereMade) {
    script.Hold("A");
    auto a = Data("A", &kFrame, &kGrid), b = Data("B", &kFrame, &kGrid), c = Data("C", &kFrame, &kGrid);
    std::vector<std::string> decoded;
    for (const auto& t : {a, b, c})
        t->OnDecode = [&decoded, name = t->Command()](const TStringList&, screener::broker::TPelmoResponse& r) {
            decoded.push_back(name + (r.Report ? "+" : "-"));
        };
    // Started last first: the queue keeps the order of creation.
    c->Start();
    b->Start();
    a->Start();
    ASSERT_TRUE(script.Posted("A"));
    // B, told to exit while it waits its turn, leaves the queue at once.
    b->SetIsExitting();
    script.Release("A");
    ASSERT_TRUE(PumpUntil([&] { return decoded.size() == 2 && manager.Count() == 0; }));
    EXPECT_EQ(script.Commands(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(decoded, (std::vector<std::string>{"A+", "C+"}));
}

TEST_F(Threads, AReAimedWorkerPostsTheNewCommandAndHandsOverOnlyItsAnswer) {
    script.Hold("first");
    auto t = Data("first", &kFrame, &kGrid);
    std::vector<std::string> hints;
    t->OnDecode = [&](const TStringList&, screener::broker::TPelmoResponse& r) {
        hints.push_back(r.Report->GetValueAsString(0, 0));
    };
    t->Start();
    ASSERT_TRUE(script.Posted("first"));
    EXPECT_TRUE(t->IsReloadData());
    EXPECT_TRUE(t->TryReload("second"));
    script.Release("first");
    ASSERT_TRUE(PumpUntil([&] { return !hints.empty(); }));
    EXPECT_EQ(script.Commands(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(hints, (std::vector<std::string>{"second"}));
    // Once its answer is in, a new command needs another worker.
    EXPECT_FALSE(t->TryReload("third"));
    EXPECT_FALSE(t->IsReloadData());
}

TEST_F(Threads, ADataWorkerWaitsOnlyForItsOwnGridsConfiguration) {
    auto config = TZrB1BaseThread::CreateEx<TZrB1DownloadFileThread>(true, manager, true, script.Transport());
    config->SetMainFrame(&kFrame);
    config->SetTarget(&kGrid);
    config->ConfigFolder = "CBAUI";
    config->ConfigFileName = "G";
    config->DataPath = dir / "cache";
    config->RequestURL = "http://h/b1/b1.aspx";
    const std::string configCommand = "report name=CBAUI.G MD5Value=";
    script.Hold(configCommand);
    config->Start();
    ASSERT_TRUE(script.Posted(configCommand));
    auto mine = Data("mine", &kFrame, &kGrid, true);
    auto other = Data("other", &kFrame, &kOtherGrid, true);
    mine->Start();
    other->Start();
    ASSERT_TRUE(script.Posted("other"));
    EXPECT_EQ(script.Commands().size(), 2u);  // "mine" still waits
    script.Release(configCommand);
    ASSERT_TRUE(script.Posted("mine"));
    EXPECT_EQ(script.Commands().back(), "mine");
}

TEST_F(Threads, FindThreadTellsKindsApartAndSkipsExitingOnes) {
    script.Hold("x");
    auto data = Data("x", &kFrame, &kGrid, true);
    auto hint = TZrB1BaseThread::CreateEx<TZrB1GridHintThread>(true, manager, true, script.Transport());
    hint->SetMainFrame(&kFrame);
    hint->SetTarget(&kGrid);
    EXPECT_EQ(manager.FindThread(cttData, &kFrame, &kGrid), data);
    EXPECT_EQ(manager.FindThread(cttGridHint, &kFrame, &kGrid), hint);
    EXPECT_EQ(manager.FindThread(cttData, &kFrame, &kOtherGrid), nullptr);
    EXPECT_EQ(manager.FindThread(3, &kFrame, &kGrid), nullptr);
    hint->SetIsExitting();
    EXPECT_EQ(manager.FindThread(cttGridHint, &kFrame, &kGrid), nullptr);
    script.Release("x");
}

TEST_F(Threads, FailuresAreReportedInTheModuleLogsTexts) {
    script.Fail("broken");
    auto t = Data("broken", &kFrame, &kGrid);
    bool decoded = false;
    t->OnDecode = [&](const TStringList&, screener::broker::TPelmoResponse&) { decoded = true; };
    t->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return manager.Running() == 0; }));
    manager.Window().pump();
    EXPECT_FALSE(decoded);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(),
              "TID:" + std::to_string(t->Handle()) + "Loadoad Grid Data (CMD :broken) Error :Error Messagerefused");

    // A handler that raises on the main thread is reported the same way.
    auto u = Data("fine", &kFrame, &kGrid);
    u->OnDecode = [](const TStringList&, screener::broker::TPelmoResponse&) { throw Exception("bad grid"); };
    u->Start();
    ASSERT_TRUE(PumpUntil([&] {
        const auto m = Messages();
        return !m.empty() && m.back() == "TID:" + std::to_string(u->Handle()) + "UpdateUI Error :bad grid";
    }));
}

// The owner of a grid goes while its worker posts: the worker is told to
// exit and what it still had to hand over is dropped, never delivered to
// the freed owner (the sanitizers check the freed memory is not touched).
TEST_F(Threads, AnOwnerFreedWhileItsWorkerRunsGetsNothing) {
    struct Owner : core::WeakTarget {
        int decoded = 0;
        std::string terminated;
    };
    script.Hold("slow");
    auto owner = std::make_unique<Owner>();
    auto t = Data("slow", owner.get(), owner.get(), true);
    t->OnDecode = core::BoundHandler<void(const TStringList&, screener::broker::TPelmoResponse&)>(
        *owner, [o = owner.get()](const TStringList&, screener::broker::TPelmoResponse&) { ++o->decoded; });
    t->OnTerminate = [o = owner.get()](TZrB1BaseThread&) { o->terminated = "yes"; };
    t->Start();
    ASSERT_TRUE(script.Posted("slow"));
    manager.ExitThreadsOf(owner.get());
    owner.reset();
    script.Release("slow");
    ASSERT_TRUE(testkit::waitFor([&] { return manager.Running() == 0; }));
    // Whatever it posted runs now, or is dropped.
    for (int i = 0; i < 5; ++i)
        manager.Window().pump();
    EXPECT_TRUE(t->IsExitting());
}

// The owner goes after its worker finished: the worker has left the
// manager's lists, but its answer and its end still wait in the window.
// Neither reaches the freed owner, from either list.
TEST_F(Threads, AnOwnerFreedAfterItsWorkerFinishedGetsNothingOfItsLateAnswer) {
    struct Owner {
        int reached = 0;
    };
    int reached = 0;
    for (const bool background : {false, true}) {
        auto owner = std::make_unique<Owner>();
        Owner* o = owner.get();
        auto t = Data("done", o, o, background);
        t->OnDecode = [&reached, o](const TStringList&, screener::broker::TPelmoResponse&) {
            ++reached;
            ++o->reached;
        };
        t->OnTerminate = [&reached, o](TZrB1BaseThread&) {
            ++reached;
            ++o->reached;
        };
        t->Start();
        ASSERT_TRUE(testkit::waitFor([&] { return manager.Running() == 0; }));
        ASSERT_EQ(manager.Count(), 0u) << "finished, out of the lists";
        manager.ExitThreadsOf(o);
        owner.reset();
        for (int i = 0; i < 5; ++i)
            manager.Window().pump();
        EXPECT_EQ(reached, 0) << background;
        EXPECT_TRUE(t->IsExitting()) << background;
    }
}

// The end of a manager whose worker is in a post the server never answers:
// the post is stopped and the worker joined before the end returns, and
// nothing of it reaches the main thread.
TEST_F(Threads, AManagersEndStopsAStalledPostAndJoinsItsWorker) {
    auto own = std::make_unique<TZrB1ThreadManager>(clock);
    own->Settings().EndWaitMs = 60000;
    script.Hold("stalled");
    bool terminated = false;
    auto t = TZrB1BaseThread::CreateEx<TZrB1DownloadDataThread>(true, *own, false, script.Transport());
    t->SetCommand("stalled");
    t->RequestURL = "http://h/b1/b1.aspx";
    t->OnTerminate = [&](TZrB1BaseThread&) { terminated = true; };
    t->Start();
    ASSERT_TRUE(script.Posted("stalled"));
    own.reset();
    EXPECT_EQ(TZrB1ThreadManager::LiveWorkers(), 0) << "joined, not left running";
    EXPECT_TRUE(t->IsExitting());
    EXPECT_FALSE(terminated);
    script.Release("stalled");
}

// The end of a manager whose worker is in a post its transport cannot stop
// (a server holding its answer): the end returns within a frame or so, not
// after a wait on the main thread (it waited 3 s, then left the worker
// running loose); the worker posts nothing and is joined off the main
// thread once its post returns.
TEST_F(Threads, AManagersEndNeverWaitsOnAPostItsTransportCannotStop) {
    testkit::Gate answer;
    answer.close();
    std::atomic<bool> posted{false};
    const TZrB1Transport deaf = [&](const std::string&, const std::string&, const std::string&,
                                    const std::atomic<bool>&) -> std::string {
        posted = true;
        answer.pass();
        throw Exception("Error Message" + std::string("late"));
    };
    auto own = std::make_unique<TZrB1ThreadManager>(clock);
    bool terminated = false;
    auto t = TZrB1BaseThread::CreateEx<TZrB1DownloadDataThread>(true, *own, false, deaf);
    t->SetCommand("held");
    t->RequestURL = "http://h/b1/b1.aspx";
    t->OnTerminate = [&](TZrB1BaseThread&) { terminated = true; };
    t->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return posted.load(); }));
    const auto before = std::chrono::steady_clock::now();
    own.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(TZrB1ThreadManager::LiveWorkers(), 1) << "still in its post";
    answer.open();
    TZrB1ThreadManager::JoinReaped();
    EXPECT_EQ(TZrB1ThreadManager::LiveWorkers(), 0);
    EXPECT_TRUE(t->IsExitting());
    EXPECT_FALSE(terminated);
}

TEST_F(Threads, AHintWhoseCodeChangesShowsOnlyTheNewOne) {
    auto hint = TZrB1BaseThread::CreateEx<TZrB1GridHintThread>(true, manager, true, script.Transport());
    hint->SetZelmCode("110003.SH");
    hint->RequestURL = "http://h/b1/b1.aspx";
    std::vector<std::string> shown;
    hint->OnDecode = [&](TZrB1GridHintThread&, const std::string& AHint) { shown.push_back(AHint); };
    hint->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return manager.Pausing() == 1; }));
    // The mouse moves on to another bond during the wait.
    EXPECT_TRUE(hint->TryReload("113001.SH"));
    clock.advance(2000);
    const std::string first = "report name=CBA.Hint zelmCode=110003.SH";
    const std::string second = "report name=CBA.Hint zelmCode=113001.SH";
    // The command built before the wait still goes out; its answer is
    // dropped and the worker waits again.
    ASSERT_TRUE(testkit::waitFor([&] { return script.Commands().size() == 1 && manager.Pausing() == 1; }));
    EXPECT_EQ(script.Commands(), (std::vector<std::string>{first}));
    manager.Window().pump();
    EXPECT_TRUE(shown.empty());
    clock.advance(2000);
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(script.Commands(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(shown, (std::vector<std::string>{second}));
    EXPECT_FALSE(hint->TryReload("x"));
}

TEST_F(Threads, AHintWaitsOnTheClockAndACodeThatCannotBeSentAsksNothing) {
    auto hint = TZrB1BaseThread::CreateEx<TZrB1GridHintThread>(true, manager, true, script.Transport());
    hint->SetZelmCode("a b=c");
    std::vector<std::string> shown;
    hint->OnDecode = [&](TZrB1GridHintThread&, const std::string& AHint) { shown.push_back(AHint); };
    hint->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return manager.Pausing() == 1; }));
    clock.advance(1999);
    for (int i = 0; i < 3; ++i)
        manager.Window().pump();
    EXPECT_TRUE(shown.empty());
    clock.advance(1);
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, (std::vector<std::string>{""}));
    EXPECT_TRUE(script.Commands().empty());
}

TEST_F(Threads, FourEmptyAnswersEndTheDownloadAfterTheFourthPost) {
    script.AnswerEmpty();
    auto config = TZrB1BaseThread::CreateEx<TZrB1DownloadFileThread>(true, manager, true, script.Transport());
    config->ConfigFileName = "G";
    config->DataPath = dir / "cache";
    bool loaded = false;
    config->OnAfterLoad = [&](const std::string&) { loaded = true; };
    config->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return manager.Count() == 0; }));
    manager.Window().pump();
    EXPECT_EQ(script.Commands(), std::vector<std::string>(4, "report name=G MD5Value="));
    EXPECT_EQ(config->Retry(), 4);
    EXPECT_FALSE(loaded);
}

// The add-in's end with a worker in a post the bond service holds: the post
// through the communication pool is stopped and the worker joined before the
// end returns. The program frees the context next, which the pool reads when
// an answer comes; a worker left in its post would read it freed.
using AddInEnd = bond::test::BondServiceFixture;

TEST_F(AddInEnd, StopsAPostTheServiceHoldsAndEndsItsWorkerFirst) {
    const TZrB1Module module{"T", "TUI", "T", "T", "T", "T"};
    testkit::HttpAnswer late = testkit::httpAnswer(200, "late");
    late.delay = std::chrono::milliseconds(1500);
    // The pool posts the path upper-cased.
    server.answer("POST", "/B1/B1.ASPX", late);
    const TZrB1ThreadEnv env = B1ModuleEnv(context.get(), module);
    auto t = TZrB1BaseThread::CreateEx<TZrB1ModuleDataThread>(true, env, module);
    t->SetCommand("report name=T.Held");
    t->Start();
    ASSERT_TRUE(server.waitForRequests(1));
    FreeB1Modules();
    EXPECT_EQ(TZrB1ThreadManager::LiveWorkers(), 0) << "joined, not left in the pool";
    EXPECT_TRUE(t->IsExitting());
    t.reset();
    // The context goes, as at the program's end, before the held answer comes.
    ZrPtr<bond::test::Context> fresh{new bond::test::Context};
    fresh->pool = context->pool;
    context = fresh;
    // A worker left in its post would take the held answer now, and end.
    EXPECT_TRUE(testkit::waitFor([] { return TZrB1ThreadManager::LiveWorkers() == 0; }));
}

// The convertible bonds' configuration download against the stand-in
// service: the zip lands in B1/CBA of the user's folder; at the next load
// the cache is shown and the service, given its MD5, sends nothing new.
using CBAConfig = bond::test::BondServiceFixture;

TEST_F(CBAConfig, TheReceivedZipIsCachedAndItsMD5KeepsItCurrent) {
    service.addGridConfig("CBAUI.G", "<grid c=\"CBA.G\"><B n=\"b\"><C c=\"x\" n=\"x\"/></B></grid>");
    std::vector<std::string> loads;
    auto download = [&] {
        auto t = TZrB1BaseThread::CreateEx<TZrCBAGridConfigThread>(true, Env());
        t->ConfigFileName = "G";
        t->OnAfterLoad = [&](const std::string& AXml) { loads.push_back(AXml); };
        t->Start();
        return t;
    };
    auto first = download();
    ASSERT_TRUE(PumpUntil([&] { return manager->Count() == 0 && !loads.empty(); }));
    const auto cached = std::filesystem::path(tools::GetUserPath("u1")) / "B1" / "CBA" / "G.zip";
    ASSERT_TRUE(std::filesystem::exists(cached));
    EXPECT_EQ(loads, (std::vector<std::string>{"<grid c=\"CBA.G\"><B n=\"b\"><C c=\"x\" n=\"x\"/></B></grid>"}));
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, "report name=CBAUI.G MD5Value=");
    EXPECT_EQ(requests[0].module, "CBA");
    EXPECT_EQ(requests[0].isData, 0);
    EXPECT_EQ(requests[0].id, first->Handle());

    loads.clear();
    auto second = download();
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Count() == 0; }));
    ASSERT_TRUE(PumpUntil([&] { return !loads.empty(); }));
    for (int i = 0; i < 3; ++i)
        manager->Window().pump();
    EXPECT_EQ(loads.size(), 1u);  // the cache alone: the service had nothing newer
    requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].command, "report name=CBAUI.G MD5Value=" + GetFileMD5(cached));
}

}  // namespace

/*
 * Drives the layout and grid data workers against a local HTTP server and checks what reaches the
 * main thread. Workers fetch in the background and post their results as jobs to a queue, which
 * the test pumps on its own thread, so delivery happens when the test allows it. The manager keys
 * running workers by page, target and type, which lets a new request re-aim a running one. Tests
 * therefore start the server, start a worker, pump until a condition holds and then compare
 * deliveries, log lines and requests.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/http/tests/ZipFixture.h"
#include "reportcentre/layout/URCThreadManager.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

namespace reportcentre::layout {
namespace {

// The main thread's queue: workers post, the test pumps.
class MainQueue {
public:
    // The job captures this queue by address, so the queue must outlive the workers that post to
    // it.
    TURCPoster Poster() {
        return [this](std::function<void()> AJob) {
            std::lock_guard lock(FLock);
            FJobs.push_back(std::move(AJob));
        };
    }
    void Pump() {
        while (true) {
            std::function<void()> job;
            {
                // The lock covers just taking the job out and is released before the job runs, so
                // a job may post another one without deadlock.
                std::lock_guard lock(FLock);
                if (FJobs.empty())
                    return;
                job = std::move(FJobs.front());
                FJobs.pop_front();
            }
            job();
        }
    }
    // Pumps before each look at the condition, so the jobs run on the test's thread and the
    // condition sees their effects.
    bool PumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            Pump();
            return ACondition();
        });
    }

private:
    std::mutex FLock;
    std::deque<std::function<void()>> FJobs;
};

class LogLines {
public:
    TZrThreadSendMSGEvent Sink() {
        return [this](const std::string& ALine) {
            // Workers may log while the test is searching, so writing and reading take the same
            // lock.
            std::lock_guard lock(FLock);
            FLines.push_back(ALine);
        };
    }
    bool Has(const std::string& APart) const {
        std::lock_guard lock(FLock);
        for (const std::string& l : FLines)
            if (l.find(APart) != std::string::npos)
                return true;
        return false;
    }

private:
    mutable std::mutex FLock;
    std::vector<std::string> FLines;
};

struct ThreadsFixture : ::testing::Test {
    testkit::HttpServer Server;
    MainQueue Main;
    LogLines Log;
    // Declared after the queue and the log, so it is destroyed first, while both still exist for
    // its workers.
    TZrURCThreadManager Manager;
    // Their addresses serve as keys for page and target; the values are not used.
    int Page = 0, PanelA = 0, PanelB = 0, Grid = 0;
    std::vector<std::string> Delivered;

    TURCRequestSettings Settings() const {
        TURCRequestSettings s;
        s.ServerAddress = "http://127.0.0.1:" + std::to_string(Server.port());
        s.Timeout = std::chrono::milliseconds(5000);
        return s;
    }
    std::shared_ptr<TZrURCFrameThread> FrameThread(const void* ATarget, const std::string& ACMD) {
        auto t = std::make_shared<TZrURCFrameThread>(&Page, ATarget);
        t->Settings = Settings();
        t->Post = Main.Poster();
        t->OnMessage = Log.Sink();
        t->SetCMD(ACMD);
        // Delivered has no lock, so this callback must run in a pumped job and not on the worker.
        t->OnDecode = [this](TZrURCFrameThread&, const std::string& ALayout) { Delivered.push_back(ALayout); };
        return t;
    }
    // DownloadDFM's rule: a running layout thread of the same key is re-aimed.
    void Download(const void* ATarget, const std::string& ACMD) {
        // Reaim returns false when there is no running layout thread with this key, and then a new
        // one is started.
        if (!Manager.Reaim(&Page, ATarget, ttUI, ACMD))
            Manager.Start(FrameThread(ATarget, ACMD));
    }
    void ServeLayout(const std::string& AName, const std::string& AText,
                     std::chrono::milliseconds ADelay = std::chrono::milliseconds(0)) {
        testkit::HttpAnswer a = testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", AText), "application/zip");
        // A delay keeps a request in flight long enough for a test to act during the download.
        a.delay = ADelay;
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/" + AName + ".dfm.zip", a);
    }
};

TEST_F(ThreadsFixture, ALayoutIsFetchedFromItsLanguageFolderAndDelivered) {
    ServeLayout("BetaCalcu/uframeBetaCalculator", "object f: TfrmBeta\nend\n");
    Server.start();
    Download(&PanelA, "BetaCalcu/uframeBetaCalculator");
    ASSERT_TRUE(Main.PumpUntil([&] { return Delivered.size() == 1; }));
    EXPECT_EQ(Delivered[0], "object f: TfrmBeta\nend\n");
    EXPECT_EQ(Server.requests().at(0).target, "/pelmo/URC110519/dfm/chinese/BetaCalcu/uframeBetaCalculator.dfm.zip");
    EXPECT_TRUE(Log.Has(" DFMLoad : http://127.0.0.1:"));
    EXPECT_TRUE(Log.Has(" DFMReceive : "));
    EXPECT_EQ(URCLayoutLanguageFolder(1033), "english");
    EXPECT_EQ(URCLayoutLanguageFolder(1041), "");
    // An unknown language has an empty folder name, which leaves two slashes in a row in the
    // address.
    EXPECT_EQ(URCLayoutUrl(Settings(), 1041, "a/b"), Settings().ServerAddress + "/pelmo/URC110519/dfm//a/b.dfm.zip");
}

TEST_F(ThreadsFixture, TwoRequestsForOnePanelShareAThreadAndTheLaterWins) {
    ServeLayout("p/first", "first", std::chrono::milliseconds(300));
    ServeLayout("p/second", "second");
    ServeLayout("p/other", "other");
    Server.start();
    Download(&PanelA, "p/first");
    // Waits until the first fetch is under way, so the second request meets a running thread; the
    // 300 ms delay leaves time for that.
    ASSERT_TRUE(Server.waitForRequests(1));
    Download(&PanelA, "p/second");
    Download(&PanelB, "p/other");
    ASSERT_TRUE(Main.PumpUntil([&] { return Delivered.size() == 2 && Manager.Running() == 0; }));
    // The two panels have workers of their own that may finish in either order, so the names are
    // sorted before comparing.
    std::sort(Delivered.begin(), Delivered.end());
    EXPECT_EQ(Delivered, (std::vector<std::string>{"other", "second"}));
    // Both layout loads of panel A ran on one worker.
    EXPECT_EQ(Server.requestCount(), 3u);
}

TEST_F(ThreadsFixture, AReaimAfterTheLastFetchIsStillServed) {
    ServeLayout("p/first", "first");
    ServeLayout("p/second", "second");
    Server.start();
    auto t = FrameThread(&PanelA, "p/first");
    bool once = false;
    // The hook runs after the fetch and before the delivery, the last moment a new command can
    // still be taken. The flag is needed because the hook runs again for the second layout and
    // would re-aim without end.
    t->OnBeforeDelivery = [&] {
        if (!once) {
            once = true;
            EXPECT_TRUE(Manager.Reaim(&Page, &PanelA, ttUI, "p/second"));
        }
    };
    Manager.Start(t);
    ASSERT_TRUE(Main.PumpUntil([&] { return Manager.Running() == 0; }));
    // The worker may post its last job between the final pump and the check of Running, so one
    // more pump picks it up.
    Main.Pump();
    EXPECT_EQ(Delivered, (std::vector<std::string>{"second"}));
    EXPECT_EQ(Server.requestCount(), 2u);
    // Once delivering, the worker is off the list: the next request starts its own.
    EXPECT_EQ(Manager.FindThread(&Page, &PanelA, ttUI), nullptr);
}

// The threads are added but not started, so this checks the list alone. With a and b under the
// same key the later one, b, is found, and a comes back once b is deleted. The null thread is
// ignored, so a and g make a count of 2.
TEST_F(ThreadsFixture, FindThreadKeysAndOrder) {
    auto a = std::make_shared<TZrURCFrameThread>(&Page, &PanelA);
    auto b = std::make_shared<TZrURCFrameThread>(&Page, &PanelA);
    auto g = std::make_shared<TZrURCGridDataThread>(&Page, &PanelA);
    Manager.AddThread(a);
    Manager.AddThread(b);
    Manager.AddThread(g);
    Manager.AddThread(nullptr);
    EXPECT_EQ(Manager.FindThread(nullptr, &PanelA, ttUI), nullptr);
    EXPECT_EQ(Manager.FindThread(&Page, &PanelA, ttUI), b);
    EXPECT_EQ(Manager.FindThread(&Page, &PanelA, ttGrid), g);
    EXPECT_EQ(Manager.FindThread(&Page, &PanelB, ttUI), nullptr);
    Manager.DeleteThread(b.get());
    EXPECT_EQ(Manager.FindThread(&Page, &PanelA, ttUI), a);
    EXPECT_EQ(Manager.Count(), 2);
}

TEST_F(ThreadsFixture, GridDataPostsTheCommandAndDeliversEvenUndecodableAnswers) {
    std::vector<std::string> commands;
    const std::string report = testkit::pelmo::encodeTextReport({"代码"}, {{"600000"}});
    // The server tells the two commands apart by their encoded body: bad gets a successful answer
    // that is no report, the other a report of one row.
    Server.on("POST", "/Pelmo/DataBroker.aspx", [&](const testkit::HttpRequest& r) {
        if (r.body == PelmoRequestBody("bad"))
            return testkit::httpAnswer(200, "garbage");
        return testkit::httpAnswer(200, testkit::pelmo::reportAnswer(report), "application/octet-stream");
    });
    Server.start();
    struct Outcome {
        bool decoded = false;
        bool hasReport = false;
        bool terminated = false;
    };
    // The callbacks write to AOut by reference, so the outcome must live until the thread has
    // ended, which the wait for OnTerminate takes care of.
    auto run = [&](const std::string& ACMD, Outcome& AOut) {
        auto t = std::make_shared<TZrURCGridDataThread>(&Page, &Grid);
        t->Settings = Settings();
        t->Post = Main.Poster();
        t->OnMessage = Log.Sink();
        t->SetCMD(ACMD);
        t->OnDecode = [&AOut](TZrURCGridDataThread&, screener::broker::TPelmoResponse& R) {
            AOut.decoded = true;
            AOut.hasReport = R.Report != nullptr;
        };
        t->OnTerminate = [&AOut](TZrURCGridDataThread&) { AOut.terminated = true; };
        Manager.Start(t);
        EXPECT_TRUE(Main.PumpUntil([&] { return AOut.terminated; }));
        return t;
    };
    Outcome good, bad;
    auto t = run("abc", good);
    EXPECT_TRUE(good.decoded);
    EXPECT_TRUE(good.hasReport);
    // The body is the length in four bytes, lowest first, then the text: 3, 0, 0, 0 and abc make 7
    // bytes. The literal is split because a, b and c are hex digits and would otherwise join the
    // last escape. The explicit length is needed because of the zero bytes.
    EXPECT_EQ(t->LastRequest(), std::string("\x03\x00\x00\x00"
                                            "abc",
                                            7));
    EXPECT_EQ(Server.requests().back().target, "/Pelmo/DataBroker.aspx?groupname=stock");
    run("bad", bad);
    // OnDecode is called even when decoding fails, with a null Report, so a handler has to test
    // for it.
    EXPECT_TRUE(bad.decoded);
    EXPECT_FALSE(bad.hasReport);
    EXPECT_TRUE(Log.Has(" DecodeReportError : "));
    EXPECT_TRUE(Log.Has(" ReportReceive : abc Size: "));
    EXPECT_EQ(PelmoRequestBody(""), "");
}

// A failed request skips OnDecode but still calls OnTerminate, so code that waits for the end must
// hang on the latter.
TEST_F(ThreadsFixture, AFailedPostIsLoggedAndTheGridStillHearsTheEnd) {
    Server.answer("POST", "/Pelmo/DataBroker.aspx", testkit::httpAnswer(500, "down"));
    Server.start();
    bool decoded = false, terminated = false;
    auto t = std::make_shared<TZrURCGridDataThread>(&Page, &Grid);
    t->Settings = Settings();
    t->Post = Main.Poster();
    t->OnMessage = Log.Sink();
    t->OnDecode = [&](auto&, auto&) { decoded = true; };
    t->OnTerminate = [&](auto&) { terminated = true; };
    Manager.Start(t);
    ASSERT_TRUE(Main.PumpUntil([&] { return terminated; }));
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(Log.Has(" PostGridDataError : "));
    // The empty command went as an empty body.
    EXPECT_EQ(Server.requests().at(0).body, "");
}

TEST_F(ThreadsFixture, RedirectsToAnotherServerAreRefused) {
    testkit::HttpServer other;
    other.answer("GET", "/x.zip", testkit::httpAnswer(200, httptest::zipOneEntry("a", "evil")));
    other.start();
    Server.redirect("/pelmo/URC110519/dfm/chinese/p/moved.dfm.zip", other.url("/x.zip"));
    ServeLayout("p/here", "here");
    // This redirect stays on the same server and is followed, so the rule concerns the target and
    // not redirects as such.
    Server.redirect("/pelmo/URC110519/dfm/chinese/p/local.dfm.zip", "/pelmo/URC110519/dfm/chinese/p/here.dfm.zip");
    Server.start();
    Download(&PanelA, "p/moved");
    Download(&PanelB, "p/local");
    ASSERT_TRUE(Main.PumpUntil([&] { return Manager.Running() == 0; }));
    EXPECT_EQ(Delivered, (std::vector<std::string>{"here"}));
    // The refusal comes before any contact: the other server saw no request.
    EXPECT_EQ(other.requestCount(), 0u);
    EXPECT_TRUE(Log.Has("a redirect to another server refused"));
}

TEST_F(ThreadsFixture, OversizedLayoutsAreRefused) {
    ServeLayout("p/big", std::string(5000, 'x'));
    Server.start();
    auto t = FrameThread(&PanelA, "p/big");
    // The limit is changed on the thread's own settings and before Start, so the worker sees it
    // from the beginning.
    t->Settings.MaxLayoutBytes = 1000;
    Manager.Start(t);
    ASSERT_TRUE(Main.PumpUntil([&] { return Manager.Running() == 0; }));
    EXPECT_TRUE(Delivered.empty());
    EXPECT_TRUE(Log.Has(" DFMLoadError : "));
}

TEST(URCThreads, AManagerFreedMidDownloadDeliversNothing) {
    testkit::HttpServer server;
    testkit::HttpAnswer slow = testkit::httpAnswer(200, httptest::zipOneEntry("a", "late"));
    slow.delay = std::chrono::milliseconds(2000);
    server.answer("GET", "/pelmo/URC110519/dfm/chinese/p/slow.dfm.zip", slow);
    server.start();
    MainQueue main;
    bool delivered = false;
    int page = 0, panel = 0;
    {
        TZrURCThreadManager manager;
        auto t = std::make_shared<TZrURCFrameThread>(&page, &panel);
        // Given without a scheme, unlike in the fixture; the request still arrives, as the wait
        // below shows.
        t->Settings.ServerAddress = "127.0.0.1:" + std::to_string(server.port());
        t->Post = main.Poster();
        t->SetCMD("p/slow");
        t->OnDecode = [&](auto&, auto&) { delivered = true; };
        manager.Start(t);
        // Leaving the block before the request arrived would test a thread that never started
        // downloading. The answer takes 2000 ms, so the manager is destroyed while the worker is
        // still waiting.
        ASSERT_TRUE(server.waitForRequests(1));
    }
    // Runs whatever the worker might have posted, so a late delivery would be seen here.
    main.Pump();
    EXPECT_FALSE(delivered);
}

TEST(URCThreads, LayoutsComeOverVerifiedTls) {
    testkit::TestCa ca;
    testkit::HttpServer server(ca);
    server.answer("GET", "/pelmo/URC110519/dfm/chinese/p/tls.dfm.zip",
                  testkit::httpAnswer(200, httptest::zipOneEntry("a", "secure")));
    server.start();
    MainQueue main;
    std::string got;
    int page = 0, panel = 0;
    TZrURCThreadManager manager;
    auto start = [&](const std::string& ACaFile) {
        auto t = std::make_shared<TZrURCFrameThread>(&page, &panel);
        t->Settings.ServerAddress = "https://127.0.0.1:" + std::to_string(server.port());
        t->Settings.CaFile = ACaFile;
        t->Post = main.Poster();
        t->SetCMD("p/tls");
        t->OnDecode = [&](auto&, const std::string& L) { got = L; };
        manager.Start(t);
    };
    start(ca.caFile().string());
    ASSERT_TRUE(main.PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "secure");
    // Cleared so that the first text cannot be taken for a result of the second run.
    got.clear();
    testkit::TestCa stranger;
    // The server's certificate does not come from this CA, so the connection fails and nothing is
    // delivered. The wait is on Running, since there is no text to wait for.
    start(stranger.caFile().string());
    ASSERT_TRUE(main.PumpUntil([&] { return manager.Running() == 0; }));
    EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace reportcentre::layout

#include <gtest/gtest.h>

#include <future>

#include "bond/quotes/tests/BQTestKit.h"
#include "bond/quotes/uZrBQDataThread.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::quotes {
namespace {

namespace broker = screener::broker;

struct BQThreads : test::BQServiceFixture {};

TEST_F(BQThreads, AnswerReachesTheForm) {
    int form = 0, grid = 0;
    int rows = -1;
    TBQQuery q;
    q.MainForm = &form;
    q.Target = &grid;
    q.CMD = "report name=BestQuoteReport3  base=code,name bondtype=全部债券 CreditVer=1";
    q.HasBandTime = true;
    q.OnFill = [&](TZrBQDataThread& AThread, broker::TPelmoResponse& AResponse) {
        EXPECT_TRUE(AThread.HasBandTime);
        rows = AResponse.Report->RecCount();
    };
    StartBQQuery(*bq, Env(), q);
    ASSERT_TRUE(PumpUntil([&] { return rows >= 0; }));
    EXPECT_EQ(rows, 18) << "the band's time and seventeen bonds";
    const testkit::standin::BondRequest r = service.requests().back();
    EXPECT_EQ(r.module, "BQ");
    EXPECT_EQ(r.isData, 1);
    EXPECT_EQ(r.dataSource, 1);
}

// A transport that holds every post until the test lets it go.
struct Held {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int waiting = 0;
    base::TZrB1Transport Wrap(base::TZrB1Transport AInner) {
        return [this, AInner](const std::string& AURL, const std::string& AModule, const std::string& ABody,
                              const std::atomic<bool>& AStop) {
            std::unique_lock l(lock);
            ++waiting;
            changed.notify_all();
            while (!open && !AStop)
                changed.wait_for(l, std::chrono::milliseconds(5));
            l.unlock();
            return AInner(AURL, AModule, ABody, AStop);
        };
    }
    void Release() {
        std::lock_guard l(lock);
        open = true;
        changed.notify_all();
    }
};

TEST_F(BQThreads, AFormFindsItsThreadAndReaimsIt) {
    Held held;
    base::TZrB1ThreadEnv env = Env();
    env.Transport = held.Wrap(env.Transport);
    int formA = 0, formB = 0, grid = 0, other = 0;
    std::vector<int> filled;
    TBQQuery q;
    q.MainForm = &formA;
    q.Target = &grid;
    q.CMD = "report name=B1.BQ.AllBidPart";
    q.OnFill = [&](TZrBQDataThread&, broker::TPelmoResponse& AResponse) {
        filled.push_back(AResponse.Report->RecCount());
    };
    const auto first = StartBQQuery(*bq, env, q);
    ASSERT_TRUE(testkit::waitFor([&] {
        std::lock_guard l(held.lock);
        return held.waiting == 1;
    }));
    EXPECT_EQ(bq->FindThread(nullptr, &grid, ttData), first) << "any form's thread of the grid";
    EXPECT_EQ(bq->FindThread(&formA, &grid, ttData), first);
    EXPECT_EQ(bq->FindThread(&formB, &grid, ttData), nullptr);
    EXPECT_EQ(bq->FindThread(&formA, &other, ttData), nullptr);
    EXPECT_EQ(bq->FindThread(&formA, &grid, ttHint), nullptr);
    EXPECT_EQ(bq->FindThread(nullptr, nullptr, ttData), nullptr);

    // A second request for the grid re-aims the thread: one answer, the new one's.
    q.CMD = "report name=Hint zelmCode=080005";
    EXPECT_EQ(StartBQQuery(*bq, env, q), first);
    held.Release();
    ASSERT_TRUE(PumpUntil([&] { return !filled.empty(); }));
    EXPECT_EQ(filled, std::vector<int>{1});
    EXPECT_EQ(Commands(), (std::vector<std::string>{"report name=B1.BQ.AllBidPart", q.CMD}));
}

TEST_F(BQThreads, AFormThatGoesGetsNoAnswer) {
    Held held;
    base::TZrB1ThreadEnv env = Env();
    env.Transport = held.Wrap(env.Transport);
    int form = 0, grid = 0;
    bool filled = false;
    TBQQuery q;
    q.MainForm = &form;
    q.Target = &grid;
    q.CMD = "report name=B1.BQ.AllBidPart";
    q.OnFill = [&](TZrBQDataThread&, broker::TPelmoResponse&) { filled = true; };
    StartBQQuery(*bq, env, q);
    ASSERT_TRUE(testkit::waitFor([&] {
        std::lock_guard l(held.lock);
        return held.waiting == 1;
    }));
    bq->ExitThreadsOf(&form);
    held.Release();
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Running() == 0; }));
    manager->Window().pump();
    EXPECT_FALSE(filled);
}

TEST_F(BQThreads, TheHintWaitsForTheMouseToRest) {
    int form = 0, grid = 0;
    std::string hint;
    auto thread = base::TZrB1BaseThread::CreateEx<TZrBQHintThread>(true, Env());
    thread->SetMainFrame(&form);
    thread->SetTarget(&grid);
    ASSERT_TRUE(thread->SetCMD("report name=Hint zelmCode=010107"));
    thread->OnResponse = [&](TZrBQHintThread&, const std::string& AText) { hint = AText; };
    bq->Add(thread, ttHint);
    EXPECT_EQ(bq->FindThread(&form, &grid, ttHint), thread);
    thread->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Pausing() == 1; }));
    // Another row before the poll ends: one more poll, then only its hint.
    ASSERT_TRUE(thread->SetCMD("report name=Hint zelmCode=080005"));
    ASSERT_TRUE(PumpUntil([&] {
        if (manager->Pausing() == 1)
            clock.advance(kBQHintPollMs);
        return !hint.empty();
    }));
    EXPECT_NE(hint.find("08国债05"), std::string::npos) << hint;
    EXPECT_EQ(Commands(), std::vector<std::string>{"report name=Hint zelmCode=080005"});
    EXPECT_FALSE(thread->SetCMD("report name=Hint zelmCode=010107")) << "past its post";
}

TEST_F(BQThreads, AHintStoppedByTheFormSendsNothing) {
    auto thread = base::TZrB1BaseThread::CreateEx<TZrBQHintThread>(true, Env());
    thread->SetCMD("report name=Hint zelmCode=010107");
    bool answered = false;
    thread->OnResponse = [&](TZrBQHintThread&, const std::string&) { answered = true; };
    thread->Start();
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Pausing() == 1; }));
    thread->SetIsExit();
    clock.advance(kBQHintPollMs);
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Running() == 0; }));
    manager->Window().pump();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace bond::quotes

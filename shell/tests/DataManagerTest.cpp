#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "core/contracts/IConfiguration.h"
#include "core/contracts/ISession.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/time/Clock.h"
#include "shell/uDataManager.h"
#include "testkit/WaitFor.h"

namespace {

// A pool that answers from a table by action, counting fetches; "/block"
// waits until released.
class ScriptedPool : public zrfakes::CommPool {
public:
    void Fetch(bool, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
               const TZrDownloadProgressEvent& p) override {
        fetch(r, s, d, p);
    }

    void fetch(const TZrDataReq& r, TZrResponseStatus& s, std::string& d, const TZrDownloadProgressEvent& p) {
        {
            std::lock_guard lock(m);
            ++count[r.FAction];
            bodies.push_back(DataReqBody(r));
        }
        if (r.FAction == "/block")
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (r.FAction == "/throw")
            throw std::runtime_error("x");
        if (p)
            p(3, 200, 50);
        std::lock_guard lock(m);
        s = statusOf.count(r.FAction) ? statusOf[r.FAction] : rsSuccess;
        d = "answer " + r.FAction + " " + std::to_string(count[r.FAction]);
    }
    int fetches(const std::string& action) {
        std::lock_guard lock(m);
        return count[action];
    }

    std::mutex m;
    std::map<std::string, int> count;
    std::map<std::string, TZrResponseStatus> statusOf;
    std::vector<std::string> bodies;
    std::atomic<bool> released{false};
};

class Sub : public TZrRefCounted, public IZrSubscriber {
public:
    void DoDataReceive(const TZrDataReq*, TZrResponseStatus s, std::string_view d) override {
        got.push_back(std::to_string(s) + ":" + std::string(d));
    }
    std::vector<std::string> got;
};

std::unique_ptr<TZrDataReq> req(const std::string& action, TZrDataType type = dtSnapshot, int interval = -1) {
    auto r = NewDataReq();
    r->FServerAlias = "A";
    r->FAction = action;
    r->FDataType = type;
    r->FRequestInterval = interval;
    return r;
}

class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() {
        shell::TZrDataManagerSettings s;
        s.RefreshPassMs = 1;
        s.RetryFirstDelayMs = 100;
        s.RetryMaxDelayMs = 400;
        s.RequestIntervalUnitMs = 1000;
        mgr = std::make_unique<TZrDataManager>(pool, main.handle(), clock, s);
    }
    ~DataManagerTest() override { pool->released = true; }
    // Lets two more refresh passes run (so anything due has been started and,
    // once pumped, delivered).
    void passes() {
        const std::uint64_t n = mgr->PassCount() + 2;
        ASSERT_TRUE(testkit::waitFor([&] { return mgr->PassCount() >= n; }));
        testkit::waitFor([&] {
            main.pump();
            return mgr->IsNoRunningThread();
        });
    }
    // Pumps the main thread until the condition holds.
    bool until(const std::function<bool()>& c) {
        return testkit::waitFor([&] {
            main.pump();
            return c();
        });
    }

    platform::ManualClock clock{1000};
    ZrPtr<ScriptedPool> pool = zrMake<ScriptedPool>();
    platform::MsgTarget main;
    std::unique_ptr<TZrDataManager> mgr;
    Sub a, b;
};

TEST_F(DataManagerTest, IdenticalRequestsShareOneFetchAndLateComersGetTheAnswerAtOnce) {
    a.AddRef();
    b.AddRef();
    bool ok = false;
    mgr->SubscribeData(req("/x"), &a, ok);
    EXPECT_TRUE(ok);
    mgr->SubscribeData(req("/x"), &b, ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(until([&] { return a.got.size() == 1 && b.got.size() == 1; }));
    EXPECT_EQ(a.got[0], "0:answer /x 1");
    EXPECT_EQ(b.got, a.got);

    Sub c;
    c.AddRef();
    mgr->SubscribeData(req("/x"), &c);
    EXPECT_EQ(c.got, a.got);  // inside SubscribeData
    mgr->SubscribeData(req("/x"), &c, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.got.size(), 1u);
    EXPECT_EQ(pool->fetches("/x"), 1);
    EXPECT_EQ(mgr->ItemCount(), 1u);

    mgr->UnSubscribeData(&c);
    mgr->UnSubscribeData(*req("/x"), &a);
    EXPECT_EQ(mgr->ItemCount(), 1u);
    mgr->UnSubscribeData(*req("/x"), &b);
    EXPECT_EQ(mgr->ItemCount(), 0u);  // freed at once
}

TEST_F(DataManagerTest, RequestsThatDifferInTheirBodiesNeverShareAnAnswer) {
    a.AddRef();
    b.AddRef();
    auto r1 = req("/post");
    r1->FIsPost = true;
    r1->FPostData = "same";
    r1->FPostStream = "one";
    auto r2 = req("/post");
    r2->FIsPost = true;
    r2->FPostData = "same";
    r2->FPostStream = "two";
    EXPECT_NE(shell::DataRequestKey(*r1), shell::DataRequestKey(*r2));
    // Field boundaries count: "a::b" + "" is not "a" + ":b".
    auto k1 = req("a::b");
    auto k2 = req("a");
    k2->FPostData = ":b";
    EXPECT_NE(shell::DataRequestKey(*k1), shell::DataRequestKey(*k2));

    mgr->SubscribeData(std::move(r1), &a);
    mgr->SubscribeData(std::move(r2), &b);
    ASSERT_TRUE(until([&] { return a.got.size() == 1 && b.got.size() == 1; }));
    EXPECT_EQ(pool->fetches("/post"), 2);
    std::lock_guard lock(pool->m);
    std::sort(pool->bodies.begin(), pool->bodies.end());
    EXPECT_EQ(pool->bodies, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DataManagerTest, FailuresThatMeanNoAnswerAreRetriedWithBackOff) {
    a.AddRef();
    pool->statusOf["/t"] = rsTimeout;
    mgr->SubscribeData(req("/t"), &a);
    ASSERT_TRUE(until([&] { return a.got.size() == 1; }));
    EXPECT_EQ(a.got[0], std::to_string(rsTimeout) + ":");  // no answer: no data
    // No retry before the back-off has passed, however many passes run.
    passes();
    EXPECT_EQ(pool->fetches("/t"), 1);
    clock.advance(100);
    ASSERT_TRUE(until([&] { return a.got.size() == 2; }));
    clock.advance(100);  // the second wait is twice as long
    passes();
    EXPECT_EQ(pool->fetches("/t"), 2);
    pool->statusOf["/t"] = rsSuccess;
    clock.advance(100);
    ASSERT_TRUE(until([&] { return a.got.size() == 3; }));
    EXPECT_EQ(a.got[2], "0:answer /t 3");
    // A failed fetch (not a busy line) is an answer and not retried.
    Sub f;
    f.AddRef();
    pool->statusOf["/f"] = rsNotFound;
    mgr->SubscribeData(req("/f"), &f);
    ASSERT_TRUE(until([&] { return f.got.size() == 1; }));
    clock.advance(10000);
    passes();
    EXPECT_EQ(pool->fetches("/f"), 1);
    mgr->UnSubscribeData(&f);
    mgr->UnSubscribeData(&a);
}

TEST_F(DataManagerTest, RealTimeRequestsFollowTheirScheduleWithoutChasingMissedPeriods) {
    a.AddRef();
    mgr->SubscribeData(req("/rt", dtReal, 5), &a);  // every 5 s, first at once
    ASSERT_TRUE(until([&] { return a.got.size() == 1; }));
    clock.advance(4999);
    passes();
    EXPECT_EQ(pool->fetches("/rt"), 1);
    clock.advance(1);
    ASSERT_TRUE(until([&] { return a.got.size() == 2; }));
    // Fallen far behind: one fetch, then the next period, not a burst.
    clock.advance(60000);
    ASSERT_TRUE(until([&] { return a.got.size() == 3; }));
    passes();
    EXPECT_EQ(pool->fetches("/rt"), 3);
    mgr->UnSubscribeData(&a);
}

TEST_F(DataManagerTest, LeavingDuringAFetchFreesTheItemAfterItAndDeliversNothing) {
    a.AddRef();
    mgr->SubscribeData(req("/block"), &a);
    ASSERT_TRUE(testkit::waitFor([&] { return pool->fetches("/block") == 1; }));
    EXPECT_FALSE(mgr->IsNoRunningThread());
    mgr->UnSubscribeData(*req("/block"), &a);
    EXPECT_EQ(mgr->ItemCount(), 1u);  // kept while fetching
    pool->released = true;
    ASSERT_TRUE(until([&] { return mgr->ItemCount() == 0; }));
    EXPECT_TRUE(a.got.empty());
    EXPECT_TRUE(mgr->IsNoRunningThread());
}

TEST_F(DataManagerTest, AThrowingPoolGivesFailedAndProgressIsReportedInPercent) {
    a.AddRef();
    std::vector<std::pair<int, int>> progress;
    mgr->SetOnReceivingData([&](std::int32_t id, std::int32_t pct) { progress.emplace_back(id, pct); });
    mgr->SubscribeData(req("/throw"), &a);
    ASSERT_TRUE(until([&] { return a.got.size() == 1; }));
    EXPECT_EQ(a.got[0], std::to_string(rsFailed) + ":");
    mgr->SubscribeData(req("/p"), &a);
    ASSERT_TRUE(until([&] { return a.got.size() == 2; }));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 25}}));  // 50 of 200 bytes
    mgr->UnSubscribeData(&a);
}

// A page that Qt deletes while it still has requests is never called again
// (under AddressSanitizer a call would stop the test at once), and an item
// whose subscribers are all gone is dropped as if they had withdrawn.
TEST_F(DataManagerTest, ASubscriberFreedWithoutWithdrawingIsNeverCalled) {
    a.AddRef();
    auto* page = new Sub;
    mgr->SubscribeData(req("/block"), page);
    mgr->SubscribeData(req("/block"), &a);
    ASSERT_TRUE(testkit::waitFor([&] { return pool->fetches("/block") == 1; }));
    delete page;
    pool->released = true;
    ASSERT_TRUE(until([&] { return a.got.size() == 1; }));  // the living one still gets it
    EXPECT_EQ(mgr->ItemCount(), 1u);

    // A real-time request of a freed page is fetched no more.
    auto* ticker = new Sub;
    mgr->SubscribeData(req("/rt", dtReal, 5), ticker);
    ASSERT_TRUE(until([&] { return ticker->got.size() == 1; }));
    delete ticker;
    clock.advance(5000);
    ASSERT_TRUE(until([&] { return mgr->ItemCount() == 1; }));
    passes();
    EXPECT_EQ(pool->fetches("/rt"), 1);

    // A new subscriber is not taken for a freed one whose address it may
    // reuse (the allocator tends to hand the same block out again).
    auto* first = new Sub;
    mgr->SubscribeData(req("/x"), first);
    delete first;
    auto second = std::make_unique<Sub>();
    bool ok = false;
    mgr->SubscribeData(req("/x"), second.get(), ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(until([&] { return second->got.size() == 1; }));
    mgr->UnSubscribeData(second.get());
    mgr->UnSubscribeData(&a);
    EXPECT_EQ(mgr->ItemCount(), 0u);
}

TEST_F(DataManagerTest, DestroyingWhileFetchingWaitsForTheFetch) {
    a.AddRef();
    mgr->SubscribeData(req("/block"), &a);
    ASSERT_TRUE(testkit::waitFor([&] { return pool->fetches("/block") == 1; }));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pool->released = true;
    });
    mgr.reset();
    release.join();
    main.pump();  // the late answer is dropped
    EXPECT_TRUE(a.got.empty());
}

}  // namespace

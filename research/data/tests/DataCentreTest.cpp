#include "research/data/uZrIQVDataCenterImpl.h"

#include "core/contracts/ITradeDate.h"
#include "core/http/UHttpCommIntf.h"
#include "research/data/uZrOrvaneQuery.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ResearchService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace research::test {
namespace {

using namespace std::chrono_literals;
using quotedata::dtAssess;
using quotedata::dtQuote;
using quotedata::dtTargetPrice;
using testkit::standin::orvaneQuery;
using testkit::standin::orvaneQueryValue;
using testkit::standin::orvaneReply;

class Days : public TZrRefCounted, public ITradeDate {
public:
    bool empty = false;
    std::int32_t GetLatestDate() override { return empty ? 0 : 20260105; }
    std::int32_t GetLatestDateBef(std::int32_t) override { return empty ? 0 : 20260102; }
    void GetDatePeriod(std::int32_t, std::int32_t, std::vector<std::int32_t>&) override {}
};

struct Window : quotedata::IOrvaneWindow {
    std::vector<std::uint32_t> got;
    void OrvaneDataArrived(std::uint32_t id) override { got.push_back(id); }
};

struct Windows : IOrvaneWindows {
    std::vector<std::pair<std::string, std::string>> hints;
    std::vector<TAssess> assess;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    quotedata::TOrvaneWindowHandle AssessWindow() override { return window; }
    void ShowAssess(const TAssess& a) override { assess.push_back(a); }
    void ShowRadarHint(const std::string& code, const std::string& text) override { hints.emplace_back(code, text); }
};

std::string RadarRecord(const std::string& code, const std::string& hhmm, const std::string& title) {
    return code + "|甲研究所|" + title + "|20260105|1|20260105" + hhmm + "00|x|2|买入|12.5|R" + hhmm + "|x|强";
}

class DataCentre : public ::testing::Test {
protected:
    void SetUp() override {
        server.on("GET", testkit::standin::kOrvaneWirePath, [this](const testkit::HttpRequest& r) {
            const std::string q = orvaneQuery(r);
            std::string text;
            {
                std::lock_guard<std::mutex> g(lock);
                queries.push_back(q);
                // A reply for the type and code ("42:600000.SH"), else for the type.
                auto it = replies.find(orvaneQueryValue(q, "type") + ":" + orvaneQueryValue(q, "id"));
                if (it == replies.end())
                    it = replies.find(orvaneQueryValue(q, "type"));
                if (it != replies.end())
                    text = it->second;
            }
            testkit::HttpAnswer a =
                testkit::httpAnswer(200, orvaneReply(text, orvaneQueryValue(q, "key")), "application/octet-stream");
            a.delay = delay;
            return a;
        });
        server.start();
        TOrvaneEnvironment env;
        env.Comm = zrMake<core::TGlobeCommIntfC>();
        env.Host = "127.0.0.1";
        env.Port = server.port();
        env.UserID = "U";
        env.UserType = "T";
        env.BindServer = "B";
        env.IsPlovan = [this] { return plovan; };
        env.HasOrvaneRight = [this] { return right; };
        env.TradeDate = [this] { return ZrPtr<ITradeDate>(days.get()); };
        env.HisRadar = [this] { return hisRadar; };
        env.Now = [] { return std::chrono::sys_days{std::chrono::year{2026} / 1 / 5} + 1h + 30min + 7s; };
        env.TimerClock = &clock;
        manager = std::make_shared<TZrOrvaneManagerImpl>(std::move(env));
        windows = std::make_shared<Windows>();
        manager->SetWindows(windows);
    }
    void TearDown() override {
        manager.reset();
        server.stop();
        // Pools cancelled with their item end on their own, before the next test.
        EXPECT_TRUE(testkit::waitFor([] { return OrvanePoolsEnding() == 0; }));
    }
    void Reply(const std::string& type, const std::string& text) {
        std::lock_guard<std::mutex> g(lock);
        replies[type] = text;
    }
    std::vector<std::string> Queries() {
        std::lock_guard<std::mutex> g(lock);
        return queries;
    }
    // Runs the main thread's messages until the condition holds.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return testkit::waitFor(
            [&] {
                manager->MainTarget().pumpFor(10ms);
                return done();
            },
            limit);
    }
    void Pump(std::chrono::milliseconds d) {
        const auto end = std::chrono::steady_clock::now() + d;
        while (std::chrono::steady_clock::now() < end)
            manager->MainTarget().pumpFor(10ms);
    }

    testkit::HttpServer server;
    std::mutex lock;
    std::vector<std::string> queries;
    std::map<std::string, std::string> replies;
    std::chrono::milliseconds delay{0};
    bool plovan = false, right = true;
    std::string hisRadar = "0";
    ZrPtr<Days> days = zrMake<Days>();
    platform::ManualClock clock;
    std::shared_ptr<TZrOrvaneManagerImpl> manager;
    std::shared_ptr<Windows> windows;
};

TEST_F(DataCentre, QueriesCarryTheItemsFieldsAndTheKey) {
    const std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    EXPECT_EQ(item, manager->GetOrvane("600000.SH"));
    EXPECT_EQ(manager->GetOrvane("")->GetSecurityID(), "600000.sh");
    EXPECT_NE(manager->GetOrvane(""), item);
    Reply("13", "flag=1&type=13&list=a");
    std::vector<quotedata::TOrvaneAnswer> answers;
    EXPECT_TRUE(item->RequestAnswer(513, {}, {}, [&](const quotedata::TOrvaneAnswer& a) { answers.push_back(a); }));
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    EXPECT_TRUE(answers[0].Ok);
    EXPECT_EQ(answers[0].RequestID, 513u);
    EXPECT_EQ(answers[0].Text, "flag=1&type=13&list=a");
    EXPECT_EQ(item->GetOrvanestringData(513), "flag=1&type=13&list=a");
    // An id outside the table sends an empty query, still on the path.
    item->RequestData(777, {}, {"x"}, nullptr);
    ASSERT_TRUE(server.waitForRequests(2));
    const std::vector<testkit::HttpRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/OrvaneWebServer/Orvane.aspx");
    EXPECT_EQ(Queries()[0], "type=13&u=U&bindserver=B&usertype=T&key=05093007");
    EXPECT_EQ(seen[1].target, "/OrvaneWebServer/Orvane.aspx?");
}

TEST_F(DataCentre, MarkersAndBandsLoadOnce) {
    const std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    for (int id : {509, 510, 511, 512})
        EXPECT_EQ(item->GetOrvaneTrigetPriceData(id), 0) << id;
    Reply("46", "flag=1&type=46&list=甲所|上调|20260105|1");
    Reply("48", "flag=1&type=48&list=11.2|12.35|9.8");
    std::vector<int> done;
    item->RequestData(500, {"600000.SH"}, [&](int id) { done.push_back(id); });
    item->RequestData(501, {"600000.SH"}, [&](int id) { done.push_back(id); });
    ASSERT_TRUE(PumpUntil([&] { return done.size() == 2; }));
    ASSERT_EQ(item->GetOrvaneLightList().size(), 1u);
    EXPECT_EQ(item->GetOrvaneLightList()[0].FTital, "甲所: 上调");
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(509), 12.35);
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(510), 11.2);
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(511), 9.8);
    EXPECT_EQ(item->GetOrvaneTrigetPriceData(512), 0);
    // Loaded: no request, no notice.
    const std::size_t sent = server.requests().size();
    bool called = false;
    EXPECT_FALSE(item->RequestData(500, {}, {}, [&](std::uint32_t, std::shared_ptr<IOrvaneItem>) { called = true; }));
    Pump(100ms);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requests().size(), sent);
}

// A chart asks for the band and keeps no hold of the item: the request goes
// out all the same, and when its end is told the item has the band; after
// it nobody keeps the item.
TEST_F(DataCentre, AnItemItsCallerLetGoGetsItsAnswer) {
    Reply("48", "flag=1&type=48&list=11.2|12.35|9.8");
    std::vector<double> averages;
    manager->GetOrvane("600000.SH")->RequestData(501, {"600000.SH"}, [&](int id) {
        EXPECT_EQ(id, 501);
        averages.push_back(manager->GetOrvane("600000.SH")->GetOrvaneTrigetPriceData(510));
    });
    ASSERT_TRUE(PumpUntil([&] { return averages.size() == 1; }));
    EXPECT_DOUBLE_EQ(averages[0], 11.2);
    ASSERT_EQ(Queries().size(), 1u);
    EXPECT_EQ(Queries()[0].rfind("type=48&zelmcode=600000.SH&", 0), 0u) << Queries()[0];
    EXPECT_TRUE(PumpUntil([&] { return manager->LiveItems() == 0; })) << manager->LiveItems();
}

TEST_F(DataCentre, TwoQueuedAssessmentsForOneWindowGiveOneNotice) {
    delay = 300ms;
    auto window = std::make_shared<Window>();
    const quotedata::TOrvaneWindowHandle handle = std::shared_ptr<quotedata::IOrvaneWindow>(window);
    // Records of 11, 12, 13 and 12 fields; the first 12 without a price.
    std::string records;
    for (const auto& [fields, price] :
         std::vector<std::pair<int, std::string>>{{11, "9"}, {12, "无"}, {13, "9"}, {12, "15.2"}}) {
        std::string r;
        for (int i = 0; i < fields; ++i)
            r += (i ? "|" : "") + std::string(i == 7 ? price : "1");
        records += (records.empty() ? "" : ";") + r;
    }
    Reply("42", "flag=1&type=42&u=1&list=" + records);
    const std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    item->RequestData(505, handle, {"", "1000", "1"}, nullptr);
    item->RequestData(505, handle, {"", "1000", "1"}, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !window->got.empty(); }));
    Pump(800ms);
    EXPECT_EQ(window->got, std::vector<std::uint32_t>{505});
    // The 11- and 13-field records are skipped.
    const auto own = item->GetOrvaneListData(505, dtAssess);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->size(), 2u);
    // Loaded once: asked again, nothing is sent and the answer is yes.
    const std::size_t sent = server.requests().size();
    EXPECT_TRUE(item->RequestData(505, handle, {"", "1000", "1"}, nullptr));
    EXPECT_EQ(server.requests().size(), sent);

    // Target prices skip "无"; the masks follow the right and the role.
    EXPECT_EQ(item->GetOrvaneListData(0, dtTargetPrice)->size(), 1u);
    EXPECT_EQ(item->GetOrvaneListData(0, dtTargetPrice)->at(0).FRPPrice, "15.2");
    right = false;
    EXPECT_EQ(item->GetOrvaneListData(0, dtTargetPrice)->at(0).FRPPrice, "********");
    EXPECT_EQ(item->GetOrvaneListData(505, dtAssess)->at(0).FRPPrice, "无");
    plovan = true;
    EXPECT_EQ(item->GetOrvaneListData(505, dtAssess)->at(0).FRPPrice, "********");
    EXPECT_FALSE(item->GetOrvaneListData(513, dtAssess));
}

// One window asking for two shares' own lists at once: each share's item
// gets its own list, and the window hears of both.
TEST_F(DataCentre, TwoSharesListsForOneWindowStayApart) {
    delay = 300ms;
    Reply("42:600000.SH", "flag=1&type=42&list=A1|20260105|甲|研究机构|t|1|2|12.5|3|600000.SH|看涨|0930");
    Reply("42:600036.SH", "flag=1&type=42&list=B1|20260105|乙|研究机构|t|1|2|30.5|3|600036.SH|看涨|0930");
    auto window = std::make_shared<Window>();
    const quotedata::TOrvaneWindowHandle handle = std::shared_ptr<quotedata::IOrvaneWindow>(window);
    const std::shared_ptr<IOrvaneItem> first = manager->GetOrvane("600000.SH");
    const std::shared_ptr<IOrvaneItem> second = manager->GetOrvane("600036.SH");
    first->RequestData(505, handle, {"", "1000", "1"}, nullptr);
    second->RequestData(505, handle, {"", "1000", "1"}, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->got.size() == 2; }));
    for (const auto& [item, code] : {std::pair{first, "600000.SH"}, std::pair{second, "600036.SH"}}) {
        const auto own = item->GetOrvaneListData(505, dtAssess);
        ASSERT_TRUE(own && own->size() == 1u) << code;
        EXPECT_EQ(own->at(0).FRPZelmCode, code);
    }
}

// Requests that overlap each parse with their own id and key: the markers'
// reply is not read as the band's, whichever was asked last.
TEST_F(DataCentre, OverlappingRequestsKeepTheirOwnIdsAndKeys) {
    delay = 200ms;
    Reply("46", "flag=1&type=46&list=甲所|上调|20260105|1");
    Reply("48", "flag=1&type=48&list=11.2|12.35|9.8");
    Reply("42", "flag=1&type=42&u=1&list=1|20260105|w|t|title|1|2|15.2|f|600000.SH|看涨|1015");
    const std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    auto window = std::make_shared<Window>();
    std::vector<std::uint32_t> ended;
    const auto end = [&](std::uint32_t id, std::shared_ptr<IOrvaneItem>) { ended.push_back(id); };
    EXPECT_TRUE(item->RequestData(500, {}, {}, end));
    item->RequestData(505, std::shared_ptr<quotedata::IOrvaneWindow>(window), {"", "1000", "1"}, nullptr);
    EXPECT_TRUE(item->RequestData(501, {}, {}, end));
    ASSERT_TRUE(PumpUntil([&] { return ended.size() == 2 && window->got.size() == 1; }));
    EXPECT_EQ(item->GetOrvaneLightList().size(), 1u);
    EXPECT_DOUBLE_EQ(item->GetOrvaneTrigetPriceData(510), 11.2);
    EXPECT_EQ(item->GetOrvaneListData(505, dtAssess)->size(), 1u);
    // The two asynchronous requests shared one key: it is renewed after a reply.
    const std::vector<std::string> q = Queries();
    ASSERT_EQ(q.size(), 3u);
    for (const std::string& query : q)
        EXPECT_EQ(orvaneQueryValue(query, "key"), "05093007");
}

TEST_F(DataCentre, ALateResultForAWindowThatWentIsDropped) {
    delay = 200ms;
    Reply("43", "flag=1&type=43&w=summary");
    const std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    auto window = std::make_shared<Window>();
    item->RequestData(506, std::shared_ptr<quotedata::IOrvaneWindow>(window), {"R9"}, nullptr);
    window.reset();
    ASSERT_TRUE(testkit::waitFor([&] { return server.requests().size() == 1; }));
    Pump(600ms);
    EXPECT_EQ(item->GetOrvanestringData(506), "");
    // A live window gets it, and the summary is the reply.
    auto second = std::make_shared<Window>();
    item->RequestData(506, std::shared_ptr<quotedata::IOrvaneWindow>(second), {"R9"}, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !second->got.empty(); }));
    EXPECT_EQ(item->GetOrvanestringData(506), "flag=1&type=43&w=summary");
    EXPECT_EQ(orvaneQueryValue(Queries().back(), "id"), "R9");
}

// Requests the windows once waited for: the answer comes by itself, or as
// the window's notice, each request its own, a failure told too.
TEST_F(DataCentre, AnswersComeLaterOnTheMainThreadEachItsOwn) {
    Reply("41", "flag=1&type=41&list=w=甲|1|5");
    Reply("16", "flag=1&type=16");
    const std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("");
    std::vector<quotedata::TOrvaneAnswer> answers;
    const auto keep = [&](const quotedata::TOrvaneAnswer& a) { answers.push_back(a); };
    // One receiver, one id, two parameters: two requests, two answers, each
    // with its reply (they are not merged as the windows' 505 to 508 are).
    auto receiver = std::make_shared<int>(0);
    EXPECT_TRUE(item->RequestAnswer(512, {"1"}, receiver, keep));
    EXPECT_TRUE(item->RequestAnswer(512, {"2"}, receiver, keep));
    EXPECT_TRUE(answers.empty());  // never inside the call
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    for (const auto& a : answers) {
        EXPECT_TRUE(a.Ok);
        EXPECT_EQ(a.Text, "flag=1&type=41&list=w=甲|1|5");
    }
    std::vector<std::string> wt;
    for (const std::string& q : Queries())
        wt.push_back(orvaneQueryValue(q, "wt"));
    std::sort(wt.begin(), wt.end());
    EXPECT_EQ(wt, (std::vector<std::string>{"1", "2"}));

    // The form without a callback tells the window as the queued ones do.
    auto window = std::make_shared<Window>();
    EXPECT_FALSE(item->RequestData(518, std::shared_ptr<quotedata::IOrvaneWindow>(window), {"1", "139"}, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return window->got.size() == 1; }));
    EXPECT_EQ(window->got[0], 518u);
    EXPECT_EQ(item->GetOrvanestringData(518), "flag=1&type=16");

    // A receiver that went hears nothing; data loaded once is answered
    // without a request.
    answers.clear();
    item->RequestAnswer(512, {"3"}, receiver, keep);
    receiver.reset();
    ASSERT_TRUE(server.waitForRequests(4));
    Reply("46", "flag=1&type=46&list=甲所|上调|20260105|1");
    bool ended = false;
    item->RequestData(500, {}, {}, [&](std::uint32_t, std::shared_ptr<IOrvaneItem>) { ended = true; });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    Pump(100ms);
    EXPECT_TRUE(answers.empty());
    const std::size_t sent = server.requests().size();
    EXPECT_FALSE(item->RequestAnswer(500, {}, {}, keep));
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    EXPECT_TRUE(answers[0].Ok);
    EXPECT_EQ(server.requests().size(), sent);

    // A server that refuses: the answer says so and the lists stay.
    server.stop();
    EXPECT_TRUE(item->RequestAnswer(516, {}, {}, keep));
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_FALSE(answers[1].Ok);
    EXPECT_EQ(answers[1].RequestID, 516u);
    EXPECT_EQ(item->GetOrvaneLightList().size(), 1u);
}

// A server that never answers: nothing on the main thread waits for it,
// neither a request nor the data centre's end.
TEST_F(DataCentre, AStalledServerNeverHoldsTheMainThread) {
    delay = 60s;
    std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    auto window = std::make_shared<Window>();
    std::vector<quotedata::TOrvaneAnswer> answers;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(item->RequestAnswer(513, {}, {}, [&](const quotedata::TOrvaneAnswer& a) { answers.push_back(a); }));
    EXPECT_FALSE(item->RequestData(512, std::shared_ptr<quotedata::IOrvaneWindow>(window), {"1"}, nullptr));
    item->RequestData(505, std::shared_ptr<quotedata::IOrvaneWindow>(window), {"", "1000", "1"}, nullptr);
    ASSERT_TRUE(server.waitForRequests(3));
    // The main thread runs its messages while the three are out.
    bool ran = false;
    manager->MainTarget().handle().post([&] { ran = true; });
    ASSERT_TRUE(PumpUntil([&] { return ran; }));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(window->got.empty());
    // The end cancels the pool and leaves its workers to end on their own.
    item.reset();
    manager.reset();
    const auto took = std::chrono::steady_clock::now() - started;
    // Well below the requests' 3 s time-out, which a join would wait for.
    EXPECT_LT(took, 1500ms);
    EXPECT_EQ(OrvanePoolsEnding(), 1);
    // The waiting caller hears once that no answer comes.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Ok);
    EXPECT_EQ(answers[0].RequestID, 513u);
}

int ProcessThreads() {
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// The assessment window asks a new item for each report row it shows: two
// hundred rows, arrowed through one after another, run on the centre's few
// workers (a row's request still queued gives way to the next row's), the
// last row's reply reaches the window, and the items go once their replies
// are in.
TEST_F(DataCentre, ArrowingThroughTwoHundredRowsKeepsTheWorkersFewAndFreesTheItems) {
    auto window = std::make_shared<Window>();
    const auto row = [&](int AIndex) {
        const std::string code = "R" + std::to_string(AIndex);
        std::shared_ptr<IOrvaneItem> item = manager->GetOrvane(code);
        item->RequestData(quotedata::kOrvaneSummary, std::shared_ptr<quotedata::IOrvaneWindow>(window), {code},
                          nullptr);
    };
    row(0);
    ASSERT_TRUE(PumpUntil([&] { return window->got.size() == 1; }));
    const int before = ProcessThreads();
    int most = before;
    for (int i = 1; i < 200; ++i) {
        row(i);
        manager->MainTarget().pumpFor(1ms);
        most = std::max(most, ProcessThreads());
    }
    ASSERT_TRUE(PumpUntil([&] { return manager->LiveItems() == 0; }, 30s)) << manager->LiveItems();
    EXPECT_LE(most - before, kOrvanePoolThreads) << most << " threads, " << before << " before";
    EXPECT_GE(window->got.size(), 2u);
    // The last row was asked (the workers' requests may reach the server in
    // another order than they were sent).
    const std::vector<std::string> asked = Queries();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const std::string& q) {
        return orvaneQueryValue(q, "id") == "R199";
    })) << testing::PrintToString(asked);
}

// An item a page still holds outlives the data centre, whose main thread
// target carried its answers: its waiting callers hear at the centre's end
// that none comes, each once; one whose receiver went hears nothing, and
// the item's own end later adds nothing.
TEST_F(DataCentre, TheCentresEndAnswersTheCallersOfAnItemThatOutlivesIt) {
    delay = 60s;
    std::shared_ptr<IOrvaneItem> item = manager->GetOrvane("600000.SH");
    std::vector<std::uint32_t> failed;
    const auto keep = [&](const quotedata::TOrvaneAnswer& a) {
        if (!a.Ok)
            failed.push_back(a.RequestID);
    };
    auto receiver = std::make_shared<int>(0), gone = std::make_shared<int>(0);
    EXPECT_TRUE(item->RequestAnswer(512, {"1"}, receiver, keep));
    EXPECT_TRUE(item->RequestAnswer(512, {"2"}, gone, keep));
    EXPECT_TRUE(item->RequestAnswer(516, {}, {}, keep));
    ASSERT_TRUE(server.waitForRequests(3));
    gone.reset();
    manager.reset();
    EXPECT_EQ(failed, (std::vector<std::uint32_t>{512, 516}));
    item.reset();
    EXPECT_EQ(failed.size(), 2u);
}

// The reaper's end waits for what it was given; Take returns at once.
TEST(OrvaneReaper, ItsEndWaitsForTheWorkItTook) {
    // Work that takes a while to end, as a pool whose worker is in a request.
    struct Slow {
        explicit Slow(std::atomic<bool>* AEnded) : ended(AEnded) {}
        std::atomic<bool>* ended;
        ~Slow() {
            std::this_thread::sleep_for(300ms);
            *ended = true;
        }
    };
    std::atomic<bool> ended{false};
    auto reaper = std::make_unique<TOrvaneReaper>();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(reaper->Take(std::make_shared<Slow>(&ended)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 200ms);
    reaper.reset();
    EXPECT_TRUE(ended);
}

TEST_F(DataCentre, TheRadarPollsAndHintsItsNewViews) {
    manager->Start();
    Reply("47", "flag=1&type=47&time=1030&list=" + RadarRecord("600000.SH", "1000", "一") + ";" +
                    RadarRecord("600001.SH", "1010", "二") + ";" + RadarRecord("600000.SH", "1030", "说\"三\""));
    clock.advance(9999);
    Pump(50ms);
    EXPECT_TRUE(server.requests().empty());
    clock.advance(1);
    ASSERT_TRUE(PumpUntil([&] { return !manager->GetOrvaneListData(504, "").empty(); }));
    EXPECT_EQ(Queries().at(0), "type=47&u=U&bindserver=B&usertype=T&key=05093007&time=notime");
    ASSERT_EQ(windows->hints.size(), 1u);  // the first reply: its last view only
    EXPECT_EQ(windows->hints[0].first, "600000.SH");
    EXPECT_EQ(windows->hints[0].second.substr(0, 5), "10:30");
    EXPECT_NE(windows->hints[0].second.find("说\u201C三\u201C"), std::string::npos);
    EXPECT_EQ(manager->GetOrvaneListData(504, "600000.SH").size(), 2u);
    EXPECT_EQ(manager->GetOrvane("600000.SH")->GetOrvaneReportList().size(), 2u);
    EXPECT_EQ(manager->LastTime(), "1030");

    // The next poll 290,001 ms on, after the last reported time.
    Reply("47", "flag=1&type=47&time=1100&list=" + RadarRecord("600002.SH", "1040", "四") + ";" +
                    RadarRecord("600002.SH", "1050", "五") + ";" + RadarRecord("600003.SH", "1100", "六"));
    clock.advance(290000);
    Pump(50ms);
    EXPECT_EQ(server.requests().size(), 1u);
    clock.advance(1);
    ASSERT_TRUE(PumpUntil([&] { return windows->hints.size() == 4; }));
    EXPECT_EQ(orvaneQueryValue(Queries().at(1), "time"), "1030");
    EXPECT_EQ(manager->GetOrvaneListData(504, "").size(), 6u);

    // No "flag=1": only the hint switch changes.
    hisRadar = "1";
    manager->ParseRadar("flag=0&type=47&time=1200&list=" + RadarRecord("600004.SH", "1200", "七"));
    EXPECT_FALSE(manager->HintsOn());
    EXPECT_EQ(manager->LastTime(), "1100");
    EXPECT_EQ(manager->GetOrvaneListData(504, "").size(), 6u);
}

// A calendar that knows no day yet windows nothing out; one that does keeps
// the last two trading days.
TEST_F(DataCentre, TheRadarsDateWindowComesFromTheCalendar) {
    const std::string old = "|甲|t|20251230|1|202512301000|x|2|买入|1|R|x|强";
    manager->ParseRadar("flag=1&time=1000&list=600000.SH" + old +
                        ";600001.SH|甲|t|20260105|1|202601051000|x|2|买入|1|R|x|强");
    EXPECT_EQ(manager->GetOrvaneListData(504, "").size(), 1u);
    EXPECT_EQ(manager->GetOrvaneListData(504, "")[0].FRPZelmCode, "600001.SH");
    days->empty = true;
    manager->ParseRadar("flag=1&time=1010&list=600002.SH" + old);
    EXPECT_EQ(manager->GetOrvaneListData(504, "600002.SH").size(), 1u);
}

TEST_F(DataCentre, AssessmentWindowsGetTheirModeAndData) {
    manager->ParseRadar("flag=1&u=1&time=1000&list=" + RadarRecord("600000.SH", "1000", "一"));
    right = false;
    manager->GetStockAssess("600000.SH", 0, dtQuote, "org");
    ASSERT_EQ(windows->assess.size(), 1u);
    EXPECT_EQ(windows->assess[0].Mode, dtQuote);
    ASSERT_EQ(windows->assess[0].Data.size(), 1u);
    EXPECT_EQ(windows->assess[0].Data[0].FRPPrice, "******");
    manager->GetStockAssess("600000.SH", 20260105, dtAssess, "org");
    EXPECT_EQ(windows->assess[1].Date, 20260105);
    EXPECT_EQ(windows->assess[1].Mode, dtAssess);

    // The share's own list is asked for the window, which hears when it is in.
    Reply("42", "flag=1&type=42&list=A1|20260105|甲|研究机构|t|1|2|12.5|3|600000.SH|看涨|0930");
    manager->GetStockAssess("600000.SH", 0, dtTargetPrice, "");
    ASSERT_EQ(windows->assess.size(), 3u);
    EXPECT_TRUE(windows->assess[2].Data.empty());
    EXPECT_EQ(windows->assess[2].Item, manager->GetOrvane("600000.SH"));
    ASSERT_TRUE(PumpUntil([&] { return !windows->window->got.empty(); }));
    EXPECT_EQ(windows->window->got, std::vector<std::uint32_t>{505});
    ASSERT_TRUE(windows->assess[2].Item->GetOrvaneListData(505, dtTargetPrice));
    EXPECT_EQ(windows->assess[2].Item->GetOrvaneListData(505, dtTargetPrice)->size(), 1u);
}

}  // namespace
}  // namespace research::test

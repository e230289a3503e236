/*
 * Checks the request service against a fake of the quote interface: which history requests go out,
 * what is subscribed, how the server is chosen and changed, and how a login is handled. A request
 * goes from the service into the fake's lists and also stays pending in the service's callback
 * object. Work posted for the main thread waits in a queue until a test pumps it, so the test
 * decides when it runs. The last tests take two observer classes alone, which decide whether an
 * incoming package concerns them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>

#include "platform/text/Text.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/tests/RealTimeFixture.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecOBServer.h"

namespace quotedata::test {
namespace {

class Security final : public TZrRefCounted, public IZrHQRequestSecurity {
public:
    Security(std::string code, std::string guid) : code(std::move(code)), guid(std::move(guid)) {
        // The parameter named code has already been moved from, so the text must come from the
        // member.
        observer->SetSecurityID(this->code);
    }
    std::string GetSecurityID() override { return code; }
    std::string GetGUID() override { return guid; }
    IZrObserver* GetObServer() override { return observer.get(); }
    void Prepare() override {}
    void SetLocalData(const hqcalc::TZrTavroData&) override {}
    // True makes the service leave a kind 16 request out, as KLineHistoryByCycleAndLocalData
    // shows.
    bool IsNeedRequestData(std::uint32_t) override { return present; }
    bool GetHisLocalDataNew() override { return localComplete; }
    bool GetHisLocalDataOld() override { return localComplete; }
    std::int32_t GetCycleType() override { return cycle; }
    bool GetMultiMinuteStatus(std::int32_t) override { return false; }

    std::string code, guid;
    bool present = false, localComplete = false;
    std::int32_t cycle = 1120;
    ZrPtr<TZrHQSecObServer> observer = zrMake<TZrHQSecObServer>();
};

class HQRequestDataWidget final : public IHQRequestWidget {
public:
    void StartFireDataUpdate(const THQTypeList& t, const THQIdList&) override { fired.push_back(t); }
    void NotifyHisDataReceive(std::uint32_t) override {}
    bool GetRequestMaster() override { return true; }
    void FireCleanData(const std::string&) override {}
    std::vector<THQTypeList> fired;
};

// The main loop of the test: posted work waits here until pumped.
struct MainQueue {
    std::mutex lock;
    std::deque<std::function<void()>> work;
    // The returned function keeps a plain pointer to this queue, so the queue must outlive whoever
    // posts. The fixture declares main ahead of service and drops service in TearDown.
    TZrHQRequestDataImpl::TPostToMain poster() {
        return [this](std::function<void()> f) {
            std::lock_guard g(lock);
            work.push_back(std::move(f));
        };
    }
    void pump() {
        for (;;) {
            std::function<void()> f;
            {
                std::lock_guard g(lock);
                if (work.empty())
                    return;
                f = std::move(work.front());
                work.pop_front();
            }
            // Called with the lock released, so posted work may post again without a deadlock on
            // the non-recursive mutex; the loop then runs the new entry too.
            f();
        }
    }
};

class HQRequestDataTest : public RealTimeTest {
protected:
    void SetUp() override {
        RealTimeTest::SetUp();
        service = zrMake<TZrHQRequestDataImpl>(tavro.get(), store.get(), main.poster());
    }
    void TearDown() override {
        service = nullptr;
        RealTimeTest::TearDown();
    }
    ZrPtr<Security> Sec(const std::string& code) { return zrMake<Security>(code, "guid-" + code); }

    MainQueue main;
    ZrPtr<FakeTavro> tavro = zrMake<FakeTavro>();
    ZrPtr<TZrHQRequestDataImpl> service;
    HQRequestDataWidget widget;
};

TRightsCheck Holds(std::vector<std::string> rights) {
    // Captures a copy, because the check is called after the argument of Holds is gone.
    return [rights](const std::string& r) { return std::find(rights.begin(), rights.end(), r) != rights.end(); };
}

TEST(TavroConnectPlan, AliasServerAndMarketsFromRightsAndSession) {
    std::map<std::string, TServerEntry> servers{{"Tavro", {"q.example", 8000}},
                                                {"OEM_Tavro", {"oem.example:9000", 1}},
                                                {"TavroL2Server", {"l2.example", 7000}},
                                                {"TavroPool", {"a:1;b:2;c:3", 0}}};
    // Reads servers by reference, so clearing the map further down turns this same lookup into one
    // that finds nothing.
    const TServerLookup lookup = [&](const std::string& a) -> std::optional<TServerEntry> {
        const auto it = servers.find(a);
        return it == servers.end() ? std::nullopt : std::optional(it->second);
    };
    // Right 4003 leads to the plain alias and 4001 to the level 2 one. With neither, session 6
    // selects OEM_Tavro and 7 falls back to Tavro.
    TTavroConnectPlan p = PlanTavroConnection(Holds({"4003"}), "", lookup, "def", "defl2");
    EXPECT_EQ(p.Alias, "Tavro");
    EXPECT_EQ(p.Host + ":" + p.Port, "q.example:8000");
    EXPECT_EQ(p.Pool, (std::vector<std::string>{"a:1", "b:2", "c:3"}));
    EXPECT_EQ(PlanTavroConnection(Holds({"4001"}), "", lookup, "def", "defl2").Alias, "TavroL2Server");
    p = PlanTavroConnection(Holds({}), "6", lookup, "def", "defl2");
    EXPECT_EQ(p.Alias, "OEM_Tavro");
    // The address text already holds a port, and its 9000 wins over the entry's port field of 1.
    EXPECT_EQ(p.Host + ":" + p.Port, "oem.example:9000");
    EXPECT_EQ(PlanTavroConnection(Holds({}), "7", lookup, "def", "defl2").Alias, "Tavro");
    servers.clear();
    p = PlanTavroConnection(Holds({"F_HKRQ", "F_DQ_IB"}), "", lookup, "def", "defl2");
    // With no entry found, the default host is used with port 443 and the pool is empty. The
    // markets don't suffer from that, since they come from the rights.
    EXPECT_EQ(p.Host + ":" + p.Port, "def:443");
    EXPECT_TRUE(p.Pool.empty());
    EXPECT_EQ(p.Markets, (std::vector<std::int32_t>{1, 2, 9, 140}));
}

// The quote layer's own market table, where it differs from the shell's:
// "F_FXRQ" is the foreign-exchange row's right alone and "F_CFFRQ" shares a
// row with "F_WH_CFF", so neither gives a market twice.
TEST(TavroConnectPlan, TheQuoteLayersMarketTable) {
    const struct {
        std::vector<std::string> rights;
        std::vector<std::int32_t> markets;
    } cases[] = {
        {{"F_FXRQ"}, {1, 6}},
        {{"F_CFFRQ", "F_WH_CFF"}, {1, 5}},
        {{"F_CFFRQ_L2"}, {1}},
        {{"1000", "F_DQ_SWINDEX"}, {1, 2, 9, 135}},
        {{}, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarketRightsList(Holds(c.rights)), c.markets) << ::testing::PrintToString(c.rights);
    // A default-constructed check has no function to call and must count as holding no rights,
    // which leaves market 1.
    EXPECT_EQ(MarketRightsList({}), (std::vector<std::int32_t>{1}));
}

// Status -1 moves on to the next pool entry, while 1 and 0 leave the address alone. The first
// server isn't in the pool and isn't returned to: four failures give a, b, c and then a again.
TEST_F(HQRequestDataTest, PoolFailoverOnLinkStatusMinusOne) {
    TTavroConnectPlan plan{"Tavro", "first", "443", {"a:1", "b:2", "c:3"}, {1}};
    service->ConnectSelfMade(plan);
    EXPECT_EQ(tavro->connects, 1);
    EXPECT_EQ(tavro->clientType, 80);
    ASSERT_NE(tavro->led, nullptr);
    std::vector<std::string> seen;
    tavro->led(tavro->ledData, tavro.get(), 1);
    tavro->led(tavro->ledData, tavro.get(), 0);
    EXPECT_EQ(tavro->address, "first");
    for (int i = 0; i < 4; ++i) {
        tavro->led(tavro->ledData, tavro.get(), -1);
        seen.push_back(tavro->address + ":" + tavro->port);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:2", "c:3", "a:1"}));
    EXPECT_EQ(SplitPoolEntry("d"), (std::pair<std::string, std::string>{"d", "80"}));
}

// The connection dialog's facts, whoever connected the interface object.
TEST_F(HQRequestDataTest, ConnectionStatusFollowsTheLink) {
    // Set on the interface object directly, without ConnectSelfMade, so the status has to be read
    // from that object and not from a remembered plan.
    tavro->address = "q.example";
    tavro->port = "8000";
    tavro->connected = false;
    ASSERT_NE(tavro->led, nullptr);  // hooked from the start
    TTavroConnectionStatus s = service->ConnectionStatus();
    EXPECT_TRUE(s.HasTavro);
    EXPECT_FALSE(s.Connected);
    EXPECT_EQ(s.Server, "q.example:8000");
    EXPECT_TRUE(s.LastError.empty());
    // The failure is kept as text with the address of that moment and stays after the link is up
    // again, so LastError being set doesn't mean that the link is down.
    tavro->led(tavro->ledData, tavro.get(), -1);
    tavro->connected = true;
    s = service->ConnectionStatus();
    EXPECT_TRUE(s.Connected);
    EXPECT_EQ(s.LastError, "连接失败: q.example:8000");
    EXPECT_TRUE(s.Pool.empty());
    service->ConnectSelfMade({"Tavro", "first", "443", {"a:1", "b:2"}, {1}});
    EXPECT_EQ(service->ConnectionStatus().Pool, (std::vector<std::string>{"a:1", "b:2"}));

    ZrPtr<TZrHQRequestDataImpl> none = zrMake<TZrHQRequestDataImpl>(nullptr, nullptr, nullptr);
    EXPECT_FALSE(none->ConnectionStatus().HasTavro);
    // A service that goes leaves no status handler behind.
    service = nullptr;
    // The interface object outlives the service here; a handler left in place would be called for
    // a service that no longer exists.
    EXPECT_EQ(tavro->led, nullptr);
}

// The result is the id of the first request of several. Ids run on while sent is cleared, so
// firstId is taken anew in each round. The suffix decides the types: .SH sends four, .HK three and
// .CFF two.
TEST_F(HQRequestDataTest, MinuteHistorySendsTypesBySuffix) {
    struct Case {
        const char* code;
        std::vector<std::uint8_t> types;
    };
    for (const Case& c : {Case{"000001.SH", {1, 3, 11, 29}}, Case{"00700.HK", {1, 3, 4}}, Case{"IF2612.CFF", {1, 3}}}) {
        tavro->sent.clear();
        const std::int32_t firstId = tavro->lastId + 1;
        EXPECT_EQ(service->Request_HisData(1, {}, 2024, 0, Sec(c.code).get(), &widget), firstId) << c.code;
        EXPECT_EQ(tavro->SentTypes(), c.types) << c.code;
        EXPECT_EQ(tavro->sent[0].FPeriod, hqcalc::pt1m);
        EXPECT_EQ(tavro->sent[1].FPeriod, hqcalc::ptReal);
    }
}

TEST_F(HQRequestDataTest, KLineHistoryByCycleAndLocalData) {
    ZrPtr<Security> sec = Sec("600000.SH");
    sec->cycle = 1121;  // weekly bars come from daily ones
    EXPECT_GT(service->Request_HisData(3, {20260101, 20261217}, 2024, 0, sec.get(), &widget), 0);
    ASSERT_EQ(tavro->sent.size(), 1u);
    EXPECT_EQ(tavro->sent[0].FHisType, 2);
    EXPECT_EQ(tavro->sent[0].FPeriod, hqcalc::ptDay);
    EXPECT_EQ(tavro->sent[0].FStart, 20260101);
    EXPECT_EQ(tavro->sent[0].FEnd, 20261217);

    ZrPtr<Security> complete = Sec("600001.SH");
    complete->localComplete = true;
    // With complete local data nothing is sent and the result is 0. The request is registered all
    // the same, so 0 doesn't mean that it was refused.
    EXPECT_EQ(service->Request_HisData(3, {1, 2}, 2024, 0, complete.get(), &widget), 0);
    EXPECT_EQ(tavro->sent.size(), 1u);
    EXPECT_FALSE(service->CallBack()->SetRequestObj(4, 0, 0, complete.get(), &widget));  // kind 4 is new
    EXPECT_TRUE(service->CallBack()->SetRequestObj(3, 0, 0, complete.get(), &widget));   // kind 3 stayed pending

    // Skipped when present: the widget updates at once and nothing goes out.
    complete->present = true;
    EXPECT_EQ(service->Request_HisData(16, {1, 2}, 2024, 0, complete.get(), &widget), 0);
    EXPECT_EQ(tavro->sent.size(), 1u);
    EXPECT_EQ(widget.fired.back(), THQTypeList{25});
}

TEST_F(HQRequestDataTest, MinuteBarsTakeTheirPeriodFromTheCycle) {
    struct Case {
        std::int32_t cycle;
        std::uint8_t period;
    };
    // The cycle picks the period number, from 1124 giving 2 to 1128 giving 7. The last case, 1120,
    // gets 3 just as 1125 does.
    for (const Case& c : {Case{1124, 2}, Case{1125, 3}, Case{1126, 5}, Case{1127, 6}, Case{1128, 7}, Case{1120, 3}}) {
        ZrPtr<Security> sec = Sec("600000.SH");
        sec->cycle = c.cycle;
        tavro->sent.clear();
        service->Request_HisData(4, {1, 2}, 2024, 0, sec.get(), &widget);
        ASSERT_EQ(tavro->sent.size(), 1u);
        EXPECT_EQ(tavro->sent[0].FPeriod, c.period) << c.cycle;
        EXPECT_EQ(tavro->sent[0].FReqStyle, 1);
    }
}

TEST_F(HQRequestDataTest, RealTimeSubscriptionDropsLargeIdsAndLogs) {
    // The marker is an empty file, so its presence and not its content turns the request log on.
    std::filesystem::path marker = dir.write("HQDEBUG", "");
    service->SetDebugMarker(marker);
    ZrPtr<Security> sec = Sec("600000.SH");
    // A subscription that succeeds also returns 0. Id 1001 is dropped, while 3 and 5 reach both
    // the watch list and the log line.
    EXPECT_EQ(service->Request_RealData(sec.get(), {3, 1001, 5}, 2024, 0, &widget), 0);
    ASSERT_EQ(tavro->attached.size(), 1u);
    EXPECT_EQ(tavro->GetWatchList().at(0).FItemArray, (hqcalc::TZrItemIDDynArray{3, 5}));
    EXPECT_TRUE(store->GetRealTimeItem("600000.SH"));
    // The log file is written in code page 936.
    EXPECT_NE(AppLogText().find(platform::text::utf8ToCp936("实时股票指标数据请求600000.SH 指标为3,5,\r\n")),
              std::string::npos);

    // Withdrawing detaches the observer and prunes the store to the watch list.
    service->TerminateRequest(sec.get());
    EXPECT_TRUE(tavro->attached.empty());
    EXPECT_FALSE(store->GetRealTimeItem("600000.SH"));
}

TEST_F(HQRequestDataTest, OverlongCodesAndSectorNamesAreRefused) {
    // The limit is 29 bytes counted in code page 936, not in UTF-8. 27 digits and one Chinese
    // character take 30 bytes in UTF-8 but 29 there, and pass; 28 digits and that character make
    // 30 and are refused.
    const std::string code29(29, '6');
    const std::string code30 = std::string(27, '6') + "中";  // 27 + 2 bytes in code page 936 = 29
    EXPECT_GT(service->Request_HisData(2, {}, 0, 0, Sec(code29).get(), &widget), 0);
    EXPECT_GT(service->Request_HisData(2, {}, 0, 0, Sec(code30).get(), &widget), 0);
    tavro->sent.clear();
    ZrPtr<Security> tooLong = Sec(std::string(28, '6') + "中");
    EXPECT_EQ(service->Request_HisData(2, {}, 0, 0, tooLong.get(), &widget), 0);
    EXPECT_EQ(service->Request_RealData(tooLong.get(), {1}, 0, 0, &widget), 0);
    EXPECT_TRUE(tavro->sent.empty());
    EXPECT_TRUE(tavro->attached.empty());
    // False shows that a refused request wasn't registered either, so nothing stays pending
    // without a request behind it.
    EXPECT_FALSE(service->CallBack()->RemoveRequestObj(tooLong->guid));

    ZrPtr<TZrHQQuoteOBServer> observer = zrMake<TZrHQQuoteOBServer>();
    service->Request_InitSectorData(observer.get(), std::string(30, 'S'), 1, 1);
    // Reading a raised flag also clears it, so each test step asks just once.
    EXPECT_FALSE(observer->IsNeedRefreshRankingList());
    EXPECT_EQ(tavro->wakes, 0);
    service->Request_InitSectorData(observer.get(), "沪深A股", 1, 1);
    EXPECT_EQ(tavro->wakes, 1);  // the library asks at once, not at its next poll
    EXPECT_TRUE(observer->IsNeedRefreshRankingList());
    EXPECT_EQ(hqcalc::ReadZelmCodeField(observer->GetRankingCondition().FSectorName), "沪深A股");
}

TEST_F(HQRequestDataTest, ShortSignalsWaitingForLoginAreSentOnceOnTheMainThread) {
    service->ConnectSelfMade({"Tavro", "h", "1", {}, {1}});
    // With the link down the init condition has to wait for a login, while the history request of
    // type 30 is handed over at once.
    tavro->connected = false;
    ZrPtr<Security> sec = Sec("881001.ZL");
    service->Request_HisData(25, {}, 0, 0, sec.get(), &widget);
    ASSERT_EQ(tavro->SentTypes(), std::vector<std::uint8_t>{30});
    EXPECT_EQ(tavro->sent[0].FPeriod, hqcalc::ptDay);

    // The library calls the login handler on its dispatch thread, twice here.
    std::thread dispatch([h = tavro->onLogin, t = tavro.get()] {
        h(t);
        h(t);
    });
    dispatch.join();
    EXPECT_TRUE(tavro->initConditions.empty());  // nothing ran off the main thread
    main.pump();
    // Two logins, yet one send: a waiting condition is used up when it goes out.
    ASSERT_EQ(tavro->initConditions.size(), 1u);
    ASSERT_EQ(tavro->initConditions[0].size(), 1u);
    EXPECT_EQ(tavro->initConditions[0][0].FZelmCode, "881001.ZL");
    EXPECT_EQ(tavro->initConditions[0][0].FInitCondition.at(0).FDataType, 30);

    // A login arriving after the service is gone is dropped.
    TTavroLoginEvent late = tavro->onLogin;
    // The copied login handler outlives the service, so it must notice that the service is gone
    // instead of reaching into it. Releasing the service also disconnects the interface object,
    // once.
    service = nullptr;
    late(tavro.get());
    main.pump();
    EXPECT_EQ(tavro->initConditions.size(), 1u);
    EXPECT_EQ(tavro->disconnects, 1);
}

// Interface, store, poster and widget are all null. Both requests return 0 and the withdrawal does
// nothing, so a caller needs no check of its own for a missing interface.
TEST(HQRequestDataNoTavro, RequestsDoNothing) {
    ZrPtr<TZrHQRequestDataImpl> service = zrMake<TZrHQRequestDataImpl>(nullptr, nullptr, nullptr);
    ZrPtr<Security> sec = zrMake<Security>("600000.SH", "g");
    EXPECT_EQ(service->Request_HisData(1, {}, 0, 0, sec.get(), nullptr), 0);
    EXPECT_EQ(service->Request_RealData(sec.get(), {1}, 0, 0, nullptr), 0);
    service->TerminateRequest(sec.get());
}

TEST(SecObServer, MatchesHistoryDescriptionsByTheWholeField) {
    ZrPtr<TZrHQSecObServer> a = zrMake<TZrHQSecObServer>();
    ZrPtr<TZrHQSecObServer> b = zrMake<TZrHQSecObServer>();
    EXPECT_EQ(b->ObserverID(), a->ObserverID() + 1);
    a->SetSecurityID("600000.SH");
    EXPECT_EQ(a->GetSymbolCount(), 1);
    EXPECT_EQ(a->GetSymbol(0).FZelmCode, "600000.SH");
    EXPECT_TRUE(a->GetSymbol(1).FZelmCode.empty());
    // A description lists history codes first and quote records second. This observer looks at the
    // history codes and compares them exactly, so neither the lower-case code nor the quote-only
    // description matches.
    TZrTavroDesc his{{{"600000.SH"}}, {}};
    TZrTavroDesc lower{{{"600000.sh"}}, {}};
    TZrTavroDesc quoteOnly{{}, {{"600000.SH", {}}}};
    EXPECT_TRUE(a->IsNeedUpdate(his));
    EXPECT_FALSE(a->IsNeedUpdate(lower));
    EXPECT_FALSE(a->IsNeedUpdate(quoteOnly));
}

TEST(QuoteOBServer, MatchIgnoresCaseAndFiresOnce) {
    ZrPtr<TZrHQQuoteOBServer> o = zrMake<TZrHQQuoteOBServer>();
    int fired = 0;
    o->OnDataUpdate = [&] { ++fired; };
    o->SetSymbolList({{"600000.sh", {1}}});
    // Case is ignored here, unlike in the history observer above. The code stands in both lists,
    // yet OnDataUpdate fires once for the call, not once for each match.
    EXPECT_TRUE(o->IsNeedUpdate({{{"600000.SH"}}, {{"600000.SH", {}}}}));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(o->IsNeedUpdate({{}, {{"600001.SH", {}}}}));
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(o->GetSymbol(5).FZelmCode.empty());
    o->SetNeedRanking(false);
    // With ranking off, a timer tick doesn't raise the refresh flag. Switching ranking on raises
    // it, the next IsNeedRefreshRankingList returns true and clears it, and a later tick raises it
    // again.
    o->RankingTimerTick();
    EXPECT_FALSE(o->IsNeedRefreshRankingList());
    o->SetNeedRanking(true);
    EXPECT_TRUE(o->IsNeedRefreshRankingList());
    EXPECT_FALSE(o->IsNeedRefreshRankingList());
    o->RankingTimerTick();
    EXPECT_TRUE(o->IsNeedRefreshRankingList());
}

}  // namespace
}  // namespace quotedata::test

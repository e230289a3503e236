#include <gtest/gtest.h>

// The interface object in this process, with short periods, against the
// loopback quote server.
#include "tavro/tests/WireWriter.h"
#include "tavroint/TavroIntObject.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tavroint::test;
using tavro::test::Wire;
namespace q = testkit::quote;

std::vector<std::string> gLogged;
void logInto(const std::string& text) { gLogged.push_back(text); }

// One connected object per test, with its host.
class TavroIntObject : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        tavroint::TTavroIntTimings timings;
        timings.RankingPoll = poll;
        timings.LEDRefresh = std::chrono::milliseconds(50);
        timings.ReconnectRetry = std::chrono::milliseconds(100);
        timings.AnswerLifetime = std::chrono::milliseconds(300);
        tavroint::SetTimings(timings);
        tavroint::SetHostExecutor(&HostLoop::post, &loop);
        gLogged.clear();
        tavroint::SetLog(&logInto);
        tavro = tavroint::OpenTavro(tavroint::TTavroMode::Data);
        ASSERT_TRUE(tavro);
        tavro->SetCallBack(host.get());
        tavro->SetOnLEDChanged(&LedLog::changed, &led);
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
        host->userId = "zelm1#0114";
    }
    void TearDown() override {
        if (tavro) {
            tavro->SetOnLEDChanged(nullptr, nullptr);
            tavro->SetCallBack(nullptr);
            tavro->Disconnect();
            loop.pump();
            tavro = nullptr;
        }
        tavroint::SetHostExecutor(nullptr, nullptr);
        tavroint::SetLog(nullptr);
        tavroint::SetTimings({});
    }
    void connect() {
        tavro->SetServerAddress(server.address());
        tavro->Connect();
        ASSERT_TRUE(server.waitForType(80, 1));
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.pump();
            return tavro->IsConnected() && server.openConnections() == 1;
        }));
    }
    template <class F>
    bool pumpUntil(F done) {
        return testkit::waitFor([&] {
            loop.pump();
            return done();
        });
    }
    // The request id the client gave the last request of this type.
    uint32_t lastRequestId(int type) {
        const auto frames = server.framesOfType(type);
        return frames.empty() ? 0 : q::requestId(frames.back().bytes);
    }

    std::chrono::milliseconds poll{20};
    testkit::TempDir dir;
    testkit::QuoteServer server;
    HostLoop loop;
    LedLog led;
    ZrPtr<Host> host = zrMake<Host>();
    ZrPtr<ITavro> tavro;
};

TEST_F(TavroIntObject, AnswersReachTheirAskersAndUnansweredRequestsExpire) {
    connect();
    ZrPtr<Observer> observer = zrMake<Observer>(*host);
    tavro->AttachObserver(observer.get());

    // Top eight of a sector: the server's answer under the request's id.
    ZrPtr<Top8> top8 = zrMake<Top8>();
    top8->sector = "SHA";
    tavro->RequestTop8Data(top8.get());
    ASSERT_TRUE(server.waitForType(9, 1));
    Wire answer;
    answer.u(0).text("SHA").u(1);
    for (int g = 0; g < 9; ++g)
        answer.u(g == 0 ? 81 : 3).raw("\xBC\x80").s(1050).s(50).s(12345);
    server.push(answer.frame(9, lastRequestId(9)));
    ASSERT_TRUE(pumpUntil([&] { return !top8->charts.empty(); }));
    ASSERT_EQ(top8->charts[0].size(), 9u);
    ASSERT_EQ(top8->charts[0][0].Items.size(), 1u);
    EXPECT_EQ(top8->charts[0][0].Items[0].zelmcode, "600000.SH");
    EXPECT_DOUBLE_EQ(top8->charts[0][0].Items[0].newValue, 10.5);

    // A ranged rank list goes to the observer that asked.
    tavro->RequestRangedRankList(observer.get(), "SHA", 3, 20260101, 20261231);
    ASSERT_TRUE(server.waitForType(46, 1));
    server.push(Wire()
                    .u(4)
                    .text("R")
                    .s(-3)
                    .u(1)
                    .u(2)
                    .u(0)
                    .u(2)
                    .u(3)
                    .u(8)
                    .u(1)
                    .text("600000.SH")
                    .s(1050)
                    .s(12345)
                    .frame(46, lastRequestId(46)));
    ASSERT_TRUE(pumpUntil([&] { return !observer->strongStocks.empty(); }));
    ASSERT_EQ(observer->strongStocks[0].size(), 1u);
    EXPECT_EQ(observer->strongStocks[0][0].FZelmCode, "600000.SH");
    EXPECT_EQ(observer->strongStocks[0][0].FItemArray, (std::vector<int32_t>{3, 8}));

    // An answer nobody asked for is dropped.
    server.push(Wire()
                    .u(4)
                    .text("R")
                    .s(-3)
                    .u(1)
                    .u(2)
                    .u(0)
                    .u(2)
                    .u(3)
                    .u(8)
                    .u(1)
                    .text("600000.SH")
                    .s(1050)
                    .s(12345)
                    .frame(46, 777777));

    // A rank list reaches its observer only while it still shows the sector
    // it asked for.
    std::memcpy(observer->ranking.FSectorName, "SHA", 3);
    for (const char* shown : {"SHA", "SZA"}) {
        const size_t asked = server.countOfType(34);
        observer->refreshRanking = true;
        ASSERT_TRUE(pumpUntil([&] { return server.countOfType(34) == asked + 1; }));
        std::memcpy(observer->ranking.FSectorName, shown, 3);
        server.push(Wire().u(0).u(1).raw("\xBC\x80").frame(34, lastRequestId(34)));
        // Raw data after the answer: once it is in, so is the answer.
        const size_t raw = host->rawData.size();
        server.push(Wire().raw("sync").frame(48));
        ASSERT_TRUE(pumpUntil([&] { return host->rawData.size() == raw + 1; }));
        EXPECT_EQ(observer->rankingList.size(), std::strcmp(shown, "SHA") == 0 ? 1u : 0u) << shown;
        observer->rankingList.clear();
        std::memcpy(observer->ranking.FSectorName, "SHA", 3);
    }

    // One history request per item of the initial condition.
    hqcalc::TZrInitCondition shortTerm{};
    shortTerm.FDataType = 30;
    hqcalc::TZrInitCondition factors{};
    factors.FDataType = 8;
    factors.FPeriod = hqcalc::kpDay;
    observer->init = {{"881001.ZL", {shortTerm, factors}}};
    const size_t histories = server.countOfType(21);
    tavro->RequestInitCondition(observer.get());
    tavro->RequestInitCondition(nullptr);
    ASSERT_TRUE(server.waitForType(21, histories + 2));

    // A request the server never answers holds its asker only until it
    // expires.
    ZrPtr<Top8> forgotten = zrMake<Top8>();
    forgotten->sector = "SZA";
    const int32_t refs = forgotten->RefCount();
    tavro->RequestTop8Data(forgotten.get());
    EXPECT_EQ(forgotten->RefCount(), refs + 1);
    ASSERT_TRUE(pumpUntil([&] { return forgotten->RefCount() == refs; }));
    EXPECT_EQ(observer->strongStocks.size(), 1u);
    tavro->DetachObserver(observer.get());
    for (auto t : host->threads)
        EXPECT_EQ(t, std::this_thread::get_id());
}

// A poll too slow to matter: what the observers are asked comes from a wake.
class TavroIntWake : public TavroIntObject {
protected:
    TavroIntWake() { poll = std::chrono::hours(1); }
};

TEST_F(TavroIntWake, AWakeAsksTheObserversAtOnceAndOnlyWhatThePollWouldAsk) {
    connect();
    ZrPtr<Observer> observer = zrMake<Observer>(*host);
    tavro->AttachObserver(observer.get());
    std::memcpy(observer->ranking.FSectorName, "SHA", 3);
    observer->ranking.FSortItemID = 3;
    observer->refreshRanking = true;
    // Two wakes before the host's loop runs: one poll, one request.
    tavro->WakeRankingPoll();
    tavro->WakeRankingPoll();
    ASSERT_TRUE(pumpUntil([&] { return server.countOfType(34) == 1; }));
    // An observer with nothing to refresh is not asked again.
    tavro->WakeRankingPoll();
    server.push(Wire().raw("sync").frame(48));
    ASSERT_TRUE(pumpUntil([&] { return !host->rawData.empty(); }));
    EXPECT_EQ(server.countOfType(34), 1u);
    // The answer reaches the observer as a polled one does.
    server.push(Wire().u(0).u(1).raw("\xBC\x80").frame(34, lastRequestId(34)));
    EXPECT_TRUE(pumpUntil([&] { return observer->rankingList.size() == 1; }));
    tavro->DetachObserver(observer.get());
}

TEST_F(TavroIntObject, AFailedAttemptLetsTheHostChooseAnotherServerBeforeTheRetry) {
    uint16_t deadPort = 0;
    {
        testkit::QuoteServer gone;
        deadPort = gone.port();
    }
    // The host's failover: on a failed attempt it names the next server.
    led.onStatus = [&](int status) {
        if (status == -1)
            tavro->SetServerAddress(server.address());
    };
    // This server leaves the login unanswered: the link is up, the login
    // handler waits for the answer.
    server.setAnswerLogin(false);
    int logins = 0;
    tavro->SetOnLogin([&](ITavro*) { ++logins; });
    tavro->SetAutoReconnect(true);
    tavro->SetServerAddress("127.0.0.1:" + std::to_string(deadPort));
    tavro->Connect();
    ASSERT_TRUE(pumpUntil([&] { return led.changes() == std::vector<int>{-1, 1}; }));
    EXPECT_TRUE(server.waitForType(80, 1));
    EXPECT_TRUE(tavro->IsConnected());
    EXPECT_EQ(logins, 0);
    // And the status is refreshed while nothing changes.
    led.statuses.clear();
    ASSERT_TRUE(pumpUntil([&] { return led.statuses.size() >= 2; }));
    EXPECT_EQ(led.changes(), std::vector<int>{});
    EXPECT_EQ(led.sender, tavro.get());
}

TEST_F(TavroIntObject, SettingsChangedSinceTheConnectTakeOverAtTheClientsOwnReconnect) {
    tavro->SetAutoReconnect(true);
    std::mutex loginLock;  // the handler runs on the client's thread
    std::vector<std::thread::id> loginThreads;
    ITavro* loginSender = nullptr;
    tavro->SetOnLogin([&](ITavro* sender) {
        std::lock_guard lock(loginLock);
        loginSender = sender;
        loginThreads.push_back(std::this_thread::get_id());
    });
    int disconnects = 0;
    tavro->SetOnDisconnected([&](ITavro*) { ++disconnects; });
    connect();
    // The login handler runs on the client's thread, not the host's.
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard lock(loginLock);
        return !loginThreads.empty();
    }));
    {
        std::lock_guard lock(loginLock);
        EXPECT_NE(loginThreads[0], std::this_thread::get_id());
        EXPECT_EQ(loginSender, tavro.get());
    }

    tavro->SetUserName("other");
    server.closeAll();
    // The client reconnects with what it had; the new name follows at once.
    ASSERT_TRUE(testkit::waitFor([&] {
        loop.pump();
        for (const testkit::QuoteFrame& f : server.framesOfType(80))
            if (f.bytes.find("other") != std::string::npos)
                return true;
        return false;
    }));
    ASSERT_TRUE(pumpUntil([&] { return tavro->IsConnected(); }));
    EXPECT_EQ(disconnects, 0);  // the link came back by itself

    // A host that disconnects is not reconnected. Connections are counted
    // as the server takes them, in order; logins only as its handlers read
    // them, and a closed link's handler may read its login late.
    const size_t links = server.connectionCount();
    tavro->Disconnect();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    loop.pump();
    EXPECT_EQ(server.connectionCount(), links);
    EXPECT_FALSE(tavro->IsConnected());
    // Once removed, the handler is not running and never runs again.
    tavro->SetOnLogin(nullptr);
}

TEST_F(TavroIntObject, FlowingPairsRawDataAndHistoryReachTheHost) {
    connect();
    ZrPtr<Observer> first = zrMake<Observer>(*host);
    ZrPtr<Observer> second = zrMake<Observer>(*host);
    first->symbols = second->symbols = {{"600000.SH", {3}}};
    tavro->AttachObserver(first.get());
    ASSERT_TRUE(server.waitForType(24, 1));
    // The pair flows already for the second observer: the host hears of it
    // without an observer, and a failure there is logged.
    host->throwNext = true;
    tavro->AttachObserver(second.get());
    ASSERT_TRUE(pumpUntil([&] { return !host->newData.empty(); }));
    EXPECT_EQ(host->newDataObservers[0], nullptr);
    ASSERT_EQ(host->newData[0].size(), 1u);
    EXPECT_EQ(host->newData[0][0].FZelmCode, "600000.SH");
    EXPECT_EQ(host->newData[0][0].FItemArray, (std::vector<int32_t>{3}));
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_EQ(gLogged[0], "TavroInt: NotifyNewData: host failed on a call");

    server.push(Wire().raw("hello").frame(48));
    ASSERT_TRUE(pumpUntil([&] { return !host->rawData.empty(); }));
    EXPECT_EQ(std::string(host->rawData[0].begin(), host->rawData[0].end()), "hello");

    // A history answer arrives as a package with its series, then as the
    // answer to its request.
    host->calls.clear();
    server.push(tavro::test::dailyBarsFrame(4242));
    ASSERT_TRUE(pumpUntil([&] { return !host->responses.empty(); }));
    ASSERT_FALSE(host->packages.empty());
    ASSERT_EQ(host->packages.back().FHisData.size(), 1u);
    EXPECT_EQ(host->packages.back().FHisData[0].FZelmCode, "600000.SH");
    EXPECT_EQ(host->packages.back().FHisData[0].FLineSet.size(), 7u);
    EXPECT_EQ(host->responses.back(), (std::pair<int32_t, uint32_t>{0, 4242u}));
    EXPECT_EQ(host->calls.front(), "save");
    EXPECT_EQ(host->calls.back(), "response");
    tavro->DetachObserver(first.get());
    tavro->DetachObserver(second.get());
}

}  // namespace

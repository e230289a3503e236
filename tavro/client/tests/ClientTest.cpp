#include "tavro/client/TavroClient.h"

#include "tavro/client/tests/EventLog.h"
#include "tavro/tests/WireWriter.h"

#include "platform/paths/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/SocksProxy.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace tavro::test {
namespace {

namespace q = testkit::quote;

// 600000.SH at 09:30:00, price 10.50; no request id.
std::string quotePush() { return Wire().u(1).raw("\xBC\x80").u(2).u(2).time(9, 30, 0).u(3).u(1050).frame(64); }

HisDataInfo dailyRequest() {
    HisDataInfo h{};
    std::strcpy(h.code, "600000.SH");
    h.hisKind = 2;
    h.requestStyle = 1;
    h.period = 11;
    h.start = 5;
    h.end = 6;
    return h;
}

// A client with short intervals against one loopback server, in a temporary
// installation and user folder.
class ClientTest : public ::testing::Test {
protected:
    ClientTest() {
        platform::paths::setInstallRoot(dir_.path() / "install");
        platform::paths::setUserDir(dir_.path() / "user");
        EventLog::instance().clear();
    }
    ~ClientTest() override {
        client_.reset();
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
    }

    CTavroClient& client() {
        if (!client_) {
            ClientOptions o;
            o.intervals.heartbeatMs = 150;
            o.intervals.watchdogMs = 800;
            o.intervals.gateMs = 100;
            o.intervals.pingTimeoutMs = 500;
            o.transport.connectTimeoutMs = 2000;
            o.transport.proxyReadTimeoutMs = 2000;
            o.transport.libraryDir = dir_.path() / "install" / "bin";
            client_ = std::make_unique<CTavroClient>(o);
        }
        return *client_;
    }

    void connect(uint8_t autoReconnect = 1) {
        ConnectInfo info = connectInfo(server_.address(), autoReconnect);
        ASSERT_EQ(client().Initialize(&EventLog::callback, nullptr), 0);
        ASSERT_EQ(client().Connect(&info), 0);
        ASSERT_TRUE(log().waitFor(501));
        // The server knows the link once it has the login.
        ASSERT_TRUE(server_.waitForType(80, 1));
    }

    static EventLog& log() { return EventLog::instance(); }

    testkit::TempDir dir_;
    testkit::QuoteServer server_;
    std::unique_ptr<CTavroClient> client_;
};

TEST_F(ClientTest, ConnectLogsInAndStatusAnswers) {
    connect();
    ASSERT_TRUE(server_.waitForType(80, 1));
    EXPECT_NE(server_.framesOfType(80)[0].bytes.find("tester"), std::string::npos);
    EXPECT_EQ(client().Initialize(&EventLog::callback, nullptr), -1);

    EXPECT_EQ(client().GetStatus(900, nullptr), 1);
    const char* text = nullptr;
    EXPECT_EQ(client().GetStatus(901, &text), 0);
    EXPECT_EQ(std::string(text), server_.address());
    EXPECT_EQ(client().GetStatus(801, &text), 0);
    EXPECT_STREQ(text, "1.0.0.0");
    EXPECT_GE(client().GetStatus(720, nullptr), 0);
    uint64_t sent = 0;
    EXPECT_EQ(client().GetStatus(910, &sent), 1);
    EXPECT_GT(sent, 0u);

    // Connect without settings while connected: 501 again, no new link.
    ASSERT_EQ(client().Connect(nullptr), 0);
    ASSERT_TRUE(log().waitFor(501, 2));
    EXPECT_EQ(server_.connectionCount(), 1u);

    EXPECT_EQ(client().Disconnect(), 0);
    EXPECT_EQ(client().GetStatus(900, nullptr), 0);
    EXPECT_EQ(client().GetStatus(901, &text), 0);
    EXPECT_STREQ(text, "Not Connected");
    EXPECT_EQ(client().GetStatus(720, nullptr), -5);
    EXPECT_EQ(client().GetStatus(33, nullptr), 0);
}

TEST_F(ClientTest, PingWithoutAnswerTimesOut) {
    connect();
    server_.setPingDelay(std::chrono::milliseconds(2000));
    EXPECT_EQ(client().GetStatus(720, nullptr), -1);
}

TEST_F(ClientTest, TwoObserversOfOnePairSendOneSubscription) {
    connect();
    const WatchItem item = watchItem("600000.SH", 3);
    ASSERT_EQ(client().SetWatchList(1, &item, 1, kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 1));
    ASSERT_EQ(client().SetWatchList(2, &item, 1, kWatchAdd), 0);
    ASSERT_TRUE(log().waitFor(720));
    EXPECT_EQ(log().last(720).text, "600000.SH:3;");
    EXPECT_EQ(log().last(720).value, 2);
    EXPECT_EQ(server_.countOfType(24), 1u);
    EXPECT_EQ(client().GetWatchList(2)->count, 1);

    // The merged list arrives at once, on the caller's thread.
    int32_t id = -1;
    ASSERT_EQ(client().AsyncGetWatchList(1, &id), 0);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(log().count(820), 1u);
    EXPECT_EQ(log().last(820).text, "600000.SH:3;");
    EXPECT_EQ(log().last(820).thread, std::this_thread::get_id());

    // Only the last holder's removal reaches the server.
    ASSERT_EQ(client().UnRegister(1), 0);
    ASSERT_EQ(client().SetWatchList(2, &item, 1, kWatchRemove), 0);
    ASSERT_TRUE(server_.waitForType(24, 2));
}

TEST_F(ClientTest, PushedQuoteRaises511ThenItsType) {
    connect();
    server_.push(quotePush());
    ASSERT_TRUE(log().waitFor(64));
    auto events = log().all();
    auto it = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == 64; });
    ASSERT_NE(it, events.begin());
    EXPECT_EQ(std::prev(it)->code, 511);
    EXPECT_EQ(std::prev(it)->value, 0);
    EXPECT_EQ(it->text, "600000.SH:2,3;");
    EXPECT_NE(it->thread, std::this_thread::get_id());
}

TEST_F(ClientTest, RequestResponseRaises513WithoutA511) {
    connect();
    server_.push(Wire().u(42).u(7).raw("\xBC\x80").frame(61));
    server_.push(quotePush());
    ASSERT_TRUE(log().waitFor(64));
    ASSERT_EQ(log().count(513), 1u);
    EXPECT_EQ(log().last(513).value, 42);
    EXPECT_EQ(log().last(513).text, "7");
    // Each 511 goes before one data event: the login reply and the quote.
    EXPECT_EQ(log().count(511), log().count(80) + log().count(64));
}

TEST_F(ClientTest, ConnectFailingOnEveryServerReports503) {
    ConnectInfo info = connectInfo("127.0.0.1:1");
    ASSERT_EQ(client().Initialize(&EventLog::callback, nullptr), 0);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(503));
    EXPECT_EQ(log().count(501), 0u);
    EXPECT_FALSE(client().timers().running(kWatchdogTimer));
    int32_t id = 0;
    EXPECT_EQ(client().AsyncGetWatchList(0, &id), -4);
}

TEST_F(ClientTest, ProxyTunnelsAndARefusalReports506WithoutTryingOthers) {
    testkit::SocksProxy proxy(testkit::SocksProxy::Version::Socks5);
    testkit::QuoteServer second;
    ConnectInfo info = connectInfo(server_.address() + "," + second.address());
    info.proxyKind = 5;
    std::snprintf(info.proxyHost, sizeof info.proxyHost, "127.0.0.1");
    std::snprintf(info.proxyPort, sizeof info.proxyPort, "%u", static_cast<unsigned>(proxy.port()));
    ASSERT_EQ(client().Initialize(&EventLog::callback, nullptr), 0);

    proxy.refuseAll(true);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(506));
    // The line test asks once per server, then the first connect attempt
    // is refused and no other server is tried.
    EXPECT_EQ(proxy.requests().size(), 3u);
    EXPECT_EQ(log().count(503), 0u);

    proxy.refuseAll(false);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(501));
    EXPECT_TRUE(testkit::waitFor([&] { return server_.countOfType(80) + second.countOfType(80) >= 1; }));
    EXPECT_TRUE(proxy.requests().back().tunnelled);
}

TEST_F(ClientTest, SilenceBeyondTheWatchdogReconnectsAndResubscribes) {
    connect();
    const WatchItem item = watchItem("600000.SH", 3);
    client().SetWatchList(1, &item, 1, kWatchAdd);
    ASSERT_TRUE(server_.waitForType(24, 1));
    server_.setEchoHeartbeat(false);  // the server goes quiet
    ASSERT_TRUE(log().waitFor(504));
    ASSERT_TRUE(server_.waitForType(80, 2));
    // The whole subscription again, on the new connection.
    ASSERT_TRUE(server_.waitForType(25, 1));
    EXPECT_GE(server_.framesOfType(25)[0].connection, 2u);
}

TEST_F(ClientTest, HeartbeatKeepsAQuietLinkAlive) {
    connect();
    // Heartbeats every 150 ms, echoed; the watchdog (800 ms) never fires.
    ASSERT_TRUE(server_.waitForType(58, 12));
    EXPECT_EQ(log().count(504), 0u);
    EXPECT_EQ(server_.connectionCount(), 1u);
    EXPECT_TRUE(client().timers().running(kWatchdogTimer));
}

TEST_F(ClientTest, LinkLostWithoutAutoReconnectIsReported) {
    connect(0);
    server_.closeAll();
    ASSERT_TRUE(log().waitFor(505));
    EXPECT_EQ(client().GetStatus(900, nullptr), 0);
    EXPECT_FALSE(client().timers().running(kHeartbeatTimer));
}

TEST_F(ClientTest, SyncGetHisDataReturnsTheAnswerAndTheHostDoesNotSeeIt) {
    connect();
    const size_t before = server_.frames().size();
    uint32_t answered = 0;
    std::thread responder([&] {
        std::string request;
        testkit::waitFor([&] {
            auto frames = server_.frames();
            for (size_t i = before; i < frames.size(); ++i)
                if (frames[i].type == 21)
                    request = frames[i].bytes;
            return !request.empty();
        });
        if (!request.empty()) {
            answered = q::requestId(request);
            server_.push(tavro::test::dailyBarsFrame(answered));
        }
    });
    HisDataInfo h = dailyRequest();
    CDataTable* t = client().SyncGetHisData(&h, 5000);
    responder.join();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount, 3);
    EXPECT_EQ(t->columns[0][2].i64, 20240104);
    while (t) {
        CDataTable* next = t->next;
        delete t;
        t = next;
    }
    EXPECT_EQ(log().count(3), 0u);
    for (const Event& e : log().all())
        EXPECT_FALSE(e.code == 511 && e.value == static_cast<intptr_t>(answered));

    EXPECT_EQ(client().SyncGetHisData(nullptr, 0), nullptr);
}

TEST_F(ClientTest, LateHistoryAnswerGoesToTheHost) {
    connect();
    HisDataInfo h = dailyRequest();
    int32_t id = 0;
    ASSERT_EQ(client().AsyncGetHisData(&h, &id), 0);
    ASSERT_TRUE(server_.waitForType(21, 1));
    server_.push(tavro::test::dailyBarsFrame(id));
    ASSERT_TRUE(log().waitFor(3));
    EXPECT_EQ(log().last(511).value, id);
    EXPECT_EQ(client().AsyncGetHisData(nullptr, &id), -51);
    RankListInfo rank{};
    rank.kind = 2;
    EXPECT_EQ(client().AsyncGetRankList(&rank, &id), -2);
    EXPECT_EQ(client().AsyncGetRankList(nullptr, &id), -51);
}

TEST_F(ClientTest, SendsFromManyThreadsArriveWhole) {
    connect();
    const std::string frame = q::frame(q::type(48) + std::string(300, 'x'));
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                client().SendRawData(frame.data(), static_cast<int32_t>(frame.size()), 1);
        });
    for (auto& t : senders)
        t.join();
    ASSERT_TRUE(server_.waitForType(48, 200));
    EXPECT_EQ(server_.connectionCount(), 1u);
    EXPECT_EQ(client().SendRawData(nullptr, 0, 0), -1);
}

TEST_F(ClientTest, Status710DecodesOnTheCallersThread) {
    connect();
    const std::string f = quotePush();
    EXPECT_EQ(client().GetStatus(710, const_cast<char*>(f.data())), 0);
    ASSERT_EQ(log().count(64), 1u);
    EXPECT_EQ(log().last(64).thread, std::this_thread::get_id());
}

TEST_F(ClientTest, EndingTheThreadReports519AndLeavesNoThread) {
    const size_t before = threadCount();
    connect();
    EXPECT_GT(threadCount(), before);
    ASSERT_EQ(client().Initialize(nullptr, nullptr), 0);
    ASSERT_TRUE(log().waitFor(519));
    EXPECT_EQ(client().Register(1, 0), -1);  // the thread is gone
    client_.reset();
    EXPECT_TRUE(testkit::waitFor([&] { return threadCount() <= before; }));
}

// A file push (mode 1) of one file.
std::string filePush(std::string_view name, std::string_view content) {
    return Wire()
        .u(1)
        .u(1)
        .u(1)
        .u(0)
        .text(name)
        .text("")
        .u(0)
        .u(0)
        .u(static_cast<uint32_t>(content.size()))
        .s(0)
        .raw(content)
        .frame(57);
}

TEST_F(ClientTest, FilePushWritesOnlyBareNamesIntoTheUsersEtc) {
    connect();
    const auto etc = dir_.path() / "user" / "etc";
    server_.push(filePush("../escape.ini", "bad"));
    server_.push(filePush("/tmp/escape.ini", "bad"));
    server_.push(filePush("Tavro.ini", "[Connection]\n"));
    ASSERT_TRUE(testkit::waitFor([&] { return std::filesystem::exists(etc / "Tavro.ini"); }));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "user" / "escape.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "install" / "etc" / "Tavro.ini"));
    std::ifstream in(etc / "Tavro.ini", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "[Connection]\n");
    EXPECT_FALSE(std::filesystem::exists(etc / "Tavro.ini.part"));
}

TEST(PushFileName, OnlyBareNamesAreWritten) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"Tavro.ini", true},    {"CodeRule.cfg", true}, {"", false},        {".", false},
                 {"..", false},          {"../x.ini", false},    {"a/b.ini", false}, {"a\\b.ini", false},
                 {"/etc/passwd", false}, {"C:x.ini", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSafePushFileName(c.name), c.ok) << c.name;
}

}  // namespace
}  // namespace tavro::test

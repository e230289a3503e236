#include "tavro/client/TavroClient.h"

#include "tavro/TavroLog.h"

#include "tavro/client/tests/EventLog.h"
#include "tavro/tests/WireWriter.h"

#include "platform/paths/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/SocksProxy.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>

namespace tavro::test {
namespace {

namespace q = testkit::quote;

// 600000.SH at 09:30:00, price 10.50; no request id.
std::string quotePush() { return Wire().u(1).raw("\xBC\x80").u(2).u(2).time(9, 30, 0).u(3).u(1050).frame(64); }

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A subscription request (24 or 25) as the server read it.
struct Request {
    size_t connection = 0;
    int type = 0;
    std::string added;  // "CODE:ids;" of each code it adds
    size_t codes = 0;
    size_t ids = 0;  // distinct ids it lists
};

std::vector<Request> subscriptionRequests(const testkit::QuoteServer& server, size_t from = 0) {
    std::vector<Request> out;
    const auto frames = server.frames();
    for (size_t i = from; i < frames.size(); ++i) {
        if (frames[i].type != 24 && frames[i].type != 25)
            continue;
        Request r;
        r.connection = frames[i].connection;
        r.type = frames[i].type;
        std::set<uint32_t> ids;
        if (const auto s = q::readSubscription(frames[i].bytes))
            for (const auto& record : s->added) {
                r.added += record.code + ":";
                for (size_t k = 0; k < record.ids.size(); ++k) {
                    if (k)
                        r.added += ',';
                    r.added += std::to_string(record.ids[k]);
                }
                r.added += ";";
                ids.insert(record.ids.begin(), record.ids.end());
                ++r.codes;
            }
        r.ids = ids.size();
        out.push_back(std::move(r));
    }
    return out;
}

size_t codesAdded(const std::vector<Request>& requests, size_t connection = 0) {
    size_t n = 0;
    for (const auto& r : requests)
        n += connection == 0 || r.connection == connection ? r.codes : 0;
    return n;
}

// Codes 600000.SH, 600001.SH ... each with the ids 3 and 10 + its number;
// `expected` gets them as the server reads them.
std::vector<WatchItem> numberedCodes(int n, std::string* expected = nullptr) {
    std::vector<WatchItem> items;
    for (int i = 0; i < n; ++i) {
        const std::string code = std::to_string(600000 + i) + ".SH";
        items.push_back(watchItem(code.c_str(), 3));
        items.push_back(watchItem(code.c_str(), static_cast<uint16_t>(10 + i)));
        if (expected)
            *expected += code + ":3," + std::to_string(10 + i) + ";";
    }
    return items;
}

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

    ClientOptions options() const {
        ClientOptions o;
        o.intervals.heartbeatMs = 150;
        o.intervals.watchdogMs = 800;
        o.intervals.gateMs = 100;
        o.intervals.pingTimeoutMs = 500;
        o.transport.connectTimeoutMs = 2000;
        o.transport.proxyReadTimeoutMs = 2000;
        o.transport.libraryDir = dir_.path() / "install" / "bin";
        return o;
    }

    CTavroClient& client() {
        if (!client_)
            client_ = std::make_unique<CTavroClient>(options());
        return *client_;
    }

    void connect(uint8_t autoReconnect = 1) {
        ConnectInfo info = connectInfo(server_.address(), autoReconnect);
        ASSERT_EQ(client().Initialize(&EventLog::callback, nullptr), 0);
        ASSERT_EQ(client().Connect(&info), 0);
        ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECTED));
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

    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_CONNECTED, nullptr), 1);
    const char* text = nullptr;
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_SERVER, &text), 0);
    EXPECT_EQ(std::string(text), server_.address());
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_VERSION, &text), 0);
    EXPECT_STREQ(text, "1.0.0.0");
    EXPECT_GE(client().GetStatus(TAVRO_STATUS_PING, nullptr), 0);
    uint64_t sent = 0;
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_BYTES_SENT, &sent), 1);
    EXPECT_GT(sent, 0u);

    // Connect without settings while connected: 501 again, no new link.
    ASSERT_EQ(client().Connect(nullptr), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECTED, 2));
    EXPECT_EQ(server_.connectionCount(), 1u);

    EXPECT_EQ(client().Disconnect(), 0);
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_CONNECTED, nullptr), 0);
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_SERVER, &text), 0);
    EXPECT_STREQ(text, "Not Connected");
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_PING, nullptr), -5);
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_QUOTE, nullptr), 0);
}

TEST_F(ClientTest, PingWithoutAnswerTimesOut) {
    connect();
    server_.setPingDelay(std::chrono::milliseconds(2000));
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_PING, nullptr), -1);
}

TEST_F(ClientTest, TwoObserversOfOnePairSendOneSubscription) {
    connect();
    const WatchItem item = watchItem("600000.SH", 3);
    ASSERT_EQ(client().SetWatchList(1, &item, 1, kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 1));
    ASSERT_EQ(client().SetWatchList(2, &item, 1, kWatchAdd), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_ALREADY_FLOWING));
    EXPECT_EQ(log().last(TAVRO_EV_ALREADY_FLOWING).text, "600000.SH:3;");
    EXPECT_EQ(log().last(TAVRO_EV_ALREADY_FLOWING).value, 2);
    EXPECT_EQ(server_.countOfType(24), 1u);
    EXPECT_EQ(client().GetWatchList(2)->count, 1);

    // The merged list arrives at once, on the caller's thread.
    int32_t id = -1;
    ASSERT_EQ(client().AsyncGetWatchList(1, &id), 0);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(log().count(TAVRO_EV_MERGED_LIST), 1u);
    EXPECT_EQ(log().last(TAVRO_EV_MERGED_LIST).text, "600000.SH:3;");
    EXPECT_EQ(log().last(TAVRO_EV_MERGED_LIST).thread, std::this_thread::get_id());

    // Only the last holder's removal reaches the server.
    ASSERT_EQ(client().UnRegister(1), 0);
    ASSERT_EQ(client().SetWatchList(2, &item, 1, kWatchRemove), 0);
    ASSERT_TRUE(server_.waitForType(24, 2));
}

// Each observer's answer stays until that observer asks again or goes,
// whatever other observers ask meanwhile.
TEST_F(ClientTest, WatchListAnswersLivePerObserver) {
    connect();
    const WatchItem first = watchItem("600000.SH", 3), second = watchItem("000001.SZ", 7);
    ASSERT_EQ(client().SetWatchList(1, &first, 1, kWatchAdd), 0);
    ASSERT_EQ(client().SetWatchList(2, &second, 1, kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 2));
    CSymbolArray* one = client().GetWatchList(1);
    std::thread other([&] {
        for (int i = 0; i < 50; ++i)
            client().GetWatchList(2);
    });
    other.join();
    EXPECT_EQ(describe(one), "600000.SH:3;");
    EXPECT_EQ(describe(client().GetWatchList(2)), "000001.SZ:7;");
    EXPECT_EQ(client().GetWatchList(99)->count, 0);  // never registered

    // Once an observer is gone, so is its answer; asking again gives nothing.
    ASSERT_EQ(client().UnRegister(1), 0);
    ASSERT_TRUE(server_.waitForType(24, 3));
    EXPECT_EQ(client().GetWatchList(1)->count, 0);
    EXPECT_EQ(describe(client().GetWatchList(2)), "000001.SZ:7;");
}

TEST_F(ClientTest, PushedQuoteRaises511ThenItsType) {
    connect();
    server_.push(quotePush());
    ASSERT_TRUE(log().waitFor(64));
    auto events = log().all();
    auto it = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == 64; });
    ASSERT_NE(it, events.begin());
    EXPECT_EQ(std::prev(it)->code, TAVRO_EV_DATA);
    EXPECT_EQ(std::prev(it)->value, 0);
    EXPECT_EQ(it->text, "600000.SH:2,3;");
    EXPECT_NE(it->thread, std::this_thread::get_id());
}

// A handler that throws loses its message, never the dispatch thread, and
// leaves a line in the library's own log.
TEST_F(ClientTest, AThrowingHandlerIsLoggedAndTheThreadGoesOn) {
    static std::atomic<bool> thrown{false};
    thrown = false;
    TavroEventCallback callback = [](int32_t code, void* p1, void* p2) {
        if (code == 64 && !thrown.exchange(true))
            throw std::runtime_error("the host's handler failed");
        EventLog::callback(code, p1, p2);
    };
    ConnectInfo info = connectInfo(server_.address());
    ASSERT_EQ(client().Initialize(callback, nullptr), 0);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECTED));
    ASSERT_TRUE(server_.waitForType(80, 1));
    server_.push(quotePush());
    server_.push(quotePush());
    ASSERT_TRUE(log().waitFor(64));
    EXPECT_TRUE(thrown);

    std::string logged;
    for (const auto& e : std::filesystem::directory_iterator(LogFolder()))
        if (e.path().filename().string().rfind("Tavro-", 0) == 0)
            logged += readFile(e.path());
    EXPECT_NE(logged.find("the host's handler failed"), std::string::npos) << logged;
}

TEST_F(ClientTest, RequestResponseRaises513WithoutA511) {
    connect();
    server_.push(Wire().u(42).u(7).raw("\xBC\x80").frame(61));
    server_.push(quotePush());
    ASSERT_TRUE(log().waitFor(64));
    ASSERT_EQ(log().count(TAVRO_EV_RESPONSE), 1u);
    EXPECT_EQ(log().last(TAVRO_EV_RESPONSE).value, 42);
    EXPECT_EQ(log().last(TAVRO_EV_RESPONSE).text, "7");
    // Each 511 goes before one data event: the login reply and the quote.
    EXPECT_EQ(log().count(TAVRO_EV_DATA), log().count(80) + log().count(64));
}

TEST_F(ClientTest, ConnectFailingOnEveryServerReports503) {
    ConnectInfo info = connectInfo("127.0.0.1:1");
    ASSERT_EQ(client().Initialize(&EventLog::callback, nullptr), 0);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECT_FAILED));
    EXPECT_EQ(log().count(TAVRO_EV_CONNECTED), 0u);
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
    ASSERT_TRUE(log().waitFor(TAVRO_EV_PROXY_FAILED));
    // The line test asks once per server, then the first connect attempt
    // is refused and no other server is tried.
    EXPECT_EQ(proxy.requests().size(), 3u);
    EXPECT_EQ(log().count(TAVRO_EV_CONNECT_FAILED), 0u);

    proxy.refuseAll(false);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECTED));
    EXPECT_TRUE(testkit::waitFor([&] { return server_.countOfType(80) + second.countOfType(80) >= 1; }));
    EXPECT_TRUE(proxy.requests().back().tunnelled);
}

TEST_F(ClientTest, SilenceBeyondTheWatchdogReconnectsAndResubscribes) {
    connect();
    const WatchItem item = watchItem("600000.SH", 3);
    client().SetWatchList(1, &item, 1, kWatchAdd);
    ASSERT_TRUE(server_.waitForType(24, 1));
    server_.setEchoHeartbeat(false);  // the server goes quiet
    ASSERT_TRUE(log().waitFor(TAVRO_EV_RECONNECTED));
    ASSERT_TRUE(server_.waitForType(80, 2));
    // The whole subscription again, on the new connection.
    ASSERT_TRUE(server_.waitForType(25, 1));
    EXPECT_GE(server_.framesOfType(25)[0].connection, 2u);
}

// A re-subscription goes out in chunks (here of 3 codes): the first as
// message 25, the rest as 24s, each code once with all its ids, however the
// set divides, and nothing after the last.
TEST_F(ClientTest, ResubscriptionGoesOutInChunksThatAddUpToTheSet) {
    ClientOptions o = options();
    o.resubscribeChunk = 3;
    client_ = std::make_unique<CTavroClient>(o);
    connect();
    const WatchItem marker = watchItem("999999.SZ", 1);
    for (int n : {6, 7, 1, 3}) {
        std::string expected;
        const auto items = numberedCodes(n, &expected);
        const size_t changes = server_.countOfType(24);
        ASSERT_EQ(client().SetWatchList(1, items.data(), static_cast<int32_t>(items.size()), 0), 0);
        ASSERT_TRUE(server_.waitForType(24, changes + 1));
        // The change may take several messages: the marker, asked after it,
        // arrives after all of them, and is taken away before the count.
        const size_t settled = server_.frames().size();
        ASSERT_EQ(client().SetWatchList(2, &marker, 1, kWatchAdd), 0);
        ASSERT_TRUE(testkit::waitFor([&] {
            const auto r = subscriptionRequests(server_, settled);
            return !r.empty() && r.back().added == "999999.SZ:1;";
        }));
        const size_t marked = server_.countOfType(24);
        ASSERT_EQ(client().SetWatchList(2, &marker, 1, kWatchRemove), 0);
        ASSERT_TRUE(server_.waitForType(24, marked + 1));
        const size_t from = server_.frames().size();
        ASSERT_EQ(client().GetStatus(TAVRO_STATUS_RESUBSCRIBE, nullptr), 0);
        ASSERT_TRUE(testkit::waitFor([&] { return codesAdded(subscriptionRequests(server_, from)) >= size_t(n); }));
        // Asked now, the marker goes after anything the re-subscription
        // still had to send.
        ASSERT_EQ(client().SetWatchList(2, &marker, 1, kWatchAdd), 0);
        ASSERT_TRUE(testkit::waitFor([&] {
            const auto r = subscriptionRequests(server_, from);
            return r.back().added == "999999.SZ:1;";
        }));
        auto requests = subscriptionRequests(server_, from);
        requests.pop_back();
        ASSERT_EQ(requests.size(), size_t(n + 2) / 3) << n;
        std::string joined;
        for (size_t k = 0; k < requests.size(); ++k) {
            EXPECT_EQ(requests[k].type, k == 0 ? 25 : 24) << n;
            EXPECT_LE(requests[k].codes, 3u) << n;
            joined += requests[k].added;
        }
        EXPECT_EQ(joined, expected) << n;
        const size_t withMarker = server_.countOfType(24);
        ASSERT_EQ(client().SetWatchList(2, &marker, 1, kWatchRemove), 0);
        ASSERT_TRUE(server_.waitForType(24, withMarker + 1));
    }
}

// A link lost while a re-subscription is under way: the next link gets the
// whole set from the start, each code once, beginning with a 25. The host's
// callback of event 504 holds the dispatch thread after the first chunk.
TEST_F(ClientTest, ALinkLostInTheMiddleOfAResubscriptionGetsTheNextLinkTheWholeSet) {
    static std::atomic<bool> hold{false}, held{false}, release{false};
    hold = true;
    held = false;
    release = false;
    TavroEventCallback callback = [](int32_t code, void* p1, void* p2) {
        EventLog::callback(code, p1, p2);
        if (code == TAVRO_EV_RECONNECTED && hold.exchange(false)) {
            held = true;
            testkit::waitFor([] { return release.load(); });
        }
    };
    ClientOptions o = options();
    o.resubscribeChunk = 2;
    o.intervals.watchdogMs = 10000;
    client_ = std::make_unique<CTavroClient>(o);
    ConnectInfo info = connectInfo(server_.address());
    ASSERT_EQ(client().Initialize(callback, nullptr), 0);
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECTED));
    ASSERT_TRUE(server_.waitForType(80, 1));
    std::string expected;
    const auto items = numberedCodes(20, &expected);
    ASSERT_EQ(client().SetWatchList(1, items.data(), static_cast<int32_t>(items.size()), kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 1));

    server_.dropAll();
    ASSERT_TRUE(testkit::waitFor([] { return held.load(); }));
    ASSERT_TRUE(server_.waitForType(25, 1));
    auto second = subscriptionRequests(server_);
    ASSERT_EQ(second.back().connection, 2u);
    EXPECT_EQ(codesAdded(second, 2), 2u);  // one chunk of ten went out
    server_.dropAll();
    ASSERT_TRUE(testkit::waitFor([&] { return server_.openConnections() == 0; }));
    release = true;

    ASSERT_TRUE(log().waitFor(TAVRO_EV_RECONNECTED, 2));
    ASSERT_TRUE(testkit::waitFor([&] { return codesAdded(subscriptionRequests(server_), 3) >= 20; }));
    std::string joined;
    bool first = true;
    for (const auto& r : subscriptionRequests(server_)) {
        if (r.connection != 3)
            continue;
        EXPECT_EQ(r.type, first ? 25 : 24);
        first = false;
        joined += r.added;
    }
    EXPECT_EQ(joined, expected);
}

// A peer slow to take what it is sent: the re-subscription writes nothing
// while earlier bytes wait for the socket, and goes on once they drained.
TEST_F(ClientTest, AResubscriptionWaitsForASlowPeerAndGoesOnWhenItHasTakenAll) {
    ClientOptions o = options();
    o.resubscribeChunk = 2;
    o.intervals.watchdogMs = 10000;
    o.transport.sendBoundMs = 10000;
    client_ = std::make_unique<CTavroClient>(o);
    connect();
    std::string expected;
    const auto items = numberedCodes(10, &expected);
    ASSERT_EQ(client().SetWatchList(1, items.data(), static_cast<int32_t>(items.size()), kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 1));

    // More than the socket's buffers hold while the peer takes nothing.
    server_.setStalled(true);
    const std::string raw = q::frame(q::type(48) + std::string(256 * 1024, 'x'));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(client().SendRawData(raw.data(), static_cast<int32_t>(raw.size()), 1), static_cast<int>(raw.size()));
    ASSERT_EQ(client().GetStatus(TAVRO_STATUS_RESUBSCRIBE, nullptr), 0);
    server_.setStalled(false);

    // The first subscription, then a 25 and four 24s of two codes each.
    ASSERT_TRUE(server_.waitForType(25, 1));
    ASSERT_TRUE(server_.waitForType(24, 5));
    std::string joined;
    for (const auto& r : subscriptionRequests(server_))
        if (r.type == 25 || !joined.empty())
            joined += r.added;
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(server_.countOfType(48), 40u);
    EXPECT_EQ(log().count(TAVRO_EV_RECONNECTED), 0u);
}

// Spellings of one code are one subscription (the wire knows no letter
// case): a second observer's spelling is already flowing, one observer's
// removal leaves the other's data flowing, and a re-subscription lists the
// code once.
TEST_F(ClientTest, CodesSubscribedInMixedCaseAreOneSubscription) {
    connect();
    const WatchItem lower = watchItem("600000.sh", 3), upper = watchItem("600000.SH", 3),
                    mixed = watchItem("600000.Sh", 3);
    ASSERT_EQ(client().SetWatchList(1, &lower, 1, kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 1));
    ASSERT_EQ(client().SetWatchList(2, &upper, 1, kWatchAdd), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_ALREADY_FLOWING));
    EXPECT_EQ(log().last(TAVRO_EV_ALREADY_FLOWING).text, "600000.SH:3;");
    EXPECT_EQ(describe(client().GetWatchList(1)), "600000.SH:3;");

    ASSERT_EQ(client().SetWatchList(1, &mixed, 1, kWatchRemove), 0);
    ASSERT_EQ(client().GetStatus(TAVRO_STATUS_RESUBSCRIBE, nullptr), 0);
    ASSERT_TRUE(server_.waitForType(25, 1));
    const auto requests = subscriptionRequests(server_);
    ASSERT_EQ(requests.size(), 2u);  // the first subscription and the re-subscription
    EXPECT_EQ(requests[1].added, "600000.SH:3;");
}

// One part of a message lists at most 256 ids; a set holding more goes out
// whole all the same, in chunks that each list no more.
TEST_F(ClientTest, ASetOfMoreIdsThanAMessageListsIsResubscribedWhole) {
    connect();
    std::vector<WatchItem> first, second;
    for (int i = 0; i < 300; ++i) {
        const std::string code = std::to_string(600000 + i) + ".SH";
        (i < 150 ? first : second).push_back(watchItem(code.c_str(), static_cast<uint16_t>(i + 1)));
    }
    ASSERT_EQ(client().SetWatchList(1, first.data(), 150, kWatchAdd), 0);
    ASSERT_EQ(client().SetWatchList(2, second.data(), 150, kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 2));
    const size_t from = server_.frames().size();
    ASSERT_EQ(client().GetStatus(TAVRO_STATUS_RESUBSCRIBE, nullptr), 0);
    ASSERT_TRUE(testkit::waitFor([&] { return codesAdded(subscriptionRequests(server_, from)) >= 300; }));
    const auto requests = subscriptionRequests(server_, from);
    EXPECT_EQ(requests.front().type, 25);
    EXPECT_EQ(codesAdded(requests), 300u);
    for (const auto& r : requests)
        EXPECT_LE(r.ids, 256u);
}

TEST_F(ClientTest, HeartbeatKeepsAQuietLinkAlive) {
    connect();
    // Heartbeats every 150 ms, echoed; the watchdog (800 ms) never fires.
    ASSERT_TRUE(server_.waitForType(58, 12));
    EXPECT_EQ(log().count(TAVRO_EV_RECONNECTED), 0u);
    EXPECT_EQ(server_.connectionCount(), 1u);
    EXPECT_TRUE(client().timers().running(kWatchdogTimer));
}

// A server that pushes but no longer reads: the client's sends pile up, and
// within the send bound the link counts as lost and is made anew, with the
// subscription, while the pushes keep reaching the host and nothing that
// sends is held up. (Arriving frames keep the watchdog quiet, so only the
// bound can end the link.)
TEST_F(ClientTest, APeerThatStopsReadingIsDroppedWithinTheSendBound) {
    ClientOptions o = options();
    o.intervals.heartbeatMs = 50;
    o.intervals.watchdogMs = 60000;
    o.transport.sendBoundMs = 300;
    client_ = std::make_unique<CTavroClient>(o);
    connect();
    const WatchItem item = watchItem("600000.SH", 3);
    ASSERT_EQ(client().SetWatchList(1, &item, 1, kWatchAdd), 0);
    ASSERT_TRUE(server_.waitForType(24, 1));

    server_.stopReading();
    std::atomic<bool> pushing{true};
    std::thread pusher([&] {
        while (pushing) {
            server_.push(quotePush());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    ASSERT_TRUE(log().waitFor(64, log().count(64) + 3));

    // Sent until the peer's buffers are full; no call waits for the peer.
    const std::string chunk = q::frame(q::type(48) + std::string(256 * 1024, 'x'));
    const size_t stallStart = log().all().size();
    EXPECT_TRUE(testkit::waitFor([&] {
        client().SendRawData(chunk.data(), static_cast<int32_t>(chunk.size()), 1);
        return log().count(TAVRO_EV_RECONNECTED) > 0;
    }));
    pushing = false;
    pusher.join();

    // Quotes kept coming while the old link was stuck.
    const auto events = log().all();
    const auto reconnected = std::find_if(events.begin() + static_cast<std::ptrdiff_t>(stallStart), events.end(),
                                          [](const Event& e) { return e.code == TAVRO_EV_RECONNECTED; });
    EXPECT_GE(std::count_if(events.begin() + static_cast<std::ptrdiff_t>(stallStart), reconnected,
                            [](const Event& e) { return e.code == 64; }),
              3);
    ASSERT_TRUE(server_.waitForType(25, 1));
    EXPECT_GE(server_.framesOfType(25)[0].connection, 2u);
    EXPECT_EQ(log().count(TAVRO_EV_RECONNECTED), 1u);
}

TEST_F(ClientTest, LinkLostWithoutAutoReconnectIsReported) {
    connect(0);
    server_.closeAll();
    ASSERT_TRUE(log().waitFor(TAVRO_EV_LINK_LOST));
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_CONNECTED, nullptr), 0);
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
        EXPECT_FALSE(e.code == TAVRO_EV_DATA && e.value == static_cast<intptr_t>(answered));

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
    EXPECT_EQ(log().last(TAVRO_EV_DATA).value, id);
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
    EXPECT_EQ(client().GetStatus(TAVRO_STATUS_DECODE, const_cast<char*>(f.data())), 0);
    ASSERT_EQ(log().count(64), 1u);
    EXPECT_EQ(log().last(64).thread, std::this_thread::get_id());
}

TEST_F(ClientTest, EndingTheThreadReports519AndLeavesNoThread) {
    const size_t before = threadCount();
    connect();
    EXPECT_GT(threadCount(), before);
    ASSERT_EQ(client().Initialize(nullptr, nullptr), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_ENDED));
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

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Nothing authenticates a pushed file's sender: it lands in a folder of its
// own, never where trust anchors or the login servers are read from, and
// never through a link planted in that folder.
TEST_F(ClientTest, PushedFilesLandApartFromWhatTheProgramTrusts) {
    namespace fs = std::filesystem;
    const fs::path install = dir_.path() / "install" / "etc";
    const fs::path pushed = platform::paths::pushedDir();
    writeFile(install / "NimraServerKey.pem", "the real key");
    writeFile(install / "Session.ini", "[Server]\nHost=login.example\n");
    writeFile(install / "Tavro.ini", "[TestSettings]\nTestInterval=7\n");
    const fs::path victim = dir_.path() / "user" / "victim.txt";
    writeFile(victim, "untouched");
    fs::create_directories(pushed);
    fs::create_symlink(victim, pushed / "Tavro.ini.part");

    connect();
    server_.push(filePush("../escape.ini", "bad"));
    server_.push(filePush("/tmp/escape.ini", "bad"));
    server_.push(filePush("red\x1b[31m.ini", "bad"));
    server_.push(filePush("NimraServerKey.pem", "an impostor's key"));
    server_.push(filePush("Session.ini", "[Server]\nHost=evil.example\n"));
    server_.push(filePush("Tavro.ini", "[Connection]\nAddress=127.0.0.1:1\n"));
    ASSERT_TRUE(testkit::waitFor([&] { return readFile(pushed / "Tavro.ini").size() > 0; }));

    EXPECT_EQ(readFile(pushed / "NimraServerKey.pem"), "an impostor's key");
    EXPECT_EQ(readFile(pushed / "Session.ini"), "[Server]\nHost=evil.example\n");
    EXPECT_EQ(readFile(victim), "untouched");
    EXPECT_FALSE(fs::is_symlink(pushed / "Tavro.ini"));
    EXPECT_EQ(fs::status(pushed / "Tavro.ini").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pushed))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NimraServerKey.pem", "Session.ini", "Tavro.ini"}));
    EXPECT_FALSE(fs::exists(dir_.path() / "user" / "escape.ini"));
    EXPECT_FALSE(fs::exists(dir_.path() / "user" / "etc"));

    // Trust anchors, the login's destination and the quote servers' list
    // still come from the installation.
    for (const char* name : {"NimraServerKey.pem", "Session.ini", "Tavro.ini"})
        EXPECT_EQ(platform::paths::findTrustedEtcFile(name), install / name) << name;
    TransportOptions o;
    o.libraryDir = dir_.path() / "install" / "bin";
    EXPECT_EQ(CHQSocket(o).iniReadPath(), install / "Tavro.ini");
    // A new connect with the host's list goes where the host said.
    ConnectInfo info = connectInfo(server_.address());
    ASSERT_EQ(client().Connect(&info), 0);
    ASSERT_TRUE(log().waitFor(TAVRO_EV_CONNECTED, 2));
    EXPECT_TRUE(server_.waitForType(80, 2));
}

TEST(PushFileName, OnlyBareNamesAreWritten) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"Tavro.ini", true},
                 {"CodeRule.cfg", true},
                 {"\xE8\xA1\x8C\xE6\x83\x85.ini", true},
                 {"", false},
                 {".", false},
                 {"..", false},
                 {"../x.ini", false},
                 {"a/b.ini", false},
                 {"a\\b.ini", false},
                 {"/etc/passwd", false},
                 {"C:x.ini", false},
                 {"red\x1b[31m.ini", false},
                 {"tab\t.ini", false},
                 {"line\n.ini", false},
                 {"del\x7f.ini", false},
                 {"csi\xC2\x9B.ini", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSafePushFileName(c.name), c.ok) << c.name;
}

}  // namespace
}  // namespace tavro::test

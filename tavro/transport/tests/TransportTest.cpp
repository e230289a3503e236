#include "tavro/transport/tests/TransportFixture.h"

#include "platform/net/TcpSocket.h"
#include "testkit/QuoteServer.h"

#include <dirent.h>

#include <thread>

namespace tavro::test {
namespace {

namespace q = testkit::quote;

size_t threadCount() {
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}

TEST_F(TransportTest, OpenSendsTheLoginFirstAndFramesReachTheRing) {
    testkit::QuoteServer server;
    FrameRing ring;
    Posts posts;
    CHQSocket t(options());
    t.SetDispatchTarget(posts.fn());
    t.SetFrameRing(&ring);
    ASSERT_EQ(t.Configure(settings(server.address()), false), 0);
    ASSERT_EQ(t.Open(), 0);
    EXPECT_TRUE(t.connected());
    EXPECT_EQ(t.targetText(), server.address());

    ASSERT_TRUE(server.waitForType(80, 1));
    const std::string login = server.frames()[0].bytes;
    // Client type 80, the single id 5, user "u": prefix 0x8C counts the trailer.
    ASSERT_EQ(login.size(), 14u);
    EXPECT_EQ(login.substr(0, 9), "\x8C\xD0\x83\xD0\x81\x85\x81\x75\x01");
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < login.size(); ++i)
        sum += static_cast<uint8_t>(login[i]);
    EXPECT_EQ(static_cast<uint8_t>(login.back()), (sum & 0xFF) | 0x80);
    EXPECT_EQ(t.bytesSent(), 14u);

    // The login reply lands in slot 0 and is posted with its length.
    ASSERT_TRUE(posts.waitFor(TransportEvent::Frame));
    auto first = posts.all()[0];
    EXPECT_EQ(first.message, TransportEvent::Frame);
    EXPECT_EQ(first.w, 0);
    auto reply = ring.take(0);
    EXPECT_EQ(static_cast<int64_t>(reply.size()), first.l);
    EXPECT_EQ(q::frameType(std::string(reply.begin(), reply.end())), 80);

    // Pushed frames follow in order; a heartbeat posts 4044 and stores nothing.
    const std::string quote = q::frame(q::type(3) + q::packedUInt(7));
    server.push(quote + std::string(q::kHeartbeat) + quote);
    ASSERT_TRUE(posts.waitFor(TransportEvent::Frame, 3));
    EXPECT_EQ(posts.count(TransportEvent::Heartbeat), 1u);
    auto all = posts.all();
    std::vector<int64_t> slots;
    for (const auto& p : all)
        if (p.message == TransportEvent::Frame)
            slots.push_back(p.w);
    EXPECT_EQ(slots, (std::vector<int64_t>{0, 1, 3}));
    EXPECT_EQ(ring.occupiedCount(), 2);
    EXPECT_GT(t.bytesReceived(), 0u);

    // The client's heartbeat is echoed.
    EXPECT_EQ(t.SendHeartbeat(), 3);
    EXPECT_TRUE(posts.waitFor(TransportEvent::Heartbeat, 2));
    EXPECT_EQ(t.Close(), 0);
    EXPECT_FALSE(t.connected());
    EXPECT_EQ(t.bytesSent(), 0u);
}

TEST_F(TransportTest, NoRightIdsMeansNoLogin) {
    testkit::QuoteServer server;
    CHQSocket t(options());
    ASSERT_EQ(t.Configure(settings(server.address(), {}), true), 0);
    ASSERT_EQ(t.Open(), 0);
    EXPECT_EQ(t.SendHeartbeat(), 3);
    ASSERT_TRUE(server.waitForType(58, 1));
    EXPECT_EQ(server.frames().size(), 1u);
}

TEST_F(TransportTest, LostLinkIsPostedByKind) {
    struct Case {
        uint8_t autoReconnect;
        bool reset;
        TransportEvent expected;
    };
    for (Case c : {Case{1, false, TransportEvent::Reconnect}, Case{0, false, TransportEvent::LinkLost},
                   Case{1, true, TransportEvent::Reconnect}, Case{0, true, TransportEvent::LinkLost}}) {
        testkit::QuoteServer server;
        FrameRing ring;
        Posts posts;
        CHQSocket t(options());
        t.SetDispatchTarget(posts.fn());
        t.SetFrameRing(&ring);
        t.Configure(settings(server.address(), {5}, c.autoReconnect), true);
        ASSERT_EQ(t.Open(), 0);
        ASSERT_TRUE(server.waitForType(80, 1));
        if (c.reset)
            server.dropAll();
        else
            server.closeAll();
        EXPECT_TRUE(posts.waitFor(c.expected)) << int(c.autoReconnect) << c.reset;
        EXPECT_EQ(posts.count(TransportEvent::Reconnect) + posts.count(TransportEvent::LinkLost), 1u);
        // Still "connected" until the dispatch side closes; Close joins.
        EXPECT_TRUE(t.connected());
        EXPECT_EQ(t.Close(), 0);
    }
}

// Sends never wait for the peer: what it does not take waits in a bounded
// queue, and bytes it has not taken within the send bound make the link
// lost, reported once, even while the peer keeps sending.
TEST_F(TransportTest, APeerThatStopsReadingIsLostWithinTheSendBound) {
    testkit::QuoteServer server;
    FrameRing ring;
    Posts posts;
    TransportOptions o = options();
    o.sendBoundMs = 200;
    o.sendQueueLimit = 64 * 1024;
    CHQSocket t(o);
    t.SetDispatchTarget(posts.fn());
    t.SetFrameRing(&ring);
    t.Configure(settings(server.address()), true);
    ASSERT_EQ(t.Open(), 0);
    ASSERT_TRUE(server.waitForType(80, 1));
    server.stopReading();
    server.push(q::frame(q::type(3) + q::packedUInt(7)));

    // Sent until the peer's buffers are full and the queue with them; no
    // call waits for the peer.
    const std::string chunk = q::frame(q::type(48) + std::string(256 * 1024, 'x'));
    const int size = static_cast<int>(chunk.size());
    int refused = 0;
    ASSERT_TRUE(testkit::waitFor([&] {
        const int r = t.SendData(chunk.data(), size);
        EXPECT_TRUE(r == size || r == kSendNotWritable) << r;
        refused += r == kSendNotWritable ? 1 : 0;
        return posts.count(TransportEvent::Reconnect) > 0;
    }));
    EXPECT_GE(refused, 1);
    EXPECT_EQ(t.SendHeartbeat(), kSendNotWritable);
    EXPECT_TRUE(posts.waitFor(TransportEvent::Frame, 2));  // the push still arrived
    EXPECT_EQ(posts.count(TransportEvent::Reconnect) + posts.count(TransportEvent::LinkLost), 1u);
    EXPECT_EQ(t.Close(), 0);

    // A new link sends again.
    ASSERT_EQ(t.Open(), 0);
    EXPECT_EQ(t.SendHeartbeat(), 3);
    EXPECT_TRUE(server.waitForType(58, 1));
}

// What a slow peer has not taken waits; once it has all gone out the drain
// is reported, for a writer that waits for room before its next message.
// Each link made has a number of its own.
TEST_F(TransportTest, QueuedBytesThatGoOutReportTheDrain) {
    testkit::QuoteServer server;
    server.setRecording(false);
    FrameRing ring;
    Posts posts;
    TransportOptions o = options();
    o.sendBoundMs = 10000;
    CHQSocket t(o);
    t.SetDispatchTarget(posts.fn());
    t.SetFrameRing(&ring);
    t.Configure(settings(server.address()), true);
    ASSERT_EQ(t.Open(), 0);
    const uint64_t link = t.linkNumber();
    EXPECT_EQ(t.QueuedBytes(), 0u);

    server.setStalled(true);
    const std::string chunk = q::frame(q::type(48) + std::string(256 * 1024, 'x'));
    ASSERT_TRUE(testkit::waitFor([&] {
        t.SendData(chunk.data(), static_cast<int>(chunk.size()));
        return t.QueuedBytes() > 0;
    }));
    EXPECT_EQ(posts.count(TransportEvent::Drained), 0u);
    server.setStalled(false);
    ASSERT_TRUE(posts.waitFor(TransportEvent::Drained));
    EXPECT_EQ(t.QueuedBytes(), 0u);
    EXPECT_EQ(posts.count(TransportEvent::Reconnect) + posts.count(TransportEvent::LinkLost), 0u);

    ASSERT_EQ(t.Reconnect(), 0);
    EXPECT_EQ(t.linkNumber(), link + 1);
}

TEST_F(TransportTest, ReconnectTriesEachServerOnceFromTheCursor) {
    testkit::QuoteServer live;
    const uint16_t dead1 = deadPort(), dead2 = deadPort();
    // One server per group keeps the written order.
    const std::string text =
        "127.0.0.1:" + std::to_string(dead1) + ";127.0.0.1:" + std::to_string(dead2) + ";" + live.address();
    CHQSocket t(options());
    t.Configure(settings(text), true);
    EXPECT_EQ(t.Open(), kConnectFailed);
    EXPECT_EQ(t.cursor(), 1);
    EXPECT_EQ(t.Reconnect(), 0);
    EXPECT_EQ(t.targetText(), live.address());
    EXPECT_EQ(t.cursor(), 0);
    EXPECT_TRUE(live.waitForConnections(1));
    EXPECT_EQ(live.connectionCount(), 1u);

    // Nothing answers: every server is tried once and the last failure returned.
    const std::string deadOnly = "127.0.0.1:" + std::to_string(dead1) + ";127.0.0.1:" + std::to_string(dead2);
    CHQSocket d(options());
    d.Configure(settings(deadOnly), true);
    EXPECT_EQ(d.Reconnect(), kConnectFailed);
    EXPECT_EQ(d.cursor(), 0);
}

TEST_F(TransportTest, HostNamesAreResolvedAndFailuresHaveTheirCodes) {
    testkit::QuoteServer server;
    TransportOptions o = options();
    o.resolve = [](const std::string& name) -> std::optional<uint32_t> {
        if (name == "quotes")
            return 0x7F000001u;
        return std::nullopt;
    };
    CHQSocket t(o);
    t.Configure(settings("nosuch:1;quotes:" + std::to_string(server.port())), true);
    EXPECT_EQ(t.Open(), kHostNotResolved);
    EXPECT_EQ(t.Open(), 0);
    EXPECT_EQ(t.targetText(), server.address());

    CHQSocket empty(options());
    empty.Configure(CHQConnectSettings(), true);
    EXPECT_EQ(empty.Open(), kNoServer);
    EXPECT_EQ(empty.SendData("x", 0), 0);
    EXPECT_EQ(empty.SendData("x", 1), platform::net::WSAENOTSOCK);

    CHQSocket kind2(options());
    auto s = settings(server.address());
    s.proxyKind = 2;
    s.proxyHost = "127.0.0.1";
    s.proxyPort = "1";
    kind2.Configure(s, true);
    EXPECT_EQ(kind2.Open(), kProxyFailed);

    // An empty host cannot be connected.
    CHQSocket blank(options());
    blank.Configure(settings(""), true);
    EXPECT_EQ(blank.Open(), kConnectFailed);
}

TEST_F(TransportTest, SendsFromManyThreadsArriveWhole) {
    testkit::QuoteServer server;
    CHQSocket t(options());
    t.Configure(settings(server.address()), true);
    ASSERT_EQ(t.Open(), 0);
    constexpr int kThreads = 4, kEach = 100;
    std::vector<std::thread> senders;
    std::atomic<int> failures{0};
    for (int i = 0; i < kThreads; ++i) {
        senders.emplace_back([&, i] {
            const std::string f = q::frame(q::type(48) + std::string(20000, char('a' + i)));
            for (int k = 0; k < kEach; ++k)
                if (t.SendData(f.data(), static_cast<int32_t>(f.size())) != static_cast<int>(f.size()))
                    ++failures;
        });
    }
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(failures.load(), 0);
    // Every frame the server cut is one of the senders' frames, untouched.
    ASSERT_TRUE(server.waitForType(48, kThreads * kEach));
    for (const auto& f : server.framesOfType(48)) {
        std::string_view body = q::frameBody(f.bytes);
        ASSERT_EQ(body.size(), 20001u);
        EXPECT_EQ(body.find_first_not_of(body[1], 1), std::string_view::npos);
    }
    EXPECT_TRUE(server.handlerErrors().empty());
}

TEST_F(TransportTest, CloseAndDestructionLeaveNoThreadRunning) {
    testkit::QuoteServer server;
    const size_t before = threadCount();
    {
        FrameRing ring;
        CHQSocket t(options());
        t.SetFrameRing(&ring);
        t.Configure(settings(server.address()), true);
        ASSERT_EQ(t.Open(), 0);
        ASSERT_TRUE(server.waitForType(80, 1));
        EXPECT_GT(threadCount(), before);
        t.Close();
        ASSERT_EQ(t.Open(), 0);
        // The ring is full where the next frame goes: the receive thread
        // waits for its slot, and destruction still ends it.
        ASSERT_TRUE(testkit::waitFor([&] { return ring.occupiedCount() >= 1; }));
    }
    EXPECT_TRUE(testkit::waitFor([&] { return server.openConnections() == 0 && threadCount() == before; }));
}

TEST_F(TransportTest, CloseOfATransportWakesOnlyItsOwnReceiver) {
    testkit::QuoteServer server;
    Posts pa, pb;
    FrameRing ra, rb;
    CHQSocket a(options()), b(options());
    a.SetDispatchTarget(pa.fn());
    a.SetFrameRing(&ra);
    b.SetDispatchTarget(pb.fn());
    b.SetFrameRing(&rb);
    a.Configure(settings(server.address()), true);
    b.Configure(settings(server.address()), true);
    ASSERT_EQ(a.Open(), 0);
    ASSERT_EQ(b.Open(), 0);
    ASSERT_TRUE(pb.waitFor(TransportEvent::Frame));  // b's login reply
    a.Close();
    server.push(q::frame(q::type(3) + "z"));
    EXPECT_TRUE(pb.waitFor(TransportEvent::Frame, 2));
}

}  // namespace
}  // namespace tavro::test

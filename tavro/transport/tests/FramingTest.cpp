#include "tavro/transport/FrameRing.h"

#include "testkit/QuoteServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavro {
namespace {

namespace q = testkit::quote;

struct Seen {
    std::vector<std::pair<int, std::string>> frames;  // slot, bytes
    int heartbeats = 0;
};

FrameAssembler::Sink sinkFor(Seen& seen) {
    return {[&] { ++seen.heartbeats; },
            [&](int slot, const uint8_t* b, size_t n) {
                seen.frames.emplace_back(slot, std::string(reinterpret_cast<const char*>(b), n));
                return true;
            }};
}

bool feed(FrameAssembler& a, const std::string& bytes, const FrameAssembler::Sink& sink) {
    return a.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sink);
}

const std::string kA = q::frame(q::type(3) + "abc");                   // 5-byte body
const std::string kB = q::frame(q::type(24) + std::string(200, 'x'));  // two-byte prefix

TEST(Framing, CutsFramesAcrossAndWithinReads) {
    FrameAssembler a;
    Seen seen;
    auto sink = sinkFor(seen);
    // Two frames in one read go to consecutive slots.
    feed(a, kA + kB, sink);
    ASSERT_EQ(seen.frames.size(), 2u);
    EXPECT_EQ(seen.frames[0], std::make_pair(0, kA));
    EXPECT_EQ(seen.frames[1], std::make_pair(1, kB));
    // A frame in three reads is posted once, when its last byte arrives.
    feed(a, kB.substr(0, 1), sink);
    feed(a, kB.substr(1, 100), sink);
    EXPECT_EQ(seen.frames.size(), 2u);
    feed(a, kB.substr(101), sink);
    ASSERT_EQ(seen.frames.size(), 3u);
    EXPECT_EQ(seen.frames[2], std::make_pair(2, kB));
    EXPECT_EQ(a.pending(), 0u);
}

TEST(Framing, HeartbeatIsReportedApartAndMovesTheCursor) {
    FrameAssembler a;
    Seen seen;
    auto sink = sinkFor(seen);
    feed(a, std::string(q::kHeartbeat), sink);
    EXPECT_EQ(seen.heartbeats, 1);
    EXPECT_TRUE(seen.frames.empty());
    EXPECT_EQ(a.cursor(), 1);
    feed(a, kA + std::string(q::kHeartbeat) + kA, sink);
    EXPECT_EQ(seen.heartbeats, 2);
    ASSERT_EQ(seen.frames.size(), 2u);
    EXPECT_EQ(seen.frames[0].first, 1);
    EXPECT_EQ(seen.frames[1].first, 3);
}

TEST(Framing, AReadShapedLikeAFrameContinuesThePendingOne) {
    // The frame 0x86 | 0x83 'a' 0x83 'x' 'y' 'z' | checksum arrives in two
    // reads; the second, 0x83 'x' 'y' 'z' checksum, parses as a whole frame
    // by itself (0x83 announces 3 body bytes) and still completes the first.
    const std::string whole = q::frame(
        "\x83"
        "a\x83"
        "xyz");
    const std::string head = whole.substr(0, 3);
    ASSERT_EQ(whole.size(), 8u);
    FrameAssembler a;
    Seen seen;
    auto sink = sinkFor(seen);
    feed(a, whole.substr(0, head.size()), sink);
    feed(a, whole.substr(head.size()), sink);
    ASSERT_EQ(seen.frames.size(), 1u);
    EXPECT_EQ(seen.frames[0].second, whole);
    EXPECT_EQ(a.pending(), 0u);
}

TEST(Framing, CursorWrapsAfterTheLastSlot) {
    FrameAssembler a;
    Seen seen;
    auto sink = sinkFor(seen);
    std::string many;
    for (int i = 0; i < FrameRing::kSlots + 1; ++i)
        many += kA;
    feed(a, many, sink);
    ASSERT_EQ(seen.frames.size(), size_t(FrameRing::kSlots + 1));
    EXPECT_EQ(seen.frames[FrameRing::kSlots - 1].first, FrameRing::kSlots - 1);
    EXPECT_EQ(seen.frames[FrameRing::kSlots].first, 0);
}

TEST(Framing, OverflowAndZeroLengthDropPendingBytes) {
    FrameAssembler a;
    Seen seen;
    auto sink = sinkFor(seen);
    // A frame announcing more than the buffer holds never completes: when
    // the buffer would overflow its bytes are dropped and framing restarts.
    const std::string huge = q::packedUInt(400000) + std::string(4000, 'z');
    feed(a, huge, sink);
    for (int i = 0; i < 90; ++i)
        feed(a, std::string(4000, 'z'), sink);
    EXPECT_LT(a.pending(), FrameAssembler::kBufferSize);
    EXPECT_TRUE(seen.frames.empty());
    a.dropPending();
    // A prefix of 0 describes no frame: the bytes are dropped, the next
    // frame is cut normally.
    feed(a, std::string("\x80\x01\x02", 3), sink);
    EXPECT_EQ(a.pending(), 0u);
    feed(a, kA, sink);
    EXPECT_EQ(seen.frames.size(), 1u);
}

TEST(FrameRing, AFullSlotMakesTheReceiverWaitNeverDrop) {
    FrameRing ring;
    std::atomic<bool> stop{false};
    const uint8_t one[] = {1}, two[] = {2};
    ASSERT_TRUE(ring.store(7, one, 1, stop));
    std::atomic<bool> stored{false};
    std::thread receiver([&] { stored = ring.store(7, two, 1, stop); });
    // The second frame waits until the first is taken.
    EXPECT_FALSE(testkit::waitFor([&] { return stored.load(); }, std::chrono::milliseconds(100)));
    EXPECT_EQ(ring.take(7), std::vector<uint8_t>{1});
    receiver.join();
    EXPECT_TRUE(stored);
    EXPECT_EQ(ring.take(7), std::vector<uint8_t>{2});
    EXPECT_TRUE(ring.take(7).empty());

    // A stop ends the wait without storing.
    ASSERT_TRUE(ring.store(8, one, 1, stop));
    std::thread blocked([&] { stored = ring.store(8, two, 1, stop); });
    stop = true;
    ring.wakeWaiters();
    blocked.join();
    EXPECT_FALSE(stored);
    EXPECT_EQ(ring.take(8), std::vector<uint8_t>{1});
}

}  // namespace
}  // namespace tavro

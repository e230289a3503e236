// The IM core under its two loads (targets: a 2,000-friend list decoded and
// delivered to the main thread under 2 ms; 5,000 pushed chat lines a second
// through the real messaging client reach their event, in order, none lost).
// Baselines of the same machine and run: zlib over the friend list's body,
// and a bare copy of it. Before timing, each load is checked once: the list
// must decode whole, and a first batch of chat lines must arrive whole and
// in order. A failed check stops the program.
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/NimraBench.h"
#include "im/protocol/uIMClient.h"
#include "im/protocol/uIMRespProtocol.h"
#include "platform/msgwin/MsgTarget.h"
#include "testkit/NimraServer.h"

using testkit::NimraServer;

namespace {

constexpr int kTeams = 20;
constexpr int kFriends = 2000;
constexpr int kPerSecond = 5000;
constexpr std::uint32_t kFriendList = 0x45400000 + 1504;
constexpr std::uint32_t kChat = 0x00A00000 + 1517;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_im: %s\n", what);
    std::exit(1);
}

std::string be16(std::uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string be32(std::uint32_t v) {
    return be16(static_cast<std::uint16_t>(v >> 16)) + be16(static_cast<std::uint16_t>(v));
}
std::string text(const std::string& s) { return be16(static_cast<std::uint16_t>(s.size())) + s; }

// 20 teams of 100 friends, with the names and aliases of real lists.
std::string friendListBody() {
    std::string b = be16(kTeams);
    for (int t = 0; t < kTeams; ++t) {
        b += static_cast<char>(t) + text("分组" + std::to_string(t)) + be16(kFriends / kTeams);
        for (int i = 0; i < kFriends / kTeams; ++i) {
            const std::uint32_t id = 100000 + t * 1000 + i;
            b += be32(id) + text("用户" + std::to_string(id)) + text("user" + std::to_string(id) + "@zelm.example") +
                 static_cast<char>(i % 5);
        }
    }
    return b;
}

std::unique_ptr<msgframe::TBaseNimraMessage> friendListMessage() {
    auto m = std::make_unique<msgframe::TBaseNimraMessage>();
    msgframe::TBaseNimraMessage& r = *m;
    r.SetCommandTag(kFriendList);
    r.SetCommandVersion(16);
    r.SetMessageProp(msgframe::mpResponse);
    r.MessageBody().Assign(friendListBody());
    return m;
}

// The listener's work and the main thread's: decode, post, deliver.
std::size_t decodeAndDeliver(const msgframe::TBaseNimraMessage& m, platform::MsgTarget& main) {
    const im::TIMResponseClass* cls = nullptr;
    std::unique_ptr<im::TIMRecordBox> box = im::DecodeIMMessage(m, cls);
    if (!box)
        fail("the friend list does not decode");
    std::size_t members = 0;
    main.post([box = std::move(box), &members]() mutable {
        std::unique_ptr<im::TArrayGrpInfo> list =
            std::make_unique<im::TArrayGrpInfo>(std::move(*im::RecordOf<im::TArrayGrpInfo>(*box)));
        for (const im::TGrpInfo& team : *list)
            members += team.GrpMemberlist.size();
    });
    main.pump();
    return members;
}

void BM_FriendListDecodedAndDelivered(benchmark::State& state) {
    const std::unique_ptr<msgframe::TBaseNimraMessage> message = friendListMessage();
    const msgframe::TBaseNimraMessage& m = *message;
    platform::MsgTarget main;
    if (decodeAndDeliver(m, main) != kFriends)
        fail("the friend list lost friends");
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decodeAndDeliver(m, main));
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(t);
        total += t;
        ++runs;
    }
    state.counters["x_target_2ms"] = total / double(runs) / 0.002;
}
BENCHMARK(BM_FriendListDecodedAndDelivered)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BaselineZlibFriendList(benchmark::State& state) {
    const std::string body = friendListBody();
    std::string out(compressBound(static_cast<uLong>(body.size())), '\0');
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                      static_cast<uLong>(body.size()), 1) != Z_OK)
            fail("zlib failed");
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_BaselineZlibFriendList)->Unit(benchmark::kMillisecond);

void BM_BaselineCopyFriendList(benchmark::State& state) {
    const std::string body = friendListBody();
    std::string copy(body.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), body.data(), body.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BaselineCopyFriendList)->Unit(benchmark::kMicrosecond);

// B over the real messaging client; the server pushes the chat lines that
// A's relayed lines become.
struct ChatRig {
    std::unique_ptr<NimraServer> server;
    ZrPtr<IBaseNimraClient> client;
    platform::MsgTarget main;
    std::unique_ptr<im::TIMClient> im;
    im::TIMHandlerToken chat;    // the handler lives as long as the rig
    std::uint32_t next = 0;      // the next line's tag
    std::uint32_t expected = 0;  // the next tag the event must see
    bool inOrder = true;

    ChatRig() {
        bench::NimraBench& nimra = bench::NimraBench::get();
        server = std::make_unique<NimraServer>(nimra.privateKey);
        server->addUser("B", "sb", 20002);
        client = nimra.connect(server->port(), "B", "sb");
        im = std::make_unique<im::TIMClient>(client, main.handle());
        chat = im->SetOnRecvBroadCastChatEvent(
            [this](std::uint32_t, const std::string&, const std::string&, std::uint32_t tag) {
                inOrder = inOrder && tag == expected;
                ++expected;
            });
    }
    ~ChatRig() {
        chat = {};
        im.reset();
        client->Free();
    }
    void push() {
        const std::uint32_t tag = next++;
        testkit::NimraHeader header;
        header.sourceUser = 20001;
        server->sendTo(20002, kChat, 1, 0,
                       text("20240105 093007") + text("第" + std::to_string(tag) + "句") + be32(tag), header);
    }
    // `count` lines at `perSecond`; the main thread's pump time in seconds.
    double run(int count, int perSecond) {
        const std::uint32_t want = expected + static_cast<std::uint32_t>(count);
        const double pumping = bench::PacedRun(
            count, perSecond, [&] { push(); }, [&] { return main.pump(); }, [&] { return expected >= want; });
        if (expected != want)
            fail("a chat line was lost");
        if (!inOrder)
            fail("chat lines arrived out of order");
        return pumping;
    }
};

void BM_PushedChatLinesReachTheirEvent(benchmark::State& state) {
    ChatRig rig;
    rig.run(500, 5000);  // the check, untimed
    double total = 0, worst = 0;
    long lines = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double pumping = rig.run(kPerSecond, kPerSecond);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += pumping;
        lines += kPerSecond;
        state.SetIterationTime(wall);
        worst = std::max(worst, wall);
    }
    state.counters["us_main_per_line"] = total / double(lines) * 1e6;
    // A second of lines arriving within about a second: the slowest run's
    // wall time against the second it covers and 50 ms for its last line
    // (sent as the second ends, it can arrive no sooner).
    state.counters["wall_s"] = worst;
    state.counters["x_target_1s"] = worst / 1.05;
}
BENCHMARK(BM_PushedChatLinesReachTheirEvent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Pushed news into one rolling information grid (target: 500 pushes a
// second for 10 s arrive in publish order, none lost, main-thread time per
// item under 0.5 ms). Beside it, as the machine's baseline, one rebuild of
// the grid's 30 rows.
//
// Records go from a loopback messaging server through the real client
// library and the receiver's subscription to the grid; the timed part is the
// main thread's handling (the grid's pump). Before timing the work is
// checked: a first batch must arrive whole and in order. A failed check
// stops the program.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "bench/NimraBench.h"
#include "core/contracts/ICache.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace news::ii;
using testkit::NimraServer;

namespace {

constexpr int kRows = 30;
constexpr int kPerSecond = 500;
constexpr int kSeconds = 10;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_news_ii: %s\n", what);
    std::exit(1);
}

struct Cache : TZrRefCounted, IZrCache {
    ZrPtr<IZrUnknown> client;
    ZrPtr<IZrUnknown> GetObject(const std::string& key) override { return key == "INimraClient" ? client : nullptr; }
    void SetObject(const std::string&, ZrPtr<IZrUnknown>) override {}
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

struct Rig {
    std::unique_ptr<NimraServer> server;
    ZrPtr<IBaseNimraClient> client;
    ZrPtr<Cache> cache = zrMake<Cache>();
    platform::MsgTarget main;
    std::unique_ptr<TZrIIReceiver> receiver;
    std::unique_ptr<TZrIIGrid> grid;
    long next = 0;      // the next record's number
    long expected = 0;  // the next number the grid must see
    bool inOrder = true;

    Rig() {
        bench::NimraBench& nimra = bench::NimraBench::get();
        IILog().SetFolder(nimra.userFolder().path() / "log");
        server = std::make_unique<NimraServer>(nimra.privateKey);
        client = nimra.connect(server->port(), "bench", "s");
        cache->client = ZrPtr<IZrUnknown>(client.get());
        receiver = std::make_unique<TZrIIReceiver>(ZrPtr<IZrCache>(cache), main.handle());
        grid = std::make_unique<TZrIIGrid>();
        grid->SetClientSize(600, kRows * 27);
        TZrIIGridModel& m = grid->Model();
        m.Handle = 1;
        m.PageCount = kRows;
        m.ReceiveType = rtPush;
        m.SubscribeList = {{2003, "section", "bench", true}, {2001, "id", "", true}, {2007, "title", "", true}};
        m.OnRolling = [this](const TZrIINewsInfo& item) {
            inOrder = inOrder && item.FID == std::to_string(expected);
            ++expected;
        };
        receiver->Subscribe(&m);
        const std::uint32_t user = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));
        for (int i = 0; i < 500 && server->subscriptionsOf(user).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (server->subscriptionsOf(user).empty())
            fail("no subscription");
    }
    ~Rig() {
        receiver->UnSubscribe(&grid->Model());
        receiver.reset();
        client->Free();
    }
    void publish() {
        const std::string id = std::to_string(next++);
        server->publishToSubscribers(
            2, {{2003, {"bench"}}},
            NimraServer::publishRecord({{2003, {"bench"}}, {2001, {id}}, {2007, {"title " + id}}}));
    }
    // `count` records at `perSecond`; returns the main thread's pump time in seconds.
    double run(int count, int perSecond) {
        const long want = expected + count;
        const double pumping = bench::PacedRun(
            count, perSecond, [&] { publish(); }, [&] { return grid->Model().Messages().pump(); },
            [&] { return expected >= want; });
        if (expected != want)
            fail("a pushed item was lost");
        if (!inOrder)
            fail("pushed items arrived out of publish order");
        if (grid->VisibleNodeCount() != kRows)
            fail("the grid does not show a full page");
        return pumping;
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_PushesIntoRollingGrid(benchmark::State& state) {
    Rig& r = rig();
    r.run(200, 2000);  // the check, untimed
    double total = 0;
    long items = 0;
    for (auto _ : state) {
        const double t = r.run(kPerSecond * kSeconds, kPerSecond);
        total += t;
        items += kPerSecond * kSeconds;
        state.SetIterationTime(t);
    }
    state.counters["us_per_item"] = total / double(items) * 1e6;
}
BENCHMARK(BM_PushesIntoRollingGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BaselineRebuildRows(benchmark::State& state) {
    TZrIIGrid grid;
    grid.Model().PageCount = kRows;
    for (int i = 0; i < kRows; ++i)
        grid.Model().ShowPushed(grid.Model().PushGeneration(), std::make_unique<TZrIINewsInfo>());
    if (grid.VisibleNodeCount() != kRows)
        fail("the baseline grid is not full");
    for (auto _ : state) {
        grid.SyncRows();
        benchmark::DoNotOptimize(grid.VisibleNodeCount());
    }
}
BENCHMARK(BM_BaselineRebuildRows);

}  // namespace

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

#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/contracts/ICache.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "nimraclient/include/NimraClient.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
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
    testkit::TempDir xdg{"ii-bench"};
    std::string privateKey, publicKey;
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
        if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
            fail("no key pair");
        setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
        xdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey));
        IILog().SetFolder(xdg.path() / "log");
        server = std::make_unique<NimraServer>(privateKey);
        void* lib = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        auto create = lib ? reinterpret_cast<void (*)(std::int32_t, std::int32_t, IBaseNimraClient**)>(
                                dlsym(lib, "CreateBaseNimraClient"))
                          : nullptr;
        if (!create)
            fail("no client library");
        IBaseNimraClient* raw = nullptr;
        create(2, 0, &raw);
        client = ZrPtr<IBaseNimraClient>::adopt(raw);
        client->SetNimraAddress("127.0.0.1");
        client->SetNimraPort(server->port());
        client->SetUserID("bench");
        client->SetSessionId("s");
        if (!client->Connect(false))
            fail("no connection");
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
        double pumping = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto pump = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const std::size_t ran = grid->Model().Messages().pump();
            pumping += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            return ran;
        };
        for (int i = 0; i < count; ++i) {
            publish();
            // Paced: record i goes out i / perSecond seconds after the start.
            const auto due = start + std::chrono::microseconds(1000000LL * (i + 1) / perSecond);
            while (std::chrono::steady_clock::now() < due)
                if (pump() == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (expected < want && std::chrono::steady_clock::now() < deadline)
            if (pump() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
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

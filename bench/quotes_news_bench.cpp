// The push-news adapter under a stream of pushes (target: every item stored
// and delivered, main-thread time per delivery under 0.5 ms) and one step of
// the ticker's animation (target: under 0.2 ms). Beside them, as the
// machine's baseline, copying a store's worth of items.
//
// Pushes go from a loopback messaging server through the real client library
// to one sector that 10 widgets watch; the timed part is the main thread's
// delivery (the adapter's pump). Before timing the work is checked: a first
// batch must reach every widget whole. A failed check stops the program.

#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "nimraclient/include/NimraClient.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "quotes/news/NewsTickerModel.h"
#include "quotes/news/uNewsNimraAdapter.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace quotes::news;
using testkit::NimraServer;

namespace {

constexpr int kWidgets = 10;
constexpr int kBatch = 1000;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_quotes_news: %s\n", what);
    std::exit(1);
}

std::string str16(const std::string& s) { return NimraServer::wordBytes(std::uint16_t(s.size())) + s; }

std::string record(int i) {
    return NimraServer::wordBytes(3) + NimraServer::wordBytes(2007) + NimraServer::wordBytes(1) +
           str16("title " + std::to_string(i)) + NimraServer::wordBytes(2008) + NimraServer::wordBytes(1) +
           str16("2024-01-05 10:30:00") + NimraServer::wordBytes(2010) + NimraServer::wordBytes(1) +
           str16("http://news.example/" + std::to_string(i));
}

struct Rig {
    testkit::TempDir xdg{"news-bench"};
    std::string privateKey, publicKey;
    std::unique_ptr<NimraServer> server;
    ZrPtr<IBaseNimraClient> client;
    ZrPtr<TNewsNimraAdapter> adapter;
    std::uint32_t user = 0;
    std::uint16_t subNo = 0;
    long delivered = 0;

    Rig() {
        if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
            fail("no key pair");
        setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
        xdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey));
        const auto config =
            xdg.write("etc/HQ/NimraNewsConfig.xml", "<r><s caption='A'><q Name='2007' ValuePut='x'/></s></r>");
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
        user = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));
        adapter = zrMake<TNewsNimraAdapter>(client, config);
        for (int w = 0; w < kWidgets; ++w) {
            std::int32_t id = 0;
            adapter->AddNimraNewsWidget(
                [this](const TGPScrollNewsList& l, const std::string&) { delivered += long(l.size()); }, id);
            adapter->Subscibe("A", id);
        }
        for (int i = 0; i < 500 && server->subscriptionsOf(user).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (server->subscriptionsOf(user).empty())
            fail("no subscription");
        subNo = server->subscriptionsOf(user)[0];
    }
    ~Rig() {
        adapter.reset();
        client->Free();
    }
    // Pushes a batch; returns the main thread's pump time in seconds.
    double batch() {
        const long want = delivered + long(kBatch) * kWidgets;
        for (int i = 0; i < kBatch; ++i)
            server->push(user, subNo, record(i));
        double pumping = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (delivered < want && std::chrono::steady_clock::now() < deadline) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::size_t ran = adapter->Pump();
            pumping += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (ran == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (delivered != want)
            fail("a pushed item was not delivered to every widget");
        return pumping;
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_PushedItemsDelivered(benchmark::State& state) {
    Rig& r = rig();
    r.batch();  // the check, untimed
    double total = 0;
    for (auto _ : state) {
        const double t = r.batch();
        total += t;
        state.SetIterationTime(t);
    }
    // One pushed item reaches all 10 widgets in one message.
    const double items = double(kBatch) * double(state.iterations());
    state.counters["us_per_item"] = total / items * 1e6;
    state.counters["us_per_widget_delivery"] = total / (items * kWidgets) * 1e6;
}
BENCHMARK(BM_PushedItemsDelivered)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TickerFadeStep(benchmark::State& state) {
    TNewsTickerItems items;
    TGPScrollNewsItem item;
    item.Title = "t";
    item.URL = "http://n.example/";
    items.Add(item, kTickerPushItems);
    TNewsTickerAnimation a(0x15BFFF, {});
    a.SetScrollDirection(TScrollDirection::SdWeak);
    a.FirstShow({4, 0, 300, 20});
    a.OnChangeNewsTimer(items);
    a.OnScrollTimer();
    if (a.Color() != 0x09B3F3u)
        fail("the fade did not step");
    for (auto _ : state) {
        a.OnScrollTimer();
        benchmark::DoNotOptimize(a.Color());
    }
}
BENCHMARK(BM_TickerFadeStep);

void BM_BaselineCopyStore(benchmark::State& state) {
    TGPScrollNewsList store(kNewsStoreSize);
    for (std::size_t i = 0; i < store.size(); ++i)
        store[i].Title = "title " + std::to_string(i);
    for (auto _ : state) {
        TGPScrollNewsList copy = store;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BaselineCopyStore);

}  // namespace

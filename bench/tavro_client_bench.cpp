// Small quote pushes from a loopback server's write to the host callback:
// socket, receive thread, frame ring, dispatch thread, decoding, the local
// store and the summary.
#include "bench/TavroLoopback.h"
#include "tavro/client/TavroClient.h"

#include "platform/paths/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

namespace q = testkit::quote;

std::atomic<int64_t> quotes{0};

void onEvent(int32_t code, void*, void*) {
    if (code == 64)
        quotes.fetch_add(1, std::memory_order_release);
}

// 600000.SH with one price (field 3); no request id.
std::string smallQuote(uint32_t price) {
    return q::frame(q::type(64) + q::packedUInt(1) + std::string("\xBC\x80", 2) + q::packedUInt(1) + q::packedUInt(3) +
                    q::packedUInt(price));
}

// False when the quotes did not all arrive (the work was not done).
bool waitQuotes(int64_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (quotes.load(std::memory_order_acquire) < n)
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::yield();
    return true;
}

// A client connected to a bare listener, in a temporary user folder.
struct RawRig {
    testkit::TempDir dir;
    bench::LoopbackWriter server;
    std::unique_ptr<tavro::CTavroClient> client;
    bool connected = false;
    RawRig() {
        platform::paths::setInstallRoot(dir.path() / "install");
        platform::paths::setUserDir(dir.path() / "user");
        client = std::make_unique<tavro::CTavroClient>();
        ConnectInfo info{};
        info.serverCount = 1;
        std::snprintf(info.servers, sizeof info.servers, "%s", server.address().c_str());
        info.idCount = 1;
        info.ids[0] = 5;
        client->Initialize(&onEvent, nullptr);
        client->Connect(&info);
        connected = server.accept() && testkit::waitFor([&] { return client->connected(); });
        quotes = 0;
    }
    ~RawRig() {
        client.reset();
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
    }
    bool write(const std::string& bytes) { return server.write(bytes); }
};

void BM_QuotePushThroughput(benchmark::State& state) {
    RawRig rig;
    if (!rig.connected) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::string batch;
    const int perBatch = 10000;
    for (int i = 0; i < perBatch; ++i)
        batch += smallQuote(1000 + static_cast<uint32_t>(i));
    int64_t total = 0;
    for (auto _ : state) {
        total += perBatch;
        if (!rig.write(batch) || !waitQuotes(total)) {
            state.SkipWithError("the quotes did not all arrive");
            return;
        }
    }
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_QuotePushThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

// One push at a time: the time from the server's write to the callback.
void BM_QuotePushLatency(benchmark::State& state) {
    RawRig rig;
    if (!rig.connected) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const std::string one = smallQuote(1050);
    int64_t total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!rig.write(one) || !waitQuotes(++total)) {
            state.SkipWithError("the quote did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_QuotePushLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

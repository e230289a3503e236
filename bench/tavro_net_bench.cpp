// The receive side of the market-data transport: framing alone, and small
// quote pushes from a loopback writer through the socket, the receive
// thread and the frame ring to the dispatch side.
#include "bench/TavroLoopback.h"
#include "tavro/transport/ConnectSettings.h"
#include "tavro/transport/FrameRing.h"
#include "tavro/transport/HQSocket.h"
#include "testkit/QuoteServer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

namespace q = testkit::quote;

// A small quote push: type 3 and a few packed fields (about 20 bytes).
std::string smallQuote(uint32_t i) {
    return q::frame(q::type(3) + q::packedUInt(i) + q::packedInt64(1234567) + q::packedInt64(-42) +
                    q::packedUInt(600000) + q::text("600000"));
}

void BM_Framing(benchmark::State& state) {
    std::string stream;
    for (uint32_t i = 0; stream.size() < 1 << 20; ++i)
        stream += smallQuote(i);
    tavro::FrameAssembler framing;
    int64_t frames = 0;
    tavro::FrameAssembler::Sink sink{[] {},
                                     [&](int, const uint8_t*, size_t) {
                                         ++frames;
                                         return true;
                                     }};
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += 4096)
            framing.feed(reinterpret_cast<const uint8_t*>(stream.data()) + at,
                         std::min<size_t>(4096, stream.size() - at), sink);
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(static_cast<int64_t>(stream.size()) * state.iterations());
}
BENCHMARK(BM_Framing);

// Fed by a writer that writes at once: with the quote test server's 5 ms
// write tick, 2,000 and 20,000 frames took the same 5 ms.
void BM_LoopbackQuotes(benchmark::State& state) {
    const int kBatch = static_cast<int>(state.range(0));
    bench::LoopbackWriter server;
    tavro::FrameRing ring;
    std::mutex m;
    std::condition_variable cv;
    std::atomic<int64_t> taken{0};
    tavro::CHQSocket t;
    t.SetFrameRing(&ring);
    // The dispatch side takes each frame as its report arrives.
    t.SetDispatchTarget([&](tavro::TransportEvent event, int slot, int64_t) {
        if (event != tavro::TransportEvent::Frame)
            return;
        ring.take(slot);
        if (++taken % 1000 == 0) {
            std::lock_guard lock(m);
            cv.notify_all();
        }
    });
    tavro::CHQConnectSettings s;
    s.serverText = server.address();
    s.ParseServerList();
    t.Configure(s, true);
    if (t.Open() != 0 || !server.accept()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::string batch;
    for (int i = 0; i < kBatch; ++i)
        batch += smallQuote(static_cast<uint32_t>(i));
    for (auto _ : state) {
        const int64_t target = taken + kBatch;
        bool arrived = server.write(batch);
        std::unique_lock lock(m);
        arrived = arrived && cv.wait_for(lock, std::chrono::seconds(10), [&] { return taken >= target; });
        if (!arrived) {
            state.SkipWithError("the frames did not all arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    t.Close();
}
BENCHMARK(BM_LoopbackQuotes)->Arg(2000)->Arg(20000)->UseRealTime();

}  // namespace

// Throughput of the quote-server wire: decoding real-time quote messages,
// a compressed history message, and building subscription requests.
#include "tavro/DecodedPacket.h"
#include "tavro/FrameReader.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/tests/WireWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using tavro::test::Wire;

// Codes as the wire carries them: Shanghai and Shenzhen classes, Hong Kong,
// and futures as text.
void writeCode(Wire& w, int i) {
    switch (i % 4) {
        case 0: w.u(60 + i % 10).u(static_cast<uint32_t>(i % 100)); break;  // 6000xx.SH
        case 1: w.u(30 + i % 10).u(static_cast<uint32_t>(i % 100)); break;  // 0000xx.SZ
        case 2: w.u(70 + i % 10).u(static_cast<uint32_t>(i % 100)); break;  // 00xx.HK
        default: w.code("IF1406.CFE"); break;
    }
}

// A push (type 64) of `securities` securities with a level-5 quote each:
// time, last/open/high/low, volume, amount, five bid and five ask prices
// and volumes, and a few statistics; price fields move by small deltas as
// in a real feed.
std::string pushMessage(std::mt19937& rng, int securities) {
    Wire w;
    w.u(static_cast<uint32_t>(securities));
    for (int s = 0; s < securities; ++s) {
        writeCode(w, static_cast<int>(rng() % 400));
        const uint32_t price = 1000 + rng() % 90000;
        w.u(29);
        w.u(2).time(9 + static_cast<int>(rng() % 6), static_cast<int>(rng() % 60), static_cast<int>(rng() % 60));
        for (uint32_t id : {3u, 4u, 5u, 6u, 7u})
            w.u(id).u(price + rng() % 50);
        w.u(8).s(static_cast<int64_t>(rng() % 100000000));
        w.u(10).s(static_cast<int64_t>(rng() % 4000000000u) * 100);
        for (uint32_t id = 11; id <= 20; ++id)  // bid and ask prices
            w.u(id).u(price - 10 + (id - 11) * 2);
        for (uint32_t id = 21; id <= 30; ++id)  // bid and ask volumes
            w.u(id).u(rng() % 500000);
        w.u(59).s(static_cast<int64_t>(rng() % 100000));
        w.u(129).s(static_cast<int64_t>(rng() % 10000));
    }
    return w.frame(64, rng() % 1000);
}

struct Frames {
    std::vector<std::string> frames;
    size_t bytes = 0;
};

const Frames& realtimeMix() {
    static const Frames f = [] {
        Frames out;
        std::mt19937 rng(7);
        for (int i = 0; i < 2000; ++i) {
            out.frames.push_back(pushMessage(rng, 1 + static_cast<int>(rng() % 8)));
            out.bytes += out.frames.back().size();
        }
        return out;
    }();
    return f;
}

void BM_DecodeRealtimeQuotes(benchmark::State& state) {
    const Frames& f = realtimeMix();
    for (auto _ : state) {
        for (const auto& frame : f.frames) {
            int32_t type;
            uint32_t id;
            void* obj = tavro::DecodeFrame(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), &type, &id);
            benchmark::DoNotOptimize(obj);
            tavro::FreeDecoded(obj, type);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.frames.size()));
}
BENCHMARK(BM_DecodeRealtimeQuotes);

// The baseline: a bare loop over packed numbers of mixed lengths.
void BM_PackedNumbersBareLoop(benchmark::State& state) {
    std::mt19937 rng(3);
    Wire w;
    for (int i = 0; i < 200000; ++i)
        w.u(rng() % 4 == 0 ? rng() % 100000000 : rng() % 1000);
    const std::string& b = w.bytes();
    for (auto _ : state) {
        tavro::CFrameReader r(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        uint64_t sum = 0;
        while (r.position < r.end)
            sum += tavro::ReadPackedUInt(r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.size()));
}
BENCHMARK(BM_PackedNumbersBareLoop);

// A year of daily bars (type 3, 2000 rows) compressed into type 54.
void BM_DecodeCompressedHistory(benchmark::State& state) {
    std::mt19937 rng(11);
    const int rows = 2000;
    Wire w;
    w.raw("\xBC\x80").u(2).u(33).u(rows);
    w.u(20100104);
    for (int i = 1; i < rows; ++i)
        w.u(1 + (rng() % 7 == 0 ? 2 : 0));
    w.u(1000);
    for (int i = 0; i < rows; ++i)
        w.s(static_cast<int64_t>(rng() % 41) - 20).u(rng() % 60).u(rng() % 30).u(rng() % 20);
    for (int i = 0; i < rows; ++i)
        w.s(static_cast<int64_t>(rng() % 2000000) - 1000000);
    for (int i = 0; i < rows; ++i)
        w.s(static_cast<int64_t>(rng() % 200000000) - 100000000);
    const std::string inner = w.frame(3, 5);
    const std::string frame = tavro::test::compressedFrame(inner);
    for (auto _ : state) {
        int32_t type;
        uint32_t id;
        void* obj = tavro::DecodeFrame(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), &type, &id);
        benchmark::DoNotOptimize(obj);
        tavro::FreeDecoded(obj, type);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["inflated_MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * inner.size()) / 1e6,
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeCompressedHistory);

// A subscription change adding 50 securities with 12 item ids each.
void BM_EncodeSubscription(benchmark::State& state) {
    std::vector<tavro::SymbolRecord> recs(50);
    for (size_t i = 0; i < recs.size(); ++i) {
        std::snprintf(recs[i].code, sizeof recs[i].code, "%06zu.SH", 600000 + i * 7);
        uint16_t ids[12];
        for (int k = 0; k < 12; ++k)
            ids[k] = static_cast<uint16_t>(2 + (k * 5 + i) % 60);
        recs[i].SetIds(ids, 12);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        tavro::PacketPtr p = tavro::BuildSubscribeMessage(recs.data(), static_cast<int32_t>(recs.size()), nullptr, 0);
        bytes += static_cast<size_t>(p->GetLength());
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EncodeSubscription);

}  // namespace

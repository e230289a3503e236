// Throughput of the quote-server wire: decoding real-time quote messages,
// a compressed history message, and building subscription requests.
#include "bench/TavroFrames.h"
#include "tavro/DecodedPacket.h"
#include "tavro/FrameReader.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::Frames;
using bench::realtimeMix;
using tavro::test::Wire;

void BM_DecodeRealtimeQuotes(benchmark::State& state) {
    const Frames& f = realtimeMix();
    for (auto _ : state) {
        for (const auto& frame : f.frames) {
            int32_t type;
            uint32_t id;
            void* obj = tavro::DecodeFrame(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), &type, &id);
            // A mix that stopped decoding would measure the error path.
            if (!obj) {
                state.SkipWithError("a frame of the mix does not decode");
                return;
            }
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

// Decodes `frame` once per iteration; false (and the benchmark stopped)
// when it does not give the daily bars.
bool decodeHistoryEach(benchmark::State& state, const std::string& frame) {
    for (auto _ : state) {
        int32_t type;
        uint32_t id;
        void* obj = tavro::DecodeFrame(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), &type, &id);
        if (!obj || type != tavro::kTypeDailyBars) {
            state.SkipWithError("the history does not decode");
            return false;
        }
        benchmark::DoNotOptimize(obj);
        tavro::FreeDecoded(obj, type);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    return true;
}

// The 2,000 daily bars compressed into type 54 (about 24 KB inflated).
void BM_DecodeCompressedHistory(benchmark::State& state) {
    const std::string inner = bench::yearsOfDailyBars();
    const std::string frame = tavro::test::compressedFrame(inner);
    if (!decodeHistoryEach(state, frame))
        return;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
    state.counters["inflated_MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * inner.size()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeCompressedHistory);

// The baselines of the one above: zlib's own inflate of the same body into a
// buffer made once, and the decoding of the inner frame as it arrives
// uncompressed. Decoding type 54 costs their sum plus what it adds itself.
void BM_InflateCompressedHistoryZlibOnly(benchmark::State& state) {
    const std::string inner = bench::yearsOfDailyBars();
    const std::string frame = tavro::test::compressedFrame(inner);
    // The zlib stream lies behind the length prefix (its last byte has the
    // high bit set) and the one-byte type, before the checksum byte.
    size_t body = 0;
    while (!(static_cast<uint8_t>(frame[body]) & 0x80))
        ++body;
    body += 2;
    std::string out(inner.size(), '\0');
    for (auto _ : state) {
        uLongf n = out.size();
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(frame.data() + body),
                       frame.size() - body - 1) != Z_OK ||
            n != inner.size()) {
            state.SkipWithError("the body does not inflate");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_InflateCompressedHistoryZlibOnly);

void BM_DecodeUncompressedHistory(benchmark::State& state) { decodeHistoryEach(state, bench::yearsOfDailyBars()); }
BENCHMARK(BM_DecodeUncompressedHistory);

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

// Turning decoded real-time messages into the packages the main program
// receives: the interface library's work per message on the client's
// thread, on top of decoding.
#include "bench/TavroFrames.h"
#include "tavro/MessageDecoder.h"
#include "tavroint/Packages.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The frames are decoded once, before the timed loop, so a pass measures BuildPackages without the
// decoding. The same decoded messages serve each pass.
void BM_PackagesFromRealtimeQuotes(benchmark::State& state) {
    const bench::Frames& f = bench::realtimeMix();
    std::vector<std::unique_ptr<tavro::DecodedMessage>> decoded;
    for (const auto& frame : f.frames) {
        decoded.push_back(
            std::make_unique<tavro::DecodedMessage>(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
        // A frame that failed to decode has no message to build from, so the run ends here, before
        // the loop asks any entry for its type.
        if (!decoded.back()->ok()) {
            state.SkipWithError("a frame of the mix does not decode");
            return;
        }
    }
    for (auto _ : state) {
        for (const auto& m : decoded) {
            // The packages are a local of the inner loop, so releasing them is timed together with
            // building them.
            auto packages = tavroint::BuildPackages(m->type(), m->as<tavro::CDecodedPacket>());
            benchmark::DoNotOptimize(packages.data());
        }
    }
    // An item is one decoded message, however many packages it gives; the bytes are those of the
    // encoded frames, so the rate compares with the decoding benchmark's.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(decoded.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_PackagesFromRealtimeQuotes);

// One message holds the whole history here, so an item per second is a full set of bars turned
// into packages.
void BM_PackagesFromDailyBars(benchmark::State& state) {
    const std::string frame = bench::yearsOfDailyBars();
    tavro::DecodedMessage m(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
    if (!m.ok()) {
        state.SkipWithError("the bars do not decode");
        return;
    }
    for (auto _ : state) {
        auto packages = tavroint::BuildPackages(m.type(), m.as<tavro::CDecodedPacket>());
        benchmark::DoNotOptimize(packages.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackagesFromDailyBars);

}  // namespace

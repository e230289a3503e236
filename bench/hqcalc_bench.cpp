// Each built-in indicator over 1,000,000 daily bars, in bars per second, with
// the common parameter sets; and the averaging helpers alone. Every
// computation is linear in the bars: compare a period of 10 with 100 to see
// that the cost does not grow with the window.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hqcalc/SeriesHelpers.h"
#include "hqcalc/uZrIndicaParams.h"

namespace {

using namespace hqcalc;

constexpr std::size_t kBars = 1000000;

const TZrStockHistoryData& bars() {
    static const TZrStockHistoryData h = [] {
        TZrStockHistoryData d;
        uint64_t s = 42;
        auto next = [&] {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<double>((s >> 33) % 1000000) / 1000000.0;
        };
        double close = 20;
        for (std::size_t i = 0; i < kBars; ++i) {
            const double open = close;
            close = std::max(1.0, close + std::round((next() - 0.5) * 80) / 100);
            const double hi = std::max(open, close) + std::round(next() * 30) / 100;
            const double lo = std::min(open, close) - std::round(next() * 30) / 100;
            const double vol = std::round(next() * 5e6) + 1e5;
            d.DateTime.push_back(static_cast<double>(i));
            d.TodayOpen.push_back(open);
            d.TodayHigh.push_back(hi);
            d.TodayLow.push_back(lo);
            d.TodayClose.push_back(close);
            d.Volume.push_back(vol);
            d.Amount.push_back(vol * close);
        }
        d.PrevClose.assign(kBars, 0);
        d.Settle.assign(kBars, 0);
        d.Position.assign(kBars, 0);
        return d;
    }();
    return h;
}

void run(benchmark::State& state, const std::function<void(const TZrStockHistoryData&, TArrayArrayDouble&)>& fn) {
    const auto& h = bars();
    // The lines are computed into the same storage every time, as a chart
    // that recomputes its indicator does: the figure is the computation's,
    // not the first touch of fresh memory.
    static TArrayArrayDouble out;
    for (auto _ : state) {
        fn(h, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBars));
}

void BM_SimpleMovingAverage(benchmark::State& state) {
    const auto& c = bars().TodayClose;
    std::vector<double> y(c.size());
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        SimpleMovingAverage(c, y, n, 0, static_cast<int32_t>(c.size()));
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBars));
}
BENCHMARK(BM_SimpleMovingAverage)->Arg(10)->Arg(100);

void BM_ExpMovingAverage(benchmark::State& state) {
    const auto& c = bars().TodayClose;
    std::vector<double> y(c.size());
    for (auto _ : state) {
        ExpMovingAverage(c, y, 12, 0, static_cast<int32_t>(c.size()) - 1);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBars));
}
BENCHMARK(BM_ExpMovingAverage);

#define INDICATOR(label, call)                                                         \
    void BM_##label(benchmark::State& state) {                                         \
        const int32_t p = static_cast<int32_t>(state.range(0));                        \
        (void)p;                                                                       \
        run(state, [p](const TZrStockHistoryData& h, TArrayArrayDouble& r) { call; }); \
    }

INDICATOR(MACD, ComputeMACD(h, 12, 26, 9, r))
INDICATOR(MTM, ComputeMTM(h, p, 6, r))
INDICATOR(ROC, ComputeROC(h, p, 6, r))
INDICATOR(BIAS, ComputeBIAS(h, p / 2, p, 2 * p, r))
INDICATOR(B3612, ComputeB3612(h, r))
INDICATOR(OSC, ComputeOSC(h, p, 6, r))
INDICATOR(DMA, ComputeDMA(h, p, 5 * p, r))
INDICATOR(TRIX, ComputeTRIX(h, p, 9, r))
INDICATOR(BOLL, ComputeBOLL(h, p, 2, r))
INDICATOR(TREND, ComputeTREND(h, p, 5, 3, r))
INDICATOR(CHAIKIN, ComputeCHAIKIN(h, 3, p, r))
INDICATOR(MASS, ComputeMASS(h, 9, p, r))
INDICATOR(KDJ, ComputeKDJ(h, p, r))
INDICATOR(SLOWKD, ComputeSLOWKD(h, p, 3, 3, 5, r))
INDICATOR(WR, ComputeWR(h, p, r))
INDICATOR(RSI, ComputeRSI(h, p / 2, p, r))
INDICATOR(PSY, ComputePSY(h, p, r))
INDICATOR(CCI, ComputeCCI(h, p, r))
INDICATOR(DMI, ComputeDMI(h, p, r))
INDICATOR(BRAR, ComputeBRAR(h, p, r))
INDICATOR(CR, ComputeCR(h, p, 10, 20, 40, 62, r))
INDICATOR(VR, ComputeVR(h, p, 6, r))
INDICATOR(OBV, ComputeOBV(h, r))
INDICATOR(EMV, ComputeEMV(h, p, 9, r))
INDICATOR(TAPI, ComputeTAPI(h, p, r))
INDICATOR(WVAD, ComputeWVAD(h, p, r))
INDICATOR(ASI, ComputeASI(h, r))
INDICATOR(SAR, ComputeSAR(h, p, r))
INDICATOR(TWR, ComputeTWR(h, p, r))

BENCHMARK(BM_MACD)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MTM)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ROC)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BIAS)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_B3612)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OSC)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DMA)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TRIX)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BOLL)->Arg(26)->Arg(260)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TREND)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CHAIKIN)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MASS)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KDJ)->Arg(9)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SLOWKD)->Arg(9)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WR)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RSI)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PSY)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CCI)->Arg(14)->Arg(140)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DMI)->Arg(14)->Arg(140)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BRAR)->Arg(26)->Arg(260)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CR)->Arg(26)->Arg(260)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VR)->Arg(26)->Arg(260)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OBV)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EMV)->Arg(14)->Arg(140)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TAPI)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WVAD)->Arg(24)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ASI)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SAR)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TWR)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

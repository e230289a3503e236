// The indicator engine over 1,000,000 daily bars, measured as a chart calls
// it: through the engine's entry point, each call allocating its own output.
// The usual sets (MA 5/10/20/60, EMA 12, MACD 12/26/9, KDJ 9, RSI 14,
// BOLL 20/2) come first. MA is timed beside two floors in the same
// iterations: the fastest form of the same average we know (the running
// sum's operations in the same order, four bars to a 256-bit vector, so the
// same bits; target: MA at 0.8 of its speed or more) and a copy of the
// closes (the least any line computed from them costs). The three write in
// turn into one line allocated and faulted in before timing, so their
// ratios compare the work on the same warm pages at the same alignment;
// what a fresh line costs shows in the engine's cases below.
// Every indicator's target is 100 million bars a second or more;
// then every built-in indicator at its common period and at ten times it
// (the cost must not grow with the window).
//
// A fresh output costs what the allocator makes it cost: memory the process
// freed before, or new pages from the kernel, whose first touch can outweigh
// the computation (glibc's thresholds for handing memory back slide with the
// process's history). Compare with another library under the same allocator
// settings (GLIBC_TUNABLES for both), and read the _InPlace figures for the
// computation alone.
//
// Before any timing the outputs are checked: line count and sizes, every line
// computed, and values against the window-by-window reference of the tests.
// A wrong result stops the program with an error.
//
// --write_bars=<file> writes the bars (open, high, low, close, volume,
// amount: each column n little-endian doubles, one after another) and exits,
// so another library can be measured on the same bars.

#include "bench/BenchTargets.h"
#include "bench/BenchVerdict.h"
#include "platform/memory/Memory.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hqcalc/SeriesHelpers.h"
#include "hqcalc/SeriesKernels.h"
#include "hqcalc/tests/Reference.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"

namespace {

using namespace hqcalc;

constexpr std::size_t kBars = 1000000;
constexpr auto kN = static_cast<int32_t>(kBars);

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

using Set = std::array<int32_t, 5>;

// The engine as the quote data layer holds it: the bars shared, the
// parameter store beside it.
struct Engine {
    TZrIndicaParams store;
    TZrStaticIndicaCalcEngine engine;

    Engine() {
        engine.SetIndicaParam(&store);
        engine.SetHisData(std::shared_ptr<const TZrStockHistoryData>(&bars(), [](const TZrStockHistoryData*) {}));
    }

    void setParams(std::string_view name, const Set& p) {
        store.FindParamData(name);  // creates the set
        for (int32_t k = 0; k < 5; ++k)
            store.SetValue(name, k, p[static_cast<std::size_t>(k)]);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

// One output line of the bars' length, allocated at a cache line's boundary
// and faulted in when made, so that no timed write meets a fresh page.
class WarmLine {
public:
    WarmLine() : data_(static_cast<double*>(::operator new(kBars * sizeof(double), kAlign))) {
        std::fill_n(data_.get(), kBars, 0.0);
    }
    std::span<double> span() const { return {data_.get(), kBars}; }
    double* data() const { return data_.get(); }

private:
    static constexpr std::align_val_t kAlign{64};
    struct Free {
        void operator()(double* p) const { ::operator delete(p, kAlign); }
    };
    std::unique_ptr<double[], Free> data_;
};

// The chart's average line: the helper over the closes.
void movingAverage(int32_t n, std::span<double> y) { SimpleMovingAverage(bars().TodayClose, y, n, 0, kN); }

// The floor of the average line: the running sum of the helper with its
// operations in the same order (each step's four differences, their partial
// sums d0, d0+d1, (d0+d1)+d2 and (d0+d1)+(d2+d3), the four means and one
// add to the running sum), the partial sums formed inside one vector.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

[[gnu::target("avx2")]] void vectorWindow(const double* x, double* y, kernels::Index n, kernels::Index N) {
    double sum = 0.0;
    for (kernels::Index i = 0; i < N; ++i)
        sum += x[i];
    const double dN = static_cast<double>(N);
    y[N - 1] = sum / dN;
    const __m256d vN = _mm256_set1_pd(dN);
    kernels::Index i = N;
    for (; i + 4 <= n; i += 4) {
        const __m256d d = _mm256_sub_pd(_mm256_loadu_pd(x + i), _mm256_loadu_pd(x + i - N));
        const __m256d t = _mm256_add_pd(d, _mm256_permute4x64_pd(d, _MM_SHUFFLE(2, 2, 0, 0)));  // ., d0+d1, ., d2+d3
        const __m256d u = _mm256_blend_pd(d, t, 0b1010);                                        // d0, p1, d2, d2+d3
        const __m256d p = _mm256_blend_pd(u, _mm256_add_pd(u, _mm256_permute4x64_pd(u, 0x55)), 0b1100);
        _mm256_storeu_pd(y + i, _mm256_div_pd(_mm256_add_pd(_mm256_set1_pd(sum), p), vN));
        const __m128d hi = _mm256_extractf128_pd(p, 1);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    }
    for (; i < n; ++i) {
        sum += x[i] - x[i - N];
        y[i] = sum / dN;
    }
}

// The floor of the average line (the helper's own loop where the processor
// has no 256-bit vectors).
void vectorAverage(int32_t n, std::span<double> y) {
    const auto& c = bars().TodayClose;
    if (hasAvx2())
        vectorWindow(c.data(), y.data(), kN, n);
    else
        kernels::smaOf(c.data(), y.data(), kN, n);
}

void expAverage(int32_t n, std::span<double> y) { ExpMovingAverage(bars().TodayClose, y, n, 0, kN - 1); }

// The usual sets of the engine's indicators, with the reference for each.
struct Usual {
    const char* label;
    const char* name;
    Set params;
    ref::Lines (*reference)(const ref::B& b);
};
const Usual kUsual[] = {
    {"MACD_12_26_9", "MACD", {12, 26, 9}, [](const ref::B& b) { return ref::macd(b, 12, 26, 9); }},
    {"KDJ_9", "KDJ", {9, 3, 3}, [](const ref::B& b) { return ref::kdj(b, 9); }},
    // A second period of 0 leaves the second line empty: one RSI line.
    {"RSI_14",
     "RSI",
     {14},
     [](const ref::B& b) {
         return ref::Lines{ref::rsiLine(b, 14), {}};
     }},
    {"BOLL_20_2", "BOLL", {20, 2}, [](const ref::B& b) { return ref::boll(b, 20, 2); }},
};

// ---- Checks before timing ---------------------------------------------------

bool g_failed = false;

void fail(const std::string& what) {
    std::fprintf(stderr, "hqcalc bench: %s\n", what.c_str());
    g_failed = true;
}

// Each line of `got` has n values and agrees with the reference at a spread
// of bars (every 997th and the last), the last one computed; a line the
// reference leaves empty must be empty.
void checkLines(const std::string& what, const TArrayArrayDouble& got, const ref::Lines& want) {
    if (got.size() != want.size())
        return fail(what + ": " + std::to_string(got.size()) + " lines, expected " + std::to_string(want.size()));
    for (std::size_t k = 0; k < want.size(); ++k) {
        const std::string line = what + " line " + std::to_string(k);
        if (want[k].empty()) {
            if (!got[k].empty())
                fail(line + " should be empty");
            continue;
        }
        if (got[k].size() != kBars)
            return fail(line + ": " + std::to_string(got[k].size()) + " values, expected " + std::to_string(kBars));
        if (got[k].back() == 0.0 || !std::isfinite(got[k].back()))
            fail(line + " was not computed");
        std::vector<std::size_t> spots;
        for (std::size_t i = 0; i < kBars; i += 997)
            spots.push_back(i);
        spots.push_back(kBars - 1);
        for (const std::size_t i : spots) {
            const double w = want[k][i], g = got[k][i];
            if (!(std::fabs(g - w) <= 1e-9 * std::max(1.0, std::fabs(w)))) {
                fail(line + " bar " + std::to_string(i) + ": " + std::to_string(g) + ", reference " +
                     std::to_string(w));
                break;
            }
        }
    }
}

bool checkWork() {
    const ref::B b{bars()};
    const ref::Line c = ref::closes(b);
    for (const int32_t n : {5, 10, 20, 60}) {
        TDoubleDynArray ma(kBars), floor(kBars);
        movingAverage(n, ma);
        checkLines("MA " + std::to_string(n), {ma}, {ref::sma(c, n)});
        // The floor computes the same bits (the closes hold no NaN).
        vectorAverage(n, floor);
        if (floor != ma)
            fail("MA " + std::to_string(n) + ": the floor's bits differ from the line's");
    }
    TDoubleDynArray ema(kBars);
    expAverage(12, ema);
    checkLines("EMA 12", {ema}, {ref::ema(c, 12)});
    Engine& e = engine();
    for (const Usual& u : kUsual) {
        e.setParams(u.name, u.params);
        TArrayArrayDouble out;
        e.engine.CalcIndica(u.name, out);
        checkLines(u.label, out, u.reference(b));
    }
    return !g_failed;
}

// ---- Timings -------------------------------------------------------------------

void itemsPerBar(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBars));
}

// The same run's floor for a line computed from the closes: a copy of the
// million closes into a line (one read and one write a bar, the least any
// such line costs), with the loads and stores the average's own loop uses:
// the library's block copy switches to stores that bypass the cache for a
// block this large, which would time another kind of write.
[[gnu::target("avx2")]] void vectorCopy(const double* x, double* y, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(y + i, _mm256_loadu_pd(x + i));
    for (; i < n; ++i)
        y[i] = x[i];
}

void copyCloses(std::span<double> y) {
    const auto& c = bars().TodayClose;
    if (hasAvx2())
        vectorCopy(c.data(), y.data(), c.size());
    else
        std::copy(c.begin(), c.end(), y.begin());
}

void BM_Baseline_CopyCloses(benchmark::State& state) {
    const WarmLine y;
    for (auto _ : state) {
        copyCloses(y.span());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    itemsPerBar(state);
}
BENCHMARK(BM_Baseline_CopyCloses)->Unit(benchmark::kMillisecond);

// Not a floor: one add waiting on the last, bar after bar, so it shows the
// adder's latency (slower than the copy above).
void BM_SerialAddChain(benchmark::State& state) {
    const auto& c = bars().TodayClose;
    for (auto _ : state) {
        double s = 0;
        for (const double v : c)
            s += v;
        benchmark::DoNotOptimize(s);
    }
    itemsPerBar(state);
}
BENCHMARK(BM_SerialAddChain)->Unit(benchmark::kMillisecond);

// Bars a second over the target of 100 million (1 or more meets it), and
// its inverse as the verdict reads a target (below 1 meets it).
void barsTarget(benchmark::State& state, const bench::Timed& timed) {
    const double perSecond = 1000.0 * static_cast<double>(kBars) / timed.MsPerIteration(state);
    state.counters["Mbars_s"] = perSecond / 1e6;
    state.counters["x_100M"] = perSecond / 1e8;
    state.counters["x_target_100M"] = 1e8 / perSecond;
}

// A chart's average line. Its floors are timed in the same iterations, each
// after the line in turn and into the same warm line: x_floor is the vector
// form's time over the line's (0.8 or more meets the target for MA), x_copy
// the copy's. Each time is the quickest of its own over the iterations:
// contention for memory with the machine's other work only ever slows a
// pass, and it slows the copy, which is all memory traffic, far more than
// the line, so a median still moved with the machine's load. The figure
// reported is the line's alone.
using LineForm = void (*)(int32_t, std::span<double>);
void BM_Average(benchmark::State& state, LineForm line, LineForm floor) {
    const auto n = static_cast<int32_t>(state.range(0));
    const WarmLine y;
    using Duration = std::chrono::steady_clock::duration;
    const auto timeInto = [&y](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work(y.span());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
        return std::chrono::steady_clock::now() - start;
    };
    bench::Timed timed;
    Duration quickestLine = Duration::max(), quickestFloor = Duration::max(), quickestCopy = Duration::max();
    for (auto _ : state) {
        const Duration lineTime = timeInto([&](std::span<double> out) { line(n, out); });
        timed.Total += lineTime;
        state.SetIterationTime(std::chrono::duration<double>(lineTime).count());
        quickestLine = std::min(quickestLine, lineTime);
        if (floor)
            quickestFloor = std::min(quickestFloor, timeInto([&](std::span<double> out) { floor(n, out); }));
        quickestCopy = std::min(quickestCopy, timeInto(copyCloses));
    }
    itemsPerBar(state);
    barsTarget(state, timed);
    const auto over = [&](Duration d) {
        return static_cast<double>(d.count()) / static_cast<double>(quickestLine.count());
    };
    if (floor) {
        state.counters["x_floor"] = over(quickestFloor);
        state.counters["x_target_floor"] = 0.8 / over(quickestFloor);
    }
    state.counters["x_copy"] = over(quickestCopy);
}
BENCHMARK_CAPTURE(BM_Average, MA, movingAverage, vectorAverage)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Average, EMA, expAverage, nullptr)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond);

// One engine calculation per iteration. Fresh: into a new output, the previous
// one freed first, as each recomputation of a chart's indicator builds a new
// matrix. In place: over the previous output, as an indicator object
// recomputes its lines when the bars change (the computation alone).
void runEngine(benchmark::State& state, std::string_view name, const Set& p, bool fresh) {
    Engine& e = engine();
    e.setParams(name, p);
    TArrayArrayDouble out;
    bench::Timed timed;
    for (auto _ : state) {
        timed([&] {
            if (fresh)
                TArrayArrayDouble().swap(out);
            e.engine.CalcIndica(name, out);
            benchmark::DoNotOptimize(out.data());
        });
        if (out.empty()) {
            state.SkipWithError("the indicator computed no lines");
            break;
        }
    }
    itemsPerBar(state);
    barsTarget(state, timed);
}

// Every built-in indicator with its common parameters and with its periods
// ten times as long: the cost must not grow with the window.
struct Sweep {
    const char* name;
    Set common;
    Set wide;  // all zero for an indicator without periods
};
const Sweep kSweeps[] = {
    {"MACD", {12, 26, 9}, {120, 242, 90}},
    {"MTM", {12, 6}, {120, 6}},
    {"ROC", {12, 6}, {120, 6}},
    {"BIAS", {6, 12, 24}, {60, 120, 240}},
    {"B3612", {}, {}},
    {"OSC", {10, 6}, {100, 6}},
    {"DMA", {10, 50}, {100, 500}},
    {"TRIX", {12, 9}, {120, 9}},
    {"BOLL", {20, 2}, {200, 2}},
    {"TREND", {20, 5, 3}, {200, 5, 3}},
    {"CHAIKIN", {3, 10}, {3, 100}},
    {"MASS", {9, 25}, {9, 250}},
    {"KDJ", {9, 3, 3}, {90, 3, 3}},
    // KDJ's shortest window of running extremes, and one past a block of 512.
    {"KDJ", {17, 3, 3}, {600, 3, 3}},
    {"SLOWKD", {9, 3, 3, 5}, {90, 3, 3, 5}},
    {"WR", {10}, {100}},
    {"RSI", {6, 12}, {60, 120}},
    {"PSY", {12}, {120}},
    {"CCI", {14}, {140}},
    {"DMI", {14}, {140}},
    {"BRAR", {26}, {260}},
    {"CR", {26, 10, 20, 40, 62}, {260, 10, 20, 40, 62}},
    {"VR", {26, 6}, {260, 6}},
    {"OBV", {}, {}},
    {"EMV", {14, 9}, {140, 9}},
    {"TAPI", {6}, {60}},
    {"WVAD", {24}, {240}},
    {"ASI", {}, {}},
    {"SAR", {10}, {100}},
    {"TWR", {10}, {100}},
};

// "12,26,9" for the set 12, 26, 9, 0, 0.
std::string setLabel(const Set& p) {
    std::size_t used = p.size();
    while (used > 0 && p[used - 1] == 0)
        --used;
    std::string label;
    for (std::size_t k = 0; k < used; ++k) {
        if (k)
            label += ',';
        label += std::to_string(p[k]);
    }
    return label;
}

void registerEngineBenchmarks() {
    for (const Usual& u : kUsual) {
        for (const bool fresh : {true, false}) {
            const std::string label = std::string("BM_") + u.label + (fresh ? "" : "_InPlace");
            benchmark::RegisterBenchmark(
                label.c_str(), [u, fresh](benchmark::State& state) { runEngine(state, u.name, u.params, fresh); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.25);
        }
    }
    for (const Sweep& s : kSweeps) {
        for (const Set* p : {&s.common, &s.wide}) {
            if (p == &s.wide && s.wide == s.common)
                continue;
            const std::string args = setLabel(*p);
            const std::string label = std::string("BM_Engine_") + s.name + (args.empty() ? "" : "/" + args);
            benchmark::RegisterBenchmark(
                label.c_str(),
                [name = s.name, params = *p](benchmark::State& state) { runEngine(state, name, params, true); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.05);
        }
    }
}

bool writeBars(const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const auto& h = bars();
    bool ok = true;
    for (const auto* col : {&h.TodayOpen, &h.TodayHigh, &h.TodayLow, &h.TodayClose, &h.Volume, &h.Amount})
        ok = ok && std::fwrite(col->data(), sizeof(double), col->size(), f) == col->size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The terminal keeps freed storage in the process (platform::memory), so
    // an indicator recomputed on each update reuses it; measure it that way.
    platform::memory::keepFreedMemory();
    constexpr std::string_view kWrite = "--write_bars=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.substr(0, kWrite.size()) == kWrite) {
            if (writeBars(argv[i] + kWrite.size()))
                return 0;
            std::fprintf(stderr, "hqcalc bench: cannot write %s\n", argv[i] + kWrite.size());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!checkWork())
        return 1;
    registerEngineBenchmarks();
    const int verdict = bench::RunAndJudge();
    benchmark::Shutdown();
    return verdict;
}

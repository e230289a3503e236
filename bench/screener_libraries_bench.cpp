// The script libraries in a screening run: a formula calling MA(A, 20),
// EMA(A, 12) and StdDev(A) on a 250-element array, once per security over
// 5,000 securities (target: under 150 ms on one core), beside the same
// computation in plain C++ (the floor of the same run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchVerdict.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/ScreenerLibraries.h"

using namespace screener::engine;

namespace {

constexpr int kSecurities = 5000;
constexpr int kBars = 250;

// The 250 in GetArray is the last element, counted from 1, and must follow kBars if that changes.
const char* const kFormula =
    "function Screen(A);\n"
    "var m, e;\n"
    "begin\n"
    "  m := MA(A, 20); e := EMA(A, 12);\n"
    "  Result := (GetArray(m, 250) > GetArray(e, 250)) and (StdDev(A) > 1)\n"
    "end;\n";

// A price walk per security, different for each.
const std::vector<std::vector<double>>& prices() {
    // Built once and shared, so the native and script runs see the same prices. A walk depends on
    // s only through its remainders by 17, 7 and 3, so the pattern repeats every 357 securities.
    static const std::vector<std::vector<double>> p = [] {
        std::vector<std::vector<double>> all(kSecurities, std::vector<double>(kBars));
        for (int s = 0; s < kSecurities; ++s)
            for (int b = 0; b < kBars; ++b)
                all[s][b] = 10 + s % 17 + 3 * std::sin(0.05 * b * (1 + s % 7)) + 0.01 * b * (s % 3);
        return all;
    }();
    return p;
}

// The same formula in plain C++, as the libraries define it.
bool nativeScreen(const std::vector<double>& a) {
    const int n = 20;
    long double t = 0;
    double ma = 0;
    // Running sum for the 20-bar average. Early bars divide by the count so far, 5 at i = 4; from
    // i = 20 on, the price 20 bars back leaves the sum and the divisor stays 20.
    for (int i = 0; i < kBars; ++i) {
        t += a[i];
        if (i + 1 > n)
            t -= a[i - n];
        ma = static_cast<double>(t / (i + 1 > n ? n : i + 1));
    }
    // Seeded with the first price; the weights are 2 / (12 + 1) for the new price and 11 / 13 for
    // the old average.
    double ema = a[0];
    for (int i = 1; i < kBars; ++i)
        ema = static_cast<double>(2.0L / 13 * a[i] + 11.0L / 13 * ema);
    long double s1 = 0, s2 = 0;
    for (double x : a) {
        s1 += x;
        s2 += static_cast<long double>(x) * x;
    }
    // Sample deviation, dividing by 249 rather than 250.
    const double sd = std::sqrt(static_cast<double>((s2 - s1 * s1 / kBars) / (kBars - 1)));
    return ma > ema && sd > 1;
}

int expectedHits() {
    static const int hits = [] {
        int h = 0;
        for (const auto& a : prices())
            h += nativeScreen(a) ? 1 : 0;
        return h;
    }();
    return hits;
}

void BM_Baseline_NativeFormula(benchmark::State& state) {
    for (auto _ : state) {
        int hits = 0;
        for (const auto& a : prices())
            hits += nativeScreen(a) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        if (hits != expectedHits()) {
            state.SkipWithError("the native formula counted wrong");
            break;
        }
    }
}
BENCHMARK(BM_Baseline_NativeFormula)->Unit(benchmark::kMillisecond);

void BM_ScreeningFormula(benchmark::State& state) {
    registerStartupScreenerLibraries();
    // Converted ahead of the loop, so the timing covers the script calls and not the building of
    // the arrays.
    std::vector<Variant> arrays;
    for (const auto& a : prices()) {
        std::vector<Variant> items(a.begin(), a.end());
        arrays.push_back(Variant::ArrayOf(std::move(items)));
    }
    TQEZQLScripter s;
    s.SetSourceText(kFormula);
    s.Compile();
    const int expected = expectedHits();
    // If no security passed, or all did, a script returning a constant would match the count, so
    // the fixture must split them.
    if (expected == 0 || expected == kSecurities) {
        state.SkipWithError("the fixture screens nothing apart");
        return;
    }
    // The formula is compiled once; one iteration is 5,000 calls of Screen, and only the total of
    // hits is compared.
    for (auto _ : state) {
        int hits = 0;
        for (const Variant& a : arrays) {
            const THostArg args[] = {THostArg(a)};
            hits += ToBoolean(s.ExecuteSubroutine("Screen", args)) ? 1 : 0;
        }
        if (hits != expected) {
            state.SkipWithError("the script screened differently from the native formula");
            break;
        }
    }
    state.counters["securities"] = kSecurities;
}
BENCHMARK(BM_ScreeningFormula)->Unit(benchmark::kMillisecond);
// The initialiser's call is what matters here: it sets the 150 ms target under the benchmark's
// name, which must match the function registered above.
const bool kScreeningFormulaTarget = bench::TimeTarget("BM_ScreeningFormula", 150);

}  // namespace

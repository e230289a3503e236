#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// A case's figure beside its target and a baseline timed in the same run,
// as counters of the case: ms, target_ms, x_target (below 1 meets the
// target), baseline_ms and x_baseline.
namespace bench {

// The timed parts of the iterations, summed.
struct Timed {
    std::chrono::steady_clock::duration Total{};
    template <class F>
    void operator()(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        Total += std::chrono::steady_clock::now() - start;
    }
    double MsPerIteration(const benchmark::State& state) const {
        return std::chrono::duration<double, std::milli>(Total).count() /
               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
};

// The median milliseconds of `runs` calls of `work`, after one untimed call
// (first-use costs: fonts, caches, pages).
template <class F>
double MedianMs(int runs, F&& work) {
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

// A case's figure beside its target alone, where its floor is a case of its
// own (ms, target_ms, x_target).
inline void ReportTarget(benchmark::State& state, const Timed& timed, double targetMs) {
    const double ms = timed.MsPerIteration(state);
    state.counters["ms"] = ms;
    state.counters["target_ms"] = targetMs;
    state.counters["x_target"] = ms / targetMs;
}

inline void Report(benchmark::State& state, double ms, double targetMs, double baselineMs) {
    state.counters["ms"] = ms;
    state.counters["target_ms"] = targetMs;
    state.counters["x_target"] = ms / targetMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["x_baseline"] = baselineMs > 0 ? ms / baselineMs : 0;
}

}  // namespace bench

#pragma once

// What a benchmark with a target shares: the timed part of its iterations,
// summed, and the figure's ratio to the target as counters ("x_target"
// below 1 meets it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace bench {

struct TTimed {
    std::chrono::steady_clock::duration Total{};
    template <class F>
    void operator()(F AWork) {
        const auto start = std::chrono::steady_clock::now();
        AWork();
        Total += std::chrono::steady_clock::now() - start;
    }
};

inline void reportTarget(benchmark::State& AState, const TTimed& ATimed, double ATargetMs) {
    const double ms = std::chrono::duration<double, std::milli>(ATimed.Total).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(AState.iterations(), 1));
    AState.counters["target_ms"] = ATargetMs;
    AState.counters["x_target"] = ms / ATargetMs;
}

}  // namespace bench

// The expression library: compiling a quote field expression, and running
// it once per item (the hot path while quotes update).
#include <benchmark/benchmark.h>

#include "evalor/Expression.h"

namespace {

constexpr const char* kText = "涨幅 = (现价 - 昨收) / 昨收 * 100 + max(买一价, 卖一价) * 0";

void BM_ParseAndCompile(benchmark::State& state) {
    evalor::Expression e;
    for (auto _ : state) {
        e.parse(kText);
        benchmark::DoNotOptimize(e.compile());
    }
}
BENCHMARK(BM_ParseAndCompile);

void BM_RunPerItem(benchmark::State& state) {
    evalor::Expression e;
    e.parse(kText);
    e.compile();
    double price = 10;
    for (auto _ : state) {
        e.setVar(1, price);
        e.setVar(2, 9.5);
        e.setVar(3, 9.9);
        e.setVar(4, 10.1);
        benchmark::DoNotOptimize(e.run());
        benchmark::DoNotOptimize(e.var(0));
        price += 0.01;
    }
}
BENCHMARK(BM_RunPerItem);

}  // namespace

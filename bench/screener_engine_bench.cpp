// The script engine: the machine's instructions per second on a loop of
// about 1.5 million instructions (beside a native loop doing the same sums,
// the floor of the same run), and the compile time of a generated
// ten-condition plan script (about 180 lines).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "screener/engine/tests/PlanScript.h"
#include "screener/engine/tests/TestLibrary.h"

using namespace screener::engine;
using namespace screener::engine::testing;

namespace {

constexpr long kIterations = 115'000;  // 13 instructions each
const std::string kLoop =
    "i := 0; s := 0;\n"
    "while i < " +
    std::to_string(kIterations) +
    " do begin s := s + i; i := i + 1 end;\n"
    "Result := s";
constexpr double kSum = static_cast<double>(kIterations) * (kIterations - 1) / 2;

// The instructions one run executes, counted by wrapping every handler once.
std::int64_t countInstructions(TQEZQLScripter& s) {
    static std::unordered_map<const TSimplifiedCode*, TComputeProc> original;
    static std::int64_t count = 0;
    auto& code = s.CurrentScript()->Code();
    s.SolveAbsoluteAddressing();
    original.clear();
    for (TSimplifiedCode& c : code) {
        original[&c] = c.Compute;
        c.Compute = [](TQEVirtualMachine& m, TSimplifiedCode& c) {
            ++count;
            original[&c](m, c);
        };
    }
    count = 0;
    s.ExecuteSubroutine("");
    for (TSimplifiedCode& c : code)
        c.Compute = original[&c];
    return count;
}

void BM_Baseline_NativeLoop(benchmark::State& state) {
    for (auto _ : state) {
        double s = 0, i = 0;
        while (i < kIterations) {
            s = s + i;
            benchmark::DoNotOptimize(s);
            i = i + 1;
        }
        if (s != kSum) {
            state.SkipWithError("the native loop summed wrong");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kIterations * 13);
}
BENCHMARK(BM_Baseline_NativeLoop)->Unit(benchmark::kMillisecond);

void BM_MachineLoop(benchmark::State& state) {
    RegisterTestLibraryOnce();
    TQEZQLScripter s;
    s.SetSourceText(kLoop);
    s.Compile();
    if (s.ExecuteSubroutine("").rawDouble() != kSum) {
        state.SkipWithError("the script summed wrong");
        return;
    }
    const std::int64_t instructions = countInstructions(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.ExecuteSubroutine(""));
    state.counters["instructions"] = static_cast<double>(instructions);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * instructions);
}
BENCHMARK(BM_MachineLoop)->Unit(benchmark::kMillisecond);

// Compiling on a scripter kept for the purpose (the executor's case).
void BM_CompilePlan(benchmark::State& state) {
    RegisterTestLibraryOnce();
    TQEZQLScripter s;
    s.SetSourceText(GeneratedPlanScript(10));
    for (auto _ : state) {
        s.Compile();
        if (s.CurrentScript()->Code().size() < 200) {
            state.SkipWithError("the plan compiled to too little code");
            break;
        }
    }
}
BENCHMARK(BM_CompilePlan)->Unit(benchmark::kMillisecond);

// A new scripter per compilation (the plan check's case).
void BM_CreateAndCompilePlan(benchmark::State& state) {
    RegisterTestLibraryOnce();
    const std::string source = GeneratedPlanScript(10);
    for (auto _ : state) {
        TQEZQLScripter s;
        s.SetSourceText(source);
        s.Compile();
        if (s.CurrentScript()->Code().size() < 200) {
            state.SkipWithError("the plan compiled to too little code");
            break;
        }
    }
}
BENCHMARK(BM_CreateAndCompilePlan)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The benchmarks' verdict: every main runs its cases through RunAndJudge(),
// so a case stopped with an error (SkipWithError) or a counter named
// x_target... above 1 (a missed target) makes the program exit non-zero
// while the output stays what the flags chose.
namespace bench {

// Cases whose loop times exactly what their target covers name it here
// (a namespace-scope `const bool k... = bench::TimeTarget("BM_Case", 60);`):
// the verdict gives each run of the case target_ms and x_target, its real
// time per iteration over the target.
inline std::map<std::string, double>& TimeTargets() {
    static std::map<std::string, double> targets;
    return targets;
}
inline bool TimeTarget(const char* ACase, double AMs) {
    TimeTargets()[ACase] = AMs;
    return true;
}

class VerdictReporter : public benchmark::BenchmarkReporter {
public:
    VerdictReporter() : FShown(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& AContext) override { return FShown->ReportContext(AContext); }
    void ReportRuns(const std::vector<Run>& ARuns) override {
        std::vector<Run> runs = ARuns;
        for (Run& run : runs) {
            const auto target = TimeTargets().find(run.run_name.function_name);
            if (target == TimeTargets().end() || run.error_occurred)
                continue;
            const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            run.counters["target_ms"] = target->second;
            run.counters["x_target"] = ms / target->second;
        }
        for (const Run& run : runs)
            Judge(run);
        FShown->ReportRuns(runs);
    }
    void Finalize() override { FShown->Finalize(); }

    const std::vector<std::string>& Faults() const { return FFaults; }

private:
    void Judge(const Run& ARun) {
        if (ARun.error_occurred) {
            FFaults.push_back(ARun.benchmark_name() + " failed: " + ARun.error_message);
            return;
        }
        // Repeated cases are judged by their median, single runs by themselves.
        const bool judged = ARun.repetitions > 1 ? ARun.run_type == Run::RT_Aggregate && ARun.aggregate_name == "median"
                                                 : ARun.run_type == Run::RT_Iteration;
        if (!judged)
            return;
        for (const auto& [name, counter] : ARun.counters)
            if (name.rfind("x_target", 0) == 0 && counter.value > 1.0)
                FFaults.push_back(ARun.benchmark_name() + " missed its target: " + name + " " +
                                  std::to_string(counter.value));
    }

    std::unique_ptr<benchmark::BenchmarkReporter> FShown;
    std::vector<std::string> FFaults;
};

// Runs the cases the flags name; 0 when each did its work and met its
// targets, else 1 with each fault on stderr.
inline int RunAndJudge() {
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& fault : reporter.Faults())
        std::fprintf(stderr, "bench: %s\n", fault.c_str());
    return reporter.Faults().empty() ? 0 : 1;
}

}  // namespace bench

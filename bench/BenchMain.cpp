// The benchmarks' main: Google Benchmark's own, then the application object
// freed while the statics it uses still stand.
#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int verdict = bench::RunAndJudge();
    benchmark::Shutdown();
    bench::ReleaseApp();
    return verdict;
}

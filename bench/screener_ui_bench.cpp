#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screener/pages/ResultView.h"

// Sorting 5,000 result rows by a numeric column (every tenth cell empty), as
// a click on its header does; the rows are checked to be in order after each run.
static void BM_SortNumericResultColumn(benchmark::State& state) {
    std::vector<std::string> cells;
    for (int i = 0; i < 5000; ++i)
        cells.push_back(i % 10 == 0 ? std::string() : std::to_string((i * 7919) % 10007) + ".25");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> rows = cells;
        state.ResumeTiming();
        std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
            return screener::pages::CompareResultCells(&a, &b, 3, true) < 0;
        });
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        const bool emptiesFirst = rows[499].empty() && !rows[500].empty();
        const bool ordered =
            std::is_sorted(rows.begin() + 500, rows.end(),
                           [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
        if (!emptiesFirst || !ordered) {
            state.SkipWithError("rows not sorted");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortNumericResultColumn)->Unit(benchmark::kMillisecond);

// Baseline of the same run: the same rows sorted on numbers parsed beforehand.
static void BM_SortParsedNumbersBaseline(benchmark::State& state) {
    std::vector<double> cells;
    for (int i = 0; i < 5000; ++i)
        cells.push_back(i % 10 == 0 ? -1e300 : (i * 7919) % 10007 + 0.25);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> rows = cells;
        state.ResumeTiming();
        std::stable_sort(rows.begin(), rows.end());
        benchmark::DoNotOptimize(rows.data());
        if (!std::is_sorted(rows.begin(), rows.end())) {
            state.SkipWithError("rows not sorted");
            break;
        }
    }
}
BENCHMARK(BM_SortParsedNumbersBaseline)->Unit(benchmark::kMillisecond);

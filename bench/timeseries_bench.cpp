// The time-series grid and its chart: showing an answer of 200 rows over 20
// report periods of 20 securities (ReadAReport with its bind; target under
// 50 ms) and refilling 100 chart series of 20 points each from the grid
// (RefillGraphSeriesValue; under 5 ms). Copying the answer and reading every
// cell the refill reads are the same-run baselines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchVerdict.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

namespace {

using namespace timeseries;
using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

// The full answer has 20 x 20 = 400 columns of 200 rows, which makes 80,000 cells.
constexpr int kRows = 200, kPeriods = 20, kSecurities = 20;

// Describes the query that answer() replies to, so both must be given the same row and security
// counts. Security 0 becomes "600000.SH[S0]", and series ids start at 1.
void fillContext(TQueryContext& q, int ARows, int ASecurities) {
    q.ClearYQTypes();
    // Walks back through the quarters from the fourth of 2010: p = 3 gives (2010, 1), p = 4 gives
    // (2009, 4) and the last, p = 19, gives (2006, 1).
    for (int p = 0; p < kPeriods; ++p)
        q.AddYQType(2010 - p / 4, 4 - p % 4);
    q.DisplayInfo.SortMode = TSortMode::stDescend;
    q.SetMultiSec(true);
    for (int s = 0; s < ASecurities; ++s)
        q.AddSecurityItem(std::to_string(600000 + s) + ".SH[S" + std::to_string(s) + "]");
    for (int r = 0; r < ARows; ++r)
        q.AddSeriesItem("indicator " + std::to_string(r), static_cast<std::uint64_t>(r + 1));
}

// Builds a report with one column per period and security, each with ARows cells. The values
// differ in every cell: a row adds 1,000,000, while the column part reaches at most 399 x 37.5 =
// 14,962.5. Row 2 of column 4, for instance, holds 3,000,150.
std::unique_ptr<TPelmoReport> answer(int ARows, int ASecurities) {
    auto report = std::make_unique<TPelmoReport>();
    for (int c = 0; c < kPeriods * ASecurities; ++c) {
        auto column = std::make_unique<TPelmoReportColumn>();
        column->DataType = screener::broker::qdtDouble;
        for (int r = 0; r < ARows; ++r) {
            const double v = 1e6 * (r + 1) + c * 37.5;
            // A cell travels as the eight raw bytes of the double in the machine's own byte order,
            // held in a string.
            std::string block(8, '\0');
            std::memcpy(block.data(), &v, 8);
            column->DataValues.push_back(std::move(block));
        }
        report->Columns.push_back(std::move(column));
    }
    report->Active = true;
    return report;
}

// Copies the columns by value into new objects, so the result shares no column with its source.
// Apart from the columns and Active, the new report keeps its default state.
std::unique_ptr<TPelmoReport> copyOf(const TPelmoReport& AReport) {
    auto copy = std::make_unique<TPelmoReport>();
    for (const auto& c : AReport.Columns)
        copy->Columns.push_back(std::make_unique<TPelmoReportColumn>(*c));
    copy->Active = true;
    return copy;
}

void BM_CopyAnswer(benchmark::State& state) {
    const auto source = answer(kRows, kSecurities);
    // The copy is a temporary that dies at the end of the statement, so freeing it is timed too.
    for (auto _ : state)
        benchmark::DoNotOptimize(copyOf(*source));
}
BENCHMARK(BM_CopyAnswer)->Unit(benchmark::kMillisecond);

void BM_ReadAReportAndBind(benchmark::State& state) {
    TZrTimeSeriesGrid grid;
    fillContext(grid.QueryContext(), kRows, kSecurities);
    const auto source = answer(kRows, kSecurities);
    std::unique_ptr<TPelmoReport> shown;
    for (auto _ : state) {
        // Each pass hands the grid a fresh report; making that copy is kept out of the measured
        // time.
        state.PauseTiming();
        auto report = copyOf(*source);
        state.ResumeTiming();
        if (!grid.ReadAReport(report.get()))
            throw std::runtime_error("the answer was refused");
        // The previous report is released only after the grid has taken the new one, and the last
        // one stays alive for the checks after the loop. Freeing the previous report falls within
        // the timed part.
        shown = std::move(report);
    }
    // Expects 202 rows and 402 columns, and text in the first data row under the last security of
    // the last period. This runs after the loop, so it costs the measurement nothing.
    if (grid.RowCount() != kRows + 2 || grid.ColCount() != 2 + kPeriods * kSecurities ||
        grid.GetValueText(&grid.Band(kPeriods).Column(kSecurities - 1), grid.FirstDataRow()).empty())
        throw std::runtime_error("the grid does not show the answer");
}
BENCHMARK(BM_ReadAReportAndBind)->Unit(benchmark::kMillisecond);
// The initialiser makes the call at program start, beside the benchmark's registration. The limit
// is in milliseconds.
const bool kReadAReportAndBindTarget = bench::TimeTarget("BM_ReadAReportAndBind", 50);

// 5 rows of 20 securities: 100 series of 20 points.
struct RefillFixture {
    // The order of the members matters: the adapter is constructed from the control and the grid,
    // so both must be declared before it.
    TZrTimeSeriesGrid grid;
    std::unique_ptr<TPelmoReport> report = answer(5, kSecurities);
    kovra::TZrKovraChartControl control;
    TZrTimeSeriesChartAdapter adapter{control, grid};
    // Shows the answer first, then binds the adapter and adds the five rows one by one, each to
    // the chart that FindLeastSeriesChart picks at that moment. A row brings one series per
    // security, which gives 5 x 20 = 100.
    RefillFixture() {
        fillContext(grid.QueryContext(), 5, kSecurities);
        if (!grid.ReadAReport(report.get()))
            throw std::runtime_error("the answer was refused");
        adapter.BindNew();
        for (int r = 0; r < 5; ++r)
            adapter.AddOneNodeToChart(r, adapter.FindLeastSeriesChart());
    }
};

void BM_ReadRefillCells(benchmark::State& state) {
    RefillFixture f;
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < 5; ++r)
            for (std::size_t c = 1; c < f.report->Columns.size(); ++c)
                sum += TimeSeriesCellValue(*f.report->Columns[c], r).value_or(0);
        // The sum is handed over so that the compiler cannot drop the reads as unused.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadRefillCells)->Unit(benchmark::kMicrosecond);

void BM_RefillGraphSeriesValue(benchmark::State& state) {
    RefillFixture f;
    // A smaller number of series would make the refill look faster than it is, so the count is
    // checked before timing.
    if (f.adapter.BinderList().size() != 100)
        throw std::runtime_error("not 100 series");
    for (auto _ : state)
        f.adapter.RefillGraphSeriesValue();
    // Exactly 20 points are required: a refill that appended instead of replacing would leave more
    // after the second pass, and one that did nothing would leave too few.
    for (const auto& b : f.adapter.BinderList())
        if (b->Series->Datas.size() != kPeriods)
            throw std::runtime_error("a series was not refilled");
}
BENCHMARK(BM_RefillGraphSeriesValue)->Unit(benchmark::kMicrosecond);
// The limit is in milliseconds, although the benchmark itself reports microseconds.
const bool kRefillGraphSeriesValueTarget = bench::TimeTarget("BM_RefillGraphSeriesValue", 5);

}  // namespace

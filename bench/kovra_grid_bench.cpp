// The data grid's model: Bind of 20 series over 5,000 working days and the
// texts of a screenful of cells (40 rows, what a full repaint draws; target
// under 20 ms together), the texts of all 100,000 cells for scale, and one
// cross-frequency lookup, a monthly value on a working-day row
// (target under 5 microseconds). Copying the 100,000 observations is the
// same-run baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "kovra/calc/uZrKovraGridModel.h"
#include "kovra/core/ZrKovraDates.h"

namespace {

using namespace kovra;
using F = TZrKovraFreqType;

// Makes synthetic daily and monthly series, binds them into a grid model and times reading cells
// back, beside a plain copy of the same observations. The 20 daily series are built once and
// shared through gridData(); every bind round gets a fresh model that borrows pointers to them.
// The lookup benchmark instead binds one daily and one monthly series before its loop, so that
// only the lookup is timed. The rounds and the lookup check what they read, and throw when cells
// or values are missing.
TKovraObsList gridWorkingDays(int n, double offset) {
    TKovraObsList v;
    for (int d = EncodeKovraDay(1995, 1, 2); static_cast<int>(v.size()) < n; ++d)
        if (IsWorkday(d))
            v.push_back({offset + 0.01 * static_cast<double>(v.size()), static_cast<std::uint16_t>(d),
                         static_cast<std::uint16_t>(d), 0});
    return v;
}

// The values must not be empty, since the first and last observations supply the begin and end
// dates. They are taken by value so that a caller can move a list in.
std::unique_ptr<TZrKovraWorkfileSeries> gridSeries(int index, F freq, TKovraObsList values) {
    auto s = std::make_unique<TZrKovraWorkfileSeries>();
    SetFieldText(s->SeriesInfo().Description, "S" + std::to_string(index));
    SetFieldText(s->SeriesInfo().Props.Identity, "S" + std::to_string(index));
    s->SeriesInfo().Props.TimeFrequency = static_cast<std::uint8_t>(freq);
    s->SeriesInfo().Props.Decimals = 2;
    s->SeriesInfo().Props.BeginDate = values.front().VBeginDate;
    s->SeriesInfo().Props.EndDate = values.back().VEndDate;
    // Moved last, because the dates above are still read from values.
    s->Values = std::move(values);
    return s;
}

struct TGridBenchData {
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> Owned;
    TZrKovraSeriesList List;
    TGridBenchData() {
        for (int i = 0; i < 20; ++i) {
            // The series index is also the value offset, so series 7 starts at 7.00 and rises by
            // 0.01 per working day.
            Owned.push_back(gridSeries(i, F::ftDaily, gridWorkingDays(5000, i)));
            // The pointer refers to the heap object, so it stays valid when Owned grows and
            // reallocates.
            List.push_back(Owned.back().get());
        }
    }
};

const TGridBenchData& gridData() {
    static const TGridBenchData data;
    return data;
}

void BM_CopyObservations(benchmark::State& state) {
    const auto& data = gridData();
    for (auto _ : state) {
        std::size_t n = 0;
        for (const auto* s : data.List) {
            TKovraObsList copy = s->Values;
            n += copy.size();
            benchmark::DoNotOptimize(copy.data());
        }
        if (n != 100000)
            throw std::logic_error("copied the wrong count");
    }
}
BENCHMARK(BM_CopyObservations)->Unit(benchmark::kMillisecond);

// Binds and reads the texts of ARows rows from the last one up (the grid
// shows its last rows after Bind).
void gridBindAndTexts(benchmark::State& state, int ARows) {
    const auto& data = gridData();
    for (auto _ : state) {
        TZrKovraGridModel grid;
        // A new model with a copy of the pointer list makes each round bind from nothing; the
        // series themselves are shared and not copied here.
        grid.SeriesList = data.List;
        grid.Bind(true);
        if (grid.DisplayDateList.size() != 5000)
            throw std::logic_error("the grid holds the wrong dates");
        std::size_t filled = 0;
        // Row 0 is left out by the lower bound of 1. With 5,001 rows, 40 asked rows give 4961 to
        // 5000, and 5,000 asked rows give 1 to 5000.
        const int first = std::max(1, grid.RowCount() - ARows);
        for (int r = first; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.ColCount(); ++c)
                filled += grid.GridStringValue(c, r, nullptr).empty() ? 0 : 1;
        // Equality is the most that filled can reach, so one empty text fails the round: 40 rows
        // need 40 x 22 = 880 texts.
        if (filled < static_cast<std::size_t>(grid.RowCount() - first) * 22)
            throw std::logic_error("cells are missing");
    }
}

void BM_BindAndScreenful(benchmark::State& state) { gridBindAndTexts(state, 40); }
BENCHMARK(BM_BindAndScreenful)->Unit(benchmark::kMillisecond);
const bool kBindAndScreenfulTarget = bench::TimeTarget("BM_BindAndScreenful", 20);

void BM_BindAndAllCellTexts(benchmark::State& state) { gridBindAndTexts(state, 5000); }
BENCHMARK(BM_BindAndAllCellTexts)->Unit(benchmark::kMillisecond);

void BM_CrossFrequencyLookup(benchmark::State& state) {
    auto daily = gridSeries(0, F::ftDaily, gridWorkingDays(5000, 1));
    TKovraObsList months;
    // The first end is one monthly step on from 31 December 1994. Each observation begins the day
    // after its end stepped back by a month. A month ending after the last daily value is not
    // added, so the final rows may have no monthly value.
    for (int end = IncDateByFreq(F::ftMonthly, EncodeKovraDay(1995, 1, 1) - 1, 1); end <= daily->Values.back().VEndDate;
         end = IncDateByFreq(F::ftMonthly, end, 1))
        months.push_back({1.0, static_cast<std::uint16_t>(IncDateByFreq(F::ftMonthly, end, -1) + 1),
                          static_cast<std::uint16_t>(end), 0});
    auto monthly = gridSeries(1, F::ftMonthly, std::move(months));
    TZrKovraGridModel grid;
    // The order matters: the lookup below asks for column 3, which is the second series here, the
    // monthly one.
    grid.SeriesList = {daily.get(), monthly.get()};
    grid.Bind(true);
    const int rows = static_cast<int>(grid.DisplayDateList.size());
    int row = 1;
    std::size_t hits = 0;
    for (auto _ : state) {
        TZrKovraDataGridAffix a;
        grid.GridDataValue(3, row, a);
        hits += a.Data != nullptr ? 1 : 0;
        // Cycles through rows 1 to rows and never gives 0: with 5,000 rows, row 4999 leads to
        // 5000, and 5000 % 5000 + 1 leads back to 1.
        row = row % rows + 1;
    }
    // The library may call this function with very few iterations while it settles on a count.
    // Finding nothing is an error only once every row has been visited.
    if (state.iterations() > static_cast<benchmark::IterationCount>(rows) && hits == 0)
        throw std::logic_error("no monthly value was found");
}
BENCHMARK(BM_CrossFrequencyLookup)->Unit(benchmark::kMicrosecond);
// The target is in milliseconds although the benchmark reports microseconds: 0.005 ms is 5
// microseconds.
const bool kCrossFrequencyLookupTarget = bench::TimeTarget("BM_CrossFrequencyLookup", 0.005);

}  // namespace

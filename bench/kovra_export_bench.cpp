// The economic database's workbook export: 20 series over 5,000 working
// days laid out and written as an .xls (target under 1 s). Copying the
// 100,000 observations is the same-run baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "export/writers/uZrExcelExport.h"
#include "export/xls/uZrXlsFile.h"
#include "kovra/calc/uZrKovraGridModel.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/ui/uZrKovraExport.h"

namespace {

using namespace kovra;

// Builds one grid of 20 daily series and times two passes over it: a plain copy of the observation
// lists, and a full export through the workbook into an in-memory stream. Both benchmarks read the
// same static instance through exportData(), so their times compare like with like. Owned keeps
// the series alive while Grid holds raw pointers to them, so the two have to share one lifetime.
// Each pass checks its result and throws when it is incomplete, so a run that does too little work
// cannot count as a fast one.
struct TExportBenchData {
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> Owned;
    TZrKovraGridModel Grid;
    TExportBenchData() {
        for (int i = 0; i < 20; ++i) {
            auto s = std::make_unique<TZrKovraWorkfileSeries>();
            SetFieldText(s->SeriesInfo().Description, "S" + std::to_string(i));
            SetFieldText(s->SeriesInfo().Props.Identity, "S" + std::to_string(i));
            s->SeriesInfo().Props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftDaily);
            s->SeriesInfo().Props.Decimals = 2;
            // The loop ends on the number of stored values, not on a date, so days that are not
            // workdays move d on without adding anything. The value uses the size before the push:
            // series 3 runs 3.00, 3.01 and so on up to 52.99.
            for (int d = EncodeKovraDay(1995, 1, 2); s->Values.size() < 5000; ++d)
                if (IsWorkday(d))
                    s->Values.push_back({i + 0.01 * static_cast<double>(s->Values.size()),
                                         static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(d), 0});
            s->SeriesInfo().Props.BeginDate = s->Values.front().VBeginDate;
            s->SeriesInfo().Props.EndDate = s->Values.back().VEndDate;
            // The raw pointer is taken before the move below, which leaves s null.
            Grid.SeriesList.push_back(s.get());
            Owned.push_back(std::move(s));
        }
        // Bind comes after every series is in the list. As all 20 share the same dates, the rows
        // stay at 5,000 plus one, and the columns at 20 plus two.
        Grid.Bind(true);
        if (Grid.RowCount() != 5001 || Grid.ColCount() != 22)
            throw std::logic_error("the grid is not 20 x 5,000");
    }
};

const TExportBenchData& exportData() {
    // Built on the first call, which both benchmarks make before their timed loop, so setup is not
    // measured.
    static const TExportBenchData data;
    return data;
}

void BM_CopyExportObservations(benchmark::State& state) {
    const auto& data = exportData();
    for (auto _ : state) {
        std::size_t n = 0;
        for (const auto* s : data.Grid.SeriesList) {
            TKovraObsList copy = s->Values;
            n += copy.size();
            benchmark::DoNotOptimize(copy.data());
        }
        if (n != 100000)
            throw std::logic_error("copied the wrong count");
    }
}
BENCHMARK(BM_CopyExportObservations)->Unit(benchmark::kMillisecond);

void BM_ExportWorkbook(benchmark::State& state) {
    const auto& data = exportData();
    for (auto _ : state) {
        // The exporter, the titles and the stream are made anew in each round, so the time covers
        // layout as well as writing.
        TZrKovraExport e(&data.Grid, nullptr);
        TExportTitleOption3 titles;
        const auto book = e.MakeWorkbook(TKovraExportContent::ecTable, &titles);
        std::ostringstream out;
        book->Xls().SaveToStream(out);
        // Titles, 5,000 rows of a date and 20 values, the source line.
        const xls::TCell* last = book->Xls().Workbook().Sheets().Items(0).Cells().Find(5000, 20);
        // Eight bytes for each of the 100,000 values, 800,000 in all, is the least size accepted
        // for the stream.
        if (last == nullptr || out.str().size() < 100000 * 8)
            throw std::logic_error("the workbook is not whole");
        benchmark::DoNotOptimize(out.str().data());
    }
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond);
// Initialised at namespace scope, so the target is registered during static initialisation.
const bool kExportWorkbookTarget = bench::TimeTarget("BM_ExportWorkbook", 1000);

}  // namespace

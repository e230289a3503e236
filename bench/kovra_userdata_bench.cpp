// The search answer, the user-data grid and the user-data export: a search
// answer of 5,000 items decoded and narrowed (target under 100 ms; the
// Qt list's rows are the same order of work), a daily indicator of ten
// years bound into the grid's model (under 30 ms) and 1,000 indicators of
// 500 observations exported to a folder (under 2 s). Copying the answer's
// bytes and the observations is the same-run baseline.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "kovra/calc/uZrKovraCustomDataGrid.h"
#include "kovra/calc/uZrKovraSearch.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraCustomExport.h"

namespace {

using namespace kovra;

// Times three user-data paths on generated input: decoding and filtering a search answer, binding
// and sorting a grid, and exporting a tree of indicators to disk. The search answer is written
// field by field as bytes and read back by the real decoder, so writer and decoder must agree on
// the layout. The first two have a baseline that copies the same input. Input is built before the
// timed loops, and each measured case throws if its result is incomplete.
void benchText(std::string& AOut, const std::string& AText) {
    AppendKovraLe(AOut, static_cast<std::int32_t>(AText.size()));
    AOut += AText;
}

// Writes the item count and then the items one after another, with no tags or separators between
// fields. The order and width of each write must match what DecodeKovraSearchItem reads; one field
// too many or too few shifts everything after it.
std::string searchAnswer(int n) {
    std::string out;
    AppendKovraLe(out, static_cast<std::int32_t>(n));
    for (int i = 0; i < n; ++i) {
        AppendKovraLe(out, static_cast<std::int32_t>(i));
        benchText(out, "ID" + std::to_string(i));
        // The explicit type fixes the width at four bytes, whereas the push_back calls write a
        // single byte.
        AppendKovraLe(out, std::int32_t{200001});
        AppendKovraLe(out, std::int32_t{202312});
        out.push_back(3);
        benchText(out, "China");
        benchText(out, "National Bureau of Statistics");
        benchText(out, "CNY");
        benchText(out, "%");
        // Every description holds both search words, so the filter has to keep all the items. The
        // length differs with i, so the items are not all the same size.
        benchText(out, "GDP growth of region " + std::to_string(i) + " quarterly value");
        out.push_back(2);
        out.push_back(0);
        AppendKovraLe(out, std::int32_t{0});
        AppendKovraLe(out, std::int32_t{2052});
        AppendKovraLe(out, std::int32_t{1});
        out.push_back(0);
    }
    return out;
}

void BM_SearchAnswer5000(benchmark::State& state) {
    const std::string answer = searchAnswer(5000);
    TKovraSearchFilter filter;
    // Lower case on purpose for the check below: the descriptions say "GDP", so all items are kept
    // only if matching ignores case.
    filter.Tokens = {"gdp", "region"};
    for (auto _ : state) {
        TKovraLeReader reader(answer);
        // The count comes first in the answer and has to be read before any item, since the reader
        // moves forward with each read.
        const std::int32_t count = reader.I32();
        std::vector<TZrKovraSearchItem> items;
        items.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            items.push_back(DecodeKovraSearchItem(reader));
        std::size_t kept = 0;
        // An item counts only if the filter accepts it and the match search on its description
        // also finds something; the second test is skipped when the first fails.
        for (const auto& item : items)
            kept += filter.Matches(item) &&
                    !KovraSearchMatches(KovraFieldText(item.Props.Description), filter.Tokens, false, false).empty();
        if (kept != 5000)
            throw std::runtime_error("the answer did not decode");
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_SearchAnswer5000)->Unit(benchmark::kMillisecond);
const bool kSearchAnswer5000Target = bench::TimeTarget("BM_SearchAnswer5000", 100);

void BM_SearchAnswerCopyBaseline(benchmark::State& state) {
    const std::string answer = searchAnswer(5000);
    for (auto _ : state) {
        std::string copy = answer;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SearchAnswerCopyBaseline)->Unit(benchmark::kMillisecond);

TZrKovraCustomIndicate dailyTenYears() {
    TZrKovraCustomIndicate i;
    i.SetIndicateFreq(TZrKovraFreqType::ftDaily);
    // Both end dates are included. The values cycle from 1 to 97 with the day number, so they
    // repeat and do not simply rise with the date.
    for (int d = EncodeKovraDay(2014, 1, 1); d <= EncodeKovraDay(2023, 12, 31); ++d)
        if (IsWorkday(d))
            i.DataList.push_back({static_cast<std::uint16_t>(d), 1.0 + d % 97});
    // Called once the list is complete, so that it sees all the observations.
    i.Update();
    return i;
}

void BM_GridBindDailyTenYears(benchmark::State& state) {
    TZrKovraCustomIndicate indicate = dailyTenYears();
    for (auto _ : state) {
        // A new model each round means that no earlier binding or sort order is carried over. It
        // only points to indicate, which must outlive it.
        TZrKovraCustomDataGridModel model;
        model.Indicate = &indicate;
        model.Bind();
        // The sort follows Bind, and the time measured covers both.
        model.DoSortColumn(1, TZrKovraDataGridSortType::dgsAsc);
        // One displayed row is expected for each observation, so a dropped or doubled date fails
        // the round.
        if (model.DisplayCount() != static_cast<int>(indicate.DataList.size()))
            throw std::runtime_error("the grid did not bind");
    }
}
BENCHMARK(BM_GridBindDailyTenYears)->Unit(benchmark::kMillisecond);
const bool kGridBindDailyTenYearsTarget = bench::TimeTarget("BM_GridBindDailyTenYears", 30);

void BM_GridObservationsCopyBaseline(benchmark::State& state) {
    const TZrKovraCustomIndicate indicate = dailyTenYears();
    for (auto _ : state) {
        auto copy = indicate.DataList;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_GridObservationsCopyBaseline)->Unit(benchmark::kMillisecond);

void BM_Export1000Indicators(benchmark::State& state) {
    TZrKovraCustomTree tree;
    TKovraCustomExportPlan::TCheckStates checked;
    for (int f = 0; f < 10; ++f) {
        auto* folder = new TZrKovraCustomIndicate;
        // Folder ids run from 100000 to 100009 and indicator ids from 1 to 9100 (folder 9,
        // indicator 99), so they share the one map of check states without colliding.
        folder->SetId(100000 + f);
        folder->SetIndicateName("folder" + std::to_string(f));
        folder->SetIsFolder(true);
        tree.AddIndicate(folder);
        // The folder is still read after it was added, here and as the parent of its indicators,
        // so the tree must not delete or replace it in AddIndicate.
        checked[folder->Id()] = TKovraCheckState::csChecked;
        for (int k = 0; k < 100; ++k) {
            auto* p = new TZrKovraCustomIndicate;
            p->SetId(f * 1000 + k + 1);
            p->SetParentId(folder->Id());
            p->SetIndicateName("indicator" + std::to_string(k));
            p->SetIsFolder(false);
            // These are consecutive calendar days, weekends included, with values from 0 to 748.5.
            for (int d = 0; d < 500; ++d)
                p->DataList.push_back({static_cast<std::uint16_t>(EncodeKovraDay(2000, 1, 3) + d), 1.5 * d});
            tree.AddIndicate(p);
            checked[p->Id()] = TKovraCheckState::csChecked;
        }
    }
    // The process id keeps the folders of two runs at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kovra-export-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        // Clears the previous round's files, so the existence check below cannot be met by an old
        // export. The deletion is inside the timed loop and counts towards the result.
        std::filesystem::remove_all(folder);
        const TKovraCustomExportPlan plan(tree, checked);
        std::atomic<bool> cancel{false};
        // Starts at a state other than succeeded, so an export that reports nothing fails the
        // check.
        TKovraCustomExportState last = TKovraCustomExportState::begin;
        // Nothing sets cancel, so the export runs to its end. The callback writes to last by
        // reference, and the check below relies on the final state having been reported by the
        // time this call returns.
        RunKovraCustomExport(plan.BuildCommands(folder), cancel,
                             [&last](int, TKovraCustomExportState AState, const std::string&) { last = AState; }, {});
        // Both the reported state and a file on disk are tested. The file belongs to the last
        // indicator of the last folder, so an export that stops early in that order is noticed.
        if (last != TKovraCustomExportState::succeeded ||
            !std::filesystem::exists(folder / "UPData" / "folder9" / "indicator99.csv"))
            throw std::runtime_error("the export did not write");
    }
    std::filesystem::remove_all(folder);
}
// The fixed count replaces the library's own choice, keeping this slow case to two exports of
// 1,000 files.
BENCHMARK(BM_Export1000Indicators)->Unit(benchmark::kMillisecond)->Iterations(2);
const bool kExport1000IndicatorsTarget = bench::TimeTarget("BM_Export1000Indicators", 2000);

}  // namespace

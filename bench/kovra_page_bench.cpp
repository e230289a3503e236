// The economic database's page: binding a catalogue of 50,000 nodes and
// opening one of its folders of 2,000 indicators (target under 100 ms
// together), and building the work file's graph from a grid of 50 series
// of 2,000 observations (target under 50 ms). Same-run baselines: adding
// 2,000 plain items to a tree view, and copying the 100,000 observations.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/chart/ZrKovraChart.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraIndicatorTree.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "outside/tools/Tools.h"

namespace {

using namespace kovra;

// 25 folders of 2,000 indicators below the root.
const TKovraTree& pageBenchCatalogue() {
    // The lambda runs once, on the first call, and the tree then lives until the program ends.
    static const std::unique_ptr<TKovraTree> tree = [] {
        TKovraTreeSerializer w;
        w.TreeNodes.push_back({"根", 1, 0, true});
        std::uint32_t id = 100;
        for (std::uint32_t f = 0; f < 25; ++f) {
            // Folders take ids 10 to 34 and indicators count up from 100 to 50099, so the two
            // ranges never meet. A folder count above 90 would make them overlap.
            const std::uint32_t folder = 10 + f;
            w.TreeNodes.push_back({"目录" + std::to_string(f), folder, 1, true});
            // Braced initialisers are evaluated from left to right, so the name is built from id
            // before id++ takes effect: the first indicator has 100 both in its name and as its
            // id.
            for (int i = 0; i < 2000; ++i)
                w.TreeNodes.push_back({"指标:当月同比" + std::to_string(id), id++, folder, false});
        }
        // The nodes go through the serialised form and back, so the benchmark works on a tree made
        // by the stream loader.
        return std::unique_ptr<TKovraTree>(LoadKovraTreeFromStream(w.Serialize(true, 46000.5), 0));
    }();
    return *tree;
}

void BM_PlainItems(benchmark::State& state) {
    // Qt needs an application object before any widget is created.
    bench::EnsureApp<QApplication>();
    for (auto _ : state) {
        QTreeWidget view;
        // The view owns the items, so destroying it at the end of each round frees them and that
        // cost is part of the baseline.
        auto* top = new QTreeWidgetItem(&view);
        for (int i = 0; i < 2000; ++i)
            new QTreeWidgetItem(top, {QStringLiteral("指标%1").arg(i)});
        benchmark::DoNotOptimize(view.topLevelItemCount());
    }
}

void BM_BindCatalogueAndOpenAFolder(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    // The cast is needed because the loop below changes the nodes' flags. It is well defined, as
    // the tree was not created as a const object.
    TKovraTree& tree = const_cast<TKovraTree&>(pageBenchCatalogue());
    for (auto _ : state) {
        // The page's own catalogue tree, with its nine columns.
        TIndictionTreeView view;
        // The bench keeps the catalogue: the view takes a share that frees nothing.
        view.SetKovraTree(std::shared_ptr<TKovraTree>(std::shared_ptr<void>(), &tree));
        view.Bind();
        QTreeWidgetItem* folder = view.topLevelItem(0);
        folder->setExpanded(true);
        // The 25 top-level rows are the folders, so the root node has no row of its own.
        if (view.topLevelItemCount() != 25 || folder->childCount() != 2000)
            throw std::runtime_error("the catalogue was not bound");
        // The view lets go of the tree before the flags are reset, so it does not hold the nodes
        // while they change.
        view.SetKovraTree(nullptr);
        // The next round binds the tree afresh.
        for (auto& n : tree.Nodes)
            n->PFlags &= static_cast<std::uint8_t>(~1u);
    }
}

// Fifty daily series of 2,000 values each, with List borrowing what Owned keeps. Series 7 runs
// from 7.00 to 26.99. The pointers in List are valid only as long as this object lives.
struct TPageBenchSeries {
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> Owned;
    TZrKovraSeriesList List;
    TPageBenchSeries() {
        for (int s = 0; s < 50; ++s) {
            auto series = std::make_unique<TZrKovraWorkfileSeries>();
            TZrKovraSeriesInfo5& info = series->SeriesInfo();
            SetFieldText(info.Description, "S" + std::to_string(s));
            SetFieldText(info.Props.Identity, "ID" + std::to_string(s));
            info.Props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftDaily);
            for (int d = EncodeKovraDay(2000, 1, 3); series->Values.size() < 2000; ++d)
                if (IsWorkday(d))
                    series->Values.push_back({s + 0.01 * static_cast<double>(series->Values.size()),
                                              static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(d), 0});
            // Must come before the move on the next line, which empties series.
            List.push_back(series.get());
            Owned.push_back(std::move(series));
        }
    }
};

void BM_CopyObservations(benchmark::State& state) {
    // Static, because the library can call the function several times and the series need building
    // only once. BM_ViewGraph has an instance of its own.
    static const TPageBenchSeries data;
    for (auto _ : state) {
        std::vector<TZrKovraOneData> out;
        // Everything is appended to one vector without a reserve, so the baseline includes its
        // regrowth on the way to 100,000 observations.
        for (const TZrKovraWorkfileSeries* s : data.List)
            out.insert(out.end(), s->Values.begin(), s->Values.end());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ViewGraph(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench-kovra-page";
    // The folders are set before the page is constructed, and both lie under the system's
    // temporary directory.
    tools::Configure({folder / "inst", folder / "user"});
    static const TPageBenchSeries data;
    TfrmKovraPage page(nullptr, nullptr);
    page.DataView()->Model().SeriesList = data.List;
    // The grid is bound once outside the loop, so the timed part is the building of the graph
    // alone.
    page.DataView()->Bind(true);
    for (auto _ : state) {
        page.ViewGraph(false);
        // Checked in every round, so the count also shows that a rebuild replaces the old series:
        // adding to them would give 100 in the second round.
        if (page.ChartSpace()->ChartControl()->Control().Chart->GetSeriesCount(true) != 50)
            throw std::runtime_error("the graph was not built");
    }
    // The page is destroyed on return while the series stay in data for the next call, so the
    // model gives up its borrowed pointers first.
    page.DataView()->Model().ClearSeriesList();
}

}  // namespace

// Benchmarks run in the order of registration, so each baseline comes just before the case it is
// compared with.
BENCHMARK(BM_PlainItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindCatalogueAndOpenAFolder)->Unit(benchmark::kMillisecond);
const bool kBindCatalogueAndOpenAFolderTarget = bench::TimeTarget("BM_BindCatalogueAndOpenAFolder", 100);
BENCHMARK(BM_CopyObservations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewGraph)->Unit(benchmark::kMillisecond);
const bool kViewGraphTarget = bench::TimeTarget("BM_ViewGraph", 50);

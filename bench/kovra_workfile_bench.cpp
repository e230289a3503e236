// The work file: a work file of 2,000 series (50 folders of 39 series and
// one derived series each) read from its stream into the model's rows and
// into the page's ten-column tree (target under 200 ms), and the rows
// sorted by the formula column and by the description, in the model and
// in the tree (target under 20 ms each). Same-run baselines: reading the
// series records alone, and 2,000 plain rows of ten texts in a tree view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"

namespace {

using namespace kovra;

std::string workFileBenchStream() {
    TKovraWorkFileModel model;
    for (int f = 0; f < 50; ++f) {
        auto folder = std::make_unique<TZrKovraWorkfileSeries>();
        SetFieldText(folder->SeriesInfo().Description, "Folder " + std::to_string(f));
        folder->SeriesInfo().IsFolder = 1;
        TKovraWorkFileNode* parent = model.AppendNode(nullptr, model.SeriesListData().Add(std::move(folder)));
        TZrKovraWorkfileSeries* last = nullptr;
        for (int i = 0; i < 38; ++i) {
            auto s = std::make_unique<TZrKovraWorkfileSeries>();
            const std::string name = "S" + std::to_string((f * 7919 + i * 104729) % 100000);
            SetFieldText(s->SeriesInfo().Description, name);
            SetFieldText(s->SeriesInfo().Props.Identity, name);
            SetFieldText(s->SeriesInfo().Formula, "ANNUAL(" + name + ",~TOTAL)");
            s->SeriesInfo().Props.HasData = 1;
            s->SeriesInfo().Props.TimeFrequency = 4;
            last = model.SeriesListData().Add(std::move(s));
            model.AppendNode(parent, last);
        }
        auto d = std::make_unique<TZrKovraWorkfileSeries>();
        d->IsDerived = true;
        d->RefSeries = last;
        d->FuncIndex = 0;
        d->DerivedLevel = 1;
        SetFieldText(d->SeriesInfo().Description, "Derived " + std::to_string(f));
        model.AppendNode(parent, model.SeriesListData().Add(std::move(d)));
    }
    if (model.SeriesList().size() != 2000)
        throw std::logic_error("the work file holds the wrong count");
    return model.SaveToStream();
}

const std::string& workFileBenchBytes() {
    static const std::string bytes = workFileBenchStream();
    return bytes;
}

void BM_ReadSeriesRecords(benchmark::State& state) {
    const std::string& bytes = workFileBenchBytes();
    for (auto _ : state) {
        std::size_t at = 3, n = 0;
        while (at < bytes.size()) {
            at += 4;
            TZrKovraWorkfileSeries s;
            s.LoadFromStreamV_7(bytes, at);
            ++n;
        }
        if (n != 2000)
            throw std::logic_error("read the wrong count");
    }
}
BENCHMARK(BM_ReadSeriesRecords)->Unit(benchmark::kMillisecond);

void BM_LoadWorkFileIntoRows(benchmark::State& state) {
    const std::string& bytes = workFileBenchBytes();
    for (auto _ : state) {
        TKovraWorkFileModel model;
        model.LoadFromStreamAndUpdateUI(bytes, true);
        if (model.NodeCount() != 2000 || model.Roots().size() != 50)
            throw std::logic_error("the rows are not the work file's");
    }
}
BENCHMARK(BM_LoadWorkFileIntoRows)->Unit(benchmark::kMillisecond);

void workFileSort(benchmark::State& state, int ASection) {
    TKovraWorkFileModel model;
    model.LoadFromStreamAndUpdateUI(workFileBenchBytes(), true);
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        model.Sort(ASection, descending ? TKovraSortMode::smDesc : TKovraSortMode::smAsc);
        if (model.NodeCount() != 2000)
            throw std::logic_error("sorting lost rows");
    }
}
void BM_SortByFormula(benchmark::State& state) { workFileSort(state, 2); }
void BM_SortByDescription(benchmark::State& state) { workFileSort(state, 0); }
BENCHMARK(BM_SortByFormula)->Unit(benchmark::kMillisecond);
const bool kSortByFormulaTarget = bench::TimeTarget("BM_SortByFormula", 20);
BENCHMARK(BM_SortByDescription)->Unit(benchmark::kMillisecond);
const bool kSortByDescriptionTarget = bench::TimeTarget("BM_SortByDescription", 20);

// The baseline of the tree: 50 folders of 40 rows of ten texts.
void BM_PlainTreeRows(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    QStringList texts;
    for (int c = 0; c < 10; ++c)
        texts << QStringLiteral("cell %1").arg(c);
    for (auto _ : state) {
        QTreeWidget view;
        view.setColumnCount(10);
        for (int f = 0; f < 50; ++f) {
            auto* folder = new QTreeWidgetItem(&view, texts);
            for (int i = 0; i < 39; ++i)
                new QTreeWidgetItem(folder, texts);
        }
        view.expandAll();
        if (view.topLevelItemCount() != 50)
            throw std::logic_error("the plain rows are missing");
    }
}
BENCHMARK(BM_PlainTreeRows)->Unit(benchmark::kMillisecond);

// A work file opened into the page's tree: the stream read into the model,
// then its rows built.
void BM_LoadWorkFileIntoTheTree(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::string& bytes = workFileBenchBytes();
    for (auto _ : state) {
        TWorkFileTreeView view;
        view.Model().LoadFromStreamAndUpdateUI(bytes, true);
        view.Refresh();
        if (view.topLevelItemCount() != 50 || view.topLevelItem(49)->childCount() != 39)
            throw std::logic_error("the tree's rows are not the work file's");
    }
}
BENCHMARK(BM_LoadWorkFileIntoTheTree)->Unit(benchmark::kMillisecond);
const bool kLoadWorkFileIntoTheTreeTarget = bench::TimeTarget("BM_LoadWorkFileIntoTheTree", 200);

// A header click on the tree: every click flips the order.
void treeSort(benchmark::State& state, int ASection) {
    bench::EnsureApp<QApplication>();
    TWorkFileTreeView view;
    view.Model().LoadFromStreamAndUpdateUI(workFileBenchBytes(), true);
    view.Refresh();
    for (auto _ : state) {
        // A folder's first row changes with every flip (the folders' own
        // formulas are all empty).
        const auto firstRow = [&view] { return view.topLevelItem(0)->child(0)->text(0).toStdString(); };
        const std::string first = firstRow();
        view.SortBySection(ASection);
        if (view.topLevelItemCount() != 50 || firstRow() == first)
            throw std::logic_error("the tree did not sort");
    }
}
void BM_SortTheTreeByFormula(benchmark::State& state) { treeSort(state, 2); }
void BM_SortTheTreeByDescription(benchmark::State& state) { treeSort(state, 0); }
BENCHMARK(BM_SortTheTreeByFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTheTreeByDescription)->Unit(benchmark::kMillisecond);

}  // namespace

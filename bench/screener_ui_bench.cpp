#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchApp.h"
#include "screener/pages/ResultTree.h"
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

namespace {

std::vector<std::vector<std::string>> HitRows(int ACount) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < ACount; ++i)
        rows.push_back({std::to_string(i + 1), std::to_string(600000 + i), "股票" + std::to_string(i),
                        i % 10 == 0 ? std::string() : std::to_string((i * 7919) % 10007) + ".25",
                        std::to_string(i % 97) + ".5"});
    return rows;
}

void Columns(screener::pages::TResultModel& AModel) {
    AModel.SetColumns({{"序号"}, {"代码"}, {"名称"}, {"收益", true}, {"比率", true}});
}

// A shown result tree with the run's columns.
void ShowTree(screener::pages::TResultTreeView& AView) {
    AView.resize(800, 600);
    AView.show();
    Columns(AView.Model());
}

}  // namespace

// 5,000 hits found on a worker thread, handed to the UI thread and appended
// to a shown result tree, as a run's browser events do; timed until the
// tree holds them all.
static void BM_PostAndAppend5000Hits(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::vector<std::vector<std::string>> hits = HitRows(5000);
    for (auto _ : state) {
        state.PauseTiming();
        screener::pages::TResultTreeView view;
        ShowTree(view);
        screener::pages::TResultRowQueue queue;
        state.ResumeTiming();
        std::thread worker([&] {
            for (const auto& row : hits)
                if (queue.Push(row))
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [&] { view.Model().AppendRows(queue.Take()); },
                        Qt::QueuedConnection);
        });
        while (view.Model().RowCount() < 5000)
            QCoreApplication::processEvents();
        worker.join();
        QCoreApplication::processEvents();  // the last hand-over, possibly empty
        view.viewport()->repaint();
        state.PauseTiming();
        if (view.Model().RowCount() != 5000 || view.Model().Row(4999)[1] != "604999") {
            state.SkipWithError("rows not appended in order");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostAndAppend5000Hits)->Unit(benchmark::kMillisecond);

// Baseline of the same run: the rows appended at once on the UI thread.
static void BM_Append5000RowsDirectBaseline(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::vector<std::vector<std::string>> hits = HitRows(5000);
    for (auto _ : state) {
        state.PauseTiming();
        screener::pages::TResultTreeView view;
        ShowTree(view);
        state.ResumeTiming();
        view.Model().AppendRows(hits);
        view.viewport()->repaint();
        if (view.Model().RowCount() != 5000) {
            state.SkipWithError("rows not appended");
            break;
        }
    }
}
BENCHMARK(BM_Append5000RowsDirectBaseline)->Unit(benchmark::kMillisecond);

// The result tree's own sort of 5,000 rows by a numeric column.
static void BM_SortResultTree5000(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    screener::pages::TResultTreeView view;
    Columns(view.Model());
    view.Model().AppendRows(HitRows(5000));
    bool ascending = true;
    for (auto _ : state) {
        view.Model().Sort(3, ascending);
        state.PauseTiming();
        const auto& first = view.Model().Row(0)[3];
        if (first.empty() != ascending || view.Model().CellText(0, 0) != "1") {
            state.SkipWithError("rows not sorted");
            break;
        }
        ascending = !ascending;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortResultTree5000)->Unit(benchmark::kMillisecond);

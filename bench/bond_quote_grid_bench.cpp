// The bond quotes' grid, on the user's path: a data thread's fill of 3,000
// rows and 40 columns (texts formatted, right bytes, re-layout; target under
// 30 ms), sorting a float column as a header click does (under 5 ms) and a
// coloured repaint of the rows a view shows (under 8 ms). The same run's
// baselines: copying the report (for the fill), the standard library
// sorting 3,000 doubles (for the sort) and the shared grid's own repaint of
// the same texts (for the repaint). Each reports its figure's ratio to its
// target.
//
// The work is checked first: every row and cell is there, the sorted column
// runs in order, the repaint drew the rows. A failed check stops the
// program with an error.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchTarget.h"
#include "bench/SyntheticReport.h"
#include "bond/quotes/ui/uZrBQGrid.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "platform/gfx/Bitmap.h"
#include "screener/broker/PelmoReport.h"
#include "testkit/PelmoWire.h"

namespace {

namespace pelmo = testkit::pelmo;
namespace broker = screener::broker;
using bond::quotes::ui::TZrBQGrid;
using bond::quotes::ui::TZrBQGridView;

constexpr int kRows = 3000;
constexpr int kColumns = 40;
constexpr double kFillTargetMs = 30, kSortTargetMs = 5, kRepaintTargetMs = 8;

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_bond_quote_grid: %s\n", AWhat);
    std::exit(1);
}

std::string columnName(int c) { return bench::syntheticColumnName(c); }

// Codes and names first, then dates, integers and doubles; column 8 is the
// change that colours the prices.
pelmo::Type typeOf(int c) {
    if (c == 0 || c == 1)
        return pelmo::String;
    if (c % 9 == 4)
        return pelmo::Char8Date;
    if (c % 9 == 6)
        return pelmo::Integer;
    return pelmo::Double;
}

std::string reportBytes() {
    bench::TSyntheticReport made;
    made.Rows = kRows;
    made.Columns = kColumns;
    made.TypeOf = &typeOf;
    made.Text = [](int r, int) { return std::to_string(100000 + r); };
    made.FirstDay = 46000;
    made.Days = 300;
    made.Low = -2;
    made.High = 120;
    return pelmo::encodeRightsReport(made.columns(), made.rows(), std::vector<std::uint8_t>(kColumns, 1),
                                     std::vector<std::uint8_t>(kRows, 1));
}

const std::string& bytes() {
    static const std::string b = reportBytes();
    return b;
}

std::unique_ptr<broker::TPelmoReport> report() {
    auto r = std::make_unique<broker::TPelmoReport>();
    r->LoadFromStream(bytes());
    return r;
}

// The quote grid's captions: the coloured ones among them.
void layout(TZrBQGrid& AGrid) {
    AGrid.ClearAll();
    AGrid.Name = "BestQuoteMainGrid";
    AGrid.InitGrid(bond::quotes::ui::kBQDrawColoured);
    widgets::TZrBandItem* band = AGrid.Bands().Add();
    band->AddColumn(AGrid.Columns().AddColumn("序号"));
    for (int c = 0; c < kColumns; ++c) {
        const std::string caption = c == 0   ? "代码"
                                    : c == 4 ? "日期"
                                    : c == 8 ? "涨跌幅(%)"
                                    : c == 9 ? "最新净价"
                                             : columnName(c);
        band->AddColumn(AGrid.Columns().AddColumn(caption));
    }
    AGrid.OnCompare = [&AGrid](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn* AColumn,
                               widgets::TZrF9DataGridNode* A, widgets::TZrF9DataGridNode* B,
                               widgets::TZrF9DataGridSortType ASort, int& AResult) {
        AResult = bond::quotes::ui::CompareBQNodes(AGrid, AColumn, ASort, A, B);
    };
}

using bench::reportTarget;
using bench::TTimed;

void BM_CopyReport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(report());
}
BENCHMARK(BM_CopyReport)->Unit(benchmark::kMillisecond);

void BM_FillQuoteGrid(benchmark::State& state) {
    TZrBQGrid grid;
    layout(grid);
    TTimed timed;
    for (auto _ : state) {
        state.PauseTiming();
        auto r = report();
        state.ResumeTiming();
        timed([&] {
            bond::quotes::ui::FillBQGrid(grid, r.get(), {false, true});
            grid.Update();
        });
    }
    if (grid.Nodes().Count() != kRows ||
        grid.Nodes().GetNode(kRows - 1)->GetValue(grid.Columns().GetColumn(1)->Tag()) !=
            std::to_string(100000 + kRows - 1) ||
        grid.Nodes().GetNode(0)->GetValue(grid.Columns().GetColumn(kColumns)->Tag()).empty())
        fail("the grid was not filled");
    reportTarget(state, timed, kFillTargetMs);
}
BENCHMARK(BM_FillQuoteGrid)->Unit(benchmark::kMillisecond);

void BM_SortDoubles(benchmark::State& state) {
    std::vector<double> values;
    auto r = report();
    for (int i = 0; i < kRows; ++i)
        values.push_back(broker::ColumnValueToFloat(*r->Columns[2], i));
    for (auto _ : state) {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortDoubles)->Unit(benchmark::kMillisecond);

void BM_SortQuoteGridByFloat(benchmark::State& state) {
    TZrBQGrid grid;
    layout(grid);
    auto r = report();
    bond::quotes::ui::FillBQGrid(grid, r.get(), {});
    grid.Update();
    widgets::TZrF9DataGridColumn* column = grid.Columns().GetColumn(3);
    TTimed timed;
    int direction = 0;
    for (auto _ : state)
        timed([&] {
            // A header click: the sort state cycles, the rows sort.
            grid.SetSortColumn(column);
            grid.DoSortColumn();
            direction = column->Sort;
        });
    for (int i = 1; i < grid.VisibleNodeCount(); ++i)
        if (bond::quotes::ui::CompareBQNodes(grid, column, direction, grid.GetVisibleNode(i - 1),
                                             grid.GetVisibleNode(i)) < 0)
            fail("the rows are not in order");
    reportTarget(state, timed, kSortTargetMs);
}
BENCHMARK(BM_SortQuoteGridByFloat)->Unit(benchmark::kMillisecond);

struct TView {
    struct TApp {
        TApp() { bench::EnsureApp<QApplication>(); }
    } App;
    TZrBQGridView View{nullptr};
    TView() {
        layout(View.bqGrid());
        auto r = report();
        bond::quotes::ui::FillBQGrid(View.bqGrid(), r.get(), {});
        View.resize(1600, 1000);
        View.show();
        View.refresh();
        View.paintNow();
    }
};

void BM_RepaintPlainGrid(benchmark::State& state) {
    TView bq;
    widgets::TZrF9DataGridView plain;
    widgets::TZrF9DataGrid& g = plain.grid();
    TZrBQGrid& b = bq.View.bqGrid();
    for (int c = 0; c < b.Columns().ColumnCount(); ++c)
        g.Columns().AddColumn(b.Columns().GetColumn(c)->Caption)->SetSize(b.ColWidth(c));
    g.LockUpdate();
    for (int r = 0; r < 60; ++r) {
        widgets::TZrF9DataGridNode* n = g.Nodes().AddNode();
        for (int c = 0; c < b.Columns().ColumnCount(); ++c)
            n->SetValue(c, b.Nodes().GetNode(r)->GetValue(b.Columns().GetColumn(c)->Tag()));
    }
    g.UnlockUpdate();
    plain.resize(bq.View.size());
    plain.show();
    plain.refresh();
    plain.paintNow();
    for (auto _ : state) {
        g.invalidateAll();
        plain.paintNow();
    }
}
BENCHMARK(BM_RepaintPlainGrid)->Unit(benchmark::kMillisecond);

void BM_RepaintColoured(benchmark::State& state) {
    TView v;
    gfx::Bitmap::setTextLayerEnabled(true);
    v.View.bqGrid().invalidateAll();
    v.View.paintNow();
    bool drawn = false;
    for (const gfx::PaintedText& t : v.View.surface().paintedTexts())
        drawn = drawn || t.text == "100020";
    gfx::Bitmap::setTextLayerEnabled(false);
    if (!drawn)
        fail("the repaint drew no row");
    TTimed timed;
    for (auto _ : state)
        timed([&] {
            v.View.bqGrid().invalidateAll();
            v.View.paintNow();
        });
    reportTarget(state, timed, kRepaintTargetMs);
}
BENCHMARK(BM_RepaintColoured)->Unit(benchmark::kMillisecond);

}  // namespace

// The bond quotes' grid, on the user's path, on an offscreen view of
// 1600 x 1000: a data thread's fill of 3,000 rows and 40 columns (texts
// formatted, right bytes, re-layout; 30 ms) painted, a header click's sort
// of a float column of the rows in the report's own order (5 ms) painted,
// and a coloured repaint of the rows the view shows (8 ms, which the
// painted fill and sort add to their targets). The floors, in the same run: the shared grid on a view of
// the same size filled with the same texts and painted (without the bond
// rules, for the fill), the standard library sorting the column's 3,000
// doubles in the report's order plus that grid's repaint (for the sort),
// and that grid's repaint alone (for the repaint); also a copy of the
// report. Each reports its figure's ratio to its target and to its floor.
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
#include "bench/BenchTargets.h"
#include "bench/PlainGridView.h"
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
// A fill and a sort are seen painted: their targets add the repaint's.
constexpr double kPaintedFillTargetMs = kFillTargetMs + kRepaintTargetMs;
constexpr double kPaintedSortTargetMs = kSortTargetMs + kRepaintTargetMs;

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

void BM_CopyReport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(report());
}
BENCHMARK(BM_CopyReport)->Unit(benchmark::kMillisecond);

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

// The floors' grid: the shared grid alone on a view of the quote view's
// size, its cells holding the quote grid's texts of `ARows` rows.
struct TPlainView : bench::PlainGridView {
    TPlainView(TView& ALike, int ARows)
        : PlainGridView(
              ALike.View.bqGrid(), ARows, ALike.View.size(),
              [&](int c, int r) {
                  TZrBQGrid& b = ALike.View.bqGrid();
                  return b.Nodes().GetNode(r)->GetValue(b.Columns().GetColumn(c)->Tag());
              },
              [&](int c) { return ALike.View.bqGrid().ColWidth(c); }) {}
};

void BM_FillQuoteGrid(benchmark::State& state) {
    TView v;
    TZrBQGrid& grid = v.View.bqGrid();
    bench::Timed timed;
    for (auto _ : state) {
        state.PauseTiming();
        auto r = report();
        state.ResumeTiming();
        timed([&] {
            bond::quotes::ui::FillBQGrid(grid, r.get(), {false, true});
            v.View.refresh();
            v.View.paintNow();
        });
    }
    if (grid.Nodes().Count() != kRows ||
        grid.Nodes().GetNode(kRows - 1)->GetValue(grid.Columns().GetColumn(1)->Tag()) !=
            std::to_string(100000 + kRows - 1) ||
        grid.Nodes().GetNode(0)->GetValue(grid.Columns().GetColumn(kColumns)->Tag()).empty())
        fail("the grid was not filled");
    TPlainView plain(v, kRows);
    if (plain.View.grid().Nodes().Count() != kRows)
        fail("the floor's grid was not filled");
    const double floor = bench::MedianMs(5, [&] { plain.Fill(); });
    bench::Report(state, timed.MsPerIteration(state), kPaintedFillTargetMs, floor);
}
BENCHMARK(BM_FillQuoteGrid)->Unit(benchmark::kMillisecond);

// Each click sorts the rows from the report's order (filled again, untimed).
void BM_SortQuoteGridByFloat(benchmark::State& state) {
    TView v;
    TZrBQGrid& grid = v.View.bqGrid();
    widgets::TZrF9DataGridColumn* column = grid.Columns().GetColumn(3);
    bench::Timed timed;
    int direction = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto r = report();
        bond::quotes::ui::FillBQGrid(grid, r.get(), {});
        grid.SetSortColumn(nullptr);
        v.View.refresh();
        v.View.paintNow();
        state.ResumeTiming();
        timed([&] {
            // A header click: the rows sort, the view is painted.
            grid.SetSortColumn(column);
            grid.DoSortColumn();
            v.View.paintNow();
            direction = column->Sort;
        });
    }
    if (direction != widgets::dgsAsc)
        fail("the click did not sort upward");
    for (int i = 1; i < grid.VisibleNodeCount(); ++i)
        if (bond::quotes::ui::CompareBQNodes(grid, column, direction, grid.GetVisibleNode(i - 1),
                                             grid.GetVisibleNode(i)) < 0)
            fail("the rows are not in order");
    std::vector<double> values;
    auto r = report();
    for (int i = 0; i < kRows; ++i)
        values.push_back(broker::ColumnValueToFloat(*r->Columns[2], i));
    TPlainView plain(v, 60);
    const double floor = bench::MedianMs(9, [&] {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        plain.Repaint();
    });
    bench::Report(state, timed.MsPerIteration(state), kPaintedSortTargetMs, floor);
}
BENCHMARK(BM_SortQuoteGridByFloat)->Iterations(30)->Unit(benchmark::kMillisecond);

// The repaint's floor alone.
void BM_RepaintPlainGrid(benchmark::State& state) {
    TView bq;
    TPlainView plain(bq, 60);
    for (auto _ : state)
        plain.Repaint();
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
    bench::Timed timed;
    for (auto _ : state)
        timed([&] {
            v.View.bqGrid().invalidateAll();
            v.View.paintNow();
        });
    TPlainView plain(v, 60);
    const double floor = bench::MedianMs(9, [&] { plain.Repaint(); });
    bench::Report(state, timed.MsPerIteration(state), kRepaintTargetMs, floor);
}
BENCHMARK(BM_RepaintColoured)->Unit(benchmark::kMillisecond);

}  // namespace

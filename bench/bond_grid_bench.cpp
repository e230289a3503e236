// The configured bond grid, on the user's path, on an offscreen view
// showing 40 rows: filling it from a report of 5,000 rows and 30 columns
// (the decode into typed cells and the re-layout; 40 ms) and painting it, a
// header click's sort by a DOUBLE column of the rows in the report's own
// order (10 ms) painted, and repainting the 40 rows (5 ms, which the painted
// fill and sort add to their targets). The floors, in the same run: the
// shared grid on a view of the same size filled with the same display texts
// and painted (without the bond rules, for the fill), the standard library
// sorting the column's 5,000 doubles in the report's order plus that grid's
// repaint (for the sort), and that grid's repaint alone (for the repaint);
// also a copy of the report's values and one solid fill of a surface. A
// tree answer of 10,000 rows (100 groups of 99 rows, the configured grid's
// tree style) decoded and painted has a target of 100 ms and, as its floor,
// the same answer decoded flat and painted: linear both, the tree's rows
// finding their parents and cells in one look each. Each reports its
// figure's ratio to its target and to its floor.
//
// The work is checked first: every row and cell is there, the sorted column
// runs upward, the repaint drew the grid's texts. A failed check stops the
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
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "platform/gfx/ImageCanvas.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace {

namespace pelmo = testkit::pelmo;
namespace broker = screener::broker;
using bond::base::ui::TZrB1Grid;
using bond::base::ui::TZrB1GridView;

constexpr int kRows = 5000;
constexpr int kColumns = 30;
constexpr double kFillTargetMs = 40, kSortTargetMs = 10, kRepaintTargetMs = 5;
// A fill and a sort are seen painted: their targets add the repaint's.
constexpr double kPaintedFillTargetMs = kFillTargetMs + kRepaintTargetMs;
constexpr double kPaintedSortTargetMs = kSortTargetMs + kRepaintTargetMs;

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_bond_grid: %s\n", AWhat);
    std::exit(1);
}

std::string columnName(int c) { return bench::syntheticColumnName(c); }

// Column c: DOUBLE for most, some codes and names, dates and integers.
pelmo::Type typeOf(int c) {
    if (c == 0 || c == 1)
        return pelmo::String;
    if (c % 7 == 3)
        return pelmo::Char8Date;
    if (c % 7 == 5)
        return pelmo::Integer;
    return pelmo::Double;
}

std::string configuration() {
    std::string xml = "<g c=\"B.Bench\" ic=\"1\"><B n=\"b\">";
    for (int c = 0; c < kColumns; ++c) {
        const pelmo::Type t = typeOf(c);
        const char* dt = t == pelmo::String      ? ""
                         : t == pelmo::Char8Date ? " dt=\"CHAR8DATE\""
                         : t == pelmo::Integer   ? " dt=\"INTEGER\""
                                                 : " dt=\"DOUBLE\" df=\"2\"";
        xml.append("<C c=\"列").append(std::to_string(c)).append("\" n=\"").append(columnName(c)).append("\"");
        xml.append(dt).append(c == 0 ? " t=\"ZX\"" : "").append(" s=\"80\"/>");
    }
    return xml + "</B></g>";
}

struct TData {
    TStringList Names;
    std::unique_ptr<broker::TPelmoResponse> Response;
    TData() {
        for (int c = 0; c < kColumns; ++c)
            Names.push_back(columnName(c));
        bench::TSyntheticReport made;
        made.Rows = kRows;
        made.Columns = kColumns;
        made.TypeOf = &typeOf;
        made.Text = [](int r, int c) { return std::to_string(110000 + r).append(c == 0 ? ".SH" : "B"); };
        made.FirstDay = 45000;
        made.Days = 900;
        made.Low = -1000;
        made.High = 100000;
        const std::vector<pelmo::Column> columns = made.columns();
        const std::vector<std::vector<std::string>> rows = made.rows();
        Response = std::make_unique<broker::TPelmoResponse>();
        Response->Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows)));
    }
};

const TData& data() {
    static const TData d;
    return d;
}

std::unique_ptr<broker::TPelmoResponse> copyOf(const broker::TPelmoResponse& AResponse) {
    auto copy = std::make_unique<broker::TPelmoResponse>();
    copy->Report = std::make_unique<broker::TPelmoReport>();
    for (const auto& c : AResponse.Report->Columns)
        copy->Report->Columns.push_back(std::make_unique<broker::TPelmoReportColumn>(*c));
    return copy;
}

void BM_CopyReport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(copyOf(*data().Response));
}
BENCHMARK(BM_CopyReport)->Unit(benchmark::kMillisecond);

void BM_SortDoubles(benchmark::State& state) {
    std::vector<double> values;
    for (int r = 0; r < kRows; ++r)
        values.push_back(broker::ColumnValueToFloat(*data().Response->Report->Columns[2], r));
    for (auto _ : state) {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortDoubles)->Unit(benchmark::kMillisecond);

// A view showing 40 data rows under its header.
struct TView {
    struct TApp {
        TApp() { bench::EnsureApp<QApplication>(); }
    } App;
    TZrB1GridView View;
    TView() {
        View.b1Grid().LoadFromStream(configuration());
        auto response = copyOf(*data().Response);
        View.b1Grid().DecodeResponse(data().Names, *response);
        View.resize(1600, (View.b1Grid().DefaultRowHeight() + 1) * 41 + 40);
        View.show();
        View.refresh();
        View.paintNow();
    }
};

// The floors' grid: the shared grid alone on a view of the bond view's
// size, its cells holding the bond grid's display texts of `ARows` rows.
struct TPlainView : bench::PlainGridView {
    TPlainView(TView& ALike, int ARows)
        : PlainGridView(
              ALike.View.b1Grid(), ARows, ALike.View.size(),
              [&](int c, int r) {
                  TZrB1Grid& b = ALike.View.b1Grid();
                  return b.GetCellDisplayStr(b.Columns().GetColumn(c), b.Nodes().GetNode(r));
              },
              [](int) { return 80; }) {}
};

void BM_FillGrid(benchmark::State& state) {
    TView v;
    TZrB1Grid& grid = v.View.b1Grid();
    bench::Timed timed;
    for (auto _ : state) {
        state.PauseTiming();
        auto response = copyOf(*data().Response);
        state.ResumeTiming();
        timed([&] {
            grid.DecodeResponse(data().Names, *response);
            v.View.refresh();
            v.View.paintNow();
        });
    }
    if (grid.Nodes().Count() != kRows ||
        grid.GetCellDisplayStr(grid.GetColumn(columnName(0)), grid.Nodes().GetNode(kRows - 1)) !=
            std::to_string(110000 + kRows - 1) + ".SH" ||
        !grid.GetCellInfo(grid.GetColumn("c29"), grid.Nodes().GetNode(0)) || grid.VisibleRowCount() < 40)
        fail("the grid was not filled");
    TPlainView plain(v, kRows);
    if (plain.View.grid().Nodes().Count() != kRows)
        fail("the floor's grid was not filled");
    const double floor = bench::MedianMs(5, [&] { plain.Fill(); });
    bench::Report(state, timed.MsPerIteration(state), kPaintedFillTargetMs, floor);
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

// Each click sorts the rows from the report's order (filled again, untimed).
void BM_SortGridByDouble(benchmark::State& state) {
    TView v;
    TZrB1Grid& grid = v.View.b1Grid();
    widgets::TZrF9DataGridColumn* column = grid.GetColumn("c2");
    bench::Timed timed;
    for (auto _ : state) {
        state.PauseTiming();
        auto response = copyOf(*data().Response);
        grid.DecodeResponse(data().Names, *response);
        v.View.refresh();
        v.View.paintNow();
        state.ResumeTiming();
        timed([&] {
            // A header click: the column sorts upward, the rows are painted.
            grid.SetSortColumn(column);
            grid.DoSortColumn();
            v.View.paintNow();
        });
    }
    if (column->Sort != widgets::dgsAsc)
        fail("the click did not sort upward");
    for (int r = 1; r < grid.VisibleNodeCount(); ++r)
        if (grid.GetCellAsFloat(column, grid.GetVisibleNode(r - 1)) >
            grid.GetCellAsFloat(column, grid.GetVisibleNode(r)))
            fail("the rows are not in order");
    std::vector<double> values;
    for (int r = 0; r < kRows; ++r)
        values.push_back(broker::ColumnValueToFloat(*data().Response->Report->Columns[2], r));
    TPlainView plain(v, 60);
    const double floor = bench::MedianMs(9, [&] {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        plain.Repaint();
    });
    bench::Report(state, timed.MsPerIteration(state), kPaintedSortTargetMs, floor);
}
BENCHMARK(BM_SortGridByDouble)->Iterations(30)->Unit(benchmark::kMillisecond);

// The tree answer: 100 top rows of 99 rows each.
constexpr int kTreeGroups = 100, kTreeRowsPerGroup = 99;
struct TTree {
    TStringList Names;
    std::unique_ptr<broker::TPelmoResponse> Response;
    TTree() {
        const std::vector<pelmo::Column> columns = {
            {"ID", pelmo::Integer}, {"name", pelmo::String}, {"ParentId", pelmo::Integer}, {"Id", pelmo::Integer}};
        for (const pelmo::Column& c : columns)
            Names.push_back(c.name);
        std::vector<std::vector<std::string>> rows;
        for (int g = 0; g < kTreeGroups; ++g) {
            const int top = 1 + g * (kTreeRowsPerGroup + 1);
            for (int i = 0; i <= kTreeRowsPerGroup; ++i) {
                const int id = top + i;
                rows.push_back(
                    {pelmo::raw(id), "r" + std::to_string(id), pelmo::raw(i == 0 ? -1 : top), pelmo::raw(id)});
            }
        }
        Response = std::make_unique<broker::TPelmoResponse>();
        Response->Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows)));
    }
};

const TTree& tree() {
    static const TTree t;
    return t;
}

void BM_DecodeTree10000Rows(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    TZrB1GridView view;
    view.b1Grid().LoadFromStream(R"(<g><B><C c="键" n="id" s="80"/><C c="名" n="name" s="120"/></B></g>)");
    view.resize(800, 600);
    view.show();
    TZrB1Grid& grid = view.b1Grid();
    const auto fill = [&](bool ATree) {
        grid.SetIsTreeStyle(ATree);
        auto response = copyOf(*tree().Response);
        if (ATree)
            grid.DecodeTreeResponse(tree().Names, *response);
        else
            grid.DecodeResponse(tree().Names, *response);
        view.refresh();
        view.paintNow();
    };
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { fill(true); });
    widgets::TZrF9DataGridColumn* name = grid.GetColumn("name");
    if (grid.Nodes().Count() != kTreeGroups ||
        grid.Nodes().GetNode(kTreeGroups - 1)->SubNodeCount() != kTreeRowsPerGroup ||
        grid.GetCellDisplayStr(name, grid.Nodes().GetNode(kTreeGroups - 1)->GetSubNode(kTreeRowsPerGroup - 1)) !=
            "r" + std::to_string(kTreeGroups * (kTreeRowsPerGroup + 1)))
        fail("the tree was not decoded");
    const double floor = bench::MedianMs(5, [&] { fill(false); });
    if (grid.Nodes().Count() != kTreeGroups * (kTreeRowsPerGroup + 1))
        fail("the floor's rows were not decoded");
    bench::Report(state, timed.MsPerIteration(state), 100, floor);
}
BENCHMARK(BM_DecodeTree10000Rows)->Unit(benchmark::kMillisecond);

void BM_FillSurface(benchmark::State& state) {
    TView v;
    gfx::Bitmap surface(1600, 1000);
    for (auto _ : state) {
        gfx::ImageCanvas c(surface);
        c.fillSolid(surface.rect(), 0xF0F0F0);
    }
}
BENCHMARK(BM_FillSurface)->Unit(benchmark::kMillisecond);

// The shared grid alone on the same view, its cells holding the bond
// grid's display texts: the repaint's floor.
void BM_RepaintPlainGrid40Rows(benchmark::State& state) {
    TView bond;
    TPlainView plain(bond, 60);
    for (auto _ : state)
        plain.Repaint();
}
BENCHMARK(BM_RepaintPlainGrid40Rows)->Unit(benchmark::kMillisecond);

void BM_Repaint40Rows(benchmark::State& state) {
    TView v;
    if (v.View.b1Grid().VisibleRowCount() < 40)
        fail("fewer than 40 rows on screen");
    gfx::Bitmap::setTextLayerEnabled(true);
    v.View.paintNow();
    bool drawn = false;
    for (const gfx::PaintedText& t : v.View.surface().paintedTexts())
        drawn = drawn || t.text == "110039.SH";
    gfx::Bitmap::setTextLayerEnabled(false);
    if (!drawn)
        fail("the repaint drew no row");
    bench::Timed timed;
    for (auto _ : state)
        timed([&] {
            v.View.b1Grid().invalidateAll();
            v.View.paintNow();
        });
    TPlainView plain(v, 60);
    const double floor = bench::MedianMs(9, [&] { plain.Repaint(); });
    bench::Report(state, timed.MsPerIteration(state), kRepaintTargetMs, floor);
}
BENCHMARK(BM_Repaint40Rows)->Unit(benchmark::kMillisecond);

}  // namespace

// The bond quotes' client-side work on the user's path: the platform's
// filter of 3,000 rows by code, bond type, coupon type and quoting party
// with the grid's re-layout (target under 10 ms), and the swaps' scatter of
// 14 parties by 40 terms built from the grid and drawn by the chart (under
// 15 ms). The same run's baselines: a bare loop over the same texts (for
// the filter) and the chart drawing the same points from ready series (for
// the scatter). Each reports its figure's ratio to its target.
//
// The work is checked first: the filter leaves exactly the rows that match,
// the scatter has every party and point. A failed check stops the program
// with an error.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/quotes/ui/uZrSHBQFilters.h"
#include "bond/quotes/ui/uZrSwapFilters.h"
#include "bond/quotes/ui/ufrmB1SwapGlobalMainPage.h"

namespace {

using bond::base::ui::TZrB1Grid;
using namespace bond::quotes::ui;

constexpr int kRows = 3000;
constexpr int kParties = 14, kTerms = 40;
constexpr double kFilterTargetMs = 10, kScatterTargetMs = 15;

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_bond_quote_filters: %s\n", AWhat);
    std::exit(1);
}

const char* const kTypes[] = {"国债", "企业债", "公司债", "地方政府债"};
const char* const kCoupons[] = {"固定利率", "浮动利率", "零息"};
const char* const kParty[] = {"工商银行", "建设银行", "农业银行", "中国银行", "交通银行"};

// The platform's filter columns, 3,000 rows of texts.
void FillPlatform(TZrB1Grid& AGrid) {
    AGrid.LoadFromStream(
        "<grid c=\"T\"><B n=\"\"><C c=\"代码\" n=\"zelmCode\"/><C c=\"类型\" n=\"bondType\"/>"
        "<C c=\"票息\" n=\"couponType\"/><C c=\"买方\" n=\"buyCompany\"/><C c=\"卖方\" n=\"sellCompany\"/></B></grid>");
    for (int i = 0; i < kRows; ++i) {
        widgets::TZrF9DataGridNode* node = AGrid.Nodes().AddNode();
        const std::string cells[] = {std::to_string(100000 + i), kTypes[i % 4], kCoupons[i % 3], kParty[i % 5],
                                     kParty[(i + 2) % 5]};
        for (int c = 0; c < 5; ++c)
            node->SetValue(AGrid.Columns().GetColumn(c)->Tag(), cells[c]);
    }
}

int Shown(TZrB1Grid& AGrid) {
    int shown = 0;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        shown += AGrid.Nodes().GetNode(i)->Visible();
    return shown;
}

void BM_BareLoopOverTexts(benchmark::State& state) {
    TZrB1Grid grid;
    FillPlatform(grid);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kRows; ++i)
            hits += grid.Nodes().GetNode(i)->GetValue(grid.Columns().GetColumn(1)->Tag()) == "企业债";
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BareLoopOverTexts)->Unit(benchmark::kMillisecond);

void BM_FilterPlatformGrid(benchmark::State& state) {
    TZrB1Grid grid;
    FillPlatform(grid);
    TSHBQFilter f{"", "企业债", "浮动利率", "农业银行", true};
    FilterSHBQGrid(grid, f);
    // Rows 12k+1 and 12k+5 (mod 60 ...): type 1 mod 4, coupon 1 mod 3, party on a side.
    int want = 0;
    for (int i = 0; i < kRows; ++i)
        want += i % 4 == 1 && i % 3 == 1 && (i % 5 == 2 || (i + 2) % 5 == 2);
    if (Shown(grid) != want || want == 0)
        fail("the filter left other rows than those that match");
    bench::Timed timed;
    for (auto _ : state) {
        f.Party = f.Party == "农业银行" ? "工商银行" : "农业银行";
        timed([&] { FilterSHBQGrid(grid, f); });
    }
    bench::ReportTarget(state, timed, kFilterTargetMs);
}
BENCHMARK(BM_FilterPlatformGrid)->Unit(benchmark::kMillisecond);

void FillQuotes(TZrB1Grid& AGrid) {
    AGrid.LoadFromStream(
        "<grid c=\"T\"><B n=\"\"><C c=\"报价方\" n=\"bidPart\"/><C c=\"参考利率\" n=\"referenceRate\"/>"
        "<C c=\"期限\" n=\"term\"/><C c=\"年\" n=\"doubleTerm\"/><C c=\"Bid\" n=\"Bid\"/><C c=\"Ask\" "
        "n=\"Ask\"/></B></grid>");
    for (int p = 0; p < kParties; ++p)
        for (int t = 0; t < kTerms; ++t) {
            widgets::TZrF9DataGridNode* node = AGrid.Nodes().AddNode();
            const double years = 0.25 * (t + 1);
            const std::string cells[] = {"p" + std::to_string(p),
                                         "FR007",
                                         std::to_string(t + 1) + "Q",
                                         std::to_string(years),
                                         std::to_string(2.0 + years / 40 + p / 1000.0),
                                         std::to_string(2.05 + years / 40 + p / 1000.0)};
            for (int c = 0; c < 6; ++c)
                node->SetValue(AGrid.Columns().GetColumn(c)->Tag(), cells[c]);
        }
}

// The quotes and their diagram, drawn once.
struct TApp {
    TApp() { bench::EnsureApp<QApplication>(); }
};
struct TScatter {
    TScatter() {
        FillQuotes(grid);
        diagram.resize(1000, 360);
        diagram.DrawScatter(grid, "FR007", TSwapScatterType::All);
    }
    TApp app;  // first: the diagram needs it
    TZrB1Grid grid;
    TfrmSwapDiagram diagram{nullptr};
};

void BM_ChartDrawsReadyPoints(benchmark::State& state) {
    TScatter s;
    for (auto _ : state)
        s.diagram.Chart()->Draw();
}
BENCHMARK(BM_ChartDrawsReadyPoints)->Unit(benchmark::kMillisecond);

void BM_SwapScatter(benchmark::State& state) {
    TScatter s;
    TZrB1Grid& grid = s.grid;
    TfrmSwapDiagram& diagram = s.diagram;
    std::size_t points = 0;
    for (const TSwapParty& p : diagram.Parties())
        points += p.Bids.size() + p.Asks.size();
    if (diagram.Parties().size() != kParties || points != 2u * kParties * kTerms)
        fail("the scatter lacks parties or points");
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { diagram.DrawScatter(grid, "FR007", TSwapScatterType::All); });
    bench::ReportTarget(state, timed, kScatterTargetMs);
}
BENCHMARK(BM_SwapScatter)->Unit(benchmark::kMillisecond);

}  // namespace

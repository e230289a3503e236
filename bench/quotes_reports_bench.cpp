// The quote board at size: a 5,000-row, 20-column board with 40 rows
// visible, over the real quote data layer. Cases: a full repaint, a local
// re-sort, a ranked list of 5,000 codes rebuilt into rows, and one pushed
// quote of a visible code from the store to its repainted cells; the
// baseline copies the 5,000 codes the ranking hands over. Each case first
// checks that its work was done.
#include "bench/BenchApp.h"
#include "quotes/reports/DynamicReportServer.h"
#include "quotes/reports/tests/BoardKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

using namespace quotes::reports;
using namespace quotes::reports::test;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

constexpr int kRows = 5000;

std::unique_ptr<Board> MakeBoard(const char* report = "二十列") {
    ensureApp();
    // 40 rows of 25 pixels under a 25-pixel header, and the bar below.
    auto b = std::make_unique<Board>(1300, 40 * 25 + 25 + 14, false, kRows);
    b->Show("全部A股", report);
    return b;
}

bool BoardReady(benchmark::State& state, Board& b) {
    if (b.report->Grid()->Count() != kRows || b.report->Grid()->ColumnCount() != 20 ||
        b.report->Grid()->GetPageItemCount() < 40) {
        state.SkipWithError("the board was not built");
        return false;
    }
    return true;
}

void BM_Repaint(benchmark::State& state) {
    auto b = MakeBoard();
    if (!BoardReady(state, *b))
        return;
    for (int i = 0; i < 41; ++i)
        b->q.Push(b->members[i], {{"NewPrice", 10.1}, {"PrevClose", 10}, {"Volume", 1000 + i}});
    b->Paint();
    // The grid draws every visible cell and header again and shows them.
    for (auto _ : state) {
        b->report->Grid()->Refresh();
        benchmark::ClobberMemory();
    }
    if (b->host.repaints.empty())
        state.SkipWithError("nothing was shown");
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

void BM_LocalResort(benchmark::State& state) {
    auto b = MakeBoard();
    if (!BoardReady(state, *b))
        return;
    auto* grid = b->report->Grid();
    bool asc = true;
    for (auto _ : state) {
        grid->SortCol(2, asc);  // the names, compared as texts
        asc = !asc;
    }
    if (b->Cell(0, 2) == b->Cell(1, 2))
        state.SkipWithError("the rows were not sorted");
}
BENCHMARK(BM_LocalResort)->Unit(benchmark::kMillisecond);

void BM_RankedListRebuilt(benchmark::State& state) {
    auto b = MakeBoard();
    if (!BoardReady(state, *b))
        return;
    std::vector<std::string> ranked = b->members;
    std::mt19937 rng(7);
    std::shuffle(ranked.begin(), ranked.end(), rng);
    b->report->Server()->SetRankStatus(rsOpen);
    for (auto _ : state)
        b->report->OnRefreshList(ranked);
    if (b->RowCodes().front() != ranked.front() || b->report->Grid()->Count() != kRows)
        state.SkipWithError("the ranking was not shown");
}
BENCHMARK(BM_RankedListRebuilt)->Unit(benchmark::kMillisecond);

void BM_PushToCells(benchmark::State& state) {
    auto b = MakeBoard();
    if (!BoardReady(state, *b))
        return;
    b->Paint();
    double price = 10;
    int i = 0;
    for (auto _ : state) {
        price += 0.01;
        b->q.Push(b->members[i++ % 40], {{"NewPrice", price}, {"Volume", price * 100}});
    }
    if (b->host.repaints.empty())
        state.SkipWithError("no cell was repainted");
}
BENCHMARK(BM_PushToCells)->Unit(benchmark::kMicrosecond);

// A board of all A shares opened, as the ranking's Enter does: 5,000 rows
// filled (codes, names, places) and the visible cells asked for, then painted.
void BM_BoardOpened(benchmark::State& state) {
    for (auto _ : state) {
        auto b = MakeBoard();
        if (!BoardReady(state, *b))
            return;
        b->Paint();
        b->report->Grid()->Refresh();
        if (b->host.repaints.empty() || b->Cell(0, 1).empty()) {
            state.SkipWithError("nothing was shown");
            return;
        }
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardOpened)->Unit(benchmark::kMillisecond);

void BM_BaselineCopyCodes(benchmark::State& state) {
    auto b = MakeBoard();
    for (auto _ : state) {
        std::vector<std::string> copy = b->members;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BaselineCopyCodes)->Unit(benchmark::kMillisecond);

}  // namespace

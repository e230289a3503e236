// A sector toolbar click on a report page: the page frame's stock-list
// command brings a 5,000-member sector to the quote board, which fills its
// rows and paints the visible ones from quotes already in the store. The
// baseline paints the board again without switching. Each case first checks
// that its work was done.
#include "bench/BenchApp.h"
#include "quotes/reports/tests/ReportPageKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace quotes::reports;
using namespace quotes::reports::test;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

constexpr int kMembers = 5000;

// The page with a second 5,000-member sector "大盘" on a toolbar button,
// and recorded quotes for the first rows of both.
std::unique_ptr<ReportPage> MakePage() {
    ensureApp();
    auto p = std::make_unique<ReportPage>(1000, 40 * 24 + 120, kMembers);
    Board& b = p->board;
    std::vector<std::string> reversed(b.members.rbegin(), b.members.rend());
    b.sectors["大盘"] = ZrPtr<fakes::Sector>(new fakes::Sector("大盘", reversed));
    for (int i = 0; i < 60; ++i) {
        b.q.Push(b.members[std::size_t(i)], {{"NewPrice", 10.2}, {"PrevClose", 10}, {"Volume", 100 + i}});
        b.q.Push(reversed[std::size_t(i)], {{"NewPrice", 9.8}, {"PrevClose", 10}, {"Volume", 200 + i}});
    }
    b.Paint();
    return p;
}

void BM_ToolbarClickToPaintedRows(benchmark::State& state) {
    auto p = MakePage();
    Board& b = p->board;
    auto* all = p->Button("全部A股");
    auto* big = p->Button("上证A股");
    if (!all || !big) {
        state.SkipWithError("the toolbar has no such buttons");
        return;
    }
    // The second button stands for the big sector.
    big->SetCaption("大盘");
    bool toBig = true;
    for (auto _ : state) {
        auto* button = toBig ? big : all;
        button->OnClicked(button, {button->ControlRect().left + 2, 5});
        b.Settle();
        b.Paint();
        toBig = !toBig;
    }
    if (b.report->Grid()->Count() != kMembers || b.host.Surface() == nullptr)
        state.SkipWithError("the board did not switch");
    const std::string last = toBig ? "全部A股" : "大盘";
    if (b.report->SectorName() != last)
        state.SkipWithError("the sector was not shown");
}
BENCHMARK(BM_ToolbarClickToPaintedRows)->Unit(benchmark::kMillisecond);

void BM_BaselineRepaint(benchmark::State& state) {
    auto p = MakePage();
    Board& b = p->board;
    if (b.report->Grid()->Count() != kMembers) {
        state.SkipWithError("the board was not built");
        return;
    }
    for (auto _ : state) {
        b.report->SetHasPaintedBkgnd(false);
        b.Paint();
    }
}
BENCHMARK(BM_BaselineRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

// The K-line chart at 1920 x 1080 over 10,000 day bars with eight MA lines
// and volume, MACD and KDJ panes: a full recalculation and repaint with all
// bars in view and at the default pitch, and a one-bar scroll. Each case
// first checks that its work was done. The same-run baseline is a bare
// repaint of the frame without recalculation.
#include "bench/BenchApp.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using quotes::charts::kit::Chart;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

std::unique_ptr<Chart> MakeChart(bool allBars) {
    ensureApp();
    auto c = std::make_unique<Chart>(1920, 1080);
    c->Load(10000);
    if (allBars) {
        c->price->GetVCKLine().SetDefaultCycle(10001);
        c->price->Refresh(true);
    }
    c->Paint();
    return c;
}

void Check(benchmark::State& state, Chart& c, std::size_t bars) {
    if (c.price->KLineData().size() != bars || c.price->MAPolyline(0).PointCount() == 0 || c.macd->TitleText().empty())
        state.SkipWithError("the chart did not compute its bars");
}

void FullRepaint(benchmark::State& state, bool allBars) {
    auto c = MakeChart(allBars);
    Check(state, *c, allBars ? 10000u : c->price->KLineData().size());
    if (!allBars && c->price->KLineData().size() < 100)
        state.SkipWithError("the default view holds too few bars");
    for (auto _ : state) {
        c->price->Refresh(false);
        c->Paint();
    }
    state.counters["bars"] = static_cast<double>(c->price->KLineData().size());
}

void BM_FullRecalcAndRepaint_AllBars(benchmark::State& state) { FullRepaint(state, true); }
void BM_FullRecalcAndRepaint_DefaultPitch(benchmark::State& state) { FullRepaint(state, false); }

void BM_OneBarScroll(benchmark::State& state) {
    auto c = MakeChart(false);
    const int start = c->price->GetVCKLine().StartCycle();
    int step = -1;
    for (auto _ : state) {
        c->price->GetVCKLine().OffsetKLineXOrg(step);
        step = -step;
        c->price->Refresh(true);
        c->Paint();
    }
    if (c->price->GetVCKLine().StartCycle() != start && c->price->GetVCKLine().StartCycle() != start - 1 &&
        c->price->GetVCKLine().StartCycle() != start + 1)
        state.SkipWithError("the view did not scroll by one bar");
}

// Baseline: the frame copies the panes' cached backgrounds only.
void BM_BaselineRepaintFromCache(benchmark::State& state) {
    auto c = MakeChart(false);
    for (auto _ : state)
        c->Paint();
}

BENCHMARK(BM_FullRecalcAndRepaint_AllBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRecalcAndRepaint_DefaultPitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBarScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRepaintFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

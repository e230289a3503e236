// Seven attached securities over the K-line at 1920 x 1080 with 10,000 day
// bars in view: a full recalculation and repaint with the overlay, and the
// same-run baseline without it. Each case first checks that its work was
// done (seven lines of points, or none).
#include "bench/BenchApp.h"
#include "quotes/charts/addins/UKLineAttachAddin.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using quotes::charts::addins::TKLineAttachAddin;
using quotes::charts::addins::test::AddinChart;
using quotes::charts::addins::test::AddinSource;

std::unique_ptr<AddinChart> MakeChart(bool attached) {
    bench::EnsureApp<QGuiApplication>();
    auto c = std::make_unique<AddinChart>(1920, 1080);
    c->data.MakeDays(10000);
    c->AddPriceAddins("TKLineAttachAddin");
    auto* a = c->PriceAddin<TKLineAttachAddin>("TKLineAttachAddin");
    const std::vector<int> dates = c->data.dates;
    a->CreateAttachedData = [dates](const std::string& code, std::uint32_t, const std::vector<std::int32_t>&) {
        auto s = std::make_unique<AddinSource>();
        s->code = code;
        const double phase = static_cast<double>(code[5] - '0');
        for (std::size_t i = 0; i < dates.size(); ++i)
            s->AddBar(dates[i], 0, 1, 1, 1, 50 + 10 * std::sin(static_cast<double>(i) / 60.0 + phase), 1);
        s->localNew = s->localOld = true;  // nothing more to fetch
        return s;
    };
    c->LoadData();
    if (attached)
        c->price->SetAttachCodes("600001.SH,600002.SH,600003.SH,600004.SH,600005.SH,600006.SH,600007.SH");
    c->price->GetVCKLine().SetDefaultCycle(10001);
    c->price->Refresh(true);
    c->Paint();
    return c;
}

void Run(benchmark::State& state, bool attached) {
    auto c = MakeChart(attached);
    auto* a = c->PriceAddin<TKLineAttachAddin>("TKLineAttachAddin");
    const std::size_t bars = c->price->KLineData().size();
    std::size_t lines = 0;
    for (const auto& l : a->Lines())
        lines += l.Points.size() == bars ? 1 : 0;
    if (bars != 10000 || lines != (attached ? 7u : 0u))
        state.SkipWithError("the overlay did not compute its lines over every bar");
    for (auto _ : state) {
        c->price->Refresh(false);
        c->Paint();
    }
    state.counters["bars"] = static_cast<double>(bars);
}

void BM_FullRecalcAndRepaint_SevenAttached(benchmark::State& state) { Run(state, true); }
// Baseline: the same chart without attached securities.
void BM_FullRecalcAndRepaint_NoneAttached(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_FullRecalcAndRepaint_SevenAttached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRecalcAndRepaint_NoneAttached)->Unit(benchmark::kMillisecond);

}  // namespace

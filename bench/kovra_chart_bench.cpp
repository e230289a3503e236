// The economic database's chart at 1,200 x 800: five line series of 10,000
// daily points in the top pane and 10,000 bars below (target: a paint under
// 30 ms), a hit test on the caches of that paint (under 0.2 ms) and writing
// and reading its layout-7 part (under 5 ms). Filling the image with the
// background colour is the same-run baseline of the paint. Then two stacked
// bar series of 10,000 days in one pane (target: a paint under 30 ms, each
// brick found on its date's stack without a walk over the others), beside a
// fill a pixel column and series of the same bricks (x_column_fill).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "kovra/chart/ZrKovraChart.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/gfx/ImageCanvas.h"

namespace {

using namespace kovra;

struct Fixture {
    gfx::Bitmap bitmap{1200, 800, 0};
    std::unique_ptr<gfx::ImageCanvas> canvas;
    TZrKovraChart chart;

    // stacked: two stacked bar series of 10,000 days in the top pane only.
    explicit Fixture(bool stacked = false) {
        bench::EnsureApp<QGuiApplication>();
        canvas = std::make_unique<gfx::ImageCanvas>(bitmap);
        chart.Canvas = canvas.get();
        chart.Width = 1200;
        chart.Height = 800;
        chart.TitleInfo->Title = "Benchmark";
        chart.LegendInfo->Visible = true;
        const int from = EncodeKovraDay(1995, 1, 2);
        SeriesColorIndex = 0;
        auto add = [&](int pane, TZrKovraSeriesType type, double phase) {
            auto s = std::make_unique<TZrKovraSeries>();
            s->SetSeriesType(type);
            s->Frequency = TZrKovraFreqType::ftEveryday;
            s->Color = GetNextSeriesColor();
            s->Caption = "series " + std::to_string(phase);
            for (int i = 0; i < 10000; ++i) {
                TZrKovraOneData d{};
                d.Value = 100 + 20 * std::sin(i / 300.0 + phase) + i * 0.01;
                d.VBeginDate = d.VEndDate = std::uint16_t(from + i);
                s->Datas.push_back(d);
            }
            chart.SubCharts[std::size_t(pane)]->AddSeries(std::move(s));
        };
        if (stacked) {
            add(0, TZrKovraSeriesType::stStackedBar, 1);
            add(0, TZrKovraSeriesType::stStackedBar, 2);
            return;
        }
        for (int k = 0; k < 5; ++k)
            add(0, TZrKovraSeriesType::stLine, k);
        add(1, TZrKovraSeriesType::stBar, 9);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_BackgroundFill(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.canvas->fillSolid({0, 0, 1200, 800}, 0xFFFFFF);
}
BENCHMARK(BM_BackgroundFill)->Unit(benchmark::kMillisecond);

void BM_PaintChart(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.chart.Paint();
    const TZrKovraSeries& bars = *f.chart.MiddleChart()->Datas[0];
    if (f.chart.TopChart()->Datas[4]->LinePointList.size() != 10000 || bars.BarRectList.size() < 9000)
        throw std::runtime_error("the chart did not paint its series");
}
BENCHMARK(BM_PaintChart)->Unit(benchmark::kMillisecond);

void BM_PaintStackedBars(benchmark::State& state) {
    Fixture f(true);
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { f.chart.Paint(); });
    const TZrKovraSubChart& pane = *f.chart.TopChart();
    std::size_t drawn = 0;
    for (const auto& b : pane.StackedBarBrickList)
        drawn += b->Drawn ? 1 : 0;
    // Every date a stack of two: 20,000 bricks on 10,000 chains.
    if (pane.StackedBarBrickList.size() != 20000 || pane.ChainHeads.size() != 10000 || drawn < 19000) {
        state.SkipWithError("the pane did not stack its bricks");
        return;
    }
    const double fill = bench::MedianMs(5, [&] { f.canvas->fillSolid({0, 0, 1200, 800}, 0xFFFFFF); });
    bench::Report(state, timed.MsPerIteration(state), 30, fill);
    // The bricks' own floor: a fill a pixel column and series, from the top
    // of its highest brick to the bottom of its lowest.
    std::vector<std::pair<gfx::Rect, gfx::Color>> columns;
    for (const auto& s : pane.Datas) {
        std::map<int, gfx::Rect> span;
        for (const auto& b : pane.StackedBarBrickList)
            if (b->Drawn && b->Series == s.get()) {
                auto [at, isNew] = span.try_emplace(b->Rect.left, b->Rect);
                if (!isNew)
                    at->second = {at->second.left, std::min(at->second.top, b->Rect.top), at->second.right,
                                  std::max(at->second.bottom, b->Rect.bottom)};
            }
        for (const auto& [x, r] : span)
            columns.emplace_back(r, ColorToRGB(s->Color));
    }
    const double columnFill = bench::MedianMs(5, [&] {
        for (const auto& [r, ink] : columns)
            f.canvas->fillSolid(r, ink);
    });
    state.counters["column_fill_ms"] = columnFill;
    state.counters["x_column_fill"] = timed.MsPerIteration(state) / columnFill;
}
BENCHMARK(BM_PaintStackedBars)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
    Fixture& f = fixture();
    f.chart.Paint();
    const TZrKovraSeries& last = *f.chart.TopChart()->Datas[4];
    const gfx::Point p = last.LinePointList[7000].P;
    const gfx::Rect bottom = f.chart.MiddleChart()->Rect;
    int hits = 0;
    for (auto _ : state) {
        TZrKovraSeries* s = nullptr;
        TZrKovraOneData d{};
        hits += f.chart.InRegion(p.x, p.y, s, d);
        hits += f.chart.InRegion(p.x, bottom.bottom - 2, s, d);  // through the lines' pane to the bars
    }
    if (hits == 0)
        throw std::runtime_error("nothing was hit");
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_WriteAndReadLayout7(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string s;
        f.chart.SaveToStreamV7(s);
        TZrKovraChart back;
        std::size_t at = 0;
        back.LoadFromStreamVersion(7, s, at);
        if (at != s.size() || back.GetSeriesCount(false) != 6)
            throw std::runtime_error("the chart did not read back");
        bytes = s.size();
    }
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_WriteAndReadLayout7)->Unit(benchmark::kMillisecond);

}  // namespace

// The chart control drawing offscreen on 1600 x 900: a full Draw of 8 line
// series of 5,000 points, 10,000 bars, a 2,000-knot spline, and a repaint
// with the range zoomed to 1,000 points. Baseline: one fill of the bitmap.
#include "Components/tzmchart/uZrZMChart.h"
#include "bench/BenchApp.h"
#include "platform/gfx/ImageCanvas.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tzmchart;

// Qt needs a QGuiApplication before text can be painted, even on an offscreen image, so each
// benchmark calls this before it draws.
void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

// Adds each series under its name, then feeds its points by that name. x is the point's index, and
// y is a sine wave of height 20 around 100 + 10s, so series 0 runs from 80 to 120 and series 7
// from 150 to 190, overlapping their neighbours.
std::unique_ptr<TZMChartCore> makeChart(TSeriesStyle style, int series, int points) {
    auto c = std::make_unique<TZMChartCore>();
    for (int s = 0; s < series; ++s) {
        const std::string name = "S" + std::to_string(s);
        c->AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, style, 0, 0, false);
        for (int i = 0; i < points; ++i)
            c->AddSeriesData(name, i, 100 + s * 10 + 20 * std::sin(i * 0.01 + s), std::to_string(i), false);
    }
    return c;
}

// Stops the benchmark unless every series drew all its page points.
bool drewAll(TZMChartCore& c, std::size_t points, benchmark::State& state) {
    // Checks what the last drawing left in Pts, so it must be called after a draw. One short
    // series is enough to mark the run as failed.
    for (auto& s : c.AllSe().Series)
        if (s->Pts.size() < points) {
            state.SkipWithError("the chart drew fewer points than it holds");
            return false;
        }
    return true;
}

void BM_FillBaseline(benchmark::State& state) {
    ensureApp();
    gfx::Bitmap b(1600, 900);
    for (auto _ : state) {
        // The canvas is made anew in each pass, as in the drawing loops, so its set-up cost is in
        // the baseline too.
        gfx::ImageCanvas ca(b);
        ca.fillRect(ca.bounds(), gfx::Brush::solid(0xFFFFFF));
    }
}

// Chart and bitmap are made once; a timed pass opens a canvas on the bitmap and draws the whole
// chart over the previous picture.
void drawLoop(benchmark::State& state, TSeriesStyle style, int series, int points) {
    ensureApp();
    auto c = makeChart(style, series, points);
    gfx::Bitmap b(1600, 900);
    for (auto _ : state) {
        gfx::ImageCanvas ca(b);
        c->Draw(ca);
    }
    drewAll(*c, std::size_t(points), state);
}

void BM_DrawLines8x5000(benchmark::State& state) { drawLoop(state, TSeriesStyle::ssLine, 8, 5000); }
void BM_DrawBars10000(benchmark::State& state) { drawLoop(state, TSeriesStyle::ssBar, 1, 10000); }
void BM_DrawSpline2000(benchmark::State& state) { drawLoop(state, TSeriesStyle::ssSpLine, 1, 2000); }

void BM_RepaintZoomed1000(benchmark::State& state) {
    ensureApp();
    auto c = makeChart(TSeriesStyle::ssLine, 8, 5000);
    gfx::Bitmap b(1600, 900);
    {
        // The inner block closes this canvas before the loop opens its own on the same bitmap. The
        // first full draw is not timed.
        gfx::ImageCanvas ca(b);
        c->Draw(ca);
    }
    // The automatic limits are switched off along with setting fixed ones. As x is the point's
    // index, 2000 to 3000 takes in 1,001 points of each series, which is why the check below asks
    // for 1,000.
    c->AxBottom().AutoMin = c->AxBottom().AutoMax = false;
    c->AxBottom().MinX = 2000;
    c->AxBottom().MaxX = 3000;
    for (auto _ : state) {
        gfx::ImageCanvas ca(b);
        c->RepaintChart(ca);
    }
    drewAll(*c, 1000, state);
}

BENCHMARK(BM_FillBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLines8x5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBars10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSpline2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoomed1000)->Unit(benchmark::kMillisecond);

}  // namespace

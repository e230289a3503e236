// The chart's interactive paths offscreen on the QImage canvas: one wheel
// step with its repaint on 8 series of 5,000 points (about 1,000 in view;
// baseline: the same repaint without the step), one rubber-band move,
// and a whole horizontal-bar chart of 2,000 categories and 3 series.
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

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

struct Chart {
    // The order of the members matters: the canvases are built on the bitmaps, and the core is
    // given the canvases' addresses. Being declared last, the core is also destroyed first, while
    // both canvases still exist.
    gfx::Bitmap chartLayer{1000, 600, 0xFFFFFF}, toolLayer{1000, 600, 0xFFFFFF};
    gfx::ImageCanvas chart{chartLayer}, tool{toolLayer};
    TZMChartCore core;
    Chart(int series, int points, TSeriesStyle style) {
        core.SetCanvases(&chart, &tool);
        for (int s = 0; s < series; ++s) {
            const std::string name = "s" + std::to_string(s);
            core.AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, style, 0x102030 * (s + 1), 0x808080,
                           false);
            for (int i = 0; i < points; ++i)
                core.AddSeriesData(name, i, 100 + s * 10 + 20 * std::sin(i * 0.01 + s), "c" + std::to_string(i), false);
        }
        // One complete draw ends the set-up, so the benchmarks start from a chart already laid out
        // and can read its axis positions.
        core.Draw(chart);
    }
};

// About 1,000 of the 5,000 points in view, as a user zooms before wheeling.
void zoomTo1000(Chart& c) {
    // Sets the visible range directly and repaints once with MouseDown raised. The flag is lowered
    // again afterwards, so the timed work runs as if no button were held.
    c.core.AxBottom().CurrentMinx = 2000;
    c.core.AxBottom().CurrentMaxx = 3000;
    c.core.Chart().MouseDown = true;
    c.core.RepaintChart(c.chart);
    c.core.Chart().MouseDown = false;
}

void BM_WheelStep(benchmark::State& state) {
    ensureApp();
    Chart c(8, 5000, TSeriesStyle::ssLine);
    zoomTo1000(c);
    // The pointer is placed halfway along the horizontal axis, inside the plot.
    const int x = (c.core.Chart().AxisX1 + c.core.Chart().AxisX2) / 2, y = 300;
    // Steps in and out take turns, so the view stays near its starting width however many passes
    // run. The reported time is therefore the mean of both directions.
    bool in = true;
    for (auto _ : state) {
        const double before = c.core.AxBottom().CurrentMaxx - c.core.AxBottom().CurrentMinx;
        if (in)
            c.core.MouseWheelUp(x, y);
        else
            c.core.MouseWheelDown(x, y);
        const double after = c.core.AxBottom().CurrentMaxx - c.core.AxBottom().CurrentMinx;
        // A step that zooms must change the width of the visible range. If it did not, the pass
        // would time an ignored event. The loop has to be left by hand, because SkipWithError does
        // not end it.
        if (after == before) {
            state.SkipWithError("the wheel step changed nothing");
            break;
        }
        in = !in;
    }
}
BENCHMARK(BM_WheelStep)->Unit(benchmark::kMillisecond);

// The same-run baseline: the repaint alone, without the wheel's step.
void BM_RepaintBaseline(benchmark::State& state) {
    ensureApp();
    Chart c(8, 5000, TSeriesStyle::ssLine);
    // The same zoom as in the wheel benchmark, so both repaint the same range and their difference
    // is the cost of the step.
    zoomTo1000(c);
    for (auto _ : state) {
        c.core.RepaintChart(c.chart);
        if (c.core.AllSe()[0].Pts.empty()) {
            state.SkipWithError("nothing was drawn");
            break;
        }
    }
}
BENCHMARK(BM_RepaintBaseline)->Unit(benchmark::kMillisecond);

void BM_RubberBandMove(benchmark::State& state) {
    ensureApp();
    Chart c(2, 200, TSeriesStyle::ssLine);
    // A reference to the chart's live state, so the corner compared in the loop is the one the
    // latest move has set.
    TChartZm& z = c.core.Chart();
    c.core.SetTool(TTool::AddRect);
    // The left press, ten pixels inside the plot's corner, starts the band and has to come before
    // the moves. No release follows, so the same band is dragged throughout.
    c.core.ToolMouseDown(TZMChartCore::TMouseButton::Left, z.AxisX1 + 10, z.AxisY1 + 10);
    int k = 0;
    for (auto _ : state) {
        // The pointer differs from the previous pass each time, so no move can be passed over as
        // unchanged. At k = 200, x is back at +100 while y stands at +130. Both offsets stay above
        // the +10 of the press, so the band never collapses.
        const int x = z.AxisX1 + 100 + (k % 200), y = z.AxisY1 + 80 + (k % 150);
        c.core.ToolMouseMove(x, y);
        if (z.x2 != x || z.Y2 != y) {
            state.SkipWithError("the band did not follow the pointer");
            break;
        }
        ++k;
    }
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

void BM_HBarChart(benchmark::State& state) {
    ensureApp();
    // Three series of 2,000 categories make 6,000 bars. The constructor has drawn them once
    // already, so the loop times repaints.
    Chart c(3, 2000, TSeriesStyle::ssHBar);
    for (auto _ : state) {
        c.core.RepaintChart(c.chart);
        // Needs a filled image list and at least half of the first series' 2,000 points, so a
        // repaint that laid out little or nothing is not reported as a fast one.
        if (c.core.AllImg().Img.empty() || c.core.AllSe()[0].Pts.size() < 1000) {
            state.SkipWithError("the bars were not laid out");
            break;
        }
    }
}
BENCHMARK(BM_HBarChart)->Unit(benchmark::kMillisecond);

}  // namespace

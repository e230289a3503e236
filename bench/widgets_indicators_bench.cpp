// An indicator pane of 2,000 bars on a 2,000 x 400 bitmap: five polylines
// and the volume bars drawn through the pane's line manager (the target is
// under 4 ms). Beside it, as the machine's baseline, one solid fill of the
// pane. Before any timing the work is checked: each line's colour shows on
// the bitmap. A failed check stops the program with an error.

#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/indicators/UIndexLines.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kBars = 2000;
constexpr int kWidth = 2000;
constexpr int kHeight = 400;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_widgets_indicators: %s\n", what);
    std::exit(1);
}

const gfx::Color kColours[5] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};

struct Fixture {
    widgets::TVirtualCoordinate vc;
    widgets::KDataArray bars;
    widgets::TLineMgr lines;
    gfx::Bitmap bitmap{kWidth, kHeight};

    Fixture() {
        vc.SetMapOfWindow(0, kHeight, kWidth, kHeight);
        vc.SetAxisInfo(kBars, kHeight, 0, 0);
        for (int i = 0; i < kBars; ++i)
            bars.push_back({100, 300, 220, 180, i % 3 != 0, i % 2 == 0, i, 0});
        auto* vol = new widgets::TIndexVolumeLine(nullptr);
        vol->m_klinedata = &bars;
        vol->CycleCount = kBars;
        vol->m_nKLineWidth = 1;
        vol->m_rcGlyph = {0, 0, kWidth, kHeight};
        vol->m_data.SetLength(kBars);
        for (int i = 0; i < kBars; ++i)
            vol->m_data[i] = 350 + int(40 * std::sin(i * 0.05));
        lines.AddLine(8, vol, true, true);
        for (int k = 0; k < 5; ++k) {
            auto* l = new widgets::TIndexNormalLine(nullptr);
            l->m_klinedata = &bars;
            l->CycleCount = kBars;
            l->LineColor = kColours[k];
            l->m_data.SetLength(kBars);
            for (int i = 0; i < kBars; ++i)
                l->m_data[i] = 40 + 50 * k + int(20 * std::sin(i * 0.01 * (k + 1)));
            lines.AddLine(static_cast<std::uint32_t>(20 + k), l, true, true);
        }
        draw();
        for (int k = 0; k < 5; ++k) {
            bool found = false;
            for (int y = 0; y < kHeight && !found; ++y)
                found = bitmap.pixel(1000, y) == kColours[k];
            if (!found)
                fail("a line is missing from the bitmap");
        }
    }
    void draw() {
        gfx::ImageCanvas canvas(bitmap);
        lines.Draw(canvas);
    }
};

Fixture& fixture() {
    ensureApp();
    static Fixture f;
    return f;
}

void BM_IndicatorPane(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.draw();
}
BENCHMARK(BM_IndicatorPane)->Unit(benchmark::kMicrosecond);
const bool kIndicatorPaneTarget = bench::TimeTarget("BM_IndicatorPane", 4);

void BM_Baseline_FillPane(benchmark::State& state) {
    Fixture& f = fixture();
    gfx::ImageCanvas canvas(f.bitmap);
    for (auto _ : state)
        canvas.fillSolid({0, 0, kWidth, kHeight}, 0x101010);
}
BENCHMARK(BM_Baseline_FillPane)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "pad/ui/Snapping.h"

namespace {

// 40 windows of 300 x 200 in a grid over four monitors of 1920 x 1080 side
// by side, then the four work areas: the drag is tested against all 44.
std::vector<gfx::Rect> Targets() {
    std::vector<gfx::Rect> t;
    for (int i = 0; i < 40; ++i)
        t.push_back(gfx::rectXYWH((i % 20) * 380 + 10, (i / 20) * 500 + 40, 300, 200));
    for (int m = 0; m < 4; ++m)
        t.push_back(gfx::rectXYWH(m * 1920, 0, 1920, 1040));
    return t;
}

// The moved window's left edge lies 5 pixels right of the first window's
// right edge, so every run snaps.
void BM_SnappedMove(benchmark::State& state) {
    const std::vector<gfx::Rect> targets = Targets();
    const gfx::Rect start = gfx::rectXYWH(315, 700, 250, 180);
    gfx::Rect check = start;
    if (!pad::ui::SnapMoving(check, targets) || check.left != 310)
        throw std::runtime_error("the drag did not snap onto the first window");
    for (auto _ : state) {
        gfx::Rect r = start;
        benchmark::DoNotOptimize(pad::ui::SnapMoving(r, targets));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SnappedMove);

// The same list read without a hit, for a baseline of the loop alone.
void BM_UnsnappedMove(benchmark::State& state) {
    const std::vector<gfx::Rect> targets = Targets();
    const gfx::Rect start = gfx::rectXYWH(330, 270, 20, 20);
    gfx::Rect check = start;
    if (pad::ui::SnapMoving(check, targets))
        throw std::runtime_error("the baseline drag snapped");
    for (auto _ : state) {
        gfx::Rect r = start;
        benchmark::DoNotOptimize(pad::ui::SnapMoving(r, targets));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_UnsnappedMove);

}  // namespace

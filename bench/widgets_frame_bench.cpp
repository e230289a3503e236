// The graphics frame with 300 widgets in a 1920 x 1080 window surface: a
// full repaint from the widgets' cached backgrounds (frames per second are
// the items per second; the target is 60 or more), and one mouse move routed
// to every widget with the border search (the target is under 100
// microseconds). Beside them, as the machine's baseline, one copy of a whole
// 1920 x 1080 bitmap onto the surface.
//
// Before any timing the work is checked: every widget's colour shows at its
// centre after a repaint, and every widget hears each routed move. A failed
// check stops the program with an error.

#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"
#include "bench/SurfaceHost.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 15;
constexpr int kRows = 20;  // 300 widgets of 128 x 54

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_widgets_frame: %s\n", what);
    std::exit(1);
}

// A widget with a background of its own colour, a frame and a caption.
class Tile : public widgets::THQBaseWidget {
public:
    explicit Tile(gfx::Color c) : color(c) {}
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect&) override {
        dc.fillSolid(rc, color);
        dc.setPen(gfx::Pen::solid(0x404040));
        dc.setBrush(gfx::Brush::null());
        dc.rectangle(rc);
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.textOut(rc.left + 4, rc.top + 4, "600000.SH");
    }
    bool OnMouseMove(std::uint32_t f, gfx::Point& p) override {
        ++moves;
        return widgets::THQBaseWidget::OnMouseMove(f, p);
    }
    gfx::Color color;
    long moves = 0;
};

struct Fixture {
    bench::SurfaceHost host{kWidth, kHeight};
    widgets::TGraphicsFrame frame;
    std::vector<Tile*> tiles;

    Fixture() {
        frame.AttachHost(&host);
        const int w = kWidth / kColumns, h = kHeight / kRows;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                auto* t = new Tile(gfx::rgb(std::uint8_t(c * 16), std::uint8_t(r * 12), 0x80));
                t->SetID(std::uint32_t(r * kColumns + c + 1));
                t->SetVisible(true);
                t->SetControlRect({c * w, r * h, (c + 1) * w, (r + 1) * h}, false);
                if (!frame.AddGraphics(t))
                    fail("a widget was refused");
                tiles.push_back(t);
            }
        frame.ReCreateRgn(true);
        repaint();
        for (const Tile* t : tiles) {
            const gfx::Rect r = t->GetControlRect();
            if (host.surface_.pixel((r.left + r.right) / 2, r.bottom - 3) != t->color)
                fail("a widget's background is missing from the surface");
        }
        const long before = tiles.front()->moves;
        frame.WMMouseMove(0, {500, 500});
        for (const Tile* t : tiles)
            if (t->moves != before + 1)
                fail("a mouse move did not reach every widget");
    }
    void repaint() {
        frame.InvalidateRect(frame.ClientRect(), false);
        frame.UpdateWindow();
    }
};

Fixture& fixture() {
    ensureApp();
    static Fixture f;
    return f;
}

void BM_FullRepaint300Widgets(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.repaint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaint300Widgets)->Unit(benchmark::kMillisecond);
const bool kFullRepaint300WidgetsTarget = bench::TimeTarget("BM_FullRepaint300Widgets", 1000.0 / 60);

void BM_RoutedMouseMove300Widgets(benchmark::State& state) {
    Fixture& f = fixture();
    int x = 0;
    for (auto _ : state) {
        // Beyond the two-pixel quiver filter every time.
        x = (x + 7) % kWidth;
        f.frame.WMMouseMove(0, {x, (x * 3) % kHeight});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutedMouseMove300Widgets)->Unit(benchmark::kMicrosecond);
const bool kRoutedMouseMove300WidgetsTarget = bench::TimeTarget("BM_RoutedMouseMove300Widgets", 0.1);

void BM_BaselineWholeSurfaceCopy(benchmark::State& state) {
    Fixture& f = fixture();
    const gfx::Bitmap source(kWidth, kHeight, 0x123456);
    for (auto _ : state)
        f.host.canvas_.blit(f.host.surface_.rect(), source, {0, 0});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineWholeSurfaceCopy)->Unit(benchmark::kMillisecond);

}  // namespace

// The report grid on a window surface: a 20-column grid of 10,000 rows with
// 40 rows on screen. A one-line scroll (pixels moved, the uncovered rows
// painted and shown), a selection moved by one row (two rows painted) and a
// full repaint of the grid; the targets are 1 ms, 1 ms and 8 ms, and the
// scroll at most 1.5 times one solid fill of the grid's rectangle timed in
// the same run (the machine's baseline, also a case of its own). The frame's
// pixel move inside the scroll is timed alone too.
//
// Before any timing the work is checked: the scroll moves the bar, the
// selection moves, and a cell's background shows on the surface. A failed
// check stops the program with an error.

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "bench/SurfaceHost.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 20;
constexpr int kRows = 10000;
constexpr int kVisible = 40;
constexpr int kColWidth = 70;
constexpr int kWidth = kCols * kColWidth + 16;
constexpr int kHeight = 21 + kVisible * 25;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_widgets_report: %s\n", what);
    std::exit(1);
}

class Owner : public widgets::THQBaseWidget {
public:
    explicit Owner(widgets::TColorMgrEx* scheme) { m_ColorMgr = scheme; }
};

struct Fixture {
    widgets::TColorMgrEx scheme;
    bench::SurfaceHost host{kWidth, kHeight};
    widgets::TGraphicsFrame frame;
    Owner* owner = new Owner(&scheme);
    widgets::TGPReportControl* grid = nullptr;
    widgets::TGPVertScrollBar* vbar = nullptr;

    Fixture() {
        frame.AttachHost(&host);
        owner->SetID(1);
        owner->SetVisible(true);
        owner->SetControlRect({0, 0, kWidth, kHeight}, false);
        if (!frame.AddGraphics(owner))
            fail("the owner was refused");
        grid = new widgets::TGPReportControl(owner);
        vbar = new widgets::TGPVertScrollBar(owner);
        grid->SetRect({0, 0, kWidth - 16, kHeight});
        vbar->SetRect({kWidth - 16, 0, kWidth, kHeight});
        grid->AssociateVScroll(vbar);
        for (int c = 0; c < kCols; ++c)
            grid->InsertColumn(c, c, "Col " + std::to_string(c), 2 | 4, kColWidth, 0, "", true, nullptr, false, false,
                               true);
        grid->LockUpdate();
        for (int r = 0; r < kRows; ++r) {
            grid->AppendItem();
            for (int c = 0; c < kCols; ++c)
                grid->GetItem(r, c)->strText = std::to_string(r * 7 + c) + ".25";
            grid->GetItem(r, 3)->crBkgnd = 0x203040;
        }
        grid->UnlockUpdate(true);
        frame.ReCreateRgn(true);
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
        if (host.surface_.pixel(3 * kColWidth + 10, 21 + 12) != 0x203040)
            fail("a cell's background is missing from the surface");
        const int pos = vbar->Pos();
        vbar->LineMove(1);
        if (vbar->Pos() != pos + 1)
            fail("the grid did not scroll");
        grid->SetCurSelNoRefresh(5);
        grid->MoveNext();
        if (grid->CurSel() != 6)
            fail("the selection did not move");
    }
};

Fixture& fixture() {
    ensureApp();
    static Fixture f;
    return f;
}

// The machine's baseline: the grid's rectangle filled once.
double fillMs(Fixture& f) {
    gfx::ImageCanvas canvas(f.host.surface_);
    return bench::MedianMs(51, [&] { canvas.fillSolid(f.grid->ControlRect(), 0x102030); });
}

void BM_ReportOneLineScroll(benchmark::State& state) {
    Fixture& f = fixture();
    int step = 1;
    bench::Timed timed;
    for (auto _ : state) {
        timed([&] { f.vbar->LineMove(step); });
        step = -step;
    }
    const double fill = fillMs(f);
    bench::Report(state, timed.MsPerIteration(state), 1.0, fill);
    state.counters["x_target_fill"] = fill > 0 ? timed.MsPerIteration(state) / (1.5 * fill) : 0;
}
BENCHMARK(BM_ReportOneLineScroll)->Unit(benchmark::kMicrosecond);

void BM_ReportTwoRowSelection(benchmark::State& state) {
    Fixture& f = fixture();
    f.vbar->SetPos(100);
    f.vbar->RecalcScroll(false);
    f.grid->SetCurSelNoRefresh(110);
    bool down = true;
    bench::Timed timed;
    for (auto _ : state) {
        timed([&] {
            if (down)
                f.grid->MoveNext();
            else
                f.grid->MovePrevious();
        });
        down = !down;
    }
    bench::Report(state, timed.MsPerIteration(state), 1.0, fillMs(f));
}
BENCHMARK(BM_ReportTwoRowSelection)->Unit(benchmark::kMicrosecond);

void BM_ReportFullRepaint(benchmark::State& state) {
    Fixture& f = fixture();
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { f.grid->Refresh(); });
    bench::Report(state, timed.MsPerIteration(state), 8.0, fillMs(f));
}
BENCHMARK(BM_ReportFullRepaint)->Unit(benchmark::kMicrosecond);

// The frame's pixel move under a one-line scroll, alone.
void BM_Part_SurfaceMove(benchmark::State& state) {
    Fixture& f = fixture();
    gfx::Rect rows = f.grid->ControlRect();
    rows.top += 21 + 25;
    for (auto _ : state)
        f.grid->ScrollScreenBuf(rows, 0, -25);
}
BENCHMARK(BM_Part_SurfaceMove)->Unit(benchmark::kMicrosecond);

void BM_Baseline_FillGridRect(benchmark::State& state) {
    Fixture& f = fixture();
    gfx::ImageCanvas canvas(f.host.surface_);
    for (auto _ : state)
        canvas.fillSolid(f.grid->ControlRect(), 0x102030);
}
BENCHMARK(BM_Baseline_FillGridRect)->Unit(benchmark::kMicrosecond);

}  // namespace

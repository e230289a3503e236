// Painting the data grid offscreen: a 50-column grid of 100,000 rows with 40
// rows on screen, a whole frame and a scroll by one row. Frames per second
// are the items per second.
#include "bench/BenchApp.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/grid/uZrF9DataGrid.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Times grid painting against one shared grid and bitmap, built on first use and kept until the
// process exits. Both benchmarks draw through a canvas over that bitmap, so the pixels and grid
// state one leaves behind are what the other starts from.
void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

struct Fixture {
    widgets::TZrF9DataGrid grid;
    gfx::Bitmap bitmap;

    Fixture() {
        const int cols = 50, rows = 100000, visibleRows = 40;
        grid.IsCellAutoWidth = false;
        for (int c = 0; c < cols; ++c)
            grid.Columns().AddColumn("Col " + std::to_string(c));
        grid.LockUpdate();
        for (int r = 0; r < rows; ++r) {
            widgets::TZrF9DataGridNode* n = grid.Nodes().AddNode();
            // Text differs from row to row in each column: row 2, column 3 holds "17", and row 3
            // holds "24" there.
            for (int c = 0; c < cols; ++c)
                n->SetValue(c, std::to_string(r * 7 + c));
        }
        grid.UnlockUpdate();
        grid.UsesInterlacedColor = true;
        const int width = cols * (grid.DefaultColWidth() + 1);
        // One row beyond visibleRows, each with an extra pixel: a row height of 20 would give 41 *
        // 21 = 861.
        const int height = (visibleRows + 1) * (grid.DefaultRowHeight() + 1);
        grid.SetClientSize(width, height);
        bitmap.resize(width, height);
    }
};

Fixture& fixture() {
    ensureApp();
    // Built after ensureApp(), so the application object exists before the grid does.
    static Fixture f;
    return f;
}

void BM_GridPaintFrame(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Made inside the loop, so each frame's time includes setting up and releasing the canvas.
        gfx::ImageCanvas canvas(f.bitmap);
        f.grid.Paint(canvas);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridPaintFrame)->Unit(benchmark::kMillisecond);

void BM_GridScrollOneRow(benchmark::State& state) {
    Fixture& f = fixture();
    int top = f.grid.FixedRows();
    {
        // Paints a whole frame untimed, so the first scroll starts from a filled bitmap; the block
        // ends this canvas before the loop opens its own.
        gfx::ImageCanvas canvas(f.bitmap);
        f.grid.Paint(canvas);
    }
    for (auto _ : state) {
        // Wraps before row 90000: 89998 goes to 89999, then back to the first row after the fixed
        // ones, a jump rather than a one-row step.
        top = top + 1 < 90000 ? top + 1 : f.grid.FixedRows();
        gfx::ImageCanvas canvas(f.bitmap);
        f.grid.ScrollTopRow(canvas, f.bitmap, top);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridScrollOneRow)->Unit(benchmark::kMillisecond);

}  // namespace

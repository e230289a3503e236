// The chart control at 1,280 x 720: four series of 10,000 points with 50
// drawing objects over and under them, painted whole (target: under 30 ms),
// and one drag step of a selected box, its ghost erased and drawn again
// (under 1 ms). The chart alone, without objects, is the same-run baseline
// of the paint.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/gfx/ImageCanvas.h"

namespace {

using namespace kovra;

// Times full repaints of the chart control and single steps of dragging a box. A Fixture joins a
// bitmap, a canvas and a control with three line series in the first pane and bars in the second.
// BM_ChartAlone builds its own, so it has no objects; the other two share fixture(), and whichever
// runs first adds the 50 objects. BM_DragStep must take its extra box out again, because
// BM_RepaintAllWithObjects expects exactly 50.
struct Fixture {
    gfx::Bitmap bitmap{1280, 720, 0xFFFFFF};
    // A pointer, so that the canvas can be made after EnsureApp has run. It is declared before the
    // control, which holds a plain pointer to it and is therefore destroyed first.
    std::unique_ptr<gfx::ImageCanvas> canvas;
    TZrKovraChartControl control;

    Fixture() {
        bench::EnsureApp<QGuiApplication>();
        canvas = std::make_unique<gfx::ImageCanvas>(bitmap);
        // Gives the control a way to make a canvas for a bitmap other than the fixture's. The
        // canvas refers to b, so b has to outlive it.
        control.CanvasMaker = [](gfx::Bitmap& b) -> std::unique_ptr<gfx::Canvas> {
            return std::make_unique<gfx::ImageCanvas>(b);
        };
        control.Canvas = canvas.get();
        control.Chart->Canvas = canvas.get();
        control.SetBounds(0, 0, 1280, 720);
        const int from = EncodeKovraDay(1995, 1, 2);
        // A shared counter, reset so that each fixture starts from the same colours.
        SeriesColorIndex = 0;
        for (int k = 0; k < 4; ++k) {
            auto s = std::make_unique<TZrKovraSeries>();
            s->SetSeriesType(k == 3 ? TZrKovraSeriesType::stBar : TZrKovraSeriesType::stLine);
            s->Frequency = TZrKovraFreqType::ftEveryday;
            s->Color = GetNextSeriesColor();
            for (int i = 0; i < 10000; ++i) {
                TZrKovraOneData d{};
                d.Value = 100 + 20 * std::sin(i / 300.0 + k) + i * 0.01;
                d.VBeginDate = d.VEndDate = std::uint16_t(from + i);
                s->Datas.push_back(d);
            }
            control.Chart->SubCharts[k == 3 ? 1 : 0]->AddSeries(std::move(s));
        }
        control.Chart->PrepareSeries();
    }
    void addObjects() {
        static constexpr std::uint8_t kinds[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
        // Twelve kinds over 50 objects: the first two occur five times, the others four. The steps
        // 97 and 53 scatter the objects, and the largest end point, 1,188 by 613 at most, stays
        // inside the 1,280 x 720 view. Every third object, 17 in all, lies behind the graph.
        for (int i = 0; i < 50; ++i) {
            auto o = MakeKovraUserObject(kinds[i % 12]);
            o->Chart = control.Chart.get();
            o->Parent = &control;
            o->StartX = 80 + (i * 97) % 1000, o->StartY = 60 + (i * 53) % 500;
            o->EndX = o->StartX + 60 + i, o->EndY = o->StartY + 30 + i / 2;
            o->IsInGraphFront = i % 3 != 0;
            if (auto* t = dynamic_cast<TZrKovraChartText*>(o.get()))
                t->GetInternalEdit()->SetLines({"note " + std::to_string(i)});
            if (auto* a = dynamic_cast<TZrKovraChartArrowBox*>(o.get()))
                a->ArrowEndX = o->EndX + 40, a->ArrowEndY = o->EndY + 60;
            control.ChartObjects.push_back(std::move(o));
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ChartAlone(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        f.control.RepaintAll(*f.canvas, 0, 0, 1280, 720);
    if (f.control.Chart->TopChart()->Datas[2]->LinePointList.size() != 10000)
        throw std::runtime_error("the chart did not paint its series");
}
BENCHMARK(BM_ChartAlone)->Unit(benchmark::kMillisecond);

void BM_RepaintAllWithObjects(benchmark::State& state) {
    Fixture& f = fixture();
    // The library may call this function several times while it settles the number of iterations,
    // and the fixture outlives each call, so the objects are added only once.
    if (f.control.ChartObjects.empty())
        f.addObjects();
    for (auto _ : state)
        f.control.RepaintAll(*f.canvas, 0, 0, 1280, 720);
    if (f.control.ChartObjects.size() != 50 || f.control.Chart->TopChart()->Datas[2]->LinePointList.size() != 10000)
        throw std::runtime_error("the chart or its objects were not painted");
}
BENCHMARK(BM_RepaintAllWithObjects)->Unit(benchmark::kMillisecond);
const bool kRepaintAllWithObjectsTarget = bench::TimeTarget("BM_RepaintAllWithObjects", 30);

void BM_DragStep(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.control.ChartObjects.empty())
        f.addObjects();
    f.control.RepaintAll(*f.canvas, 0, 0, 1280, 720);
    auto box = std::make_unique<TZrKovraChartBox>();
    box->Chart = f.control.Chart.get();
    box->Parent = &f.control;
    box->StartX = 400, box->StartY = 300, box->EndX = 560, box->EndY = 400;
    box->IsFilled = true;
    box->Level = 100;
    TZrKovraChartBox* b = box.get();
    f.control.ChartObjects.push_back(std::move(box));
    f.control.MouseMove(480, 350);
    // The press is at the centre of the box (400 to 560 by 300 to 400). Other objects may lie
    // there too, so the check below makes sure that this one was picked.
    f.control.MouseDown(TZrKovraMouseButton::mbLeft, 480, 350);
    if (f.control.SelectObject != b)
        throw std::runtime_error("the box was not selected");
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Successive steps never repeat a position, so each one really moves the ghost. Step 250
        // puts the pointer at (530, 400), 50 right of the press, and the ghost's left edge at 400
        // + 50 = 450.
        f.control.MouseMove(480 + step % 200, 350 + step % 100);
    }
    if (step > 1 && (!b->HasMoved || b->IllusiveStartX != 400 + step % 200))
        throw std::runtime_error("the box's ghost did not follow the pointer");
    f.control.MouseUp(TZrKovraMouseButton::mbLeft, 480 + step % 200, 350 + step % 100);
    // Erasing destroys the box, so b dangles from here on and the control's selection has to be
    // cleared before it handles the mouse again.
    std::erase_if(f.control.ChartObjects, [&](const auto& o) { return o.get() == b; });
    f.control.SelectObject = nullptr;
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
// The target is 1 millisecond, although this benchmark prints its times in microseconds.
const bool kDragStepTarget = bench::TimeTarget("BM_DragStep", 1);

}  // namespace

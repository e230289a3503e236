// The user lines and the data window at 1920 x 1080: one mouse move while a
// regression channel is dragged over 2,000 bars (least-squares fit of the
// closes, the envelope bars of greatest deviation, the channel's repaint);
// the same move on the K-line chart itself, with the price pane's repaint
// that the move triggers (the frame paints what the move invalidated); and
// one cross-hair move over 10,000 bars of the data window (its pieces
// rebuilt and painted). Each case first checks that its work was done; the
// same-run baselines repaint without the fit or without the rebuild.
#include "bench/BenchApp.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/lines/IndexTabContainer.h"
#include "quotes/charts/lines/KLineInfoItems.h"
#include "quotes/charts/lines/KLineUserLines.h"
#include "quotes/charts/lines/RegressionLine.h"
#include "quotes/charts/lines/URegression.h"
#include "quotes/charts/lines/UUserLine.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/chart/VirtualCoordinate.h"
#include "widgets/frame/WidgetsStartup.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace quotes::charts;
using namespace quotes::charts::lines;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

std::vector<double> Walk(int n) {
    std::mt19937 gen(29);
    std::normal_distribution<double> step(0, 0.1);
    std::vector<double> c(static_cast<std::size_t>(n));
    double v = 10;
    for (double& x : c)
        x = v += step(gen);
    return c;
}

std::vector<double> Shifted(std::vector<double> v, double by) {
    for (double& x : v)
        x += by;
    return v;
}

// Date-time values of consecutive days.
std::vector<double> Days(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[i] = 40000 + i;
    return v;
}

struct Channel {
    std::vector<double> closes = Walk(2000);
    std::vector<double> highs = Shifted(closes, 0.05);
    std::vector<double> lows = Shifted(closes, -0.05);
    std::vector<double> dates = Days(2000);
    widgets::TVirtualCoordinate vc;
    TUserTropicAlley line{nullptr};
    gfx::Bitmap bmp{1920, 1080};

    Channel() {
        vc.SetAxisInfo(2000, 10, 0, 5);
        vc.SetMapOfWindow(0, 1080, 1864, 1080);
        line.VC = &vc;
        line.m_rcRect = {0, 0, 1864, 1080};
        line.m_nStatus = kStatusBody;
        line.Selected = true;
    }
    // The pane's step on a mouse move: the points on the fit of the closes,
    // the envelope points on the bars furthest above and below it.
    bool Fit(int first, int last) {
        line.m_anCycle[0] = first;
        line.m_anCycle[1] = last;
        return PlaceRegressionLine(line, {dates, closes, highs, lows});
    }
    void Repaint() {
        gfx::ImageCanvas dc(bmp);
        dc.fillSolid({0, 0, 1920, 1080}, 0);
        line.Draw(dc);
    }
};

void BM_RegressionChannelDrag(benchmark::State& state) {
    ensureApp();
    Channel c;
    if (!c.Fit(0, 1999) || c.line.m_anCycle[2] == c.line.m_anCycle[3])
        state.SkipWithError("the fit found no envelope");
    c.Repaint();
    if (c.bmp.pixel(c.line.PointToPixel(0).x, c.line.PointToPixel(0).y) == 0)
        state.SkipWithError("the channel was not drawn");
    int shift = 0;
    for (auto _ : state) {
        shift = (shift + 1) % 50;
        c.Fit(shift, 1999 - shift);
        c.Repaint();
    }
}

// The drag on the chart: the price pane over 2,000 day bars, a channel
// being drawn from bar 10; each step the mouse moves its second point
// between two bars, the pane fits the channel and the frame repaints it.
void BM_RegressionChannelDragOnChart(benchmark::State& state) {
    ensureApp();
    registerStartupWidgets();
    registerStartupChartWidgets();
    registerStartupCharts();
    registerStartupChartsLines();
    kit::Chart c(1920, 1080);
    c.Load(2000);
    c.price->GetVCKLine().SetDefaultCycle(2001);
    c.price->Refresh(true);
    c.Paint();
    const auto at = [&](int d) {
        const widgets::KDataArray& bars = c.price->KLineData();
        return c.price->ClientPoint2WindowPoint(
            {bars[static_cast<std::size_t>(d)].XPos, bars[static_cast<std::size_t>(d)].nHigh});
    };
    if (c.price->KLineData().size() != 2000) {
        state.SkipWithError("the chart does not show its 2,000 bars");
        return;
    }
    c.price->SetUserDraw(true);
    c.price->SetUserDrawType(ulTropicAlley, false);
    gfx::Point from = at(10);
    c.price->OnLButtonDown(widgets::MK_LBUTTON, from);
    auto* lines = dynamic_cast<TKLineUserLines*>(c.price->UserLines());
    if (!lines || lines->LineCount() != 1) {
        state.SkipWithError("the channel was not started");
        return;
    }
    const TUserLine& line = *lines->Line(0);
    const std::size_t updates = c.host.updates.size();
    int d = 1990;
    for (auto _ : state) {
        d = d == 1990 ? 1980 : 1990;
        gfx::Point to = at(d);
        c.frame->WMMouseMove(widgets::MK_LBUTTON, to);
        c.frame->UpdateWindow();
    }
    // The last move placed the second point and the pane was painted.
    const int under = c.price->BarAtX(c.price->KLineData()[static_cast<std::size_t>(d)].XPos);
    // (A full repaint of the pane goes straight onto the window and leaves
    // its cache unpainted: the frame holding nothing to paint says it ran.)
    if (line.m_anCycle[1] != under || line.m_anCycle[2] == line.m_anCycle[3] || c.host.updates.size() == updates ||
        c.frame->HasInvalid())
        state.SkipWithError("the drag did not fit and repaint the channel");
    gfx::Point end = at(d);
    c.price->OnLButtonUp(0, end);
}

void BM_RegressionChannelRepaintOnly(benchmark::State& state) {
    ensureApp();
    Channel c;
    c.Fit(0, 1999);
    for (auto _ : state)
        c.Repaint();
}

class Bars : public IKLineDataSource {
public:
    std::map<int, std::vector<double>> s;
    explicit Bars(int n) {
        const std::vector<double> w = Walk(n);
        for (int item : {0, 1, 2, 3, 4, 5, 6, 7, 8, 102, 103, 104, 105, 106, 107, 108, 133})
            s[item] = w;
    }
    std::string SecurityID() override { return "600000.SH"; }
    std::string SecurityName() override { return "X"; }
    void SetCycleType(std::int32_t) override {}
    void Prepare(std::int32_t, const std::vector<double>&) override {}
    std::span<const double> Series(std::int32_t item) override {
        auto it = s.find(item);
        return it == s.end() ? std::span<const double>{} : std::span<const double>(it->second);
    }
    std::int32_t DataStartCycle(std::int32_t) override { return 0; }
    std::int32_t BarDate(std::int32_t bar) override { return 20000101 + bar % 28; }
    std::int32_t BarTime(std::int32_t) override { return 0; }
    std::int32_t CycleByDate(std::int32_t, bool) override { return -1; }
    std::string HistoryDataStartDate() override { return {}; }
    std::string HistoryDataEndDate() override { return {}; }
    bool HisLocalDataNew() override { return true; }
    bool HisLocalDataOld() override { return true; }
};

class Formats : public IKLineInfoFormats {
public:
    std::string Format(std::string_view, double v) override { return core::format::Format("%.2f", {v}); }
    gfx::Color ValueColor(std::string_view, double v, double ref) override { return v >= ref ? 0x5252FF : 0x52FF52; }
    bool NewPriceComparesWithPrevSettle() override { return false; }
};

void BM_DataWindowCrosshair(benchmark::State& state) {
    ensureApp();
    Bars src(10000);
    Formats fmt;
    TKLineInfoItems info;
    gfx::Bitmap bmp(1920, 24);
    const auto color = [](const char*) -> gfx::Color { return 0xC0C0C0; };
    if (!info.UpdateInfoText(src, fmt, 1120, 5000) || info.Pieces().size() != 21)
        state.SkipWithError("the data window built no pieces");
    int bar = 0;
    for (auto _ : state) {
        bar = (bar + 7) % 10000;
        info.UpdateInfoText(src, fmt, 1120, bar);
        gfx::ImageCanvas dc(bmp);
        PaintKLineInfo(dc, {0, 0, 1919, 23}, info.Pieces(), color);
    }
}

void BM_DataWindowPaintOnly(benchmark::State& state) {
    ensureApp();
    Bars src(10000);
    Formats fmt;
    TKLineInfoItems info;
    info.UpdateInfoText(src, fmt, 1120, 5000);
    gfx::Bitmap bmp(1920, 24);
    const auto color = [](const char*) -> gfx::Color { return 0xC0C0C0; };
    for (auto _ : state) {
        gfx::ImageCanvas dc(bmp);
        PaintKLineInfo(dc, {0, 0, 1919, 23}, info.Pieces(), color);
    }
}

}  // namespace

BENCHMARK(BM_RegressionChannelDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegressionChannelRepaintOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegressionChannelDragOnChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataWindowCrosshair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataWindowPaintOnly)->Unit(benchmark::kMicrosecond);

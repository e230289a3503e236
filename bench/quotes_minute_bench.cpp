// The intraday chart at 1920 x 1080: ten days of 241 minutes with the index
// overlaid and two indicator panes (fund flow and volume ratio) in their
// container on a page frame. One data update (rescale, refill and repaint
// of chart and panes) and one cross-hair move; the same-run baseline is a
// repaint alone. Each case first checks that its work was done. The pure
// steps alone (scene) are measured too.
#include "bench/BenchApp.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace quotes::charts;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

using kit::Schemed;

// A page frame with the container, the chart and two panes.
struct Page {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{1920, 1080, false};
    widgets::test::TestFrame frame;
    TGPMinuteMain* box = new TGPMinuteMain();
    Schemed<TGPMinute>* chart = new Schemed<TGPMinute>(&scheme, 1, 600);
    Schemed<TGPMinuteIndex>* flow = new Schemed<TGPMinuteIndex>(&scheme, 2, 200);
    Schemed<TGPMinuteIndex>* ratio = new Schemed<TGPMinuteIndex>(&scheme, 3, 200);
    scene::MinuteScene data{10, 10, 10};
    kit::VectorMinuteSource src, index;

    Page() {
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        for (widgets::TGraphicsObject* o : std::initializer_list<widgets::TGraphicsObject*>{chart, flow, ratio})
            box->AddChild(o, false);
        frame.AttachHost(&host);
        frame.AddGraphics(box);
        box->OnGlyphChange();
        chart->OnGlyphChange();
        frame.WMSize();
        src.days = data.data;
        src.extra[250] = data.panes[0].values[0];
        src.extra[251] = data.panes[0].values[1];
        src.extra[258] = data.panes[1].values[0];
        index.days.resize(1);
        index.days[0].Price = data.index.Price;
        index.days[0].PrevClose = data.index.PrevClose;
        index.days[0].TodayHigh = data.index.TodayHigh;
        index.days[0].TodayLow = data.index.TodayLow;
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="60" type="StartScale"/><M name="10:30" value="10:30" span="60" type="NormalScale"/>
            <M name="13:00" value="13:01" span="60" type="MiddleScale"/><M name="14:00" value="14:00" span="60" type="NormalScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        chart->SetSource(&src);
        chart->SetIndexSource(&index);
        chart->ChangeCode();
        chart->OnDataUpdate(true);
        chart->SetMultiDays(10);
        chart->SetIsJoinIndex(true);
        std::uint32_t type = 51;
        for (auto* p : {flow, ratio}) {
            p->SetChart(chart);
            p->SetSource(&src);
            p->SetAnalyzer(analyzer);
            p->SetDefIndexType(type);
            type = 55;
            p->ChangeCode();
        }
        Paint();
    }
    // One data update: the chart and both panes, then the frame's repaint.
    void Update() {
        chart->OnDataUpdate(true);
        flow->OnDataUpdate(true);
        ratio->OnDataUpdate(true);
        Paint();
    }
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    bool Done() const {
        return chart->Scale().Days.size() == 10 && chart->Scale().Days[9].Price.size() == 241 &&
               chart->IndexMap().LogicYMax() > 0 && flow->HaveData() && ratio->HaveData();
    }
};

void BM_DataUpdate_TenDaysIndexTwoPanes(benchmark::State& state) {
    ensureApp();
    Page page;
    if (!page.Done())
        state.SkipWithError("the chart did not compute its days");
    for (auto _ : state)
        page.Update();
}

void BM_CrossHairMove(benchmark::State& state) {
    ensureApp();
    Page page;
    // The cross-hair on, as after a click: each move redraws its lines and
    // boxes on the frame's surface.
    page.box->SetShowMouseTrack(true);
    page.box->SetShowMouseTrackLine(true);
    const gfx::Rect plot = page.chart->GlyphRect();
    gfx::Point p{plot.right - 40, plot.top + 50};
    page.chart->OnMouseMove(0, p);
    if (page.chart->BottomInfoContent().empty() || page.box->LeftInfoBoxContent().empty())
        state.SkipWithError("the cross-hair found no point");
    int dx = 0;
    for (auto _ : state) {
        dx = (dx + 7) % (plot.width() - 20);
        gfx::Point q{plot.left + 10 + dx, plot.top + 50};
        page.chart->OnMouseMove(0, q);
        page.box->SetMouseTrackLinePos(q);
        page.frame.UpdateWindow();
    }
    if (page.box->PointTrack().x < 0)
        state.SkipWithError("the cross-hair was not drawn");
}

// Baseline: the frame's repaint alone.
void BM_BaselineRepaint(benchmark::State& state) {
    ensureApp();
    Page page;
    if (!page.Done())
        state.SkipWithError("the chart did not compute its days");
    for (auto _ : state)
        page.Paint();
}

// The pure steps alone: rescale and repaint of the scene on an image.
void BM_PureSceneUpdate(benchmark::State& state) {
    ensureApp();
    scene::MinuteScene s{1920, 1080, 10};
    gfx::Bitmap bitmap{1920, 1080};
    gfx::ImageCanvas dc{bitmap};
    s.Update();
    if (s.scale.Days.size() != 10 || s.indexLine.m_nLength != 241)
        state.SkipWithError("the scene did not compute its days");
    for (auto _ : state) {
        s.Update();
        s.Paint(dc);
    }
}

}  // namespace

BENCHMARK(BM_DataUpdate_TenDaysIndexTwoPanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PureSceneUpdate)->Unit(benchmark::kMillisecond);

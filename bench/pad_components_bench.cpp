// Ten pad components of 480 x 360 open at once (the size a component window
// opens at), each a frame of its own holding today's intraday chart of
// 600000.SH with its fund flow pane, as the pad's hot component does. A
// quote push changes the latest minute's price, volume and flow; every
// component takes the update and its window paints what the widgets marked.
// The same-run baseline repaints the ten frames with nothing changed (from
// the widgets' painted backgrounds). Each case first checks that its work was
// done: every chart holds the pushed price and every window's pixels changed.
#include "bench/BenchApp.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"

#include "platform/gfx/Bitmap.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace quotes::charts;

constexpr int kComponents = 10;

using kit::Schemed;

// One component window's frame: the chart's container, the chart and the pane.
struct Component {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{480, 360, false};
    widgets::test::TestFrame frame;
    TGPMinuteMain* box = new TGPMinuteMain();
    Schemed<TGPMinute>* chart = new Schemed<TGPMinute>(&scheme, 1, 260);
    Schemed<TGPMinuteIndex>* flow = new Schemed<TGPMinuteIndex>(&scheme, 2, 100);
    kit::VectorMinuteSource src;

    explicit Component(const scene::MinuteScene& AData) {
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        box->AddChild(chart, false);
        box->AddChild(flow, false);
        frame.AttachHost(&host);
        frame.AddGraphics(box);
        box->OnGlyphChange();
        chart->OnGlyphChange();
        frame.WMSize();
        src.days = AData.data;
        src.extra[250] = AData.panes[0].values[0];
        src.extra[251] = AData.panes[0].values[1];
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="60" type="StartScale"/><M name="10:30" value="10:30" span="60" type="NormalScale"/>
            <M name="13:00" value="13:01" span="60" type="MiddleScale"/><M name="14:00" value="14:00" span="60" type="NormalScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        chart->SetSource(&src);
        chart->ChangeCode();
        chart->OnDataUpdate(true);
        flow->SetChart(chart);
        flow->SetSource(&src);
        flow->SetAnalyzer(analyzer);
        flow->SetDefIndexType(51);
        flow->ChangeCode();
        Repaint();
    }
    // The pushed quote: the latest minute's price, volume and flow.
    void Push(double APrice, double AVolume, double AFlow) {
        TMinuteDayData& today = src.days[0];
        today.Price.back() = APrice;
        today.Volume.back() = AVolume;
        src.extra[250].back() = AFlow;
        src.extra[251].back() += AFlow;
        chart->OnDataUpdate(true);
        flow->OnDataUpdate(true);
        // The widgets marked what they changed; the window paints that.
        frame.UpdateWindow();
    }
    void Repaint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    // The window's pixels, to see that a push was painted.
    std::vector<std::uint32_t> Pixels() {
        const gfx::Bitmap& b = *host.Surface();
        return {b.bits(), b.bits() + static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height())};
    }
    bool Shows(double APrice) const {
        const auto& days = chart->Scale().Days;
        return !days.empty() && !days[0].Price.empty() && std::fabs(days[0].Price.back() - APrice) < 1e-9 &&
               flow->HaveData();
    }
};

struct Pad {
    scene::MinuteScene data{480, 360, 1};
    std::array<std::unique_ptr<Component>, kComponents> components;
    Pad() {
        for (auto& c : components)
            c = std::make_unique<Component>(data);
    }
    void Push(double APrice, double AVolume, double AFlow) {
        for (auto& c : components)
            c->Push(APrice, AVolume, AFlow);
    }
    bool Shows(double APrice) const {
        for (const auto& c : components)
            if (!c->Shows(APrice))
                return false;
        return true;
    }
};

void BM_QuotePush_TenComponents(benchmark::State& state) {
    bench::EnsureApp<QGuiApplication>();
    Pad pad;
    const double base = pad.data.data[0].Price.back();
    pad.Push(base + 0.01, 1200, 3.5e6);
    std::vector<std::vector<std::uint32_t>> before;
    for (auto& c : pad.components)
        before.push_back(c->Pixels());
    pad.Push(base + 0.02, 1300, -3.5e6);
    bool painted = true;
    for (std::size_t i = 0; i < pad.components.size(); ++i)
        painted = painted && pad.components[i]->Pixels() != before[i];
    if (!pad.Shows(base + 0.02) || !painted)
        state.SkipWithError("a component did not show or paint the pushed quote");
    int k = 0;
    for (auto _ : state) {
        ++k;
        pad.Push(base + (k % 2 ? 0.02 : 0.01), 1200 + k % 50, (k % 2 ? 1 : -1) * 3.5e6);
    }
}
BENCHMARK(BM_QuotePush_TenComponents)->Unit(benchmark::kMillisecond);

// The baseline: the ten frames repainted with nothing changed.
void BM_RepaintOnly_TenComponents(benchmark::State& state) {
    bench::EnsureApp<QGuiApplication>();
    Pad pad;
    if (!pad.Shows(pad.data.data[0].Price.back()))
        state.SkipWithError("a component shows no chart");
    for (auto _ : state)
        for (auto& c : pad.components)
            c->Repaint();
}
BENCHMARK(BM_RepaintOnly_TenComponents)->Unit(benchmark::kMillisecond);

}  // namespace

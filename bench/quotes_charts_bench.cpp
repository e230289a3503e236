// The K-line chart at 1920 x 1080 over 10,000 day bars with eight MA lines
// and volume, MACD and KDJ panes: a full recalculation and repaint with all
// bars in view and at the default pitch, and a one-bar scroll. Each case
// first checks that its work was done. The same-run baseline is a bare
// repaint of the frame without recalculation.
// Then a cross-hair move over the same bars with the data window on the
// chart (info line, data window, value and date boxes) with the volume-at-
// price distribution shown, which the move recomputes up to the cross-hair
// bar; its same-run baseline is the move without the distribution.
#include "bench/BenchApp.h"
#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"
#include "quotes/charts/lines/KLineInfoObject.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using quotes::charts::kit::Chart;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

std::unique_ptr<Chart> MakeChart(bool allBars) {
    ensureApp();
    auto c = std::make_unique<Chart>(1920, 1080);
    c->Load(10000);
    if (allBars) {
        c->price->GetVCKLine().SetDefaultCycle(10001);
        c->price->Refresh(true);
    }
    c->Paint();
    return c;
}

void Check(benchmark::State& state, Chart& c, std::size_t bars) {
    if (c.price->KLineData().size() != bars || c.price->MAPolyline(0).PointCount() == 0 || c.macd->TitleText().empty())
        state.SkipWithError("the chart did not compute its bars");
}

void FullRepaint(benchmark::State& state, bool allBars) {
    auto c = MakeChart(allBars);
    Check(state, *c, allBars ? 10000u : c->price->KLineData().size());
    if (!allBars && c->price->KLineData().size() < 100)
        state.SkipWithError("the default view holds too few bars");
    for (auto _ : state) {
        c->price->Refresh(false);
        c->Paint();
    }
    state.counters["bars"] = static_cast<double>(c->price->KLineData().size());
}

void BM_FullRecalcAndRepaint_AllBars(benchmark::State& state) { FullRepaint(state, true); }
void BM_FullRecalcAndRepaint_DefaultPitch(benchmark::State& state) { FullRepaint(state, false); }

void BM_OneBarScroll(benchmark::State& state) {
    auto c = MakeChart(false);
    const int start = c->price->GetVCKLine().StartCycle();
    int step = -1;
    for (auto _ : state) {
        c->price->GetVCKLine().OffsetKLineXOrg(step);
        step = -step;
        c->price->Refresh(true);
        c->Paint();
    }
    if (c->price->GetVCKLine().StartCycle() != start && c->price->GetVCKLine().StartCycle() != start - 1 &&
        c->price->GetVCKLine().StartCycle() != start + 1)
        state.SkipWithError("the view did not scroll by one bar");
}

// Baseline: the frame copies the panes' cached backgrounds only.
void BM_BaselineRepaintFromCache(benchmark::State& state) {
    auto c = MakeChart(false);
    for (auto _ : state)
        c->Paint();
}

// The kit's bars with the distribution the data object hands out: the
// shared computation the market-data library runs over the same bars.
struct ChipBars : quotes::charts::kit::VectorSource {
    hqcalc::TZrIndicaParams params;
    hqcalc::TZrStaticIndicaCalcEngine engine;
    hqcalc::TCycleDataCalc calc{&engine, &params};
    int asked = 0;
    int lastAsked = -1;

    bool Make(int n) {
        MakeDays(n);
        localStart = std::to_string(dates.front());
        localEnd = std::to_string(dates.back());
        // What the data window reads besides the bars: the average, the
        // change and, as fractions, its ratio, the amplitude and turnover.
        const auto &c = data[quotes::charts::kItemClose], &pc = data[quotes::charts::kItemPrevClose],
                   &h = data[quotes::charts::kItemHigh], &l = data[quotes::charts::kItemLow];
        for (std::size_t b = 0; b < c.size(); ++b) {
            data[quotes::charts::kItemAverage].push_back((h[b] + l[b]) / 2);
            data[102].push_back(c[b] - pc[b]);
            data[133].push_back((c[b] - pc[b]) / pc[b]);
            data[103].push_back((h[b] - l[b]) / pc[b]);
            data[104].push_back(0.01);
        }
        // The bars as a history package: date, low, high, close, open,
        // volume and amount by their field ids.
        const std::pair<std::int32_t, std::int32_t> fields[] = {
            {1, quotes::charts::kItemDateTime}, {7, quotes::charts::kItemLow},  {6, quotes::charts::kItemHigh},
            {3, quotes::charts::kItemClose},    {5, quotes::charts::kItemOpen}, {8, quotes::charts::kItemVolume},
            {59, quotes::charts::kItemAmount}};
        hqcalc::TTavroHisData e;
        e.FZelmCode = code;
        e.FHisType = 2;
        e.FPeriod = hqcalc::ptDay;
        for (const auto& [id, item] : fields) {
            hqcalc::TTavroLine l;
            l.FItemID = id;
            for (double v : data[item])
                l.FValueArray.emplace_back(v);
            e.FLineSet.push_back(l);
        }
        hqcalc::TZrTavroData pkg;
        pkg.FHisData.push_back(e);
        calc.SetQuoteItemCount(1024);
        calc.SetSecurityID(code, "", "", 0, 0);
        calc.SetCycleTypeRaw(hqcalc::ctDay);
        return calc.SetData(pkg, 0) && calc.Length() == n;
    }
    quotes::charts::TKLineChipData ChipData(std::int32_t first, std::int32_t last) override {
        ++asked;
        lastAsked = last;
        hqcalc::TVolumeChip c = calc.GetChipData(first, last);
        return {c.Base, c.MinPrice, c.MaxPrice, c.MaxValue, c.Len, std::move(c.Data)};
    }
};

// The chart with a data window over it (as a layout puts one) on ChipBars.
struct CrosshairChart {
    ChipBars src;  // outlives the chart that reads it
    std::unique_ptr<Chart> c;
    quotes::charts::lines::TGPKLineInfoObject* info = nullptr;
    bool made = false;

    CrosshairChart(bool allBars, bool chip) {
        ensureApp();
        made = src.Make(10000);
        c = std::make_unique<Chart>(1920, 1080);
        info = new quotes::charts::lines::TGPKLineInfoObject();
        info->SetID(105);
        info->SetAlign(widgets::TAlign::alTop);
        info->SetHeight(20);
        info->SetVisible(true);
        c->box->AddChild(info, false);
        info->OnInitialize();
        c->box->OnGlyphChange();
        info->OnGlyphChange();
        c->frame->WMSize();
        c->Load(0, &src);
        c->price->UI().ShowChip = chip;
        c->price->Refresh(false);
        c->Paint();
        if (allBars) {
            c->price->GetVCKLine().SetDefaultCycle(10001);
            c->price->Refresh(true);
            c->Paint();
        }
    }
    // One arrow-key step of the cross-hair, then the frame paints what the
    // step invalidated.
    void Step(bool left) {
        c->price->MoveTrackCursor(left, 1);
        c->frame->UpdateWindow();
    }
    // The data window shows the cross-hair's bar.
    bool ShowsBar(int bar) const {
        for (const quotes::charts::lines::TInfoPiece& p : info->Pieces())
            if (p.Name == "日期")
                return p.Value == std::to_string(src.dates[static_cast<std::size_t>(bar)]);
        return false;
    }
    int ChipPixels() {
        const gfx::Rect r = c->price->GetControlRect();
        const gfx::Color chips = *c->scheme.colorSlot("HQC_CHIPS");
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += c->Pixel(x, y) == chips;
        return n;
    }
};

void CrosshairMove(benchmark::State& state, bool chip) {
    CrosshairChart t(state.range(0) != 0, chip);
    const int viewed = static_cast<int>(t.c->price->KLineData().size());
    const int first = t.c->price->GetVCKLine().StartCycle();
    if (!t.made || (state.range(0) != 0 && viewed != 10000) || viewed < 100) {
        state.SkipWithError("the chart did not compute its bars");
        return;
    }
    // The first step puts the cross-hair on the newest bar; then it moves
    // between the two newest, the distribution covering every visible bar.
    t.Step(true);
    const int asked = t.src.asked;
    t.Step(true);
    const int newest = first + viewed - 1;
    const bool distributed = t.src.asked > asked && t.src.lastAsked == newest - 1 && t.ChipPixels() > 100;
    if (!t.ShowsBar(newest - 1) || t.c->box->BottomBoxContent().empty() || distributed != chip) {
        state.SkipWithError("the cross-hair move did not fill the data window, boxes or distribution");
        return;
    }
    bool left = false;
    for (auto _ : state) {
        t.Step(left);
        left = !left;
    }
    if (!t.ShowsBar(left ? newest : newest - 1))
        state.SkipWithError("the data window lost the cross-hair's bar");
    state.counters["bars"] = viewed;
}

void BM_CrosshairMoveWithChip(benchmark::State& state) { CrosshairMove(state, true); }
// Baseline: the same move without the distribution.
void BM_CrosshairMoveNoChip(benchmark::State& state) { CrosshairMove(state, false); }

BENCHMARK(BM_FullRecalcAndRepaint_AllBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRecalcAndRepaint_DefaultPitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBarScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRepaintFromCache)->Unit(benchmark::kMillisecond);
// Argument: 1 all 10,000 bars in view, 0 the default pitch.
BENCHMARK(BM_CrosshairMoveWithChip)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrosshairMoveNoChip)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

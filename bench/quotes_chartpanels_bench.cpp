// A 4 x 4 multi-K-line page change: Page Down (then Page Up) over a sector
// of 48 codes, each of the 16 cells' K-lines taking its new code, the grid
// laid out, its bars taken and the frame repainted at 1280 x 800; 200 day bars per cell.
// The same-run baseline is the repaint alone. Each case first checks that
// the page changed and the charts show bars.
#include "bench/BenchApp.h"
#include "quotes/chartpanels/ChartPanelsStartup.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/chartpanels/MultiChartGrids.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace quotes::chartpanels;

struct Frame : widgets::test::TestFrame {
    ~Frame() override { RemoveAllGraphics(); }
    widgets::TColorMgrEx* GetColorMgr() const override { return &scheme; }
    widgets::IHQNetAdapter* GetNetAdapter() const override { return &net; }
    mutable widgets::TColorMgrEx scheme;
    mutable quotes::charts::kit::KLineAdapter net;
};

struct Page {
    widgets::test::TestHost host{1280, 800, false};
    Frame frame;
    TGPMultiKLineContainer* grid = nullptr;
    std::vector<std::unique_ptr<quotes::charts::kit::VectorSource>> sources;

    Page() {
        bench::EnsureApp<QGuiApplication>();
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartPanels();
        frame.AttachHost(&host);
        grid = new TGPMultiKLineContainer;
        grid->SetID(widgets::NewGraphicsObjectID());
        grid->SetAlign(widgets::TAlign::alClient);
        grid->SetVisible(true);
        frame.AddGraphics(grid);
        grid->OnInitialize();
        for (const auto& cell : grid->Cells()) {
            auto src = std::make_unique<quotes::charts::kit::VectorSource>();
            src->MakeDays(200);
            cell.box->SetSource(src.get());
            sources.push_back(std::move(src));
        }
        frame.WMSize();
        std::vector<std::string> codes;
        for (int i = 0; i < 48; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "6000%02d.SH", i);
            codes.push_back(text);
        }
        while (!grid->OnKeyUp(40, 0)) {  // Down to 4 x 4
        }
        grid->SetCodes(codes);
        Answer();
        Paint();
    }
    // The page's history arrives (the sources hold it already).
    void Answer() {
        for (const auto& cell : grid->Cells())
            if (cell.box->SelfVisible())
                cell.kline->OnDataUpdate(true);
    }
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    bool Shows(const char* firstCode) const {
        const auto& cells = grid->Cells();
        return cells.size() == 16 && cells[0].kline->Code().GetZelmCode() == firstCode &&
               cells[15].box->SelfVisible() && !cells[0].kline->KLineData().empty() &&
               !cells[15].kline->KLineData().empty();
    }
};

void BM_MultiKLinePageChange(benchmark::State& state) {
    Page p;
    if (!p.Shows("600000.SH"))
        state.SkipWithError("the grid did not show the first page");
    p.grid->OnKeyUp(34, 0);
    p.Answer();
    p.Paint();
    if (!p.Shows("600016.SH"))
        state.SkipWithError("Page Down did not show the second page");
    bool down = false;
    for (auto _ : state) {
        p.grid->OnKeyUp(down ? 34 : 33, 0);
        p.Answer();
        p.Paint();
        down = !down;
    }
}
BENCHMARK(BM_MultiKLinePageChange)->Unit(benchmark::kMillisecond);

void BM_MultiKLineRepaintBaseline(benchmark::State& state) {
    Page p;
    if (!p.Shows("600000.SH"))
        state.SkipWithError("the grid did not show the first page");
    for (auto _ : state)
        p.Paint();
}
BENCHMARK(BM_MultiKLineRepaintBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

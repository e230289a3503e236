// Two grids at 1280 x 800. A 4 x 4 multi-K-line page change: Page Down
// (then Page Up) over a sector of 48 codes, each of the 16 cells' K-lines
// taking its new code, the grid laid out, its bars taken and the frame
// repainted; 200 day bars per cell; the same-run baseline is the repaint
// alone. A 4 x 4 sector grid of fixed minute charts redrawn whole (every
// chart paints again, as after a minute's update); its baseline is the same
// grid over an empty sector. Each case first checks that its
// charts show their data.
#include "bench/BenchApp.h"
#include "quotes/chartpanels/ChartPanelsStartup.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/chartpanels/MultiChartGrids.h"
#include "quotes/chartpanels/UGPMultiContainer.h"
#include "quotes/chartpanels/tests/MinuteGridKit.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/reporttabs/ReportTabContainers.h"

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

// ---- the sector grid of fixed minute charts -------------------------------------------------------

// A 4 x 4 sector grid of fixed minute charts, 241 minutes each, repainted
// at 1280 x 800. The same-run baseline repaints the same grid over an empty
// sector: the frame, the container and sixteen empty boxes.
struct MinuteGridFrame : widgets::test::TestFrame, widgets::IReportFrameServices {
    ~MinuteGridFrame() override { RemoveAllGraphics(); }
    widgets::TColorMgrEx* GetColorMgr() const override { return &scheme; }
    widgets::IHQNetAdapter* GetNetAdapter() const override { return &net; }
    ZrPtr<IZrSector> GetSectorByName(const std::string& name) override {
        if (name == "空")
            return new kit::TypedSector(name, 2, {});
        return name == "四十八" ? new kit::TypedSector(name, 2, kit::Codes(0, 47)) : nullptr;
    }
    quotedata::reports::TzrLoadReport* ReportLoader() override { return loader; }
    std::string SectorAnalysisPath() override { return path; }
    void SetCurrentSector(const std::string&) override {}
    void SetContextSectorName(const std::string&) override {}
    mutable widgets::TColorMgrEx scheme;
    mutable widgets::test::NetAdapterDouble net;
    quotedata::reports::TzrLoadReport* loader = nullptr;
    std::string path;
};

struct MinuteGridPage {
    testkit::TempDir dir{"bench_minutegrid"};
    kit::SectorReports definitions{dir};
    widgets::test::TestHost host{1280, 800, false};
    MinuteGridFrame frame;
    TGPMultiContainer* grid = nullptr;
    std::vector<std::unique_ptr<kit::ChartSource>> sources;

    explicit MinuteGridPage(const char* sector) {
        bench::EnsureApp<QGuiApplication>();
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartPanels();
        frame.loader = definitions.loader.get();
        frame.path = definitions.path;
        frame.AttachHost(&host);
        grid = new TGPMultiContainer;
        grid->SetID(widgets::NewGraphicsObjectID());
        grid->SetAlign(widgets::TAlign::alClient);
        grid->SetVisible(true);
        grid->SetRowCount(4);
        grid->SetColumnCount(4);
        frame.AddGraphics(grid);
        grid->OnInitialize();
        frame.WMSize();
        Paint();  // the first show makes the charts
        const ZrPtr<quotes::charts::TGPMinuteConfigAnalyzer> scale = kit::ShareScale();
        int seed = 0;
        for (TGPMinuteFixNoRequest* chart : grid->Charts()) {
            auto src = std::make_unique<kit::ChartSource>();
            src->chart = chart;
            kit::FillDay(*src, seed++);
            chart->SetSource(src.get());
            chart->SetAnalyzer(scale);
            sources.push_back(std::move(src));
        }
        grid->SetSector(sector);
        for (TGPMinuteFixNoRequest* chart : grid->Charts())
            if (chart->SelfVisible()) {
                chart->ChangeCode();
                chart->OnDataUpdate(true);
            }
        Paint();
    }
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    // Every chart draws itself again, as after a minute's update, not from
    // its cached background.
    void Redraw() {
        grid->SetHasPaintedBkgnd(false);
        for (TGPMinuteFixNoRequest* chart : grid->Charts())
            chart->SetHasPaintedBkgnd(false);
        Paint();
    }
    // Sixteen charts with their minutes, the last one's price line on the screen.
    bool ShowsCharts() {
        const auto& charts = grid->Charts();
        if (charts.size() != 16 || !grid->ShowData())
            return false;
        for (const TGPMinuteFixNoRequest* chart : charts)
            if (!chart->Visible() || chart->CleanData() || chart->Width() != 320)
                return false;
        const gfx::Color price = *frame.scheme.colorSlot("HQC_MINUTEPRICE");
        const gfx::Rect last = charts[15]->GetControlRect();
        int n = 0;
        for (int y = last.top + 20; y < last.top + 120; ++y)
            for (int x = last.left + 55; x < last.right - 20; ++x)
                n += host.Surface()->pixel(x, y) == price;
        return n > 100;
    }
};

void BM_MinuteGridRepaint(benchmark::State& state) {
    MinuteGridPage p("四十八");
    if (!p.ShowsCharts())
        state.SkipWithError("the grid does not show sixteen charts with their minutes");
    for (auto _ : state)
        p.Redraw();
}
BENCHMARK(BM_MinuteGridRepaint)->Unit(benchmark::kMillisecond);

void BM_MinuteGridRepaintEmptyBaseline(benchmark::State& state) {
    MinuteGridPage p("空");
    if (!p.grid->ShowData() || p.grid->Charts().size() != 16 || p.grid->Charts()[0]->SelfVisible())
        state.SkipWithError("the empty grid is not shown");
    for (auto _ : state)
        p.Redraw();
}
BENCHMARK(BM_MinuteGridRepaintEmptyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

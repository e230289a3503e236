// One quote push to a security page: a 60-cell content table updated, laid
// out and painted, the name and price strip painted and the flow line laid
// out, against a same-run baseline of the bare background fill; and one
// 30 ms step of a ticker of 40 groups. Each case first checks its work.
#include "bench/BenchApp.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotes/content/ContentTable.h"
#include "quotes/content/FlowAlign.h"
#include "quotes/content/NameStrip.h"
#include "quotes/content/ScrollTicker.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace quotes::content;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

struct Values : IContentValues {
    double price = 10;
    std::string StockCode() const override { return "600000.SH"; }
    std::string StockName() const override { return "浦发银行"; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    double Number(const std::string& name) const override { return name == "Ratio" ? 0.5 : price; }
    std::optional<std::string> ColumnFormat(const std::string&, double v) const override {
        return std::to_string(static_cast<int>(v * 100));
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
};

std::string TableXml() {
    std::string xml = R"(<t key="page" celltype="ctRows">)";
    for (int r = 0; r < 6; ++r) {
        xml += "<PA height=\"20\">";
        for (int c = 0; c < 10; ++c)
            xml += c % 5 == 4 ? R"(<pa celltype="ctBlock">{$Ratio}</pa>)" : R"(<pa celltype="ctGuid">{$NewPrice}</pa>)";
        xml += "</PA>";
    }
    return xml + "</t>";
}

void BM_PagePush(benchmark::State& state) {
    ensureApp();
    pugi::xml_document doc;
    doc.load_string(TableXml().c_str());
    TZrFontStyles fonts;
    auto table = TZrContentTable::Build(doc.document_element(), fonts, nullptr);
    std::vector<TFlowGroup> flow;
    for (int i = 0; i < 8; ++i)
        flow.push_back(
            {{{IT_CONST, "NormalFont", "最高", "最高", {}}, {IT_VARIABLE, "NormalFont", "High", "10.50", {}}}, 0});
    gfx::Bitmap bmp(800, 260, 0);
    gfx::ImageCanvas dc(bmp);
    Values sec;
    FlowLayout flowState;
    const auto measure = [&](const TFlowItem& i) { return dc.textExtent(i.DisValue + " "); };
    const auto push = [&] {
        table->OnDataUpdate(&sec);
        table->SetRect({0, 60, 800, 220}, true, true, 1.0);
        table->Paint(dc, nullptr);
        PaintStrip(dc, {0, 0, 800, 48}, false, {"10.50", "+0.12", "+1.16%", "浦发银行", "600000", "..N."}, {});
        LayoutItems(flow, {0, 220, 800, 260}, measure, 5, flowState);
    };
    sec.price = 12.34;
    push();
    if (table->DataCells().size() != 60 || table->DataCells().front()->FText != "1234" || flowState.lines < 1)
        throw std::runtime_error("the page push did not fill the table");
    for (auto _ : state) {
        sec.price += 0.01;
        push();
        benchmark::DoNotOptimize(bmp.pixel(10, 10));
    }
}
BENCHMARK(BM_PagePush)->Unit(benchmark::kMicrosecond);

// Baseline: the background of the same canvas filled once.
void BM_PageBackgroundOnly(benchmark::State& state) {
    ensureApp();
    gfx::Bitmap bmp(800, 260, 0);
    gfx::ImageCanvas dc(bmp);
    for (auto _ : state) {
        dc.fillRect({0, 0, 800, 260}, gfx::Brush::solid(0x101010));
        benchmark::DoNotOptimize(bmp.pixel(10, 10));
    }
}
BENCHMARK(BM_PageBackgroundOnly)->Unit(benchmark::kMicrosecond);

void BM_TickerStep(benchmark::State& state) {
    ScrollTickerModel t;
    for (int g = 0; g < 40; ++g)
        t.AddAGroup("6000" + std::to_string(10 + g) + ".SH");
    for (auto& [code, group] : t.m_lstUserItems)
        for (auto& item : group.Items)
            item.DisValue = "10.50";
    t.m_bAdded = false, t.m_AddedKey.clear();
    const auto measure = [](const TScrollTextItem& i) {
        return gfx::Size{8 * static_cast<int>(i.DisValue.size()), 14};
    };
    const gfx::Rect R{0, 0, 800, 22};
    t.OnSizeChange(R, false, measure);
    t.m_StartScroll = true;
    const int before = t.m_lstUserItems.begin()->second.Items.front().Rect.left;
    t.OnSizeChange(R, true, measure);
    if (t.m_TotalWidth == 0 || t.m_lstUserItems.begin()->second.Items.front().Rect.left == before)
        throw std::runtime_error("the ticker did not scroll");
    for (auto _ : state) {
        t.OnSizeChange(R, true, measure);
        benchmark::DoNotOptimize(t.m_lstOrders.front());
    }
}
BENCHMARK(BM_TickerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// A security page's quote push (target: under 0.5 ms) and one 30 ms step of
// a quote ticker of 40 groups (target: under 0.2 ms), both with the
// program's widgets on a frame painted into a real image:
// - the push: the security's real-time item in the global store takes new
//   prices, then the 60-cell content table, the name and price strip and
//   the flow line update from it through the quotes add-in's values (the
//   same path as the program's) and the frame repaints them;
// - the ticker: its own timer tick on the frame and the repaint of its line,
//   its 40 groups' values read from the store.
// Baselines from the same run: the same steps on the widgets' models with
// fixed values and no frame (the benchmark as it was before), and the bare
// background fill of the page's canvas.
//
// Each case first checks its work: the table's cells, the strip and the flow
// line show the pushed price and the painted pixels change; the ticker's
// step moves its painted line. A failed check stops the program.
#include "bench/BenchApp.h"
#include "bench/BenchVerdict.h"
#include "core/contracts/ISession.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotedata/IF7DataMgr.h"
#include "quotedata/UGPContentNewLoader.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrRecommendStock.h"
#include "quotes/addin/HQModuleServices.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/content/ContentTable.h"
#include "quotes/content/ContentTableWidget.h"
#include "quotes/content/FlowAlign.h"
#include "quotes/content/FlowAlignWidget.h"
#include "quotes/content/NameStrip.h"
#include "quotes/content/NameStripWidget.h"
#include "quotes/content/ScrollTextWidget.h"
#include "quotes/content/ScrollTicker.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/uColorMgrEx.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace quotes::content;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_quotes_content: %s\n", what);
    std::exit(1);
}

// A sum over a rectangle of the painted image: what a repaint changed.
std::uint64_t pixelSum(const gfx::Bitmap& bmp, const gfx::Rect& r) {
    std::uint64_t sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            sum = sum * 1099511628211ull + bmp.pixel(x, y);
    return sum;
}

// 6 rows of 10 cells: prices, and every fifth cell a block of the ratio.
std::string TableXml(const char* key) {
    std::string xml = std::string(R"(<t key=")") + key + R"(" celltype="ctRows">)";
    for (int r = 0; r < 6; ++r) {
        xml += "<PA height=\"20\">";
        for (int c = 0; c < 10; ++c)
            xml += c % 5 == 4 ? R"(<pa celltype="ctBlock">{$Ratio}</pa>)" : R"(<pa celltype="ctGuid">{$NewPrice}</pa>)";
        xml += "</PA>";
    }
    return xml + "</t>";
}

std::string tickerCode(int g) { return "6000" + std::to_string(10 + g) + ".SH"; }

// The quotes add-in's share of the page: the shipped field dictionary, the
// global real-time store with one item per security, and the content
// panels' values read from them as the program reads them.
struct Quotes {
    testkit::TempDir dir{"content-bench"};
    quotedata::TZrHQDictionaryImpl dict{quotedata::HQDictionaryFile(), nullptr, nullptr};
    ZrPtr<quotedata::TGlobalRealTimeData> store = zrMake<quotedata::TGlobalRealTimeData>(dict, nullptr);
    quotedata::TZrContentLoader loader{nullptr};
    quotes::addin::THQModuleParts parts;

    Quotes() {
        ensureApp();
        registerStartupWidgets();
        registerStartupQuoteContent();
        if (!dict.GetIDByName("NewPrice"))
            fail("the shipped field dictionary was not read");
        item("600000.SH");
        for (int g = 0; g < 40; ++g)
            item(tickerCode(g));
        std::ofstream(dir.path() / "ContentLayoutNew.xml") << "<tables>" << TableXml("page") << "</tables>";
        std::ofstream(dir.path() / "ContentFontStyle.xml") << R"(<f/>)";
        loader.LoadContentTable(dir.path() / "ContentLayoutNew.xml");
        loader.LoadContentFontStyle(dir.path() / "ContentFontStyle.xml");
        parts.Store = store.get();
        parts.Dictionary = &dict;
        parts.ContentLoader = &loader;
        ContentHost().Loader = &loader;
        ContentHost().ValuesOf = [this](const std::string& code) {
            return quotes::addin::MakeContentValues(parts, code);
        };
    }
    ~Quotes() { ContentHost() = {}; }
    ZrPtr<quotedata::IRealTimeItem> item(const std::string& code) {
        if (ZrPtr<quotedata::IRealTimeItem> found = store->GetRealTimeItem(code))
            return found;
        ZrPtr<quotedata::IRealTimeItem> i = store->CreateRealTimeItem();
        i->SetSecurityID(code);
        store->AddRealTimeItem(i.get());
        quote(*i, 10.5);
        return i;
    }
    // What a quote package sets: the price and the figures that follow it.
    static void quote(quotedata::IRealTimeItem& i, double price) {
        i.SetDoubleDataByName("PrevClose", 10.0);
        i.SetDoubleDataByName("NewPrice", price);
        i.SetDoubleDataByName("TodayHigh", price + 0.2);
        i.SetDoubleDataByName("TodayLow", price - 0.3);
        i.SetDoubleDataByName("Volume", 1000 * price);
    }
};

Quotes& quotesData() {
    static Quotes q;
    return q;
}

quotedata::CodeData codeOf(const std::string& code) {
    quotedata::CodeData c{};
    c.t = 1;
    c.SetZelmCode(code);
    return c;
}

// The frame hands its colour scheme to the widgets it initialises.
struct SchemeFrame : widgets::test::TestFrame {
    widgets::TColorMgrEx* GetColorMgr() const override { return const_cast<widgets::TColorMgrEx*>(&scheme); }
    widgets::TColorMgrEx scheme;
};

template <class W>
W* place(widgets::test::TestFrame& frame, W* w, std::uint32_t id, const gfx::Rect& r) {
    w->SetID(id);
    w->SetVisible(true);
    frame.AddGraphics(w);
    w->SetControlRect(r, false);
    return w;
}

void BM_PagePush(benchmark::State& state) {
    Quotes& q = quotesData();
    widgets::test::TestHost host(800, 260, false);
    SchemeFrame frame;
    frame.AttachHost(&host);
    auto* strip = place(frame, new TShortNameCodeCtl, 1, {0, 0, 800, 48});
    auto* table = place(frame, new TGPContentNew, 2, {0, 60, 800, 220});
    table->SetKeys("page");
    auto* flow = place(frame, new TGPFlowAlign, 3, {0, 220, 800, 260});
    flow->SetFolders(q.dir.path(), q.dir.path() / "user");
    std::vector<widgets::THQBaseWidget*> page{strip, table, flow};
    for (auto* w : page)
        w->OnInitialize();
    frame.WMSize();
    for (auto* w : page) {
        w->OnFirstShow();
        w->SetCode(codeOf("600000.SH"), false);
        w->OnChangeCode();
    }
    frame.UpdateWindow();
    ZrPtr<quotedata::IRealTimeItem> item = q.item("600000.SH");
    double price = 12.34;
    const auto push = [&] {
        Quotes::quote(*item, price);
        for (auto* w : page)
            w->OnDataUpdate(false);
        frame.UpdateWindow();
    };
    const std::uint64_t before = pixelSum(*host.Surface(), host.ClientRect());
    push();
    if (!table->Table() || table->Table()->DataCells().size() != 60 ||
        table->Table()->DataCells().front()->FText.find("12.34") == std::string::npos)
        fail("the page push did not fill the table with the pushed price");
    if (pixelSum(*host.Surface(), host.ClientRect()) == before)
        fail("the page push did not repaint the page");
    for (auto _ : state) {
        price += 0.01;
        push();
    }
    if (table->Table()->DataCells().front()->FText.find(std::to_string(price).substr(0, 4)) == std::string::npos)
        fail("the last push is not in the table");
}
BENCHMARK(BM_PagePush)->Unit(benchmark::kMicrosecond);
const bool kPagePushTarget = bench::TimeTarget("BM_PagePush", 0.5);

void BM_TickerStep(benchmark::State& state) {
    Quotes& q = quotesData();
    widgets::test::TestHost host(800, 22, false);
    SchemeFrame frame;
    frame.AttachHost(&host);
    auto* t = place(frame, new TGPScrollText, 1, {0, 0, 800, 22});
    t->SetFiles(q.dir.path() / "none.xml", q.dir.path() / "user" / "ScrollText.xml");
    t->OnInitialize();
    t->OnFirstShow();
    for (int g = 0; g < 40; ++g)
        t->AddAGroup(tickerCode(g));
    // The line scrolls from the first mouse move off its text band.
    gfx::Point below{10, 21};
    t->OnMouseMove(0, below);
    frame.UpdateWindow();
    if (host.timers.size() != 1)
        fail("the ticker runs no timer");
    const std::uint32_t timer = host.timers.begin()->first;
    const auto step = [&] {
        frame.WMTimer(timer);
        frame.UpdateWindow();
    };
    step();
    const auto& first = t->Model().m_lstUserItems.at(tickerCode(0)).Items;
    // The name comes from the security list, which this page has not: the price.
    if (first.size() < 2 || first[1].DisValue.find("10.5") == std::string::npos)
        fail("the ticker's groups do not show the store's prices");
    const int left = first.front().Rect.left;
    const std::uint64_t before = pixelSum(*host.Surface(), host.ClientRect());
    step();
    if (first.front().Rect.left == left || pixelSum(*host.Surface(), host.ClientRect()) == before)
        fail("the ticker's step did not move its painted line");
    for (auto _ : state)
        step();
    frame.RemoveAllGraphics();
}
BENCHMARK(BM_TickerStep)->Unit(benchmark::kMicrosecond);
const bool kTickerStepTarget = bench::TimeTarget("BM_TickerStep", 0.2);

// ---- baselines ----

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

// The push on the models alone, with fixed values and no frame.
void BM_Baseline_PagePushOnModels(benchmark::State& state) {
    ensureApp();
    pugi::xml_document doc;
    doc.load_string(TableXml("page").c_str());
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
        fail("the model push did not fill the table");
    for (auto _ : state) {
        sec.price += 0.01;
        push();
        benchmark::DoNotOptimize(bmp.pixel(10, 10));
    }
}
BENCHMARK(BM_Baseline_PagePushOnModels)->Unit(benchmark::kMicrosecond);

// The background of the same canvas filled once.
void BM_Baseline_PageBackgroundOnly(benchmark::State& state) {
    ensureApp();
    gfx::Bitmap bmp(800, 260, 0);
    gfx::ImageCanvas dc(bmp);
    for (auto _ : state) {
        dc.fillRect({0, 0, 800, 260}, gfx::Brush::solid(0x101010));
        benchmark::DoNotOptimize(bmp.pixel(10, 10));
    }
}
BENCHMARK(BM_Baseline_PageBackgroundOnly)->Unit(benchmark::kMicrosecond);

// The ticker's model alone: fixed values, a measure without fonts, no paint.
void BM_Baseline_TickerModelStep(benchmark::State& state) {
    ScrollTickerModel t;
    for (int g = 0; g < 40; ++g)
        t.AddAGroup(tickerCode(g));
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
        fail("the ticker model did not scroll");
    for (auto _ : state) {
        t.OnSizeChange(R, true, measure);
        benchmark::DoNotOptimize(t.m_lstOrders.front());
    }
}
BENCHMARK(BM_Baseline_TickerModelStep)->Unit(benchmark::kMicrosecond);

}  // namespace

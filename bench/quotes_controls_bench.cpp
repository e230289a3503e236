// The short-term alert list holding 20,000 alerts: one new alert appended
// and the window repainted, against a same-run baseline of a bare row
// appended to the same grid; and a toolbar of 20 bound buttons refreshed
// from its targets. Each case first checks that its work was done.
#include "quotedata/uAlertEventManager.h"
#include "quotes/controls/GPToolBar.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/uColorMgrEx.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace quotes::widgets::shortsmart;

// The work sits in the initialiser of a static local, so it runs on the first call and later calls
// return at once. The platform is set before the QApplication is built, because Qt picks its
// platform plugin in that constructor; the final 0 lets a value already in the environment win.
// argc and argv are static since QApplication keeps referring to them for as long as it lives.
void ensureApp() {
    static std::unique_ptr<QApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench_quotes_controls";
        static char* argv[] = {name, nullptr};
        ::registerStartupWidgets();
        return std::make_unique<QApplication>(argc, argv);
    }();
}

// An in-memory source: Length and Item read straight from the vector, the reset flag stays false,
// and filters are ignored, so the list sees each pushed alert in push order. Item does no bounds
// check; callers stay below Length.
struct Source : IShortSmartSource {
    std::vector<hqcalc::TZrShortSmartItem> items;
    void Prepare() override {}
    std::int32_t Length() override { return std::int32_t(items.size()); }
    hqcalc::TZrShortSmartItem Item(std::int32_t i) override { return items[std::size_t(i)]; }
    bool IsResetData() override { return false; }
    void SetIsResetData(bool) override {}
    void SetFilter(const std::string&) override {}
    std::int32_t CountOfID(std::int32_t) override { return 0; }
    hqcalc::TZrShortSmartItem ItemOfID(std::int32_t, std::int32_t) override { return {}; }
    // Derives the whole alert from i, so runs are repeatable. For i = 7: time 93007, event 16,
    // FParam1 10.07, FParam4 0.07. The time starts over every 3,000 alerts, and the two event ids
    // are the ones Fixture's XML defines.
    void Push(int i) {
        hqcalc::TZrShortSmartItem a;
        a.FTime = 93000 + i % 3000;
        a.FEventID = 15 + i % 2;
        a.FZelmCode = "600000.SH";
        a.FParam1 = 10 + (i % 50) * 0.01;
        a.FParam4 = 0.01 * (i % 10);
        items.push_back(a);
    }
};

// Keeps a plain pointer to the scheme; whoever creates the frame must keep the scheme alive as
// long as the frame.
struct SchemeFrame : widgets::test::TestFrame {
    explicit SchemeFrame(widgets::TColorMgrEx* s) : scheme(s) {}
    widgets::TColorMgrEx* GetColorMgr() const override { return scheme; }
    widgets::TColorMgrEx* scheme;
};

struct Fixture {
    Fixture() : host(274, 427, false) {
        // The process id in the name keeps two runs at the same time from writing and removing
        // each other's file.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("q33_alert_events_" + std::to_string(getpid()) + ".xml");
        // The unnamed stream closes at the end of this statement, so the text is fully on disk
        // before AnalysisInfo opens the file.
        std::ofstream(file) << R"(<root><event id="15" description="火箭发射" direction="1"/>
            <event id="16" description="快速跳水" direction="2" param="4" format="ChangeRangeByPercent"/></root>)";
        events.AnalysisInfo(file);
        std::filesystem::remove(file);
        list->SetID(1);
        list->SetAlign(widgets::TAlign::alClient);
        list->SetVisible(true);
        frame.AttachHost(&host);
        frame.AddGraphics(list);
        frame.WMSize();
        // The source, the event definitions and the name lookup are all in place before
        // OnInitialize. The lookup returns one fixed name for any code, which keeps a real
        // security search out of the timings.
        list->SetSource(&source);
        list->SetAlertManager(&events);
        list->SecurityName = [](const std::string&) { return std::string("浦发银行"); };
        list->OnInitialize();
        list->OnSizeChange();
    }
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    Source source;
    quotedata::TAlertEventManager events;
    TGPShortSmartTotal* list = new TGPShortSmartTotal();
};

constexpr int kAlerts = 20000;

// One alert appended and the window brought up to date: the list paints
// what changed itself, and the frame's paint paints whatever the append
// left invalid (as in the running program). With `wholeWindow` the frame is
// also invalidated whole, as an expose of the window would.
void AlertListAppendOne(benchmark::State& state, bool wholeWindow) {
    ensureApp();
    // The benchmark library may call this function several times while it settles on an iteration
    // count; a new fixture makes each call start from 20,000 alerts again.
    Fixture fx;
    int n = 0;
    for (; n < kAlerts; ++n)
        fx.source.Push(n);
    // Takes in the whole backlog and paints it before timing, so the loop pays for one new alert
    // at a time.
    fx.list->OnDataUpdate(true);
    fx.frame.UpdateWindow();
    // n carries on from kAlerts, so the list keeps growing while it is timed: after 100 iterations
    // it holds 20,100 alerts.
    for (auto _ : state) {
        fx.source.Push(n++);
        fx.list->OnDataUpdate(true);
        if (wholeWindow)
            fx.frame.InvalidateRect(fx.frame.ClientRect(), true);
        fx.frame.UpdateWindow();
    }
    // Checked after the loop, outside the timing. The count is compared first, so GetRow(n - 1) is
    // reached only when that row exists.
    if (fx.list->Report()->Count() != n || fx.list->Report()->GetRow(n - 1)->vctItem[3].strText.empty() ||
        fx.list->Report()->CurSel() != n - 1)
        state.SkipWithError("the new alert was not appended and selected");
}
void BM_AlertListAppendOneAndRepaint(benchmark::State& state) { AlertListAppendOne(state, false); }
void BM_AlertListAppendOneAndRepaintWholeWindow(benchmark::State& state) { AlertListAppendOne(state, true); }
BENCHMARK(BM_AlertListAppendOneAndRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlertListAppendOneAndRepaintWholeWindow)->Unit(benchmark::kMicrosecond);

// Baseline: a bare row appended to the same grid and the window repainted.
void BM_AlertGridAppendBaseline(benchmark::State& state) {
    ensureApp();
    Fixture fx;
    for (int n = 0; n < kAlerts; ++n)
        fx.source.Push(n);
    fx.list->OnDataUpdate(true);
    const int before = fx.list->Report()->Count();
    for (auto _ : state) {
        // Goes straight to the grid, so the source stays at 20,000 alerts and no alert is turned
        // into cell texts. The whole window is then invalidated, which makes the whole-window case
        // above the closest match.
        fx.list->Report()->AppendItem();
        fx.frame.InvalidateRect(fx.frame.ClientRect(), true);
        fx.frame.UpdateWindow();
    }
    if (fx.list->Report()->Count() != before + int(state.iterations()))
        state.SkipWithError("the rows were not appended");
}
BENCHMARK(BM_AlertGridAppendBaseline)->Unit(benchmark::kMicrosecond);

// A property every button of a 20-button toolbar is bound to.
class Target : public widgets::THQBaseWidget {
public:
    std::string_view ClassName() const override { return "BenchToolBarTarget"; }
    // Equals the propertyvalue of button 3 alone, so exactly one of the buttons, numbered 0 to 19,
    // should show as pressed.
    std::int64_t level = 3;
};

void BM_ToolBarRefresh20Buttons(benchmark::State& state) {
    ensureApp();
    quotes::controls::RegisterToolBarClasses(core::rtti::PublishedClasses());
    // Publishes level under the name "Level", the name the buttons give as propertyname; the
    // registered class name is the same string ClassName returns.
    core::rtti::TClassBuilder<Target>(core::rtti::PublishedClasses().Register("BenchToolBarTarget", "THQBaseWidget"))
        .Integer(
            "Level", [](const Target& t) { return t.level; }, [](Target& t, std::int64_t v) { t.level = v; });
    widgets::test::TestHost host(800, 24, false);
    widgets::test::TestFrame frame;
    frame.AttachHost(&host);
    auto* target = new Target();
    // The id the buttons' bindid refers to; changing one without the other breaks the binding.
    target->SetID(7);
    frame.AddGraphics(target);
    auto* bar = new quotes::controls::TGPToolBar();
    bar->SetID(1);
    frame.AddGraphics(bar);
    std::string xml = "<ToolBar>";
    for (int i = 0; i < 20; ++i)
        xml += "<Button width=\"40\" bindid=\"7\" propertyname=\"Level\" propertyvalue=\"" + std::to_string(i) +
               "\" toggle=\"true\"/>";
    xml += "</ToolBar>";
    bindoka::TBinDocument doc;
    doc.LoadText(xml);
    bar->LoadToolBar(doc.Root());
    // The level does not change between iterations and nothing is painted here, so this times
    // reading the target and setting the button states, without any switch from one state to
    // another.
    for (auto _ : state)
        bar->UpdateAllToolBarStatus();
    if (bar->Buttons().size() != 20 || !bar->Buttons()[3]->Toggle() || bar->Buttons()[4]->Toggle())
        state.SkipWithError("the buttons do not show the target's state");
}
BENCHMARK(BM_ToolBarRefresh20Buttons)->Unit(benchmark::kMicrosecond);

}  // namespace

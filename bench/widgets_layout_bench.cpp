// A 300-widget quote page built from a parsed layout document, initialised
// and given its stored settings (the target is under 50 ms). Beside it, as
// the machine's baseline, the same 300 widgets made and added by hand with
// no document, no attributes and no settings.
//
// Before any timing the work is checked: the page holds its 300 widgets and
// every one shows the stored caption. A failed check stops the program with
// an error.

#include "bench/BenchVerdict.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/GPSerialize.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/tabs/GPPage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kContainers = 15;
constexpr int kPerContainer = 19;  // 15 containers + 285 widgets = 300

// Exits the whole process, so callers need no error return; `build`, for example, can use `page`
// straight after its null check.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_widgets_layout: %s\n", what);
    std::exit(1);
}

// Script text reaching this override is not evaluated, which keeps script cost out of the timings.
class QuietFrame : public widgets::TGraphicsFrame {
public:
    std::string EvalScriptText(const std::string&) override { return {}; }
};

// IDs run on from 100 in document order: a container takes one and its 19 widgets the next ones,
// so container c has ID 100 + 20 * c and the last widget has 399. The page's ID 1 lies outside
// that range, which lets `build` find it and `check` leave it out of the count.
std::string document() {
    std::string xml = R"(<Root><Layout name="Default"><Group name="SH,SZ"><PAGE ID="1" type="ptKLine">)";
    std::uint32_t id = 100;
    for (int c = 0; c < kContainers; ++c) {
        xml += R"(<CONTAINER ID=")" + std::to_string(id++) + R"(" Align="alTop" InitHeight="54">)";
        for (int w = 0; w < kPerContainer; ++w)
            xml += R"(<TEMPHQBASEWIDGET ID=")" + std::to_string(id++) +
                   R"(" Align="alLeft" InitWidth="$40" Caption="w" RelateCode="" NotifyCode="" />)";
        xml += "</CONTAINER>";
    }
    return xml + "</PAGE></Group></Layout></Root>";
}

std::filesystem::path settingsFile() {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "bench_widgets_layout_SerializeProp.xml";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the caller opens the path.
    std::ofstream(p) << R"(<?xml version="1.0" encoding="utf-8"?><WidgetSerialize><Market name="SH,SZ">
      <Widget name="TGPTempHqBaseWidget"><Prop name="Caption" type="wstring" value="stored"/>
      <Prop name="MinWidth" type="integer" value="7"/></Widget></Market><Objects/></WidgetSerialize>)";
    return p;
}

struct Fixture {
    widgets::TzrLayoutLoaderNewArt loader;
    widgets::TGPSerialize settings;
    Fixture() {
        registerStartupWidgets();
        // Answers a message box with 1 at once, so a run never stops to wait for a user.
        widgets::FrameGlobals().MessageBox = [](const std::string&, const std::string&, int) { return 1; };
        loader.LoadConfigText(document());
        const std::filesystem::path file = settingsFile();
        if (!settings.LoadFromFile(file))
            fail("the settings file does not load");
        // Can go already: later builds take the stored values from `settings`, not from the file.
        std::filesystem::remove(file);
    }
    // Builds, initialises and restores the page; answers the page.
    widgets::TGPPage* build(QuietFrame& frame) {
        std::string defCode, defPage;
        if (!loader.LoadLayout(&frame, "Default", "SH", defCode, defPage))
            fail("the layout does not load");
        auto* page = dynamic_cast<widgets::TGPPage*>(frame.GetGraphicsByID(1));
        if (!page)
            fail("no page");
        // Must follow LoadLayout, because the stored values are applied to widgets that already
        // exist; the caption "w" from the document becomes "stored" here.
        settings.UnSerializePage(page);
        return page;
    }
};

Fixture& fixture() {
    // Built on the first call only, so registration, parsing and reading the settings happen once
    // and the builds share the result.
    static Fixture f;
    return f;
}

void check() {
    QuietFrame frame;
    fixture().build(frame);
    int widgets = 0;
    for (const auto& [key, obj] : frame.Objects()) {
        if (obj->ID() == 1)
            continue;
        ++widgets;
        if (obj->IsContainer())
            continue;
        // The values come from both sources: the caption and the minimum width 7 from the
        // settings, the width from the document, where "$40" is hexadecimal for 64.
        if (obj->Caption() != "stored" || obj->MinWidth() != 7 || obj->InitWidth() != 64)
            fail("a widget did not get its attributes and stored settings");
    }
    // Containers count as widgets too: 15 * (19 + 1) = 300.
    if (widgets != kContainers * (kPerContainer + 1))
        fail("the page does not hold its 300 widgets");
}

void BM_BuildPageFromDocument(benchmark::State& state) {
    // Also creates the shared fixture, so its one-time set-up falls before the timed loop.
    check();
    for (auto _ : state) {
        QuietFrame frame;
        benchmark::DoNotOptimize(fixture().build(frame));
        state.PauseTiming();
        // The page is taken down while the clock is stopped. The frame's own destructor runs after
        // ResumeTiming and is therefore timed, but by then the frame has been emptied.
        frame.RemoveAllGraphics();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildPageFromDocument)->Unit(benchmark::kMillisecond);
const bool kBuildPageFromDocumentTarget = bench::TimeTarget("BM_BuildPageFromDocument", 50);

void BM_Baseline_AddWidgetsByHand(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        QuietFrame frame;
        auto* page = new widgets::TGPPage;
        page->SetID(1);
        // Same numbering as in `document`, so both benchmarks make the same tree of IDs.
        std::uint32_t id = 100;
        for (int c = 0; c < kContainers; ++c) {
            auto* cont = new widgets::TContainerObject;
            cont->SetID(id++);
            for (int w = 0; w < kPerContainer; ++w) {
                auto* widget = new widgets::THQBaseWidget;
                widget->SetID(id++);
                cont->AddChild(widget, false);
            }
            page->AddChild(cont, false);
        }
        // The tree is put together from the bottom up, and the frame receives the page only once
        // its containers and widgets are in place.
        frame.AddGraphics(page);
        benchmark::DoNotOptimize(page);
        state.PauseTiming();
        frame.RemoveAllGraphics();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_AddWidgetsByHand)->Unit(benchmark::kMillisecond);

}  // namespace

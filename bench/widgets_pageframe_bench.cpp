// The page frame's two paths that the user waits for (targets: a switch
// under 20 ms, a first load of a page group under 100 ms):
// - SetCode to a security of another market whose page group is loaded:
//   the page switch, the stored settings of the page left and the page
//   shown, the code passed through the page, up to the data request;
// - the first load as the program makes it: the shipped quote frame's
//   layout file read from the installation (etc/HQ/Frame/FP0001.hqc) into
//   the frame's loader, then SetCode on a fresh frame building the share
//   group's pages with the program's own widgets (every tag registered as
//   at start-up), the default page made current and given the code.
// - the first load of a 300-widget page from a layout file: the shipped
//   layout's own widget nodes, copied with fresh IDs into fifteen containers
//   of a page written to a scratch folder, read and built as above.
// Beside them, as baselines from the same run: the first load as it was
// measured before (a 300-widget page of placeholder widgets from a parsed
// document), and the loader building that group into a bare frame with no
// page switch, settings or code.
//
// Before any timing the work is checked: the right page is current with the
// code and holds its widgets (for the shipped layout, one of each of its
// widget nodes, counted from the file), and a request was made. A failed
// check stops the program with an error.

#include "app/StartupList.h"
#include "bench/BenchApp.h"
#include "bench/BenchFolder.h"
#include "bench/BenchVerdict.h"
#include "testkit/Paths.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kContainers = 15;
constexpr int kPerContainer = 19;  // 15 containers + 285 widgets = 300

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_widgets_pageframe: %s\n", what);
    std::exit(1);
}

std::string page(std::uint32_t pageID, const char* type, std::uint32_t firstID) {
    std::string xml = "<PAGE ID=\"" + std::to_string(pageID) + "\" type=\"" + type + "\">";
    std::uint32_t id = firstID;
    for (int c = 0; c < kContainers; ++c) {
        xml += R"(<CONTAINER ID=")" + std::to_string(id++) + R"(" Align="alTop" InitHeight="54">)";
        for (int w = 0; w < kPerContainer; ++w)
            xml += R"(<TEMPHQBASEWIDGET ID=")" + std::to_string(id++) + R"(" Align="alLeft" InitWidth="$40" />)";
        xml += "</CONTAINER>";
    }
    return xml + "</PAGE>";
}

std::string document() {
    return "<Root><Layout name=\"Std\"><Group name=\"A.SH\" defaultpage=\"1\">" + page(1, "ptMinute", 1000) +
           "</Group><Group name=\"A.SZ\" defaultpage=\"2\">" + page(2, "ptMinute", 5000) + "</Group></Layout></Root>";
}

class CountingAdapter : public widgets::IHQNetAdapter {
public:
    void FireRequests(bool, bool) override { ++requests; }
    void SubscribeData(widgets::THQBaseWidget*) override {}
    void SubscribeData(widgets::IZrHQSecurityNew*, const std::vector<std::int32_t>&, std::uint32_t) override {}
    void UnSubscribeData(widgets::THQBaseWidget*) override {}
    void UnSubscribeData(widgets::IZrHQSecurityNew*) override {}
    void ProcessObjRequest(widgets::THQBaseWidget*) override {}
    void ProcessSubObjRequest(widgets::THQBaseWidget*) override {}
    std::vector<widgets::THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return disabled; }
    void SetDisable(bool v) override { disabled = v; }
    int requests = 0;
    bool disabled = false;
};

class QuietFrame : public widgets::TGraphicsFrameEx {
public:
    std::string EvalScriptText(const std::string&) override { return {}; }
};

struct Fixture {
    widgets::TzrLayoutLoaderNewArt loader;
    Fixture() {
        // Every layout tag of the program, as its start-up registers them.
        bench::EnsureApp<QApplication>();
        registerStartupTarsk();
        widgets::FrameGlobals().MessageBox = [](const std::string&, const std::string&, int) { return 1; };
        loader.LoadConfigText(document());
    }
    std::unique_ptr<QuietFrame> frame() {
        auto f = std::make_unique<QuietFrame>();
        f->FInfo = {"Std", "V", "P", "F", "g"};
        f->m_LayoutLoader = &loader;
        f->SecurityInfo = [](const std::string& c) -> std::optional<widgets::TFrameSecurityInfo> {
            if (c.ends_with(".SH"))
                return widgets::TFrameSecurityInfo{"A.SH", "A", ""};
            if (c.ends_with(".SZ"))
                return widgets::TFrameSecurityInfo{"A.SZ", "A", ""};
            return std::nullopt;
        };
        f->NetAdapterFactory = [] { return std::make_unique<CountingAdapter>(); };
        f->CreateHQNetAdapter();
        return f;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

int requests(QuietFrame& f) { return static_cast<CountingAdapter*>(f.GetNetAdapter())->requests; }

void checkShown(QuietFrame& f, std::uint32_t pageID, const char* code) {
    if (!f.CurPage() || f.CurPage()->ID() != pageID || f.CurPage()->CurrentCode() != code)
        fail("the page of the code is not current");
    if (f.Objects().size() < static_cast<std::size_t>(kContainers * (kPerContainer + 1)))
        fail("the page does not hold its widgets");
}

// Both groups loaded: the A.SZ page is kept (cached) while A.SH loads.
std::unique_ptr<QuietFrame> twoGroups() {
    auto f = fixture().frame();
    f->SetCode("000001.SZ");
    checkShown(*f, 2, "000001.SZ");
    f->CurPage()->SetCached(true);
    f->SetCode("600000.SH");
    checkShown(*f, 1, "600000.SH");
    if (!f->GetGraphicsByID(2))
        fail("the other group's page went");
    return f;
}

void BM_SwitchToLoadedGroup(benchmark::State& state) {
    auto f = twoGroups();
    const int before = requests(*f);
    f->SetCode("000001.SZ");
    checkShown(*f, 2, "000001.SZ");
    if (requests(*f) != before + 1)
        fail("the switch made no request");
    bool sz = false;
    for (auto _ : state) {
        f->SetCode(sz ? "000001.SZ" : "600000.SH");
        sz = !sz;
    }
}
BENCHMARK(BM_SwitchToLoadedGroup)->Unit(benchmark::kMillisecond);
const bool kSwitchToLoadedGroupTarget = bench::TimeTarget("BM_SwitchToLoadedGroup", 20);

void BM_Baseline_FirstLoadOfParsed300PlaceholderGroup(benchmark::State& state) {
    {
        auto f = fixture().frame();
        f->SetCode("600000.SH");
        checkShown(*f, 1, "600000.SH");
        if (requests(*f) != 1)
            fail("the load made no request");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto f = fixture().frame();
        state.ResumeTiming();
        f->SetCode("600000.SH");
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_FirstLoadOfParsed300PlaceholderGroup)->Unit(benchmark::kMillisecond);

// The shipped quote frame's layout in the installation.
const std::filesystem::path& layoutFolder() {
    static const std::filesystem::path dir = testkit::binDir().parent_path() / "etc" / "HQ" / "Frame";
    return dir;
}

// The widget nodes of the share group's pages, counted from the file: the
// elements under each PAGE that carry an ID (menu entries, tool buttons and
// their commands carry none).
std::size_t shippedWidgets() {
    pugi::xml_document doc;
    if (!doc.load_file((layoutFolder() / "FP0001.hqc").c_str()))
        fail("the shipped layout is not in the installation");
    const pugi::xml_node group = doc.select_node("//Group[contains(@name,'A.SH')]").node();
    std::size_t n = 0;
    const auto walk = [&](const auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_node c : node.children()) {
            if (c.type() != pugi::node_element)
                continue;
            const std::string name = c.name();
            if (name == "ContextMenu" || name == "MenuItem" || name == "ItemList" || name == "SCRIPT")
                continue;
            if (name != "PAGE" && c.attribute("ID"))
                ++n;
            self(self, c);
        }
    };
    walk(walk, group);
    return n;
}

// The first load as the program makes it, from the layout file of a frame
// in a folder: a fresh loader pool reads the file, a fresh frame takes its
// loader and the code.
struct FirstLoad {
    std::filesystem::path folder;
    std::string frameName;

    std::unique_ptr<QuietFrame> Frame() const {
        auto f = fixture().frame();
        f->FInfo = {"ZelmDefault", "ViewMain", "PageMain", frameName, "7"};
        f->FSysConfigPath = layoutFolder().parent_path().string() + "/";
        return f;
    }
    void Load(widgets::TzrlayoutloaderPool& pool, QuietFrame& f) const {
        f.m_LayoutLoader = pool.GetLayoutLoader(frameName + ".xml");
        f.SetCode("600000.SH");
    }
    // One load outside the timing, for the caller's checks.
    std::unique_ptr<QuietFrame> Once(widgets::TzrlayoutloaderPool& pool) const {
        pool.SetLayoutPath(folder.string());
        auto f = Frame();
        Load(pool, *f);
        return f;
    }
    void Time(benchmark::State& state) const {
        for (auto _ : state) {
            state.PauseTiming();
            auto pool = std::make_unique<widgets::TzrlayoutloaderPool>();
            pool->SetLayoutPath(folder.string());
            auto f = Frame();
            state.ResumeTiming();
            Load(*pool, *f);
            state.PauseTiming();
            f.reset();
            pool.reset();
            state.ResumeTiming();
        }
    }
};

void BM_FirstLoadFromShippedLayout(benchmark::State& state) {
    const std::size_t widgetsInFile = shippedWidgets();
    const FirstLoad load{layoutFolder(), "FP0001"};
    {
        widgets::TzrlayoutloaderPool pool;
        auto f = load.Once(pool);
        if (!f->m_LayoutLoader->HasDocument())
            fail("the shipped layout was not read");
        if (!f->CurPage() || f->CurPage()->ID() != 1 || f->CurPage()->CurrentCode() != "600000.SH")
            fail("the share group's default page is not current with the code");
        if (f->Objects().size() < widgetsInFile)
            fail("the share group's pages do not hold the layout's widgets");
        if (requests(*f) != 1)
            fail("the load made no request");
        // The program's own widgets: the intraday chart's class among them.
        const std::unique_ptr<widgets::THQBaseWidget> minute(widgets::WidgetRegistry().CreateWidgetByTag("MINUTE"));
        bool hasMinute = false;
        for (const auto& [name, obj] : f->Objects())
            hasMinute = hasMinute || (minute && obj->ClassName() == minute->ClassName());
        if (!hasMinute)
            fail("the share group's pages do not hold the program's intraday chart");
        state.counters["widgets"] = double(f->Objects().size());
        state.counters["widget_nodes"] = double(widgetsInFile);
    }
    load.Time(state);
}
BENCHMARK(BM_FirstLoadFromShippedLayout)->Unit(benchmark::kMillisecond);
const bool kFirstLoadFromShippedLayoutTarget = bench::TimeTarget("BM_FirstLoadFromShippedLayout", 100);

// The share group of the shipped layout rewritten as one page of 300
// widgets: fifteen containers of nineteen copies of its widget nodes that
// hold no other widgets (the bid/ask table, the trade lists, the order
// queues, the name strip ...), each copy with an ID of its own.
std::filesystem::path write300WidgetLayout() {
    pugi::xml_document shipped;
    if (!shipped.load_file((layoutFolder() / "FP0001.hqc").c_str()))
        fail("the shipped layout is not in the installation");
    const pugi::xml_node group = shipped.select_node("//Group[contains(@name,'A.SH')]").node();
    const auto isWidget = [](pugi::xml_node n) {
        const std::string name = n.name();
        return n.type() == pugi::node_element && n.attribute("ID") && name != "PAGE" && name != "ContextMenu" &&
               name != "MenuItem" && name != "ItemList" && name != "SCRIPT";
    };
    std::vector<pugi::xml_node> leaves;
    const auto walk = [&](const auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_node c : node.children()) {
            if (!isWidget(c)) {
                self(self, c);
                continue;
            }
            bool holdsWidgets = false;
            for (pugi::xml_node g : c.children())
                holdsWidgets = holdsWidgets || isWidget(g);
            if (!holdsWidgets)
                leaves.push_back(c);
            self(self, c);
        }
    };
    walk(walk, group);
    if (leaves.size() < 8)
        fail("the shipped layout has too few widget nodes to copy");

    pugi::xml_document doc;
    pugi::xml_node layout = doc.append_child("Root").append_copy(shipped.child("Root").child("Layout"));
    while (layout.first_child())
        layout.remove_child(layout.first_child());
    pugi::xml_node g = layout.append_child("Group");
    g.append_attribute("name") = "A.SH,A.SZ";
    g.append_attribute("defaultpage") = "1";
    g.append_attribute("defaultcode") = "600000.SH";
    pugi::xml_node pg = g.append_child("PAGE");
    pg.append_attribute("ID") = "1";
    pg.append_attribute("type") = "ptMinute";
    pg.append_attribute("Align") = "alClient";
    unsigned id = 1000;
    std::size_t next = 0;
    for (int c = 0; c < kContainers; ++c) {
        pugi::xml_node box = pg.append_child("CONTAINER");
        box.append_attribute("ID") = id++;
        box.append_attribute("Align") = "alTop";
        box.append_attribute("Height") = "54";
        for (int w = 0; w < kPerContainer; ++w) {
            pugi::xml_node copy = box.append_copy(leaves[next++ % leaves.size()]);
            copy.attribute("ID") = id++;
            if (!copy.attribute("Align"))
                copy.append_attribute("Align");
            copy.attribute("Align") = "alLeft";
        }
    }
    const std::filesystem::path dir = bench::RunFolder("bench-pageframe") / "Frame";
    std::filesystem::create_directories(dir);
    if (!doc.save_file((dir / "FP9300.hqc").c_str()))
        fail("the 300-widget layout could not be written");
    return dir;
}

void BM_FirstLoadOf300WidgetLayoutFile(benchmark::State& state) {
    const FirstLoad load{write300WidgetLayout(), "FP9300"};
    const std::size_t wanted = static_cast<std::size_t>(kContainers * (kPerContainer + 1));
    {
        widgets::TzrlayoutloaderPool pool;
        auto f = load.Once(pool);
        if (!f->m_LayoutLoader->HasDocument())
            fail("the 300-widget layout was not read");
        if (!f->CurPage() || f->CurPage()->ID() != 1 || f->CurPage()->CurrentCode() != "600000.SH")
            fail("the 300-widget page is not current with the code");
        if (f->Objects().size() < wanted)
            fail("the 300-widget page does not hold its widgets");
        if (requests(*f) != 1)
            fail("the 300-widget load made no request");
        state.counters["widgets"] = double(f->Objects().size());
    }
    load.Time(state);
}
BENCHMARK(BM_FirstLoadOf300WidgetLayoutFile)->Unit(benchmark::kMillisecond);

void BM_Baseline_LoaderBuildsTheGroup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<QuietFrame>();
        state.ResumeTiming();
        std::string defCode, defPage;
        if (!fixture().loader.LoadLayout(f.get(), "Std", "A.SH", defCode, defPage))
            fail("the layout does not load");
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_LoaderBuildsTheGroup)->Unit(benchmark::kMillisecond);

}  // namespace

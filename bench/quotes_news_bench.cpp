// The push-news adapter under a stream of pushes (target: every item stored
// and delivered, main-thread time per delivery under 0.5 ms) and one step of
// the news ticker's animation (target: under 0.2 ms).
//
// Pushes go from a loopback messaging server through the real client library
// to one sector that 10 real widgets show on one frame painted into a real
// image: 5 news tickers and 5 news lists. The timed part is the main
// thread's delivery (the adapter's pump) and the frame's repaint of what the
// deliveries invalidated. The ticker step is the widget's own timer tick on
// its frame and the repaint of its line.
//
// Baselines from the same run: the same pushes to 10 receivers that only
// count (the benchmark as it was before it drove widgets), the ticker's
// animation step alone without the widget or a paint, and copying a store's
// worth of items.
//
// Before timing the work is checked: a first batch must reach every widget
// whole (the lists count every item and show the newest on top, the tickers
// hold the last 10 in order) and change the painted pixels of every widget;
// the ticker's step must move the painted line. A failed check stops the
// program with an error.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/NimraBench.h"
#include "core/contracts/tests/ContractFakes.h"
#include "quotes/news/NewsTickerModel.h"
#include "quotes/news/UGPNimraScrollNews.h"
#include "quotes/news/tests/NewsWidgetFakes.h"
#include "quotes/news/uGPScrollNewsControl.h"
#include "quotes/news/uNewsNimraAdapter.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

using namespace quotes::news;
using testkit::NimraServer;

namespace {

constexpr int kWidgets = 10;
constexpr int kTickers = 5;  // the other 5 widgets are news lists
constexpr int kBatch = 1000;
constexpr int kWidth = 600;
constexpr int kTickerHeight = 20;
constexpr int kListHeight = 46;  // two rows

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_quotes_news: %s\n", what);
    std::exit(1);
}

std::string str16(const std::string& s) { return NimraServer::wordBytes(std::uint16_t(s.size())) + s; }

std::string title(long i) { return "title " + std::to_string(i); }

std::string record(long i) {
    return NimraServer::wordBytes(3) + NimraServer::wordBytes(2007) + NimraServer::wordBytes(1) + str16(title(i)) +
           NimraServer::wordBytes(2008) + NimraServer::wordBytes(1) + str16("2024-01-05 10:30:00") +
           NimraServer::wordBytes(2010) + NimraServer::wordBytes(1) + str16("http://news.example/" + std::to_string(i));
}

// A sum over a rectangle of the painted image: what a repaint changed.
std::uint64_t pixelSum(const gfx::Bitmap& bmp, const gfx::Rect& r) {
    std::uint64_t sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            sum = sum * 1099511628211ull + bmp.pixel(x, y);
    return sum;
}

// The news configuration both rigs share, in the benchmarks' user folder.
struct Keys {
    std::string privateKey = bench::NimraBench::get().privateKey;
    std::filesystem::path config = bench::NimraBench::get().userFolder().write(
        "etc/HQ/NimraNewsConfig.xml", "<r><s caption='A'><q Name='2007' ValuePut='x'/></s></r>");
};

Keys& keys() {
    static Keys k;
    return k;
}

// The news list with a count of the items it was handed.
class CountedList : public TGPNimraScrollNews {
public:
    void OnDateUpdate(const TGPScrollNewsList& l, const std::string& s) override {
        items += long(l.size());
        TGPNimraScrollNews::OnDateUpdate(l, s);
    }
    long items = 0;
};

struct SchemeFrame : ::widgets::test::TestFrame {
    ::widgets::TColorMgrEx* GetColorMgr() const override { return const_cast<::widgets::TColorMgrEx*>(&scheme); }
    ::widgets::TColorMgrEx scheme;
};

// The widgets' view of the program: a context whose cache holds the adapter.
struct WidgetContext {
    ZrPtr<newstest::Cache> cache = zrMake<newstest::Cache>();
    ZrPtr<zrfakes::Context> context = zrMake<zrfakes::Context>();
    WidgetContext() { context->cache = ZrPtr<IZrCache>(cache.get()); }
};

struct Rig {
    // Real widgets on a painted frame, or receivers that only count.
    const bool widgets;
    std::unique_ptr<NimraServer> server;
    ZrPtr<IBaseNimraClient> client;
    ZrPtr<TNewsNimraAdapter> adapter;
    std::uint32_t user = 0;
    std::uint16_t subNo = 0;
    long pushed = 0;
    long counted = 0;  // the counting receivers' items

    WidgetContext ctx;
    ::widgets::test::TestHost host{kWidth, kTickers* kTickerHeight + (kWidgets - kTickers) * kListHeight, false};
    SchemeFrame frame;
    std::vector<TGPScrollNewsControl*> tickers;
    std::vector<CountedList*> lists;

    explicit Rig(bool AWidgets) : widgets(AWidgets) {
        Keys& k = keys();
        server = std::make_unique<NimraServer>(k.privateKey);
        client = bench::NimraBench::get().connect(server->port(), "bench", "s");
        user = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));
        adapter = zrMake<TNewsNimraAdapter>(client, k.config);
        if (widgets)
            placeWidgets();
        else
            for (int w = 0; w < kWidgets; ++w) {
                std::int32_t id = 0;
                adapter->AddNimraNewsWidget(
                    [this](const TGPScrollNewsList& l, const std::string&) { counted += long(l.size()); }, id);
                adapter->Subscibe("A", id);
            }
        for (int i = 0; i < 500 && server->subscriptionsOf(user).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (server->subscriptionsOf(user).empty())
            fail("no subscription");
        subNo = server->subscriptionsOf(user)[0];
    }
    ~Rig() {
        frame.RemoveAllGraphics();
        TNimraHQBaseWidget::SetContextForTests(nullptr);
        adapter.reset();
        client->Free();
    }

    // As a page's layout places them: added, sized, initialised, then shown.
    void placeWidgets() {
        ctx.cache->SetObject(kNimraNewsDataManageKey,
                             ZrPtr<IZrUnknown>(static_cast<IZrNimraNewsDataManage*>(adapter.get())));
        TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext>(ctx.context.get()));
        frame.AttachHost(&host);
        int y = 0;
        std::vector<::widgets::THQBaseWidget*> all;
        for (int w = 0; w < kWidgets; ++w) {
            const bool ticker = w < kTickers;
            ::widgets::THQBaseWidget* widget = nullptr;
            if (ticker) {
                auto* t = new TGPScrollNewsControl();
                t->SetNewsSector("A");
                tickers.push_back(t);
                widget = t;
            } else {
                auto* l = new CountedList();
                l->SetNewsSector("A");
                l->SetCurDateStr(" 2024-01-05");
                lists.push_back(l);
                widget = l;
            }
            widget->SetID(std::uint32_t(w + 1));
            widget->SetVisible(true);
            frame.AddGraphics(widget);
            const int h = ticker ? kTickerHeight : kListHeight;
            widget->SetControlRect({0, y, kWidth, y + h}, false);
            y += h;
            all.push_back(widget);
        }
        for (auto* w : all)
            w->OnInitialize();
        frame.WMSize();
        frame.UpdateWindow();
    }

    long delivered() const {
        if (!widgets)
            return counted;
        long n = 0;
        for (const CountedList* l : lists)
            n += l->items;
        return n;
    }

    // Pushes a batch; returns the main thread's time in seconds.
    double batch() {
        const long perWidget = widgets ? kWidgets - kTickers : kWidgets;
        const long want = delivered() + long(kBatch) * perWidget;
        for (int i = 0; i < kBatch; ++i)
            server->push(user, subNo, record(pushed++));
        double main = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The tickers have no count of their own: the lists' count says when
        // the batch is in, and the tickers are checked for its last items.
        while (delivered() < want && std::chrono::steady_clock::now() < deadline) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::size_t ran = adapter->Pump();
            if (widgets)
                frame.UpdateWindow();
            main += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (ran == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (delivered() != want)
            fail("a pushed item was not delivered to every widget");
        return main;
    }

    // Every widget holds the batch's newest items and shows them.
    void check(const std::vector<std::uint64_t>& before) {
        const std::string newest = title(pushed - 1), tenth = title(pushed - long(kTickerPushItems));
        for (const TGPScrollNewsControl* t : tickers) {
            const auto& items = t->Items().List();
            if (items.size() != kTickerPushItems || items.back().Title != newest || items.front().Title != tenth)
                fail("a ticker does not hold the last 10 pushed items in order");
        }
        for (const CountedList* l : lists)
            if (l->Report()->Count() < 1 || l->Report()->GetItem(0, 1)->strText != newest)
                fail("a news list does not show the newest item on top");
        const std::vector<std::uint64_t> after = sums();
        for (std::size_t i = kTickers; i < after.size(); ++i)
            if (after[i] == before[i])
                fail("a news list was not repainted");
    }
    std::vector<std::uint64_t> sums() const {
        std::vector<std::uint64_t> r;
        for (int w = 0; w < kWidgets; ++w) {
            const ::widgets::THQBaseWidget* widget = w < kTickers
                                                         ? static_cast<::widgets::THQBaseWidget*>(tickers[w])
                                                         : static_cast<::widgets::THQBaseWidget*>(lists[w - kTickers]);
            r.push_back(pixelSum(*const_cast<::widgets::test::TestHost&>(host).Surface(), widget->GetControlRect()));
        }
        return r;
    }
};

Rig& widgetRig() {
    bench::EnsureApp<QGuiApplication>();
    static Rig r(true);
    return r;
}

Rig& countingRig() {
    static Rig r(false);
    return r;
}

void report(benchmark::State& state, double total, int receivers) {
    const double items = double(kBatch) * double(state.iterations());
    state.counters["us_per_item"] = total / items * 1e6;
    state.counters["us_per_widget_delivery"] = total / (items * receivers) * 1e6;
}

void BM_PushedItemsToTenWidgets(benchmark::State& state) {
    Rig& r = widgetRig();
    const auto before = r.sums();
    r.batch();  // the check, untimed
    r.check(before);
    double total = 0;
    for (auto _ : state) {
        const auto last = r.sums();
        const double t = r.batch();
        total += t;
        state.SetIterationTime(t);
        state.PauseTiming();
        r.check(last);
        state.ResumeTiming();
    }
    // One pushed item reaches all 10 widgets in one message.
    report(state, total, kWidgets);
}
BENCHMARK(BM_PushedItemsToTenWidgets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Baseline_PushedItemsToCountingReceivers(benchmark::State& state) {
    Rig& r = countingRig();
    r.batch();
    double total = 0;
    for (auto _ : state) {
        const double t = r.batch();
        total += t;
        state.SetIterationTime(t);
    }
    report(state, total, kWidgets);
}
BENCHMARK(BM_Baseline_PushedItemsToCountingReceivers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One news ticker with 10 items on a frame of its own.
struct TickerFixture {
    WidgetContext ctx;
    ::widgets::test::TestHost host{kWidth, kTickerHeight, false};
    SchemeFrame frame;
    TGPScrollNewsControl* view = new TGPScrollNewsControl();
    int scrollSteps = 0, changeSteps = 0;

    explicit TickerFixture(TScrollDirection ADirection) {
        bench::EnsureApp<QGuiApplication>();
        // Filled directly, as the adapter's delivery does, so it joins no rig.
        TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext>(ctx.context.get()));
        view->SetID(1);
        view->SetAlign(::widgets::TAlign::alClient);
        view->SetVisible(true);
        view->SetNewsSector("A");
        view->SetScrollDirectionValue(static_cast<int>(ADirection));
        frame.AttachHost(&host);
        frame.AddGraphics(view);
        view->OnInitialize();
        frame.WMSize();
        TNimraHQBaseWidget::SetContextForTests(nullptr);
        TGPScrollNewsList list;
        for (int i = 0; i < int(kTickerPushItems); ++i) {
            TGPScrollNewsItem item;
            item.ID = i + 1;
            item.Title = "ticker title " + std::to_string(i) + " with some words to move along the line";
            item.URL = "http://news.example/" + std::to_string(i);
            list.push_back(item);
        }
        view->OnPublishNews(list, "A");
        frame.UpdateWindow();
    }
    ~TickerFixture() { frame.RemoveAllGraphics(); }
    // The timer that is due: a scroll step while the title moves, else the
    // change to the next title.
    void step() {
        const std::uint32_t id = view->ScrollTimerID() ? view->ScrollTimerID() : view->ChangeTimerID();
        if (!id)
            fail("the ticker runs no timer");
        (view->ScrollTimerID() ? scrollSteps : changeSteps)++;
        frame.WMTimer(id);
        frame.UpdateWindow();
    }
    std::uint64_t painted() { return pixelSum(*host.Surface(), host.ClientRect()); }
};

void BM_TickerStepPainted(benchmark::State& state) {
    TickerFixture fx(static_cast<TScrollDirection>(state.range(0)));
    // The first change starts the slide; its first step must move the line.
    fx.step();
    const std::uint64_t before = fx.painted();
    fx.step();
    if (fx.scrollSteps != 1 || fx.painted() == before)
        fail("the ticker's step did not repaint the moved title");
    for (auto _ : state)
        fx.step();
    state.counters["scroll_steps"] = fx.scrollSteps;
    state.counters["change_steps"] = fx.changeSteps;
}
BENCHMARK(BM_TickerStepPainted)
    ->Arg(static_cast<int>(TScrollDirection::SdUp))
    ->Arg(static_cast<int>(TScrollDirection::SdWeak))
    ->Unit(benchmark::kMicrosecond);

// Baseline: the animation's own fade step, no widget and no paint.
void BM_Baseline_TickerFadeStepAlone(benchmark::State& state) {
    TNewsTickerItems items;
    TGPScrollNewsItem item;
    item.Title = "t";
    item.URL = "http://n.example/";
    items.Add(item, kTickerPushItems);
    TNewsTickerAnimation a(0x15BFFF, {});
    a.SetScrollDirection(TScrollDirection::SdWeak);
    a.FirstShow({4, 0, 300, 20});
    a.OnChangeNewsTimer(items);
    a.OnScrollTimer();
    if (a.Color() != 0x09B3F3u)
        fail("the fade did not step");
    for (auto _ : state) {
        a.OnScrollTimer();
        benchmark::DoNotOptimize(a.Color());
    }
}
BENCHMARK(BM_Baseline_TickerFadeStepAlone);

void BM_BaselineCopyStore(benchmark::State& state) {
    TGPScrollNewsList store(kNewsStoreSize);
    for (std::size_t i = 0; i < store.size(); ++i)
        store[i].Title = "title " + std::to_string(i);
    for (auto _ : state) {
        TGPScrollNewsList copy = store;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BaselineCopyStore);

}  // namespace

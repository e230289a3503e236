// The trade lists against a day of 20,000 trades: the first fill of the tick
// list, one pushed trade merged, highlighted and repainted, and the order
// queues of both sides laid out with 50 orders each. Each case first checks
// that its work was done.
#include "bench/BenchApp.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/OrderQueueLayout.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPDealReport.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReport.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace quotes::widgets;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

struct Series : IDealSeriesSource {
    std::map<std::int32_t, std::vector<double>> data;
    void Prepare(std::int32_t) override {}
    std::int32_t Length(std::int32_t id) override { return static_cast<std::int32_t>(data[id].size()); }
    double Value(std::int32_t id, std::int32_t i) override { return data[id][i]; }
    void Push(int i) {
        const int sec = i / 3;  // three trades a second
        const int time = 93000 + (sec / 60) * 100 + sec % 60;
        data[kSeriesTime].push_back(time);
        data[kSeriesPrice].push_back(10 + (i % 50) * 0.01);
        data[kSeriesVolume].push_back(100 + i % 7);
        data[kSeriesAmount].push_back(1000);
        data[kSeriesSide].push_back(i % 2);
        data[kSeriesPositionChange].push_back(i % 5 - 2);
    }
};

class List : public TGPDealReport {
public:
    List() {
        SetID(1);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

// The frame hands its colour scheme to the widgets it initialises.
struct SchemeFrame : widgets::test::TestFrame {
    explicit SchemeFrame(widgets::TColorMgrEx* s) : scheme(s) {}
    widgets::TColorMgrEx* GetColorMgr() const override { return scheme; }
    widgets::TColorMgrEx* scheme;
};

struct Fixture {
    Fixture() : host(400, 600, false) {
        frame.AttachHost(&host);
        frame.AddGraphics(list);
        frame.WMSize();
        list->SetShowPositionChange(true);
        list->SetSeries(&series);
        list->OnInitialize();
        list->OnSizeChange();
    }
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    Series series;
    List* list = new List();
};

constexpr int kTrades = 20000;

// The process's minor page faults so far: memory the kernel had to hand
// over (and zero) on first touch, the part of a fill that a busy machine
// makes slow.
long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

void BM_TickListFirstFill(benchmark::State& state) {
    ensureApp();
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<Fixture>();
        for (int i = 0; i < kTrades; ++i)
            fx->series.Push(i);
        const long before = minorFaults();
        state.ResumeTiming();
        fx->list->OnDataUpdate(false);
        state.PauseTiming();
        faults += minorFaults() - before;
        if (fx->list->Report()->Count() != kTrades) {
            state.SkipWithError("the list was not filled");
            return;
        }
        fx.reset();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickListFirstFill)->Unit(benchmark::kMillisecond);

// Baseline: the same number of bare 7-column rows appended to the grid alone.
void BM_GridAppendBaseline(benchmark::State& state) {
    ensureApp();
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<Fixture>();
        state.ResumeTiming();
        auto* grid = fx->list->Report();
        grid->LockUpdate();
        for (int i = 0; i < kTrades; ++i)
            grid->AppendItem();
        grid->UnlockUpdate(false);
        state.PauseTiming();
        if (grid->Count() != kTrades) {
            state.SkipWithError("the rows were not appended");
            return;
        }
        fx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridAppendBaseline)->Unit(benchmark::kMillisecond);

void BM_TickListPushOne(benchmark::State& state) {
    ensureApp();
    Fixture fx;
    int n = 0;
    for (; n < kTrades; ++n)
        fx.series.Push(n);
    fx.list->OnDataUpdate(false);
    for (auto _ : state) {
        fx.series.Push(n++);
        fx.list->OnDataUpdate(false);
        fx.frame.UpdateWindow();
    }
    if (fx.list->Report()->Count() != n || fx.list->Report()->GetItem(n - 1, 0)->wParam == 0)
        state.SkipWithError("the pushed trade was not merged and highlighted");
}
BENCHMARK(BM_TickListPushOne)->Unit(benchmark::kMicrosecond);

void BM_OrderQueuesBothSides(benchmark::State& state) {
    const std::vector<TQueueOrder> orders(50, TQueueOrder{12000, 1, 0});
    auto text = [](double v) { return std::to_string(static_cast<long long>(v)); };
    int counted = 0;
    for (auto _ : state) {
        const TQueueLayout ask = BuildOrderQueue(600, orders, true, text, text);
        const TQueueLayout bid = BuildOrderQueue(600, orders, false, text, text);
        counted = ask.counted + bid.counted;
        benchmark::DoNotOptimize(counted);
    }
    if (counted != 100)
        state.SkipWithError("the queues were not laid out");
}
BENCHMARK(BM_OrderQueuesBothSides)->Unit(benchmark::kMicrosecond);

// A level-2 quote: ten levels a side, 50 orders queued behind each first level.
struct Levels : IOrderQueueSource {
    std::map<std::int32_t, double> item;
    std::vector<TQueueOrder> orders = std::vector<TQueueOrder>(50, TQueueOrder{12000, 1, 0});
    Levels() {
        for (int i = 0; i < 10; ++i) {
            item[11 + i] = 10.00 - 0.01 * i;
            item[21 + i] = 10.01 + 0.01 * i;
            item[31 + i] = 100 * (i + 1);
            item[41 + i] = 200 * (i + 1);
        }
    }
    bool HasRealTimeItem() override { return true; }
    double ItemValue(std::int32_t id) override { return item.count(id) ? item[id] : 0; }
    std::int32_t ConsignCountLength(std::int32_t, double) override { return static_cast<std::int32_t>(orders.size()); }
    std::int32_t ConsignTotalCount(std::int32_t, double) override { return static_cast<std::int32_t>(orders.size()); }
    TQueueOrder ConsignCountData(std::int32_t, std::int32_t k, double) override {
        return k >= 0 && k < static_cast<std::int32_t>(orders.size()) ? orders[static_cast<std::size_t>(k)]
                                                                      : TQueueOrder{};
    }
};

// The bid/ask queue widget's whole step at an update: both halves rebuilt
// (levels, queues, titles, padding, scroll bars) and the frame's repaint of
// the widget. The same-run baseline is the layout helper above.
void BM_BidAskQueueWidgetUpdate(benchmark::State& state) {
    ensureApp();
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host(600, 600, false);
    SchemeFrame frame{&scheme};
    Levels src;
    auto* view = new TGPBABQueueReport();
    view->SetID(1);
    view->SetAlign(widgets::TAlign::alClient);
    view->SetVisible(true);
    frame.AttachHost(&host);
    frame.AddGraphics(view);
    frame.WMSize();
    auto text = [](double v) { return std::to_string(static_cast<long long>(v)); };
    view->SetSource(&src);
    view->SetQueueFormats(text, text, text);
    view->OnInitialize();
    view->OnSizeChange();
    for (auto _ : state) {
        view->OnDataUpdate(false);
        frame.UpdateWindow();
    }
    if (view->BuyReport()->Count() < 10 || view->BringReport()->Count() != view->BuyReport()->Count() ||
        view->BuyTitle().find("50") == std::string::npos)
        state.SkipWithError("the queue widget did not rebuild both halves");
}
BENCHMARK(BM_BidAskQueueWidgetUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

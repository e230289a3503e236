// The frame request adapter's round (target: 80 visible widgets under
// 0.5 ms): the visible widgets collected, the request masters subscribed
// with their fields and every widget's history asked for, through a sink
// that only counts. Beside it, as the machine's baseline, the collection
// step alone over the same page.
//
// Before any timing the work is checked: one round gives the expected
// numbers of subscriptions and history requests. A failed check stops the
// program with an error.

#include "bench/BenchVerdict.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotes/addin/adapter/HQRequestSink.h"
#include "quotes/addin/adapter/UHQNetAdapter.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPOrderInfo.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidgets = 80;
constexpr int kMasters = 20;  // one deal list per security, 20 securities

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_quotes_addin_adapter: %s\n", what);
    std::exit(1);
}

class Data final : public quotedata::IZrHQSecurityNew {
public:
    explicit Data(std::string c) : code(std::move(c)) {}
    std::string GetSecurityID() override { return code; }
    void SetSecurityID(const std::string& c) override { code = c; }
    std::string GetGUID() override { return code; }
    std::string code;
};

class CountingSink final : public quotes::addin::IHQRequestSink {
public:
    std::int32_t Request_HisData(std::uint32_t, const std::vector<double>&, widgets::THQBaseWidget*,
                                 quotedata::IHQRequestWidget*, quotedata::IZrHQSecurityNew*, std::intptr_t,
                                 std::uint32_t) override {
        return ++his;
    }
    std::int32_t Request_RealData(quotedata::IZrHQSecurityNew*, const std::vector<std::int32_t>& ids,
                                  widgets::THQBaseWidget*, quotedata::IHQRequestWidget*, std::intptr_t,
                                  std::uint32_t) override {
        fields += static_cast<int>(ids.size());
        return ++subs;
    }
    void TerminateRequest(quotedata::IZrHQSecurityNew*) override {}
    void SetRequestObj(std::uint32_t, widgets::THQBaseWidget*, quotedata::IHQRequestWidget*,
                       quotedata::IZrHQSecurityNew*, std::intptr_t, std::uint32_t) override {}
    void SaveTavroData(const hqcalc::TZrTavroData&) override {}
    int his = 0, subs = 0, fields = 0;
};

class Frame final : public widgets::TGraphicsFrame {
public:
    ~Frame() override { RemoveAllGraphics(); }
    widgets::IHQNetAdapter* GetNetAdapter() const override { return adapter; }
    quotes::addin::THQNetAdapter* adapter = nullptr;
};

// A page of 80 visible widgets over 20 securities: per security a deal list
// (the request master, three fields), a queue, a partial deal list and an
// order list.
struct Page {
    Page() {
        widgets::FrameGlobals().FieldIDByName = [](std::string_view n) { return static_cast<std::int32_t>(n.size()); };
        adapter = std::make_unique<quotes::addin::THQNetAdapter>();
        quotes::addin::TNetAdapterServices services;
        services.RequestData = sink;
        adapter->SetServices(services);
        adapter->SetFrame(&frame);
        frame.adapter = adapter.get();
        for (int s = 0; s < kMasters; ++s)
            data.push_back(std::make_unique<Data>(std::to_string(600000 + s) + ".SH"));
        std::uint32_t id = 100;
        for (int i = 0; i < kWidgets; ++i) {
            widgets::THQBaseWidget* w = nullptr;
            switch (i % 4) {
                case 0:
                    w = new quotes::widgets::TGPDealReport();
                    w->SetRequestMaster(true);
                    w->SetDataList("NewPrice,Volume,Amount");
                    break;
                case 1:
                    w = new quotes::widgets::TGPBABQueueReport();
                    break;
                case 2:
                    w = new quotes::widgets::TGPPartDeal();
                    break;
                default:
                    w = new quotes::widgets::TGPOrderInfo();
                    break;
            }
            w->SetID(id++);
            w->SetRequestHis(true);
            w->SetDataObject(data[static_cast<std::size_t>(i / 4)].get());
            frame.AddGraphics(w);
            w->SetVisible(true);
        }
    }
    // The widgets go while the adapter and their data objects live.
    ~Page() {
        frame.RemoveAllGraphics();
        frame.adapter = nullptr;
        adapter.reset();
        widgets::FrameGlobals().FieldIDByName = nullptr;
    }

    std::vector<std::unique_ptr<Data>> data;
    std::shared_ptr<CountingSink> sink = std::make_shared<CountingSink>();
    Frame frame;
    std::unique_ptr<quotes::addin::THQNetAdapter> adapter;
};

void BM_RequestRound80(benchmark::State& state) {
    Page page;
    const int his = page.sink->his, subs = page.sink->subs;
    page.adapter->FireRequests(true, false);
    if (page.sink->subs - subs != kMasters || page.sink->his - his != kWidgets)
        fail("a round did not subscribe every master and ask every widget's history");
    if (page.adapter->GetLastVisibleObjects().size() != static_cast<std::size_t>(kWidgets))
        fail("the round did not collect every visible widget");
    for (auto _ : state)
        page.adapter->FireRequests(true, false);
    state.counters["widgets"] = kWidgets;
}
BENCHMARK(BM_RequestRound80)->Unit(benchmark::kMicrosecond);
const bool kRequestRound80Target = bench::TimeTarget("BM_RequestRound80", 0.5);

void BM_CollectionBaseline80(benchmark::State& state) {
    Page page;
    if (page.adapter->ReCollectVisiableWidget(true).size() != static_cast<std::size_t>(kWidgets))
        fail("the collection missed visible widgets");
    for (auto _ : state)
        benchmark::DoNotOptimize(page.adapter->ReCollectVisiableWidget(true).size());
}
BENCHMARK(BM_CollectionBaseline80)->Unit(benchmark::kMicrosecond);

}  // namespace

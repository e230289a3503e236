// Price alerts: one round of the alert check after the quote feed updated
// 3,000 codes, 1,000 of which carry an alert (all four conditions set, none
// met, so every alert code runs the whole check). Target: under 2 ms a
// round. Baseline of the same run: reading the price of each updated code
// from the global real-time store (the least any check must do).
//
// Before timing the work is checked: a round with one level that is met
// alerts exactly once, for that code. A wrong result stops the program with
// an error.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/format/ZrFormat.h"
#include "outside/cache/ZrCache.h"
#include "platform/paths/Paths.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/addin/alerts/uZrInvestAssist.h"
#include "testkit/TempDir.h"

namespace {

using namespace quotes::addin::alerts;

constexpr int kCodes = 3000;
constexpr int kAlerts = 1000;

constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="QuoteDate" type="double"/>
  <item id="2" name="QuoteTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
  <item id="81" name="ChangeRatio" type="double"/>
  <item id="90" name="TheEnd" type="double"/>
</dictionary>)";

constexpr const char* kStockTypeMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map><StockTypeMap>
  <type id="1" StockType="A" Suffix=".SH" MarketTimeSep="930,1130,1300,1500">A.SH</type>
</StockTypeMap></map>)";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "quotes_alerts_bench: %s\n", what.c_str());
    std::exit(1);
}

std::string Code(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d.SH", 600000 + i);
    return text;
}

class Context : public zrfakes::BasicContext<cachelib::TZrCache> {
public:
    TDateTime GetServerDateTime() override {
        return core::format::EncodeDate(2026, 12, 17) + core::format::EncodeTime(10, 30, 0, 0);
    }
};

// The real quote data layer with kCodes watched codes whose latest quotes
// are in the store, and a manager with kAlerts alerts.
struct Rig {
    Rig() {
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
        dict = std::make_unique<quotedata::TZrHQDictionaryImpl>(dir.write("etc/HQDictionary.xml", kDictionary), nullptr,
                                                                &box);
        store = zrMake<quotedata::TGlobalRealTimeData>(*dict, nullptr);
        service =
            zrMake<quotedata::TZrHQRequestDataImpl>(tavro.get(), store.get(), [](std::function<void()> f) { f(); });
        context->cache = zrMake<cachelib::TZrCache>();
        for (int i = 0; i < kCodes; ++i) {
            ZrPtr<quotedata::TZrSecurityFake> s(new quotedata::TZrSecurityFake);
            s->SetZelmCode(Code(i));
            s->SetStockType("A");
            context->cache->AddSecurity(s);
        }
        stockTypes = zrMake<quotedata::TZrHQStockTypeManagerImpl>(
            std::make_shared<quotedata::test::ManualQuoteClock>(0, 8), context->cache);
        stockTypes->LoadStockTypeMap(dir.write("etc/StockTypeMap.xml", kStockTypeMap));
        context->cache->SetObject("HQRequestData", service);
        context->cache->SetObject("IGlobalRealTimeData", store);
        context->cache->SetObject("IZrHQSecurityManager", stockTypes);
        manager = zrMake<TZrInvestAssistManager>(context.get());
        manager->SetOnHint([this](const std::string& code, const std::string&) { alerted.push_back(code); });
        // Every third code carries an alert whose levels the quotes stay clear of.
        for (int i = 0; i < kAlerts; ++i) {
            TZrAssistBase* item = manager->AddHint(Code(i * (kCodes / kAlerts)));
            item->SetConditions(
                ConditionBit(hcHigh) | ConditionBit(hcLow) | ConditionBit(hcSwingUp) | ConditionBit(hcSwingDown),
                {20, 5, 9, 9});
            item->FFireOnce = false;
        }
        manager->Save();
        hqcalc::TZrTavroData package;
        for (int i = 0; i < kCodes; ++i)
            package.FQuoteData.push_back({Code(i), {1, 2, 3, 81}, {20261217.0, 103000.0, 10.0 + i % 7, 0.01}});
        // The callback creates the store's items of codes it does not hold yet.
        service->CallBack()->SaveTavroData(package);
    }
    ~Rig() {
        manager = nullptr;
        context->cache = nullptr;
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }

    testkit::TempDir dir;
    quotedata::test::RecordingMessageBox box;
    std::unique_ptr<quotedata::TZrHQDictionaryImpl> dict;
    ZrPtr<quotedata::TGlobalRealTimeData> store;
    ZrPtr<quotedata::test::FakeTavro> tavro = zrMake<quotedata::test::FakeTavro>();
    ZrPtr<quotedata::TZrHQRequestDataImpl> service;
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> stockTypes;
    ZrPtr<Context> context = zrMake<Context>();
    ZrPtr<TZrInvestAssistManager> manager;
    std::vector<std::string> alerted;
};

Rig& TheRig() {
    static Rig* rig = [] {
        auto* r = new Rig;
        if (r->store->GetUpdateSecurityList().size() != static_cast<std::size_t>(kCodes))
            Fail("the store did not take the package");
        r->manager->DoDataUpdate();
        if (!r->alerted.empty())
            Fail("an alert fired with no level met");
        // One level met: exactly one alert, for its code.
        TZrAssistBase* probe = r->manager->GetHintByCode(Code(3));
        probe->SetConditions(ConditionBit(hcHigh), {10.5, 0, 0, 0});
        r->manager->DoDataUpdate();
        if (r->alerted != std::vector<std::string>{Code(3)})
            Fail("the met level did not alert exactly once");
        probe->SetConditions(ConditionBit(hcHigh), {20, 0, 0, 0});
        probe->FTradeDate = 0;
        r->alerted.clear();
        return r;
    }();
    return *rig;
}

void BM_AlertRound(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state)
        rig.manager->DoDataUpdate();
    if (!rig.alerted.empty())
        Fail("alerts fired while timing");
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_AlertRound)->Unit(benchmark::kMicrosecond);
const bool kAlertRoundTarget = bench::TimeTarget("BM_AlertRound", 2);

void BM_BaselineReadPrices(benchmark::State& state) {
    Rig& rig = TheRig();
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& code : rig.store->GetUpdateSecurityList())
            if (ZrPtr<quotedata::IRealTimeItem> item = rig.store->GetRealTimeItem(code))
                sum += item->GetDoubleDataByID(3);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_BaselineReadPrices)->Unit(benchmark::kMicrosecond);

}  // namespace

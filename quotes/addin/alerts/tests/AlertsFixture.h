#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "outside/cache/ZrCache.h"
#include "platform/paths/Paths.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/addin/alerts/uZrInvestAssist.h"
#include "testkit/TempDir.h"

// A temporary installation and user folder with the real quote data layer
// behind the shared cache: the field dictionary, the global real-time store,
// the request service over a recording market-data interface and the
// stock-type map. Quotes arrive as the interface library delivers them: the
// package goes to the service's callback (which feeds the store), then every
// attached observer is asked whether it needs the update.
namespace quotes::addin::alerts::test {

using quotedata::test::FakeTavro;

// Ids 1 quote date, 2 quote time, 3 latest price, 81 change ratio, 82 volume.
inline constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="QuoteDate" type="double"/>
  <item id="2" name="QuoteTime" type="double"/>
  <item id="3" name="NewPrice" type="double"/>
  <item id="4" name="StockName" type="string"/>
  <item id="81" name="ChangeRatio" type="double"/>
  <item id="82" name="Volume" type="double"/>
  <item id="89" name="TheEndOfTavro" type="double"/>
  <item id="90" name="TheEnd" type="double"/>
</dictionary>)";

// 600000.SH is quote type 1 (watched 09:30 to 15:00), IF1.OC type 23
// (10:00 to 16:00 once the server passed 10:00), HSI.HK type 7 (always).
inline constexpr const char* kStockTypeMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map>
  <globalindex>
    <code code="IF1.OC" MarketTimeSep="915,1130,1300,1515"/>
  </globalindex>
  <StockTypeMap>
    <type id="1" StockType="A" Suffix=".SH" MarketTimeSep="930,1130,1300,1500">A.SH</type>
    <type id="23" StockType="OC" Suffix=".OC" MarketTimeSep="915,1130,1300,1515">OC</type>
    <type id="7" StockType="S" Suffix=".HK" MarketTimeSep="1000,1600">HSI</type>
  </StockTypeMap>
</map>)";

// The context of the tests: the real cache and a server clock the test moves.
class Context : public zrfakes::BasicContext<cachelib::TZrCache> {
public:
    TDateTime now = 0;
    ZrPtr<IZrPagr> pagr;
    TDateTime GetServerDateTime() override { return now; }
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return "Tarsk"; }
};

inline TDateTime At(int y, int m, int d, int h, int n, int s) {
    return core::format::EncodeDate(y, m, d) + core::format::EncodeTime(h, n, s, 0);
}

class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
        AppLog::SetFolder(dir / "user/log");
        dir.write("install/etc/HQ/HQDictionary.xml", kDictionary);
        dict = std::make_unique<quotedata::TZrHQDictionaryImpl>(dir / "install/etc/HQ/HQDictionary.xml", nullptr, &box);
        store = zrMake<quotedata::TGlobalRealTimeData>(*dict, nullptr);
        service =
            zrMake<quotedata::TZrHQRequestDataImpl>(tavro.get(), store.get(), [](std::function<void()> f) { f(); });
        context->cache = zrMake<cachelib::TZrCache>();
        for (auto [code, type, name] : {std::tuple{"600000.SH", "A", "浦发银行"}, std::tuple{"IF1.OC", "OC", "期指"},
                                        std::tuple{"HSI.HK", "S", "恒生指数"}}) {
            ZrPtr<quotedata::TZrSecurityFake> s(new quotedata::TZrSecurityFake);
            s->SetZelmCode(code);
            s->SetStockCode(std::string(code).substr(0, std::string(code).find('.')));
            s->SetStockName(name);
            s->SetStockType(type);
            context->cache->AddSecurity(s);
        }
        stockTypes = zrMake<quotedata::TZrHQStockTypeManagerImpl>(clock, context->cache);
        stockTypes->LoadStockTypeMap(dir.write("install/etc/HQ/StockTypeMap.xml", kStockTypeMap));
        context->cache->SetObject("HQRequestData", service);
        context->cache->SetObject("IGlobalRealTimeData", store);
        context->cache->SetObject("IZrHQSecurityManager", stockTypes);
        context->now = At(2026, 12, 17, 10, 30, 0);
    }
    void TearDown() override {
        context->cache = nullptr;
        service = nullptr;
        store = nullptr;
        AppLog::SetFolder({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }

    // A manager wired to record its alerts.
    ZrPtr<TZrInvestAssistManager> NewManager() {
        ZrPtr<TZrInvestAssistManager> m = zrMake<TZrInvestAssistManager>(context.get());
        m->SetOnHint([this](const std::string& code, const std::string& msg) { hints.push_back({code, msg}); });
        return m;
    }

    // One quote of a code as the interface library delivers it.
    void Push(const std::string& code, hqcalc::TZrItemIDDynArray ids, hqcalc::TZrItemValueDynArray values) {
        hqcalc::TZrTavroData package;
        package.FQuoteData = {{code, ids, std::move(values)}};
        service->CallBack()->SaveTavroData(package);
        TZrTavroDesc desc;
        desc.FQuoteDesc = {{code, ids}};
        for (IZrObserver* o : std::vector<IZrObserver*>(tavro->attached))
            o->IsNeedUpdate(desc);
    }
    // A full quote: date, time (hhmmss), price and change ratio (0.035 for 3.5 %).
    void Quote(const std::string& code, std::int32_t date, std::int32_t time, double price, double ratio) {
        Push(code, {1, 2, 3, 81}, {double(date), double(time), price, ratio});
    }

    std::string AppLogText() const {
        std::string all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / "user/log", ec))
            all += dir.read(std::filesystem::relative(e.path(), dir.path()).string());
        return all;
    }
    std::filesystem::path AlertFile() const { return dir / "user/Users/u1/investassist/ia.xml"; }

    struct Hint {
        std::string code, msg;
    };

    testkit::TempDir dir;
    quotedata::test::RecordingMessageBox box;
    std::shared_ptr<quotedata::test::ManualQuoteClock> clock =
        std::make_shared<quotedata::test::ManualQuoteClock>(At(2026, 12, 17, 10, 30, 0), 8);
    std::unique_ptr<quotedata::TZrHQDictionaryImpl> dict;
    ZrPtr<quotedata::TGlobalRealTimeData> store;
    ZrPtr<FakeTavro> tavro = zrMake<FakeTavro>();
    ZrPtr<quotedata::TZrHQRequestDataImpl> service;
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> stockTypes;
    ZrPtr<Context> context = zrMake<Context>();
    std::vector<Hint> hints;
};

}  // namespace quotes::addin::alerts::test

#pragma once

// What the report engine's tests share: a temporary installation with a
// quote dictionary, stock types and column formats; the real quote data
// layer over them (dictionary, stock-type manager, format manager, global
// real-time store, request service over a recording interface object);
// securities and sectors in memory; and pushing quotes the way the
// interface library delivers them (into the store, then the observers).

#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/reports/ReportServer.h"
#include "testkit/TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quotes::reports::test {

// Ids: 1 NewPrice, 2 PrevClose, 3 ChangeRangeByPercent, 4 Volume, 5 TradeDate,
// 6 TradeTime, 7 StockName (text), 8 Amount; "TheEnd" 19 sizes the items.
inline constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <item id="1" name="NewPrice" type="double"/>
  <item id="2" name="PrevClose" type="double"/>
  <item id="3" name="ChangeRangeByPercent" type="double"/>
  <item id="4" name="Volume" type="double"/>
  <item id="5" name="TradeDate" type="double"/>
  <item id="6" name="TradeTime" type="double"/>
  <item id="7" name="StockName" type="string"/>
  <item id="8" name="Amount" type="double"/>
  <item id="18" name="TheEndOfTavro" type="double"/>
  <item id="19" name="TheEnd" type="double"/>
</dictionary>)";

inline constexpr const char* kStockTypes = R"(<m><StockTypeMap>
  <t id="1" StockType="A" Suffix=".SH">A.SH</t><t id="2" StockType="A" Suffix=".SZ">A.SZ</t>
  <t id="3" StockType="S" Suffix=".HK">HSI</t></StockTypeMap></m>)";

// Prices compare with the previous close; the change has no format for
// the Hong Kong market.
inline constexpr const char* kFormats = R"(<?xml version="1.0" encoding="UTF-8"?>
<formats>
  <group name="A.SH,A.SZ">
    <column name="NewPrice" format="0.00" compareto="PrevClose" gtcolor="UP" ltcolor="DOWN" eqcolor="EQ" defcolor="DEF"/>
    <column name="ChangeRangeByPercent" format="0.00" compareto="{$ZERO}" gtcolor="UP" ltcolor="DOWN" eqcolor="EQ" defcolor="DEF"/>
    <column name="Volume" format="0" defcolor="DEF"/>
    <column name="StockName" format="" defcolor="DEF"/>
    <column name="TradeDate" format="NEEDYEAR" compareto="TradeTime" defcolor="DEF"/>
  </group>
  <group name="HSI">
    <column name="NewPrice" format="0.000" compareto="PrevClose" gtcolor="UP" ltcolor="DOWN" eqcolor="EQ"/>
  </group>
</formats>)";

class Colors : public quotedata::IQuoteColorManager {
public:
    std::uint32_t GetColor(const std::string& AKey) override {
        auto it = scheme.find(AKey);
        return it == scheme.end() ? 0 : it->second;
    }
    std::map<std::string, std::uint32_t> scheme{
        {"UP", 0x0000FF}, {"DOWN", 0x00FF00}, {"EQ", 0xFFFFFF}, {"DEF", 0xD0D0D0}};
};

class RecordingClock : public quotedata::IZrWorldClock {
public:
    bool GetTimeZoneInfoByCity(const std::string&, hqcalc::TTimeZoneInfo&) override { return false; }
    bool ShiftDateTime(const std::string&, TDateTime&) override { return false; }
    bool ShiftDateTimeEx(double, double, TDateTime&) override { return false; }
    bool ZelmCodeNow(const std::string&, TDateTime&) override { return false; }
    bool IsNeedShowDate(const std::string&, TDateTime) override { return showDate; }
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }
    bool showDate = false;
};

struct QuoteLayer {
    // `wire`: the real interface object over a loopback server instead of the recording one.
    explicit QuoteLayer(ITavro* wire = nullptr) {
        const std::filesystem::path etc = dir / "etc";
        dir.write("etc/HQ/HQDictionary.xml", kDictionary);
        dir.write("etc/HQ/StockTypeMap.xml", kStockTypes);
        dir.write("etc/HQ/FormatColumns.xml", kFormats);
        dict = std::make_unique<quotedata::TZrHQDictionaryImpl>(etc / "HQ/HQDictionary.xml", nullptr, nullptr);
        types = ZrPtr<quotedata::TZrHQStockTypeManagerImpl>(new quotedata::TZrHQStockTypeManagerImpl(
            std::make_shared<quotedata::test::ManualQuoteClock>(40000, 8), cache));
        types->LoadStockTypeMap(etc / "HQ/StockTypeMap.xml");
        formats = std::make_unique<quotedata::TZrHQFormatManager>(etc / "HQ/FormatColumns.xml", &colors, types,
                                                                  dict.get(), cache);
        store = zrMake<quotedata::TGlobalRealTimeData>(*dict, nullptr);
        request = zrMake<quotedata::TZrHQRequestDataImpl>(wire ? wire : tavro.get(), store.get(),
                                                          [](std::function<void()>) {});
        services.RequestData = request.get();
        services.Store = store.get();
        services.Dictionary = dict.get();
        services.Formats = formats.get();
        services.HQSecurityManager = types.get();
        services.WorldClock = &clock;
        services.SecurityByCode = [this](const std::string& code) -> ZrPtr<IZrSecurity> {
            auto it = securities.find(code);
            return it == securities.end() ? nullptr : it->second;
        };
        services.EnglishName = [this](const std::string& code) -> std::optional<std::string> {
            auto it = english.find(code);
            return it == english.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        services.UserSectorOrder = [this](const std::string& s) { return userOrder[s]; };
        services.StoreUserSectorOrder = [this](const std::string& s, const std::vector<std::string>& codes) {
            std::string t;
            for (const auto& c : codes)
                t += (t.empty() ? "" : ",") + c;
            userOrder[s] = t;
        };
        services.StartTimer = [this](std::uint32_t ms, std::function<void()> tick) -> std::shared_ptr<void> {
            timers.push_back({ms, tick});
            auto alive = std::make_shared<int>(0);
            timerAlive.push_back(alive);
            return alive;
        };
    }

    // The security in the frame's look-up and in the cache the stock-type
    // manager reads (".HK" codes are of stock type "S").
    void AddSecurity(const std::string& code, const std::string& name) {
        const bool hk = code.ends_with(".HK");
        ZrPtr<IZrSecurity> sec(new fakes::Security(code, name, hk ? "S" : "A"));
        securities[code] = sec;
        cache->AddSecurity(sec);
    }

    // A quote package as the interface library delivers it: into the store,
    // then every attached observer is asked whether it concerns it.
    void Push(const std::string& code, const std::map<std::string, double>& values) {
        std::vector<hqcalc::TTavroQuoteData> quotes(1);
        quotes[0].FZelmCode = code;
        for (const auto& [name, v] : values) {
            quotes[0].FItemArray.push_back(dict->GetIDByName(name));
            quotes[0].FValueArray.emplace_back(std::in_place_type<double>, v);
        }
        PushAll(quotes);
    }
    void PushAll(const std::vector<hqcalc::TTavroQuoteData>& quotes) {
        hqcalc::TZrTavroData data;
        data.FQuoteData = quotes;
        hqcalc::TZrTavroDesc desc;
        for (const auto& q : quotes)
            desc.FQuoteDesc.push_back({q.FZelmCode, q.FItemArray});
        request->CallBack()->SaveTavroData(data);
        for (IZrObserver* o : std::vector<IZrObserver*>(tavro->attached))
            o->IsNeedUpdate(desc);
    }
    // A ranked list for every attached observer whose ranking is on.
    void Rank(const std::vector<std::string>& codes) {
        for (IZrObserver* o : std::vector<IZrObserver*>(tavro->attached))
            if (o->IsNeedRefreshRankingList())
                o->SetRankingList(codes);
    }

    testkit::TempDir dir{"reportkit"};
    ZrPtr<cachelib::TZrCache> cache{new cachelib::TZrCache};
    Colors colors;
    RecordingClock clock;
    std::unique_ptr<quotedata::TZrHQDictionaryImpl> dict;
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> types;
    std::unique_ptr<quotedata::TZrHQFormatManager> formats;
    ZrPtr<quotedata::TGlobalRealTimeData> store;
    ZrPtr<quotedata::test::FakeTavro> tavro = zrMake<quotedata::test::FakeTavro>();
    ZrPtr<quotedata::TZrHQRequestDataImpl> request;
    std::map<std::string, ZrPtr<IZrSecurity>> securities;
    std::map<std::string, std::string> english;
    std::map<std::string, std::string> userOrder;
    struct Timer {
        std::uint32_t ms;
        std::function<void()> tick;
    };
    std::vector<Timer> timers;
    std::vector<std::weak_ptr<int>> timerAlive;
    TReportServices services;
};

}  // namespace quotes::reports::test

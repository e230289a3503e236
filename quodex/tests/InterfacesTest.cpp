// libQuodex.so as a host sees it: loaded by absolute path, objects made by
// CreateInterface, everything reached through the C tables, the types of
// the codes known through the real libCorvex.so beside it, and the files in
// the temporary user folder.
#include <cmath>
#include <cstring>

#include "quodex/tests/QuodexFixture.h"
#include "testkit/NumberTexts.h"

namespace quodex::test {
namespace {

const GUID kSomeOther = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map>
  <!-- cities -->
  <WorldClock>
    <c city="北京" gmt="8"/>
    <c city="东京" gmt="9"/>
    <c city="纽约" gmt="-5" summerdiff="1" summerstart="3-8 2:00" summerend="11-1 2:00"/>
  </WorldClock>
  <GlobalIndex>
    <g code="000001.SH" IndexCode="000300.SH" HisDir="" clock="东京" MarketClean="1111"
       MarketTimeSep="900,1130,1300,1500"/>
    <g code="600000.SH" defaultSector="自选"/>
  </GlobalIndex>
  <stocktypemap>
    <t id="1" StockType="A" Suffix=".SH" IndexCode="000001.SH" defaultSector="上证A股" HisDir="stock"
       MarketTimeSep="930,1130,1300,1500" KLineHisVolumeDiv="100">A.SH</t>
    <t id="2" StockType="A" Suffix=".SZ" clock="纽约" MarketTimeSep="930,1130,1300,1500"> A.SZ </t>
    <t id="3" StockType="S" Suffix=".SH" IndexCode="000001.SH" defaultSector="上证指数" HisDir="index"
       MarketTimeSep="930,1130,1300,1500" KLineRealTimeVolumeDiv="0.5">S.SH</t>
    <t id="4" StockType="FX" clock="火星" MarketTimeSep="2100,2330,900,1130">FX</t>
  </stocktypemap>
</map>)";

class Interfaces : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Quodex::Built().create, nullptr) << "libQuodex.so not loaded";
        UserEtc("Corvex/SecurityRules.cfg", kRules);
        UserEtc("HQ/StockTypeMap.xml", kMap);
        UserEtc("HQ/StockTypeVariables.xml", "");
    }
    void TearDown() override { EXPECT_EQ(Quodex::Built().canUnloadNow(), S_OK) << "an object outlived its test"; }

    IStockTypeMapManager* Manager() { return Create<IStockTypeMapManager>(IID_StockTypeMapManager); }
};

TEST_F(Interfaces, TheFactoryMakesOnlyItsTwoKindsAndNoClass) {
    const Quodex& q = Quodex::Built();
    for (const GUID* iid : {&IID_WorldClock, &IID_StockTypeInfo, &IID_IUnknown, &kSomeOther}) {
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(q.create(iid, &out), E_NOTIMPL);
        EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));  // untouched
    }
    EXPECT_EQ(q.create(&IID_StockTypeMapManager, nullptr), E_POINTER);
    EXPECT_EQ(q.create(&IID_StockTypeVariables, nullptr), E_POINTER);

    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(q.getClassObject(&kSomeOther, &IID_IUnknown, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(q.getClassObject(&kSomeOther, &IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(q.registerServer(), S_OK);
    EXPECT_EQ(q.unregisterServer(), S_OK);
}

TEST_F(Interfaces, EachManagerIsNewWithOneReferenceAndTwoInterfaces) {
    IStockTypeMapManager* a = Manager();
    IStockTypeMapManager* b = Manager();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(Quodex::Built().canUnloadNow(), S_FALSE);  // objects live

    void* out = nullptr;
    ASSERT_EQ(a->lpVtbl->QueryInterface(a, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, a);  // the primary interface
    ASSERT_EQ(a->lpVtbl->QueryInterface(a, &IID_StockTypeMapManager, &out), S_OK);
    EXPECT_EQ(out, a);
    ASSERT_EQ(a->lpVtbl->QueryInterface(a, &IID_WorldClock, &out), S_OK);
    auto* clock = static_cast<IWorldClock*>(out);
    EXPECT_NE(static_cast<void*>(clock), static_cast<void*>(a));
    // One count for both: three references were added to the one given out.
    EXPECT_EQ(clock->lpVtbl->AddRef(clock), 5u);
    EXPECT_EQ(clock->lpVtbl->Release(clock), 4u);
    out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(clock->lpVtbl->QueryInterface(clock, &kSomeOther, &out), E_NOINTERFACE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(clock->lpVtbl->QueryInterface(clock, &IID_StockTypeInfo, &out), E_NOINTERFACE);
    EXPECT_EQ(clock->lpVtbl->QueryInterface(clock, &IID_WorldClock, nullptr), E_POINTER);
    ASSERT_EQ(clock->lpVtbl->QueryInterface(clock, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, a);

    EXPECT_EQ(Release(b), 0u);
    for (uint32_t left = 5; left > 0; --left)
        EXPECT_EQ(Release(a), left - 1);
    EXPECT_EQ(Quodex::Built().canUnloadNow(), S_OK);
}

// The values a code's information object carries.
struct Info {
    std::u16string typeCode, suffix, indexCode, sector, hisDir, city;
    int32_t id = 0, clean = 0;
    std::vector<int32_t> periods;
    double hisDiv = 0, realDiv = 0;
    bool global = false;
};

Info Read(IStockTypeInfo* i) {
    const IStockTypeInfoVtbl* v = i->lpVtbl;
    Info r;
    r.typeCode = Text([&](char16_t* b, int32_t n) { return v->GetTypeCode(i, b, n); });
    r.suffix = Text([&](char16_t* b, int32_t n) { return v->GetSuffix(i, b, n); });
    r.indexCode = Text([&](char16_t* b, int32_t n) { return v->GetIndexCode(i, b, n); });
    r.sector = Text([&](char16_t* b, int32_t n) { return v->GetDefaultSector(i, b, n); });
    r.hisDir = Text([&](char16_t* b, int32_t n) { return v->GetHisDir(i, b, n); });
    r.city = Text([&](char16_t* b, int32_t n) { return v->GetClockCity(i, b, n); });
    r.id = v->GetTypeId(i);
    r.clean = v->GetMarketCleanTime(i);
    TradingPeriods p;
    std::memset(&p, 0x55, sizeof p);
    v->GetTradingPeriods(i, &p);
    r.periods.assign(p.bounds, p.bounds + p.count);
    for (int k = p.count; k < QUODEX_MAX_BOUNDS; ++k)
        EXPECT_EQ(p.bounds[k], 0) << "slot " << k;
    r.hisDiv = v->GetKLineHisVolumeDiv(i);
    r.realDiv = v->GetKLineRealTimeVolumeDiv(i);
    r.global = v->IsGlobalIndex(i) != 0;
    return r;
}

std::string Show(const Info& i) {
    return platform::text::utf16ToUtf8(i.typeCode + u" " + i.suffix + u" " + i.indexCode + u" " + i.sector + u" " +
                                       i.hisDir + u" " + i.city) +
           " id " + std::to_string(i.id) + " clean " + std::to_string(i.clean) + " periods " +
           ::testing::PrintToString(i.periods) + " divs " + testkit::fixedC(i.hisDiv, 6) + "/" +
           testkit::fixedC(i.realDiv, 6) + (i.global ? " global" : "");
}

TEST_F(Interfaces, AnInformationObjectCarriesItsTypeAndTheCodesOwnOverrides) {
    IStockTypeMapManager* m = Manager();
    ASSERT_TRUE(m);
    const std::vector<int32_t> day{930, 1130, 1300, 1500};
    const Info aSh{u"A.SH", u".SH", u"000001.SH", u"上证A股", u"stock", u"北京", 1, 835, day, 100, 1, false};
    Info aShOwn = aSh;  // 600000.SH's own entry: only its sector, the clean time from no periods
    aShOwn.sector = u"自选";
    aShOwn.clean = 0;
    aShOwn.global = true;
    // 000001.SH, an index with its own entry: the type's values, then the
    // entry's non-empty ones, the clean time from its own periods (not its
    // MarketClean), the type's divisors (the entry's are 0).
    const Info index{u"S.SH", u".SH", u"000300.SH", u"上证指数", u"index", u"东京", 3, 805, {900, 1130, 1300, 1500},
                     1,       0.5,    true};
    const Info noType{u"", u"", u"", u"", u"", u"", -1, 0, {}, 0, 0, false};
    struct Case {
        const char16_t* code;
        Info want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {u"600000.SH", aShOwn},
             {u"600036.SH", aSh},
             {u"600036.sh", aSh},     // the suffix is upper-cased for the type's key
             {u"600000.sh", aSh},     // but the code's own entry is matched as written
             {u"999999.SH", aSh},     // unknown to the directory: its type is 600000.SH's
             {u"999999.XX", noType},  // joined with its own suffix, which no type has
             {u"000001.SH", index},
             {u"000002.SZ", {u"A.SZ", u".SZ", u"", u"", u"", u"纽约", 2, 835, day, 1, 1, false}},
             {u"ABC", {u"FX", u"", u"", u"", u"", u"火星", 4, 2005, {2100, 2330, 900, 1130}, 1, 1, false}},
             {u"900901.SH", noType},  // type B has no entry
         }) {
        IStockTypeInfo* info = nullptr;
        ASSERT_EQ(m->lpVtbl->GetStockTypeInfo(m, c.code, &info), S_OK);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Show(Read(info)), Show(c.want)) << platform::text::utf16ToUtf8(c.code);
        EXPECT_EQ(Release(info), 0u);
    }
    EXPECT_EQ(m->lpVtbl->GetStockTypeInfo(m, u"600000.SH", nullptr), E_POINTER);
    Release(m);
}

// Look-ups upper-case their keys: an entry written in lower case is never
// found, whatever the code's case.
TEST_F(Interfaces, ATypeWrittenInLowerCaseIsNeverFound) {
    UserEtc("HQ/StockTypeMap.xml",
            R"(<m><STOCKTYPEMAP><t id="7" StockType="a" Suffix=".sh">a.sh</t></STOCKTYPEMAP></m>)");
    UserEtc("Corvex/SecurityRules.cfg", "600000.SH a 小写 L\n");
    IStockTypeMapManager* m = Manager();
    for (const char16_t* code : {u"600000.SH", u"600000.sh"}) {
        IStockTypeInfo* info = nullptr;
        ASSERT_EQ(m->lpVtbl->GetStockTypeInfo(m, code, &info), S_OK);
        EXPECT_EQ(Read(info).id, -1);
        Release(info);
    }
    EXPECT_EQ(m->lpVtbl->GetOpenTime(m, 7), 0);  // the entry is there, found by its id
    Release(m);
}

TEST_F(Interfaces, PeriodTimesAreFractionsOfTheirDays) {
    IStockTypeMapManager* m = Manager();
    IStockTypeInfo* info = nullptr;
    ASSERT_EQ(m->lpVtbl->GetStockTypeInfo(m, u"ABC", &info), S_OK);
    const IStockTypeInfoVtbl* v = info->lpVtbl;
    PeriodTimes t;
    std::memset(&t, 0x55, sizeof t);
    v->GetPeriodTimes(info, &t);
    ASSERT_EQ(t.count, 4);
    // 21:00, 23:30, then 09:00 and 11:30 of the next day.
    const double want[] = {0.875, 0.97917, 1.375, 1.47917};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(t.times[k], want[k], 0.000005) << k;
    for (int k = 4; k < QUODEX_MAX_BOUNDS; ++k)
        EXPECT_EQ(t.times[k], 0) << k;

    // The periods as the host sets them: a boundary that is no time of day
    // has no time; a count beyond the record is cut to it.
    TradingPeriods p{};
    p.count = 3;
    p.bounds[0] = 930;
    p.bounds[1] = 2460;
    p.bounds[2] = 1500;
    v->SetTradingPeriods(info, p);
    v->GetPeriodTimes(info, &t);
    EXPECT_EQ(t.count, 3);
    EXPECT_NEAR(t.times[0], 570 / 1440.0, 1e-12);
    EXPECT_EQ(t.times[1], 0);
    EXPECT_NEAR(t.times[2], 900 / 1440.0, 1e-12);
    p.count = 99;
    v->SetTradingPeriods(info, p);
    v->GetTradingPeriods(info, &p);
    EXPECT_EQ(p.count, QUODEX_MAX_BOUNDS);
    v->GetTradingPeriods(info, nullptr);
    v->GetPeriodTimes(info, nullptr);

    // The setters change this object only.
    v->SetTypeCode(info, u"X.Y");
    v->SetValueA(info, 7);
    EXPECT_EQ(Text([&](char16_t* b, int32_t n) { return v->GetTypeCode(info, b, n); }), u"X.Y");
    EXPECT_EQ(v->GetValueA(info), 7);
    EXPECT_EQ(v->GetValueB(info), 0);
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(v->QueryInterface(info, &IID_StockTypeMapManager, &out), E_NOINTERFACE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
    Release(info);
    ASSERT_EQ(m->lpVtbl->GetStockTypeInfo(m, u"ABC", &info), S_OK);
    EXPECT_EQ(Text([&](char16_t* b, int32_t n) { return info->lpVtbl->GetTypeCode(info, b, n); }), u"FX");
    Release(info);
    Release(m);
}

TEST_F(Interfaces, TheMarketsClockIsUtcMovedToItsCity) {
    IStockTypeMapManager* m = Manager();
    void* out = nullptr;
    ASSERT_EQ(m->lpVtbl->QueryInterface(m, &IID_WorldClock, &out), S_OK);
    Release(m);  // the clock holds the manager now
    auto* clock = static_cast<IWorldClock*>(out);
    const IWorldClockVtbl* v = clock->lpVtbl;

    // 600000.SH trades on the default city, 北京 (UTC+8); 000001.SH's own
    // entry moves it to 东京 (UTC+9). Neither keeps summer time, so the
    // machine's zone and the date do not matter.
    const auto utcNow = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return 25569.0 + std::chrono::duration<double, std::ratio<86400>>(now).count();
    };
    for (const auto& [code, hours] : {std::pair{u"600000.SH", 8}, std::pair{u"000001.SH", 9}}) {
        double t = 0;
        const double before = utcNow();
        ASSERT_TRUE(v->GetMarketTime(clock, code, &t));
        const double after = utcNow();
        EXPECT_GE(t, before + hours / 24.0 - 0.001 / 86400) << hours;
        EXPECT_LE(t, after + hours / 24.0 + 0.001 / 86400) << hours;
        EXPECT_FALSE(v->IsMarketTimeNow(clock, code, t + 1.0 / 86400)) << hours;
    }
    // A type whose city has no clock, and one without a type.
    double t = 12.5;
    EXPECT_FALSE(v->GetMarketTime(clock, u"ABC", &t));
    EXPECT_FALSE(v->GetMarketTime(clock, u"900901.SH", &t));
    EXPECT_FALSE(v->IsMarketTimeNow(clock, u"900901.SH", 0));
    EXPECT_EQ(t, 12.5);
    EXPECT_FALSE(v->GetMarketTime(clock, u"600000.SH", nullptr));

    ClockRecord r;
    ASSERT_TRUE(v->GetCityClock(clock, u"纽约", &r));
    EXPECT_EQ(std::u16string(r.city), u"纽约");
    EXPECT_EQ(r.gmt, -5);
    EXPECT_EQ(r.summerDiff, 1);
    EXPECT_EQ(Release(clock), 0u);
}

TEST_F(Interfaces, VariablesAreLookedUpByTheCodesTypeCode) {
    UserEtc("HQ/StockTypeVariables.xml", R"(<vars>
  <group name="A.SH,S.SH"><v name="x" value="1"/><!-- passed over --><v name="F10_URL" value="f10?[CODE]"/></group>
  <group name="A.SH"><v name="X" value="2"/></group>
  <group name="FX"><v name="empty" value=""/></group>
</vars>)");
    auto* vars = Create<IStockTypeVariables>(IID_StockTypeVariables);
    ASSERT_NE(vars, nullptr);
    const auto get = [&](const char16_t* code, const char16_t* name) -> std::pair<int32_t, std::u16string> {
        char16_t buffer[64] = {u'#'};
        const int32_t n = vars->lpVtbl->GetVariable(vars, code, name, buffer, 64);
        return {n, buffer};
    };
    using R = std::pair<int32_t, std::u16string>;
    EXPECT_EQ(get(u"600000.SH", u"x"), (R{1, u"1"}));  // A.SH_X: the first value kept
    EXPECT_EQ(get(u"600036.sh", u"X"), (R{1, u"1"}));
    EXPECT_EQ(get(u"000001.SH", u"f10_url"), (R{10, u"f10?[CODE]"}));  // S.SH_F10_URL
    EXPECT_EQ(get(u"ABC", u"EMPTY"), (R{0, u""}));                     // present, and empty
    EXPECT_EQ(get(u"000002.SZ", u"x"), (R{-1, u""}));                  // A.SZ has none
    EXPECT_EQ(get(u"600000.SH", u"y"), (R{-1, u""}));
    EXPECT_EQ(get(u"", u"x"), (R{-1, u""}));
    EXPECT_EQ(get(nullptr, u"x"), (R{-1, u""}));

    // A value cut to the caller's buffer answers its whole length.
    char16_t small[4];
    EXPECT_EQ(vars->lpVtbl->GetVariable(vars, u"000001.SH", u"F10_URL", small, 4), 10);
    EXPECT_EQ(std::u16string(small), u"f10");
    EXPECT_EQ(vars->lpVtbl->GetVariable(vars, u"000001.SH", u"F10_URL", nullptr, 0), 10);

    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(vars->lpVtbl->QueryInterface(vars, &IID_StockTypeMapManager, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);  // this object clears it
    ASSERT_EQ(vars->lpVtbl->QueryInterface(vars, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, vars);
    EXPECT_EQ(Release(vars), 1u);
    EXPECT_EQ(Release(vars), 0u);
}

// A copy of libQuodex.so in a folder of its own finds no libCorvex.so: no
// directory (every code is unknown, 600000.SH too) and no map manager for
// the variables.
TEST_F(Interfaces, WithoutTheOutsideFactoryNothingHasAType) {
    testkit::TempDir alone("quodex-alone");
    std::filesystem::copy_file(testkit::binDir() / "libQuodex.so", alone / "libQuodex.so");
    const Quodex lonely(alone / "libQuodex.so");
    ASSERT_NE(lonely.create, nullptr);
    UserEtc("HQ/StockTypeVariables.xml", R"(<vars><g name="A.SH,_"><v name="x" value="1"/></g></vars>)");

    auto* vars = Create<IStockTypeVariables>(IID_StockTypeVariables, lonely);
    ASSERT_NE(vars, nullptr);
    char16_t buffer[8] = {u'#'};
    EXPECT_EQ(vars->lpVtbl->GetVariable(vars, u"600000.SH", u"x", buffer, 8), -1);
    EXPECT_EQ(buffer[0], 0);
    Release(vars);

    auto* m = Create<IStockTypeMapManager>(IID_StockTypeMapManager, lonely);
    ASSERT_NE(m, nullptr);
    IStockTypeInfo* info = nullptr;
    ASSERT_EQ(m->lpVtbl->GetStockTypeInfo(m, u"600000.SH", &info), S_OK);  // still an object
    EXPECT_EQ(Read(info).id, -1);
    Release(info);
    Release(m);
    EXPECT_EQ(lonely.canUnloadNow(), S_OK);
    EXPECT_NE(AppLogText().find("cant load DLL: \"Corvex.dll\""), std::string::npos);
}

}  // namespace
}  // namespace quodex::test

/*
 * Drives the security object over function tables that stand in for the client library, and checks
 * both what reaches the library and what the object answers. The table functions capture nothing,
 * so they record into the globals g and rows: SetUp renews g before each test, and the row test
 * renews rows itself. Make builds an object over the plain fake, wires its services and sets its
 * code last. Other tests let a pool build the objects, load the real interface library, or use a
 * table whose rows move at each preparation, to show that stale pointers are not read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/TradingPeriods.h"
#include "platform/dynlib/DynLib.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurity.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "testkit/Paths.h"

namespace quotedata::test {
namespace {

// A data item of the client library as a table of plain functions: it
// records what it is handed and serves the bars and quotes a test sets.
struct ItemState {
    // SetUp restores this start value, so the first object of a test gets handle 12 and its GUID
    // can be compared with "12".
    std::int32_t nextHandle = 12;
    std::vector<std::int32_t> destroyed;
    std::string code;
    hqcalc::TStockTypePro pro{};
    hqcalc::TMarketTimeSep sessions{};
    std::vector<std::int32_t> filter;
    // The type starts at -1 so that a recorded type shows a call was made, and the count shows
    // when a refused filter never reached the table.
    std::int32_t filterType = -1, filterCalls = 0;
    std::vector<std::int32_t> prepareParams;
    std::int32_t calls = 0;  // every call that reads a series
    std::vector<double> bars;
    hqcalc::TZrRealTimeQuote today{};
    std::vector<double> quoteDates;  // dates GetMultiDataC was asked for
};
// The fake functions ignore their handle argument, so two objects in one test share this state:
// g.code and g.pro belong to whichever object set them last.
ItemState g;

TTavroItemApi FakeApi() {
    TTavroItemApi api;
    api.CreateTavroDataItemC = [] { return g.nextHandle++; };
    api.DestoryTavroDataItemC = [](int32_t h) {
        g.destroyed.push_back(h);
        return 1;
    };
    api.SetZelmCodeC = [](int32_t, const char* c) {
        g.code = c;
        return 1;
    };
    api.SetMarketTimeSepC = [](int32_t, const hqcalc::TMarketTimeSep* r) { g.sessions = *r; };
    api.SetStockTypeProC = [](int32_t, const hqcalc::TStockTypePro* r) { g.pro = *r; };
    api.SetCycleTypeC = [](int32_t, int32_t) {};
    // The parameters are copied because the pointer belongs to the caller and is only known to
    // hold during the call. The other arguments, the row id among them, are not recorded.
    api.PrepareC = [](int32_t, int32_t, double, int32_t, const int32_t* p, int32_t n, double) {
        g.prepareParams.assign(p, p + n);
        return 1;
    };
    // Only id 0 has a series, the bars. Any other id has length 0 here, so a longer answer for
    // such an id must come from the object's own rows.
    api.GetCycleLengthC = [](int32_t, int32_t id, double) {
        ++g.calls;
        return id == 0 ? static_cast<int32_t>(g.bars.size()) : 0;
    };
    api.GetCycleArrayPtrC = [](int32_t, int32_t id, double) -> const double* {
        ++g.calls;
        return id == 0 && !g.bars.empty() ? g.bars.data() : nullptr;
    };
    // Counts the call but leaves the output value alone, so a test can tell that the library was
    // asked without expecting a value from it.
    api.GetCycleDataC = [](int32_t, int32_t, int32_t, double*, double) { ++g.calls; };
    // Hands out the same quote whatever the date, and the pointer stays valid because the quote
    // lives in the global. The date asked for is what the tests check.
    api.GetMultiDataC = [](int32_t, double date) -> const hqcalc::TZrRealTimeQuote* {
        g.quoteDates.push_back(date);
        return &g.today;
    };
    api.SetSSFilterC = [](int32_t, int32_t type, const int32_t* p, int32_t n) {
        g.filterType = type;
        g.filter.assign(p, p + n);
        ++g.filterCalls;
    };
    return api;
}

// The stock-type facts of a code by its suffix.
class TypeInfo final : public TZrRefCounted, public IZrHQSecurityInfo {
public:
    TypeInfo(std::int32_t id, std::string suffix, hqcalc::TArrayMarketTimeSep sep)
        : id(id), suffix(std::move(suffix)), sep(std::move(sep)) {}
    std::string GetZelmCode() override { return ""; }
    std::string GetStockCode() override { return ""; }
    std::string GetStockName() override { return ""; }
    // The stock type and the city are the same for both suffixes; what differs between markets is
    // the id, the suffix and the sessions.
    std::string GetStockType() override { return "A股"; }
    char16_t GetListStatus() override { return u'L'; }
    std::string GetExchange() override { return suffix; }
    std::string GetHQType() override { return ""; }
    std::int32_t GetHQTypeID() override { return id; }
    std::string GetIndexCode() override { return ""; }
    std::string GetdefaultSector() override { return ""; }
    std::int32_t GetMarketClean() override { return 835; }
    std::int32_t GetMarketOpen() override { return 930; }
    std::int32_t GetMarketClose() override { return 1500; }
    std::string GetHisDir() override { return ""; }
    void SetHisDir(const std::string&) override {}
    std::string GetCity() override { return "上海"; }
    void SetCity(const std::string&) override {}
    hqcalc::TArrayMarketTimeSep GetMarketTimeSep() override { return sep; }
    void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep&) override {}
    bool GetUseOwnMarketTimeSep() override { return false; }
    void SetUseOwnMarketTimeSep(bool) override {}
    hqcalc::TArrayDateTime GetMarketTimeSepDateTime() override { return hqcalc::MarketTimeSepToDateTimes(sep); }
    void SetKLineHisVolumeDiv(double) override {}
    double GetKLineHisVolumeDiv() override { return 100; }
    void SetKLineRealTimeVolumeDiv(double) override {}
    double GetKLineRealTimeVolumeDiv() override { return 1; }
    std::int32_t id;
    std::string suffix;
    hqcalc::TArrayMarketTimeSep sep;
};

// Knows two markets, .SZ with id 1 and .HK with id 7, and returns null for any other suffix. The
// code is upper-cased before the suffix is taken, so "000001.sz" finds the .SZ entry. Each lookup
// makes a new object, so changes to one answer do not show in the next.
class TypeMap final : public TZrRefCounted, public IZrHQSecurityManager {
public:
    ZrPtr<IZrHQSecurityInfo> GetSecurityInfo(const std::string& code) override {
        const std::string suffix = hqcalc::ExtractCodeSuffix(platform::text::asciiUpper(code));
        if (suffix == ".SZ")
            return zrMake<TypeInfo>(1, ".SZ", hqcalc::TArrayMarketTimeSep{930, 1130, 1300, 1500});
        if (suffix == ".HK")
            return zrMake<TypeInfo>(7, ".HK", hqcalc::TArrayMarketTimeSep{930, 1200, 1300, 1600});
        return nullptr;
    }
    std::string GetHQTypeByID(std::int32_t) override { return ""; }
    std::int32_t GetHQTypeIDByName(const std::string&) override { return 0; }
    std::int32_t GetHQMarketOpenByID(std::int32_t) override { return 930; }
    std::int32_t GetHQMarketCleanByID(std::int32_t) override { return 835; }
    std::int32_t GetHQMarketCloseByID(std::int32_t) override { return 1500; }
};

class SecurityNewTest : public QuoteDataTest {
protected:
    void SetUp() override {
        QuoteDataTest::SetUp();
        // Starts the handles at 12 again and forgets calls recorded by earlier tests, including
        // those made while their objects were being destroyed.
        g = ItemState{};
    }
    // The code goes last because setting it looks up the market's facts through the manager and
    // sends sessions and stock type to the item. The object gets plain pointers to the type map
    // and the clock; both are fixture members and so outlive the objects held in a test's local
    // variables.
    ZrPtr<TZrHQNewSecurity> Make(const std::string& code) {
        ZrPtr<TZrHQNewSecurity> sec = zrMake<TZrHQNewSecurity>(FakeApi());
        sec->SetHQSecurityManager(types.get());
        sec->SetClock(&clock);
        sec->SetTradeDate([](std::int32_t n) { return 20250100 + n; });  // marks the calendar's answers
        sec->SetSecurityID(code);
        return sec;
    }
    ZrPtr<TypeMap> types = zrMake<TypeMap>();
    ManualQuoteClock clock{45992.5, 8};  // Monday 2025-12-01, noon
};

TEST_F(SecurityNewTest, SetFilterPassesAtMostFiftyNumbersAndRefusesNonNumbers) {
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    // Cleared first, so that the true value read further down can only come from SetFilter.
    sec->SetIsResetData(false);
    std::string sixty;
    for (int i = 1; i <= 60; ++i)
        sixty += (i > 1 ? "," : "") + std::to_string(i);
    // Sixty numbers go in and the first fifty arrive. The surplus is dropped without an error.
    sec->SetFilter(3, sixty);
    std::vector<std::int32_t> first50(50);
    std::iota(first50.begin(), first50.end(), 1);
    EXPECT_EQ(g.filterType, 3);
    EXPECT_EQ(g.filter, first50);
    EXPECT_TRUE(sec->GetIsResetData());

    // A blank after the comma and a minus sign are both accepted in a number.
    sec->SetFilter(2, "7, -4");
    EXPECT_EQ(g.filter, (std::vector<std::int32_t>{7, -4}));
    // The filter held 7 and -4 before this, so finding it empty shows that an empty text is still
    // passed on, as a list of no numbers.
    sec->SetFilter(2, "");
    EXPECT_TRUE(g.filter.empty());

    // A bad part anywhere passes nothing and leaves the flag alone.
    sec->SetIsResetData(false);
    // Comparing the number of calls shows that the whole text is checked before anything is
    // passed: in "1,x,3" the leading 1 is valid, yet it must not arrive alone.
    const int calls = g.filterCalls;
    EXPECT_THROW(sec->SetFilter(1, "1,x,3"), EConvertError);
    EXPECT_THROW(sec->SetFilter(1, "1,,3"), EConvertError);
    EXPECT_EQ(g.filterCalls, calls);
    EXPECT_FALSE(sec->GetIsResetData());
}

TEST_F(SecurityNewTest, CodeSetsSessionsStockTypeAndCalendarRule) {
    // Set in lower case, the code reaches the library in upper case, and the market lookup
    // succeeds as well.
    ZrPtr<TZrHQNewSecurity> sz = Make("000001.sz");
    EXPECT_EQ(g.code, "000001.SZ");
    EXPECT_EQ(g.sessions.count, 4);
    EXPECT_EQ(g.sessions.bounds[3], 1500);
    EXPECT_EQ(g.pro.stockTypeId, 1);
    EXPECT_STREQ(g.pro.marketSuffix, ".SZ");
    // The type map gives the city in the source text's encoding, while the library's record
    // expects code page 936, so the two characters arrive as four bytes.
    EXPECT_STREQ(g.pro.city, "\xC9\xCF\xBA\xA3");  // code page 936
    EXPECT_EQ(sz->GetStockType(), 1);
    // For this market the answer comes from the function given to SetTradeDate, which returns
    // 20250100 plus its argument, hence 20250103 for 3. The Hong Kong object below has the same
    // function but counts weekdays instead.
    EXPECT_EQ(sz->GetLatestDateBef(3), 20250103);  // the trading calendar

    ZrPtr<TZrHQNewSecurity> hk = Make("00700.HK");
    EXPECT_EQ(hk->GetStockType(), 7);
    // Weekdays back from Monday 2025-12-01: 0 is that Monday, 1 the Friday before.
    EXPECT_EQ(hk->GetLatestDateBef(0), 20251201);
    EXPECT_EQ(hk->GetLatestDateBef(1), 20251128);
    // Six weekdays back from the Monday: 28, 27, 26, 25 and 24 November are steps 1 to 5, then the
    // weekend is skipped and step 6 is Friday the 21st.
    EXPECT_EQ(hk->GetLatestDateBef(6), 20251121);
    clock.now = 45990.5;  // a Saturday gives the Friday before for 0
    EXPECT_EQ(hk->GetLatestDateBef(0), 20251128);
}

TEST_F(SecurityNewTest, GuidIsTheItemHandleAndDestructionDetachesAndFreesIt) {
    ZrPtr<FakeTavro> tavro = zrMake<FakeTavro>();
    ZrPtr<TGlobalRealTimeData> store;
    ZrPtr<TZrHQRequestDataImpl> service =
        zrMake<TZrHQRequestDataImpl>(tavro.get(), nullptr, [](std::function<void()> f) { f(); });
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    EXPECT_EQ(sec->GetGUID(), "12");
    sec->SetHQRequestData(service.get());
    tavro->AttachObserver(sec->GetObServer());
    bool told = false;
    // The callback reports that it was given a non-null object while that object was being
    // destroyed.
    sec->SetOnDestroy([&](TZrHQNewSecurity* s) { told = s != nullptr; });
    // Drops the last reference, so the destructor runs here and its effects can be checked on the
    // next lines: observer off, handle freed, callback called.
    sec = nullptr;
    EXPECT_TRUE(tavro->attached.empty());
    EXPECT_EQ(g.destroyed, std::vector<std::int32_t>{12});
    EXPECT_TRUE(told);
}

// Bars on four consecutive days; positions on the first and third.
TEST_F(SecurityNewTest, FundPositionRowsFollowTheBars) {
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    const double d1 = hqcalc::DateIntToDateTime(20250106);
    g.bars = {d1, d1 + 1, d1 + 2, d1 + 3};
    hqcalc::TZrTavroData package;
    hqcalc::TTavroHisData his;
    // Lower case on purpose: the package must still be matched to the object, whose code is upper
    // case.
    his.FZelmCode = "000001.sz";
    his.FPeriod = 10;
    his.FHisType = 2;
    his.FLineSet = {{1, {20250106.0, 20250108.0}}, {247, {0.5, 0.75}}};
    package.FHisData.push_back(his);
    sec->SetLocalData(package);
    ASSERT_EQ(sec->FundPositionList().size(), 2u);

    sec->Prepare(156, 0, 0, {30, 70}, 0);
    // Each bar takes the position of its own date. The second day has none and reads 0, while the
    // fourth, after the last position, repeats the 75 of the third.
    EXPECT_EQ(sec->FundPositionData()[0], (std::vector<double>{50, 0, 75, 75}));
    // The two parameters fill rows 1 and 2 across all four bars, as level lines beside the
    // positions in row 0.
    EXPECT_EQ(sec->FundPositionData()[1], (std::vector<double>{30, 30, 30, 30}));
    EXPECT_EQ(sec->FundPositionData()[2], (std::vector<double>{70, 70, 70, 70}));
    // The fake library has length 0 for any id but 0, so the length 4 comes from the object's own
    // rows, which are as long as the bars. Start cycles count from 1, so 1 is the first bar.
    EXPECT_EQ(sec->GetCycleLength(157, 0), 4);
    EXPECT_EQ(sec->GetDataStartCycle(156), 1);
    sec->GetCycleDataPtr(156, 0);
    double v = -1;
    // The index counts from 0, so 2 is the third bar. Index 4 is one past the end and must set the
    // value to 0 rather than leave the 75.
    sec->GetCycleData(156, 2, v, 0);
    EXPECT_EQ(v, 75);
    sec->GetCycleData(156, 4, v, 0);  // past the row
    EXPECT_EQ(v, 0);

    // Positions only on the last two bars: the row starts at bar 3.
    his.FLineSet = {{1, {20250108.0, 20250109.0}}, {247, {0.05, 0.07}}};
    package.FHisData = {his};
    sec->SetLocalData(package);
    sec->Prepare(156, 0, 0, {}, 0);
    EXPECT_EQ(sec->GetDataStartCycle(156), 3);
    // No parameters were given this time, so the level rows are filled with 0 and do not keep the
    // 30 and 70 of the earlier preparation.
    EXPECT_EQ(sec->FundPositionData()[1], (std::vector<double>(4, 0.0)));

    // Series of different lengths never read past the shorter.
    his.FLineSet = {{1, {20250106.0, 20250107.0, 20250108.0}}, {247, {0.1}}};
    package.FHisData = {his};
    sec->SetLocalData(package);
    // Three dates meet one value, so only the first date gives a position; the other two have no
    // partner and are left out.
    EXPECT_EQ(sec->FundPositionList().size(), 1u);

    // Without positions the parameters still fill rows 1 and 2.
    ZrPtr<TZrHQNewSecurity> none = Make("000002.SZ");
    // The bars are still in the shared state, so this object's rows are four wide although it was
    // never given local data.
    none->Prepare(156, 0, 0, {30, 70}, 0);
    EXPECT_EQ(none->FundPositionData()[0], (std::vector<double>(4, 0.0)));
    EXPECT_EQ(none->FundPositionData()[2], (std::vector<double>(4, 70.0)));
}

TEST_F(SecurityNewTest, CycleDataBeyondThePreparedIdsAsksNothing) {
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    g.bars = {45000, 45001};
    sec->GetCycleDataPtr(0, 0);
    // Taken after row 0 has been fetched, so that the count below covers only the single reads.
    const int calls = g.calls;
    double v = -1;
    // Id 40 was not fetched, so the value is set to 0 without a call to the library. Starting from
    // -1 shows that the value was really written.
    sec->GetCycleData(40, 0, v, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(g.calls, calls);
    sec->GetCycleData(0, 1, v, 0);
    EXPECT_EQ(v, 45001);
    sec->GetCycleData(0, 2, v, 0);
    EXPECT_EQ(v, 0);
    sec->GetCycleData(291, 0, v, 0);  // queue rows always go to the library
    // The total is one more than before all these reads, so both reads of row 0, the one past its
    // end included, were answered without asking the library.
    EXPECT_EQ(g.calls, calls + 1);
}

TEST_F(SecurityNewTest, PrepareParametersAreHundredthsAndAtMostTen) {
    RecordingMessageBox box;
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    sec->SetMessageBox(&box);
    // Each parameter is multiplied by 100 and rounded to an integer: 1.234 gives 123.4 and then
    // 123, while -0.005 gives -0.5 and then -1. Plain truncation would turn the second into 0.
    sec->Prepare(5, 0, 0, {1.234, -0.005}, 0);
    EXPECT_EQ(g.prepareParams, (std::vector<std::int32_t>{123, -1}));
    EXPECT_TRUE(box.shown.empty());
    // Twelve parameters produce one message, yet the preparation still goes ahead with the first
    // ten, each 1.0 arriving as 100.
    sec->Prepare(5, 0, 0, std::vector<double>(12, 1.0), 0);
    EXPECT_EQ(g.prepareParams, std::vector<std::int32_t>(10, 100));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "参数过长");
}

TEST_F(SecurityNewTest, MultiDataReadsADateOrADayBack) {
    // A Hong Kong code is used because its days back are counted by weekday from the clock, so the
    // expected dates do not depend on the calendar function.
    ZrPtr<TZrHQNewSecurity> sec = Make("00700.HK");
    g.today.TradeDateTime = 45992;  // no time of day: the rule alone
    g.today.PrevClose = 10;
    // A number this large is taken as a date and passed on unchanged, while a small one is a count
    // of days back: from Monday 1 December, 2 leads over Friday the 28th to Thursday the 27th.
    sec->GetMultiData(20251120);
    EXPECT_EQ(g.quoteDates.back(), 20251120);
    sec->GetMultiData(2);
    EXPECT_EQ(g.quoteDates.back(), 20251127);
    sec->GetMultiData(0);
    EXPECT_EQ(g.quoteDates.back(), 20251201);
    EXPECT_TRUE(sec->GetMultiMinuteStatus(20251201));
}

TEST_F(SecurityNewTest, SeriesRightsFollowTheUsersFunctions) {
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    std::vector<std::string> held;
    // The check holds the list by reference, so each case below changes the user's rights simply
    // by assigning to it, without wiring the object again.
    sec->SetRightsCheck([&](const std::string& r) { return std::find(held.begin(), held.end(), r) != held.end(); });
    struct Case {
        std::int32_t id;
        std::vector<std::string> rights;
        bool allowed;
    };
    // Neighbouring ids can need different rights: 4011 opens 90 but not 91, and F_CAPITALFLOW
    // opens 85 but not 93. Ids 82 and 100 are open to a user who holds no rights at all.
    const Case cases[] = {{85, {}, false},
                          {85, {"F_CAPITALFLOW"}, true},
                          {90, {"4011"}, true},
                          {91, {"4011"}, false},
                          {92, {"F_VALUATIONINDEX"}, true},
                          {96, {"4014"}, true},
                          {93, {"F_CAPITALFLOW"}, false},
                          {100, {}, true},
                          {82, {}, true}};
    for (const Case& c : cases) {
        held = c.rights;
        EXPECT_EQ(sec->IsAuthorize(c.id), c.allowed) << c.id;
    }
}

// The table resolves from the real interface library, and an object over it
// answers with the library's own empty data item.
TEST_F(SecurityNewTest, WorksOverTheRealInterfaceLibrary) {
    // Declared before the object so that it is unloaded after it: the table points into this
    // library, and the object's destructor still calls through the table.
    platform::DynLib lib("TavroInt.dll", testkit::binDir());
    const TTavroItemApi api = LoadTavroItemApi(lib);
    {
        // Built by hand because Make would wire the fake table. No clock or calendar is set, as
        // nothing asked of the object here needs a day count.
        ZrPtr<TZrHQNewSecurity> sec = zrMake<TZrHQNewSecurity>(api);
        sec->SetHQSecurityManager(types.get());
        sec->SetSecurityID("000001.SZ");
        EXPECT_EQ(sec->GetGUID(), std::to_string(sec->ItemID()));
        std::string many;
        for (int i = 0; i < 80; ++i)
            many += std::to_string(i) + ",";
        // The last number is added without a comma, since an empty part after it would make
        // SetFilter throw. The text then holds 81 numbers, well past the fifty that are passed on.
        many += "80";
        sec->SetFilter(1, many);
        EXPECT_EQ(sec->GetDataCount(), 0);
        EXPECT_EQ(sec->GetMultiData(20250106).PrevClose, 0);
        EXPECT_TRUE(sec->GetCycleArrayPtr(1, 0).empty());
    }
    // Asking a different library for the table must throw, rather than hand back a table with
    // empty entries that would fail at the first call.
    EXPECT_THROW(LoadTavroItemApi(platform::DynLib("Tavro.dll", testkit::binDir())), platform::DynLibError);
}

// The pool makes the frames' objects with its services; objects of one code
// meet in its list whatever frame holds them, and leave it when they change
// code or go.
TEST_F(SecurityNewTest, ThePoolWiresItsObjectsAndListsThemByCode) {
    RecordingMessageBox box;
    THQDataPool pool(&box);
    // Without this factory the pool would build its objects over something other than the fake
    // table, and g would record nothing.
    pool.SetNewFactory([] { return zrMake<TZrHQNewSecurity>(FakeApi()); });
    THQDataPool::TServices services;
    services.SecurityManager = types.get();
    services.Clock = &clock;
    services.MessageBox = &box;
    services.SecurityInfo = [](const std::string& ACode, std::string& ADate, double& APrice) {
        // The comparison is exact, so the listing facts are found only if the code arrives in
        // upper case, although it is set below as "000001.sz".
        if (ACode != "000001.SZ")
            return false;
        ADate = "20251201";
        APrice = 12.5;
        return true;
    };
    // The services are in place before the first object is created, because the pool wires them
    // into the objects it makes.
    pool.SetServices(services);

    ZrPtr<TZrHQNewSecurity> a = pool.CreateDataObjectNew();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetDataPool(), &pool);
    EXPECT_EQ(pool.GetDataNew("000001.SZ"), nullptr);  // no code yet, no list
    a->SetSecurityID("000001.sz");
    // A new listing's facts reach the library's data item.
    EXPECT_EQ(g.pro.listingDate, 20251201);
    EXPECT_DOUBLE_EQ(g.pro.issuePrice, 12.5);
    {
        ZrPtr<TZrHQNewSecurity> b = pool.CreateDataObjectNew();
        b->SetSecurityID("000001.SZ");
        ASSERT_NE(pool.GetDataListNew("000001.SZ"), nullptr);
        EXPECT_EQ(pool.GetDataListNew("000001.SZ")->size(), 2u);
        // Lookup ignores case and gives the first object listed under the code, here the older of
        // the two.
        EXPECT_EQ(pool.GetDataNew("000001.sz"), a.get());
    }
    // The second object was released at the end of the block and took itself off the list, so
    // being listed does not keep an object alive.
    EXPECT_EQ(pool.GetDataListNew("000001.SZ")->size(), 1u);
    a->SetSecurityID("00700.HK");
    // The last object under the old code has moved away, so the list itself is gone: the answer is
    // null, not an empty list.
    EXPECT_EQ(pool.GetDataListNew("000001.SZ"), nullptr);
    EXPECT_EQ(pool.GetDataNew("00700.hk"), a.get());

    // Added by hand under another code: the message, nothing added.
    ZrPtr<TZrHQNewSecurity> c = Make("000002.SZ");
    EXPECT_FALSE(pool.AddDataNew("000002.SH", c.get()));
    EXPECT_EQ(box.shown.back().text, "数据对象的代码与设置进数据池的代码不一致");
    EXPECT_TRUE(pool.AddDataNew("000002.sz", c.get()));
    // Adding the same object twice succeeds both times but lists it once, so one removal is enough
    // to clear the code.
    EXPECT_TRUE(pool.AddDataNew("000002.SZ", c.get()));
    EXPECT_EQ(pool.GetDataListNew("000002.SZ")->size(), 1u);
    pool.RemoveDataObjectNew("000002.SZ", c.get());
    EXPECT_EQ(pool.GetDataNew("000002.SZ"), nullptr);
}

// An object that outlives its pool tells nobody of its changes.
TEST_F(SecurityNewTest, AnObjectOutlivingItsPoolIsHarmless) {
    // Declared outside the block so that it is still alive when the pool is destroyed at the
    // block's end.
    ZrPtr<TZrHQNewSecurity> a;
    {
        THQDataPool pool;
        pool.SetNewFactory([] { return zrMake<TZrHQNewSecurity>(FakeApi()); });
        a = pool.CreateDataObjectNew();
        a->SetSecurityID("000001.SZ");
    }
    // A change of code is normally reported to the pool so that it can move the object between
    // lists, and destruction is reported as well. Both happen here after the pool is gone, so
    // neither report may be sent.
    a->SetSecurityID("000002.SZ");
    a = nullptr;
    SUCCEED();
}

// Strategy periods the rows cannot use are explained to the user.
TEST_F(SecurityNewTest, StrategyParameterErrorsAreShown) {
    RecordingMessageBox box;
    ZrPtr<TZrHQNewSecurity> sec = Make("000001.SZ");
    sec->SetMessageBox(&box);
    sec->SetCycleType(1124);
    struct Case {
        std::vector<double> params;
        const char* shown;
    };
    // Equal periods, 5 and 5, already count as the slow average being below the fast one. A period
    // of 1 is too short even when the order is right, and 5 with 10 passes. With four parameters
    // instead of five nothing is shown, not even for 5 and 5.
    for (const Case& c : std::initializer_list<Case>{{{5, 5, 1, 1, 1}, "慢速均线小于快速均线"},
                                                     {{1, 10, 1, 1, 1}, "快慢均线参数小于等于1!"},
                                                     {{5, 10, 1, 1, 1}, nullptr},
                                                     {{5, 5, 1, 1}, nullptr}}) {
        box.shown.clear();
        sec->Prepare(140, 0, 0, c.params, 0);
        if (c.shown) {
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0].text, c.shown);
        } else {
            EXPECT_TRUE(box.shown.empty());
        }
    }
    // Only the one-minute strategy row asks.
    box.shown.clear();
    // The same five parameters that gave a message under cycle type 1124 give none under 1120.
    sec->SetCycleType(1120);
    sec->Prepare(140, 0, 0, {5, 5, 1, 1, 1}, 0);
    EXPECT_TRUE(box.shown.empty());
}

// The library holds each row still until it is prepared again, and drops its
// rows with the cycle, the adjustment, the local data or the code. A fake of
// that contract moves a prepared row to a new buffer and overwrites what it
// left (a freed row in the library) with a mark: the object reads no mark,
// whichever row it kept a pointer to (a trade row kept its first pointer
// across preparations, and every row its pointer across a cycle change).
struct MovingRows {
    // Differs from every value the row test prepares and from the 0 of a missing value, so reading
    // it can only mean that an old pointer was used.
    static constexpr double kFreed = -7777;
    std::map<std::int32_t, std::unique_ptr<std::vector<double>>> held;
    // Rows that were given up stay allocated here, so an old pointer still reads defined memory
    // and finds the mark instead of causing undefined behaviour.
    std::vector<std::unique_ptr<std::vector<double>>> left;
    std::map<std::int32_t, std::vector<double>> next;  // what a preparation reads
    // Takes ownership of the row, marks it and keeps it. A null row is ignored, which is the case
    // when an id is prepared for the first time.
    void Leave(std::unique_ptr<std::vector<double>> row) {
        if (!row)
            return;
        std::fill(row->begin(), row->end(), kFreed);
        left.push_back(std::move(row));
    }
    void DropAll() {
        for (auto& [id, row] : held)
            Leave(std::move(row));
        held.clear();
    }
};
MovingRows rows;

TTavroItemApi MovingApi() {
    TTavroItemApi api = FakeApi();
    // The old row is put aside before the new one is allocated, and it stays allocated, so the new
    // buffer cannot land at the old address and hide a stale pointer.
    api.PrepareC = [](int32_t, int32_t id, double, int32_t, const int32_t*, int32_t, double) {
        std::unique_ptr<std::vector<double>>& row = rows.held[id];
        rows.Leave(std::move(row));
        row = std::make_unique<std::vector<double>>(rows.next[id]);
        return static_cast<int32_t>(row->size());
    };
    // A row that was dropped or never prepared has length 0, and its pointer below is null, so the
    // object can learn from either answer that nothing is there.
    api.GetCycleLengthC = [](int32_t, int32_t id, double) {
        auto it = rows.held.find(id);
        return it == rows.held.end() || !it->second ? 0 : static_cast<int32_t>(it->second->size());
    };
    api.GetCycleArrayPtrC = [](int32_t, int32_t id, double) -> const double* {
        auto it = rows.held.find(id);
        return it == rows.held.end() || !it->second || it->second->empty() ? nullptr : it->second->data();
    };
    // This and the next three entries drop all rows at once, as the library does on such a change.
    // None of them prepares anything, so the rows stay missing until the next preparation.
    api.SetCycleTypeC = [](int32_t, int32_t) { rows.DropAll(); };
    api.SetHQAFInfoC = [](int32_t, uint8_t, int32_t, double) { rows.DropAll(); };
    api.ClearLocalDataC = [](int32_t, uint8_t) { rows.DropAll(); };
    api.SetZelmCodeC = [](int32_t, const char* c) {
        g.code = c;
        rows.DropAll();
        return 1;
    };
    return api;
}

TEST_F(SecurityNewTest, RowsAreReadAsTheLibraryLastPreparedThem) {
    const struct {
        const char* change;
        bool prepared;  // the change reads the row anew; else it drops it
        std::function<void(TZrHQNewSecurity&, std::int32_t)> apply;
    } changes[] = {
        {"prepared again", true, [](TZrHQNewSecurity& s, std::int32_t id) { s.Prepare(id, 0, -1, {}, 0); }},
        {"cycle", false, [](TZrHQNewSecurity& s, std::int32_t) { s.SetCycleType(1121); }},
        {"adjustment", false, [](TZrHQNewSecurity& s, std::int32_t) { s.SetHQAFInfo(false, 1, 0); }},
        {"local data", false, [](TZrHQNewSecurity& s, std::int32_t) { s.ClearLocalData(true); }},
        {"code", false, [](TZrHQNewSecurity& s, std::int32_t) { s.SetSecurityID("000002.SZ"); }},
    };
    for (const auto& c : changes) {
        for (std::int32_t id : {0, 2, 215, 223}) {
            // Begins each case with no rows held or left behind. The object of the case before has
            // already been released at the end of its loop pass.
            rows = MovingRows{};
            ZrPtr<TZrHQNewSecurity> sec = zrMake<TZrHQNewSecurity>(MovingApi());
            sec->SetHQSecurityManager(types.get());
            sec->SetSecurityID("000001.SZ");
            rows.next[id] = {1, 2, 3};
            sec->Prepare(id, 0, -1, {}, 0);
            double v = 0;
            // This first read gives the object the chance to keep a pointer to the row; without it
            // the change below would have nothing stale to expose.
            sec->GetCycleData(id, 2, v, 0);
            EXPECT_EQ(v, 3) << id;
            // Set before the change is applied, because the fake copies these values at the moment
            // it prepares the row.
            rows.next[id] = {4, 5, 6, 7};
            c.apply(*sec, id);
            const bool kept = c.prepared;
            // The new row has four values where the old one had three, so index 3 also shows that
            // the length was renewed: it must read 7 after a new preparation and 0 after the other
            // changes.
            for (std::int32_t k = 0; k < 4; ++k) {
                sec->GetCycleData(id, k, v, 0);
                EXPECT_NE(v, MovingRows::kFreed) << c.change << " " << id << " " << k;
                EXPECT_EQ(v, kept ? 4 + k : 0) << c.change << " " << id << " " << k;
            }
            // The whole row is compared as well, since reading it at once is a separate path from
            // reading single values.
            EXPECT_EQ(sec->GetCycleArrayPtr(id, 0), kept ? (std::vector<double>{4, 5, 6, 7}) : std::vector<double>{})
                << c.change << " " << id;
        }
    }
}

}  // namespace
}  // namespace quotedata::test

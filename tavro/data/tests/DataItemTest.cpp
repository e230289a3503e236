#include "tavro/data/DataGlobals.h"
#include "tavro/data/DataItemApi.h"
#include "tavro/data/LocalStore.h"

#include "PacketFixtures.h"
#include "hqcalc/LocalQuoteFiles.h"
#include "platform/paths/Paths.h"
#include "platform/time/Clock.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tavro/CodeRules.h"
#include "tavro/FieldValues.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

using namespace tavro;
using namespace tavro::testing;

namespace {

class DataItemTest : public ::testing::Test {
protected:
    // The user's folder: the K-line caches and the library's log.
    testkit::TempDir user;
    void SetUp() override { platform::paths::setUserDir(user.path()); }
    void TearDown() override { platform::paths::setUserDir({}); }

    platform::ManualClock clock{0};
    CLocalStoreManager store{clock};
    CHQIndicaParam param;
    CHQIndicaCalc calc{param};
    DataItemApi api{&param, &calc, &store};

    int32_t MakeItem(const char* code) {
        int32_t h = api.CreateTavroDataItem();
        EXPECT_EQ(api.SetZelmCode(h, code), 0);
        return h;
    }
    void Store(CDecodedPacket& p, int32_t type) { store.StoreMessage(&p, type); }
};

TEST_F(DataItemTest, HandlesStartAtOneAndStayUntilDestroyed) {
    int info = 0;
    EXPECT_EQ(api.SetSecurityInfoInterface(&info), &info);
    int32_t a = api.CreateTavroDataItem();
    int32_t b = api.CreateTavroDataItem();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    CHQBaseSecurity* item = api.manager().FindSecurity(a);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetHandle(), a);
    EXPECT_EQ(item->securityInfo(), &info);

    api.SetZelmCode(a, "600000.SH");
    api.SetZelmCode(b, "600000.sh");
    EXPECT_EQ(api.manager().ItemsOfCode("600000.SH"), (std::set<int32_t>{a, b}));
    api.SetZelmCode(b, "000001.SZ");  // moves b to its new code
    EXPECT_EQ(api.manager().ItemsOfCode("600000.SH"), (std::set<int32_t>{a}));

    EXPECT_EQ(api.DestoryTavroDataItem(a), 0);
    EXPECT_EQ(api.manager().FindSecurity(a), nullptr);
    EXPECT_TRUE(api.manager().ItemsOfCode("600000.SH").empty());
    EXPECT_EQ(api.DestoryTavroDataItem(a), 0);  // twice: nothing
    EXPECT_EQ(api.DestoryTavroDataItem(77), 0);
    EXPECT_FALSE(api.manager().RemoveSecurity(a));
    EXPECT_TRUE(api.manager().RemoveSecurity(b));
    api.manager().ReleaseCode("", 1);
    api.manager().ReleaseCode("UNKNOWN", 1);
    EXPECT_EQ(api.CreateTavroDataItem(), 3);  // handles are not reused at once
}

TEST_F(DataItemTest, InvalidHandlesGiveTheDefaultsAndTouchNothing) {
    int32_t live = MakeItem("600000.SH");
    int32_t gone = api.CreateTavroDataItem();
    api.DestoryTavroDataItem(gone);
    TMarketTimeSep periods{2, {930, 1130}};
    TStockTypePro type{};
    int32_t params[1] = {1};
    for (int32_t h : {0, -1, 999, gone}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(api.SetZelmCode(h, "X.SH"), 0);
        EXPECT_EQ(api.GetZelmCode(h), nullptr);
        api.SetCycleType(h, 1124);
        api.SetHQAFInfo(h, 1, 2, 3.0);
        EXPECT_EQ(api.Prepare(h, 2, 0, 0, params, 1, 0), 0);
        EXPECT_EQ(api.GetCycleLength(h, 2, 0), 0);
        EXPECT_EQ(api.GetCycleArrayPtr(h, 2, 0), nullptr);
        double v = 42;
        api.GetCycleData(h, 2, 0, &v, 0);
        EXPECT_EQ(v, 42);
        EXPECT_EQ(api.GetTextByCycle(h, 9, 0), nullptr);
        EXPECT_EQ(api.GetCycleDateTime(h, 0, 0), 0.0);
        EXPECT_EQ(api.GetCycleByDateFast(h, 46000, 1), 0);
        EXPECT_EQ(api.GetDataStartCycle(h, 2), 0);
        EXPECT_EQ(api.GetLatestDateBef(h, 1), 0);
        EXPECT_EQ(api.GetRealTimeData(h, 3, 0), 0.0);
        EXPECT_EQ(api.GetCycleRealTimeLength(h), 0);
        EXPECT_EQ(api.GetCycleRealTimeDateTime(h, 0), 0.0);
        EXPECT_EQ(api.GetMultiData(h, 0), nullptr);
        EXPECT_EQ(api.IsNeedRequestData(h, 2), 0);
        EXPECT_EQ(api.IsSuspention(h), 0);
        api.SetSuspention(h, 1);
        api.ClearLocalData(h, 1);
        EXPECT_EQ(api.ClearNonSeriesData(h, 1), 0);
        EXPECT_EQ(api.GetLocalKLineStatus(h, 1), 0);
        EXPECT_EQ(api.GetLocalKLineDate(h, 1), 0);
        api.SetMarketTimeSep(h, &periods);
        api.SetStockTypePro(h, &type);
        EXPECT_EQ(api.GetShortSmartData(h, 0), nullptr);
        EXPECT_EQ(api.GetSingleIDData(h, 1, 0), nullptr);
        EXPECT_EQ(api.GetCountByID(h, 1), 0);
        api.SetSSFilter(h, 1, params, 1);
        EXPECT_EQ(api.GetChipData(h, 0, 1), nullptr);
        EXPECT_EQ(api.GetDataRestoreData(h, 0), nullptr);
        EXPECT_EQ(api.GetConsignItem(h, 10.0, 1, 0), nullptr);
        EXPECT_EQ(api.GetBABConsignCount(h, 10.0, 1, 1), 0);
        EXPECT_EQ(api.GetTransactionLength(h, 240, 0, 10), 0);
    }
    // Nothing reached the live item or the periods map.
    EXPECT_STREQ(api.GetZelmCode(live), "600000.SH");
    EXPECT_EQ(api.IsSuspention(live), 0);
    TMarketTimeSep kept{};
    EXPECT_FALSE(api.FindPeriods(GetSecurityTypeName("X.SH"), kept));
    EXPECT_FALSE(api.FindPeriods(GetSecurityTypeName("600000.SH"), kept));
}

TEST_F(DataItemTest, TheFirstPeriodsOfATypeStayAndEachItemKeepsItsOwn) {
    ASSERT_EQ(GetSecurityTypeName("600000.SH"), GetSecurityTypeName("600004.SH"));
    int32_t a = MakeItem("600000.SH");
    int32_t b = MakeItem("600004.SH");
    TMarketTimeSep first{4, {930, 1130, 1300, 1500}};
    TMarketTimeSep second{2, {900, 1500}};
    api.SetMarketTimeSep(a, &first);
    api.SetMarketTimeSep(b, &second);
    TMarketTimeSep kept{};
    ASSERT_TRUE(api.FindPeriods(GetSecurityTypeName("600000.SH"), kept));
    EXPECT_EQ(kept.count, 4);
    EXPECT_EQ(kept.bounds[3], 1500);
    EXPECT_EQ(api.manager().FindSecurity(a)->sessionBounds().size(), 4u);
    EXPECT_EQ(api.manager().FindSecurity(b)->sessionBounds().size(), 2u);
    // A new item of the type takes the kept periods when its code is set.
    int32_t c = MakeItem("600009.SH");
    const auto& bounds = api.manager().FindSecurity(c)->sessionBounds();
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_DOUBLE_EQ(bounds[0], 570 / 1440.0);
    EXPECT_DOUBLE_EQ(bounds[3], 900 / 1440.0);
    api.SetMarketTimeSep(c, nullptr);  // nil clears the item's sessions only
    EXPECT_TRUE(api.manager().FindSecurity(c)->sessionBounds().empty());
    EXPECT_TRUE(api.FindPeriods(GetSecurityTypeName("600000.SH"), kept));
}

TEST_F(DataItemTest, SessionsPassMidnightAndGiveMinuteCycles) {
    auto* item = api.manager().FindSecurity(MakeItem("600000.SH"));
    struct Case {
        TMarketTimeSep periods;
        double time;  // fraction of the day
        int32_t cycle;
        bool overnight;
    } cases[] = {
        // 09:30-11:30, 13:00-15:00: 09:31 is bar 1; 13:01 is 121 minutes in, plus the
        // afternoon's own opening bar.
        {{4, {930, 1130, 1300, 1500}}, 571 / 1440.0, 1, false},
        {{4, {930, 1130, 1300, 1500}}, 781 / 1440.0, 122, false},
        // 21:00-02:30 passes midnight: 00:10 is 190 minutes into the session.
        {{2, {2100, 230}}, 10 / 1440.0, 190, true},
        {{3, {930, 1130, 1300}}, 571 / 1440.0, -1, false},  // odd table
        {{0, {}}, 571 / 1440.0, -1, false},
        {{2, {930, 1190}}, 571 / 1440.0, -1, false},  // 11:90 is no time: table refused
        {{11, {}}, 571 / 1440.0, -1, false},          // more bounds than fit
    };
    for (const auto& c : cases) {
        item->SetMarketTimeSep(&c.periods);
        EXPECT_EQ(item->MinuteCycle(46000 + c.time), c.cycle) << c.periods.count << " " << c.time;
        EXPECT_EQ(item->overnight(), c.overnight);
    }
}

// Clearing the local data with the flag starts the history over: the
// cache file goes even when read-only, and so do the store's bars of the
// cycle, so the chart asks for them again; without the flag only the
// computed rows go.
TEST_F(DataItemTest, ClearingTheLocalDataRemovesTheCacheFileAndTheStoredBars) {
    int32_t h = MakeItem("600000.SH");
    CDecodedPacket p;
    AddTable(p, "600000.SH", 2, 10, {1, 7, 6, 3, 5, 8, 59},
             {{20261201, 9.0, 11.0, 10.0, 9.5, 100, 1000}, {20261202, 9.8, 10.9, 10.2, 10.0, 200, 2000}});
    Store(p, 21);
    const std::filesystem::path cache = platform::paths::dataDir() / "HQ" / "stock" / hqcalc::CycleFolderName(1120) /
                                        hqcalc::CodeToFileName("600000.SH");
    std::filesystem::create_directories(cache.parent_path());
    std::ofstream(cache) << "bars";
    std::filesystem::permissions(cache, std::filesystem::perms::owner_read);
    ASSERT_EQ(api.GetCycleLength(h, 2, 0), 2);

    api.ClearLocalData(h, 0);
    EXPECT_TRUE(std::filesystem::exists(cache));
    EXPECT_EQ(api.GetCycleLength(h, 2, 0), 2);
    api.ClearLocalData(h, 1);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_EQ(api.GetCycleLength(h, 2, 0), 0);
}

TEST_F(DataItemTest, BarsAndMinutesComeFromTheStore) {
    int32_t h = MakeItem("600000.SH");
    CDecodedPacket p;
    // ids: date, low, high, close, open, volume, amount
    AddTable(p, "600000.SH", 2, 10, {1, 7, 6, 3, 5, 8, 59},
             {{20261201, 9.0, 11.0, 10.0, 9.5, 100, 1000},
              {20261202, 9.8, 10.9, 10.2, 10.0, 200, 2000},
              {20261204, 10.1, 10.8, 10.5, 10.2, 300, 3000}});
    AddTable(p, "600000.SH", 2, 3, {1, 2, 7, 6, 3, 5, 8, 59}, {{20261204, 93500, 10, 10.3, 10.2, 10.1, 5, 50}});
    AddTable(p, "600000.SH", 1, 0, {1, 2, 3, 8, 59},
             {{20261204, 93100, 10.2, 10, 102}, {20261204, 93200, 10.3, 20, 206}});
    Store(p, 21);
    CDecodedPacket q;
    AddQuote(q, "600000.SH",
             {{1, 20261204}, {2, 93215}, {3, 10.3}, {4, 10.2}, {5, 10.2}, {6, 10.8}, {7, 10.1}, {8, 300}, {59, 3000}});
    Store(q, 64);

    EXPECT_EQ(api.GetCycleLength(h, 2, 0), 3);
    EXPECT_EQ(api.Prepare(h, 1, 0, 0, nullptr, 0, 0), 3);
    const double* close = api.GetCycleArrayPtr(h, 2, 0);
    ASSERT_NE(close, nullptr);
    EXPECT_DOUBLE_EQ(close[2], 10.5);
    double v = 0;
    api.GetCycleData(h, 5, 1, &v, 0);  // high
    EXPECT_DOUBLE_EQ(v, 10.9);
    api.GetCycleData(h, 6, 0, &v, 0);  // low
    EXPECT_DOUBLE_EQ(v, 9.0);
    api.GetCycleData(h, 8, 3, &v, 0);  // past the end
    EXPECT_EQ(v, 0);
    api.GetCycleData(h, 8, 0, nullptr, 0);
    // 2026-12-01 is day 46357 after 1899-12-30.
    EXPECT_DOUBLE_EQ(api.GetCycleDateTime(h, 0, 0), 46357);
    EXPECT_EQ(api.GetCycleByDateFast(h, 46358, 0), 1);
    EXPECT_EQ(api.GetCycleByDateFast(h, 46359, 1), 1);  // 12-03 has no bar: the one before
    EXPECT_EQ(api.GetCycleByDateFast(h, 46359, 0), 2);  // or the one after
    EXPECT_EQ(api.GetLocalKLineDate(h, 1), 20261201);
    EXPECT_EQ(api.GetLocalKLineDate(h, 0), 20261202);  // 12-04 is the trading day under way
    EXPECT_EQ(api.GetLatestDateBef(h, 1), 20261202);

    // Derived rows and grouped cycles have no length until prepared.
    for (int32_t id : {3, 9, 10, 23, 102})
        EXPECT_EQ(api.GetCycleLength(h, id, 0), 0) << id;
    api.SetCycleType(h, 1121);
    EXPECT_EQ(api.GetCycleLength(h, 2, 0), 0);
    api.SetCycleType(h, 1125);  // five-minute bars: period 3
    EXPECT_EQ(api.GetCycleLength(h, 2, 0), 1);
    EXPECT_NEAR(api.GetCycleDateTime(h, 0, 0), 46360 + (9 * 60 + 35) / 1440.0, 1e-9);

    // Intraday rows need the sessions: 09:31 and 09:32 are bars 1 and 2, bar 0
    // takes the previous close.
    EXPECT_EQ(api.GetCycleLength(h, 201, 0), 0);
    TMarketTimeSep sessions{4, {930, 1130, 1300, 1500}};
    api.SetMarketTimeSep(h, &sessions);
    EXPECT_EQ(api.GetCycleLength(h, 200, 0), 3);
    EXPECT_EQ(api.GetCycleLength(h, 201, 0), 3);
    api.GetCycleData(h, 201, 0, &v, 0);
    EXPECT_DOUBLE_EQ(v, 10.2);
    api.GetCycleData(h, 203, 2, &v, 0);
    EXPECT_DOUBLE_EQ(v, 20);
    EXPECT_EQ(api.GetCycleLength(h, 204, 0), 3);
    EXPECT_EQ(api.GetCycleLength(h, 206, 0), 3);
    EXPECT_EQ(api.GetCycleRealTimeLength(h), 2);
    EXPECT_DOUBLE_EQ(api.GetCycleRealTimeDateTime(h, 0), 46360);

    EXPECT_DOUBLE_EQ(api.GetRealTimeData(h, 6, 0), 10.8);
    const hqcalc::TZrRealTimeQuote* rt = api.GetMultiData(h, 0);
    ASSERT_NE(rt, nullptr);
    EXPECT_DOUBLE_EQ(rt->NowPrice, 10.3);
    EXPECT_DOUBLE_EQ(rt->PrevClose, 10.2);
    EXPECT_DOUBLE_EQ(rt->Volume, 300);
    EXPECT_NEAR(rt->TradeDateTime, 46360 + (9 * 3600 + 32 * 60 + 15) / 86400.0, 1e-9);
    EXPECT_NE(api.GetMultiData(h, 20261204), nullptr);
    EXPECT_EQ(api.GetMultiData(h, 20261203), nullptr);
}

// The intraday indicator rows come from the stored minute tables of their
// kind (field 99: minutes since midnight) over the day's minutes: the fund
// flow per minute and so far (250, 251), the fund contest (252-255) carried
// forward; a pushed value refreshes the minute under way.
TEST_F(DataItemTest, IndicatorRowsComeFromTheStoredMinuteTables) {
    int32_t h = MakeItem("600000.SH");
    TMarketTimeSep sessions{4, {930, 1130, 1300, 1500}};
    api.SetMarketTimeSep(h, &sessions);
    CDecodedPacket p;
    AddTable(p, "600000.SH", 1, 0, {1, 2, 3, 8, 59},
             {{20261204, 93100, 10.2, 10, 102}, {20261204, 93200, 10.3, 20, 206}, {20261204, 93300, 10.3, 5, 51}});
    // 09:31 and 09:33 (571, 573): 5 then 8 so far.
    AddTable(p, "600000.SH", 15, 2, {99, 349}, {{571, 5}, {573, 8}});
    AddTable(p, "600000.SH", 17, 2, {99, 359, 360, 361, 362}, {{571, 1, 2, 3, -4}});
    Store(p, 21);
    CDecodedPacket q;
    AddQuote(q, "600000.SH", {{1, 20261204}, {2, 93315}, {3, 10.3}, {4, 10.2}, {8, 35}, {59, 359}});
    Store(q, 64);

    const auto row = [&](int32_t id) {
        std::vector<double> out;
        const int32_t n = api.Prepare(h, id, 0, 0, nullptr, 0, 0);
        if (const double* v = api.GetCycleArrayPtr(h, id, 0))
            out.assign(v, v + n);
        return out;
    };
    const std::vector<double> flow = row(250), total = row(251);
    ASSERT_GE(total.size(), 4u);
    EXPECT_EQ(std::vector<double>(total.begin() + 1, total.begin() + 4), (std::vector<double>{5, 5, 8}));
    EXPECT_EQ(std::vector<double>(flow.begin() + 1, flow.begin() + 4), (std::vector<double>{5, 0, 3}));
    const std::vector<double> small = row(255);
    ASSERT_GE(small.size(), 4u);
    EXPECT_EQ(small[3], -4);  // carried forward from 09:31

    // A push of 349 at 09:33 replaces that minute's figure.
    CDecodedPacket push;
    AddQuote(push, "600000.SH", {{1, 20261204}, {2, 93320}, {349, 11}});
    Store(push, 64);
    EXPECT_EQ(row(251)[3], 11);
    // No table of the kind: no row.
    EXPECT_TRUE(row(256).empty());
}

// No bar answer carries a previous close: row 4 is the close of the bar
// before; a first day bar takes its issue price on its listing day (its open
// without one) or the latest quote's previous close on the day under way,
// else nothing; a first minute bar its own open.
TEST_F(DataItemTest, ThePreviousCloseIsTheCloseOfTheBarBefore) {
    int32_t h = MakeItem("600000.SH");
    CDecodedPacket p;
    // ids: date, low, high, close, open, volume, amount
    AddTable(p, "600000.SH", 2, 10, {1, 7, 6, 3, 5, 8, 59},
             {{20261201, 9.0, 11.0, 10.0, 9.5, 100, 1000},
              {20261202, 9.8, 10.9, 10.2, 10.0, 200, 2000},
              {20261204, 10.1, 10.8, 10.5, 10.2, 300, 3000}});
    AddTable(p, "600000.SH", 2, 3, {1, 2, 7, 6, 3, 5, 8, 59},
             {{20261204, 93500, 10, 10.3, 10.2, 10.1, 5, 50}, {20261204, 94000, 10.1, 10.4, 10.3, 10.2, 5, 50}});
    Store(p, 21);
    EXPECT_EQ(api.GetCycleLength(h, 4, 0), 3);
    const double* prev = api.GetCycleArrayPtr(h, 4, 0);
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(std::vector<double>(prev, prev + 3), (std::vector<double>{0, 10.0, 10.2}));
    double v = 0;
    api.GetCycleData(h, 4, 2, &v, 0);
    EXPECT_DOUBLE_EQ(v, 10.2);
    api.SetCycleType(h, 1125);  // five-minute bars
    prev = api.GetCycleArrayPtr(h, 4, 0);
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(std::vector<double>(prev, prev + 2), (std::vector<double>{10.1, 10.2}));

    // The first day bar, one bar dated 2026-12-04 (open 10.0).
    struct Case {
        const char* code;
        int32_t listing;
        double issue;
        int32_t quoteDate;  // 0: no quote
        double quotePrev;
        double first;
    } cases[] = {
        {"600001.SH", 20261204, 8.8, 0, 0, 8.8},           // listed that day
        {"600002.SH", 20261204, 0, 0, 0, 10.0},            // listed without an issue price: its open
        {"600003.SH", 20261201, 8.8, 20261204, 9.9, 9.9},  // listed before: the day under way's quote
        {"600004.SH", 0, 0, 20261203, 9.9, 0},             // a quote of another day
        {"600005.SH", 0, 0, 0, 0, 0},                      // nothing known
    };
    for (const Case& c : cases) {
        const int32_t item = MakeItem(c.code);
        TStockTypePro type{};
        type.listingDate = c.listing;
        type.issuePrice = c.issue;
        api.SetStockTypePro(item, &type);
        CDecodedPacket bars;
        AddTable(bars, c.code, 2, 10, {1, 7, 6, 3, 5, 8, 59}, {{20261204, 9.8, 10.5, 10.3, 10.0, 100, 1000}});
        Store(bars, 21);
        if (c.quoteDate != 0) {
            CDecodedPacket q;
            AddQuote(q, c.code, {{1, c.quoteDate}, {4, c.quotePrev}});
            Store(q, 64);
        }
        api.GetCycleData(item, 4, 0, &v, 0);
        EXPECT_DOUBLE_EQ(v, c.first) << c.code;
    }
}

// Day bars of the quote layer's K-line cache, one per date.
hqcalc::TZrStockHistoryQuote CacheBars(std::initializer_list<int32_t> dates) {
    hqcalc::TZrStockHistoryQuote out;
    for (int32_t d : dates)
        out.push_back({static_cast<double>(d), 10, 11, 9, 10.5, 1000, 100, 0, 0});
    return out;
}

TEST_F(DataItemTest, LocalKLineDatesAndFlagsComeFromTheKLineCache) {
    const auto folder = hqcalc::HistoryQuoteFolder(platform::paths::dataDir(), "", 1120);
    auto write = [&](std::initializer_list<int32_t> dates) {
        hqcalc::WriteHistoryQuoteFile(folder, "600000.SH", CacheBars(dates));
    };
    auto today = [&](int32_t date) {
        CDecodedPacket q;
        AddQuote(q, "600000.SH", {{1, date}});
        Store(q, 64);
    };
    auto listed = [&](int32_t h, int32_t date) {
        TStockTypePro type{};
        type.listingDate = date;
        api.SetStockTypePro(h, &type);
    };
    const int32_t h = MakeItem("600000.SH");
    EXPECT_EQ(api.GetLocalKLineDate(h, 1), 0);

    // Friday 2026-12-04 is under way: its bar in the cache is not complete;
    // the cache reaches Thursday, the last weekday before it.
    write({20261123, 20261130, 20261203, 20261204});
    EXPECT_EQ(api.GetLocalKLineDate(h, 1), 20261123);
    EXPECT_EQ(api.GetLocalKLineDate(h, 0), 20261204);  // no trading day known yet
    EXPECT_EQ(api.GetLocalKLineStatus(h, 0), 0);
    today(20261204);
    EXPECT_EQ(api.GetLocalKLineDate(h, 0), 20261203);
    EXPECT_EQ(api.GetLocalKLineStatus(h, 0), 1);
    today(20261207);  // Monday: Friday's bar is complete and the last weekday's
    EXPECT_EQ(api.GetLocalKLineDate(h, 0), 20261204);
    EXPECT_EQ(api.GetLocalKLineStatus(h, 0), 1);
    write({20261123, 20261203});  // the file is read again once it changes
    EXPECT_EQ(api.GetLocalKLineDate(h, 0), 20261203);
    EXPECT_EQ(api.GetLocalKLineStatus(h, 0), 0);  // Friday is missing

    // The oldest part is complete when the cache starts at the listing date.
    struct Case {
        int32_t listing;
        uint8_t old;
    };
    for (const Case& c : std::initializer_list<Case>{{20261123, 1}, {20261125, 1}, {20261120, 0}, {0, 0}}) {
        listed(h, c.listing);
        EXPECT_EQ(api.GetLocalKLineStatus(h, 1), c.old) << c.listing;
    }

    // Day bars received from the server count as local K-lines too.
    CDecodedPacket p;
    AddTable(p, "600000.SH", 2, 10, {1, 7, 6, 3, 5, 8, 59},
             {{20261120, 9.0, 11.0, 10.0, 9.5, 100, 1000}, {20261205, 9.8, 10.9, 10.2, 10.0, 200, 2000}});
    Store(p, 21);
    EXPECT_EQ(api.GetLocalKLineDate(h, 1), 20261120);
    EXPECT_EQ(api.GetLocalKLineDate(h, 0), 20261205);

    // A stock type with a history folder of its own keeps its cache there;
    // the latest save of the code is the one that counts.
    const int32_t index = MakeItem("000001.SH");
    hqcalc::WriteHistoryQuoteFile(hqcalc::HistoryQuoteFolder(platform::paths::dataDir(), "index", 1120), "000001.SH",
                                  CacheBars({20261130, 20261201}));
    EXPECT_EQ(api.GetLocalKLineDate(index, 1), 20261130);
    const auto stockFile = folder / "000001.SH";
    hqcalc::WriteHistoryQuoteFile(folder, "000001.SH", CacheBars({20261101, 20261102}));
    std::filesystem::last_write_time(stockFile, std::filesystem::last_write_time(stockFile) - std::chrono::hours(1));
    EXPECT_EQ(api.GetLocalKLineDate(index, 1), 20261130);
    std::filesystem::last_write_time(stockFile, std::filesystem::last_write_time(stockFile) + std::chrono::hours(2));
    EXPECT_EQ(api.GetLocalKLineDate(index, 1), 20261101);

    // A cache with a wrong magic or of another code counts for nothing.
    const int32_t other = MakeItem("600004.SH");
    user.write("data/HQ/stock/Day/600004.SH", "ZELM11" + std::string(72, '\1'));
    EXPECT_EQ(api.GetLocalKLineDate(other, 1), 0);
    EXPECT_EQ(api.GetLocalKLineStatus(other, 0), 0);
}

// A bar answer with the server's word on its completeness (-1: none).
void AddStatedBars(CDecodedPacket& p, int32_t period, const std::vector<std::vector<double>>& rows, int newest,
                   int oldest) {
    const bool minutes = period != 10;
    AddTable(p, "600000.SH", 2, period,
             minutes ? std::vector<int32_t>{1, 2, 7, 6, 3, 5, 8, 59} : std::vector<int32_t>{1, 7, 6, 3, 5, 8, 59},
             rows);
    CDataTable* t = p.tables.first;
    while (t->next)
        t = t->next;
    for (auto [id, flag] : {std::pair{kHistoryStatusNewField, newest}, std::pair{kHistoryStatusOldField, oldest}})
        if (flag >= 0) {
            CFieldValue v;
            SetFieldValue(v, id, flag, 0);
            ASSERT_TRUE(t->AppendExtraValue(v));
            v.Free();
        }
}

// The server says when an answer reaches the newest and the oldest bar it
// holds; the item's flags for its cycle follow that, not an empty answer.
// The day cache's own rule answers for day bars only: a minute chart with a
// complete day cache still asks for its minutes.
TEST_F(DataItemTest, TheServersWordCompletesTheBarsOfTheCycle) {
    const int32_t h = MakeItem("600000.SH");
    hqcalc::WriteHistoryQuoteFile(hqcalc::HistoryQuoteFolder(platform::paths::dataDir(), "", 1120), "600000.SH",
                                  CacheBars({20261123, 20261203}));
    TStockTypePro type{};
    type.listingDate = 20261123;
    api.SetStockTypePro(h, &type);
    CDecodedPacket today;
    AddQuote(today, "600000.SH", {{1, 20261204}});
    Store(today, 64);
    ASSERT_EQ(api.GetLocalKLineStatus(h, 0), 1);  // the cache's rule, on day bars
    ASSERT_EQ(api.GetLocalKLineStatus(h, 1), 1);

    api.SetCycleType(h, 1124);
    const auto flags = [&] { return std::pair{api.GetLocalKLineStatus(h, 0), api.GetLocalKLineStatus(h, 1)}; };
    EXPECT_EQ(flags(), (std::pair<uint8_t, uint8_t>(0, 0)));
    struct Step {
        const char* what;
        std::vector<std::vector<double>> rows;
        int newest, oldest;
        std::pair<uint8_t, uint8_t> after;
    };
    const std::vector<std::vector<double>> bars = {{20261204, 93100, 9.9, 10.1, 10.0, 10.0, 5, 50}};
    for (const Step& s : std::initializer_list<Step>{
             {"an answer without the server's word", bars, -1, -1, {0, 0}},
             {"the newest bars", bars, 1, 0, {1, 0}},
             {"a holiday inside the history: no bar, not the oldest", {}, 1, 0, {1, 0}},
             {"the span before the first bar: no bar, nothing older", {}, 1, 1, {1, 1}},
             {"a later answer keeps the oldest reached", bars, 1, 0, {1, 1}},
             {"the newest part is the last answer's", bars, 0, 0, {0, 1}},
         }) {
        CDecodedPacket p;
        AddStatedBars(p, 2, s.rows, s.newest, s.oldest);
        Store(p, 21);
        EXPECT_EQ(flags(), s.after) << s.what;
    }
    // Another period has a word of its own.
    api.SetCycleType(h, 1125);
    EXPECT_EQ(flags(), (std::pair<uint8_t, uint8_t>(0, 0)));

    // Week bars are the day bars': the server's word on those counts.
    const int32_t fresh = MakeItem("600004.SH");
    api.SetCycleType(fresh, 1121);
    CDecodedPacket days;
    AddTable(days, "600004.SH", 2, 10, {1, 7, 6, 3, 5, 8, 59}, {{20261204, 9.8, 10.9, 10.2, 10.0, 200, 2000}});
    for (uint16_t id : {kHistoryStatusNewField, kHistoryStatusOldField}) {
        CFieldValue v;
        SetFieldValue(v, id, 1, 0);
        ASSERT_TRUE(days.tables.first->AppendExtraValue(v));
    }
    Store(days, 21);
    EXPECT_EQ(api.GetLocalKLineStatus(fresh, 0), 1);
    EXPECT_EQ(api.GetLocalKLineStatus(fresh, 1), 1);
}

TEST_F(DataItemTest, OrderQueuesRestoreRecordsAndAlerts) {
    int32_t h = MakeItem("600000.SH");
    CDecodedPacket p;
    AddQueue(p, "600000.SH", 1, {{10.0, 7, {100, 200}}, {9.99, 3, {50}}});
    // restore rows: TradeIndex, TradeSide, TradeQty, TradePrice, BidIndexRef, BidVol, OfferIndexRef, OfferVol,
    // BuyTradeFlag, SellTradeFlag
    AddTable(p, "600000.SH", 12, 0, {342, 334, 332, 333, 335, 336, 337, 338, 339, 348},
             {{1, 1, 500, 1000, 11, 500, 12, 800, 1, 0}, {2, 2, 300, 999, 13, 300, 12, 800, 0, 2}});
    AddTable(p, "600000.SH", 10, 0, {331, 330}, {{1, 5}, {2, 6}, {3, 7}, {4, 8}});
    AddSignal(p, "600000.SH", 7, 93000, 1.5);
    AddSignal(p, "600000.SH", 8, 93100, 2.5);
    AddSignal(p, "600000.SH", 7, 93200, 3.5);
    Store(p, 21);

    EXPECT_EQ(api.GetBABConsignCount(h, 10.0, 1, 1), 2);
    EXPECT_EQ(api.GetBABConsignCount(h, 10.0, 1, 2), 7);
    EXPECT_EQ(api.GetBABConsignCount(h, 10.0, 2, 1), 0);
    const TZrConsignCountItem* order = api.GetConsignItem(h, 10.0, 1, 1);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->count, 200);
    EXPECT_EQ(api.GetConsignItem(h, 10.0, 1, 2), nullptr);
    EXPECT_EQ(api.GetConsignItem(h, 10.5, 1, 0), nullptr);

    EXPECT_EQ(api.GetCycleLength(h, 289, 0), 2);
    const TZrHQRestoreDataItem* r = api.GetDataRestoreData(h, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->TradeIndex, 2);
    EXPECT_EQ(r->TradeSide, 2);
    EXPECT_EQ(r->TradePrice, 999);
    EXPECT_EQ(r->SellTradeFlag, 2);
    EXPECT_EQ(api.GetDataRestoreData(h, 2), nullptr);
    EXPECT_EQ(api.GetTransactionLength(h, 240, 1, 2), 2);
    EXPECT_EQ(api.GetTransactionLength(h, 240, 2, 100), 2);
    EXPECT_EQ(api.GetTransactionLength(h, 240, 5, 1), 0);
    EXPECT_EQ(api.GetTransactionLength(h, 289, 0, 9), 2);

    EXPECT_EQ(api.GetCountByID(h, 7), 2);
    const TZrShortSmartItem* s = api.GetSingleIDData(h, 7, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->time, 93200);
    EXPECT_DOUBLE_EQ(s->values[0], 3.5);
    EXPECT_EQ(api.GetShortSmartData(h, 1)->eventId, 8);
    int32_t only8[] = {8};
    api.SetSSFilter(h, 1, only8, 1);
    ASSERT_NE(api.GetShortSmartData(h, 0), nullptr);
    EXPECT_EQ(api.GetShortSmartData(h, 0)->eventId, 8);
    EXPECT_EQ(api.GetShortSmartData(h, 1), nullptr);
}

// The alert list of the market-wide item: the day's history first, then the
// signals pushed since, both filtered by event id; its row (274) counts them
// as last prepared, so that a length and the entries read after it agree.
TEST_F(DataItemTest, TheMarketWideItemListsTheHistoryThenThePushedAlerts) {
    const int32_t h = MakeItem("881001.ZL");
    EXPECT_EQ(api.GetCycleLength(h, 274, 0), 0);
    CDecodedPacket history;
    AddSignalHistory(history, "881001.ZL",
                     {{20261201, 93100, 15, "600004.SH", 7.1, 2.5, 0.9},
                      {20261201, 93200, 16, "000002.SZ", 20.0, -1.5, -1.1},
                      {20261201, 93300, 15, "600000.SH", 10.5, 1.2, 0.8}});
    Store(history, 21);
    int32_t kinds[] = {15, 16};
    api.SetSSFilter(h, 1, kinds, 2);
    EXPECT_EQ(api.Prepare(h, 274, 0, 0, nullptr, 0, 0), 3);
    EXPECT_EQ(api.GetCycleLength(h, 274, 0), 3);
    ASSERT_NE(api.GetShortSmartData(h, 0), nullptr);
    EXPECT_STREQ(api.GetShortSmartData(h, 0)->code, "600004.SH");
    EXPECT_DOUBLE_EQ(api.GetShortSmartData(h, 1)->values[2], -1.1);

    CDecodedPacket push;
    AddQuote(push, "881001.ZL", {{155, 0}});
    AddSignal(push, "601398.SH", 16, 93400, 4.9);
    Store(push, 64);
    EXPECT_EQ(api.GetCycleLength(h, 274, 0), 3);  // until prepared again
    EXPECT_EQ(api.Prepare(h, 274, 0, 0, nullptr, 0, 0), 4);
    ASSERT_NE(api.GetShortSmartData(h, 3), nullptr);
    EXPECT_STREQ(api.GetShortSmartData(h, 3)->code, "601398.SH");
    EXPECT_EQ(api.GetShortSmartData(h, 4), nullptr);

    EXPECT_EQ(api.GetCountByID(h, 16), 2);
    ASSERT_NE(api.GetSingleIDData(h, 16, 0), nullptr);
    EXPECT_STREQ(api.GetSingleIDData(h, 16, 0)->code, "000002.SZ");
    EXPECT_STREQ(api.GetSingleIDData(h, 16, 1)->code, "601398.SH");
    EXPECT_EQ(api.GetSingleIDData(h, 16, 2), nullptr);

    api.SetSSFilter(h, 1, kinds + 1, 1);  // the falls only
    EXPECT_EQ(api.GetCycleLength(h, 274, 0), 2);
    EXPECT_EQ(api.GetShortSmartData(h, 1)->time, 93400);
}

TEST_F(DataItemTest, ItemStateSetters) {
    int32_t h = MakeItem("600000.SH");
    api.SetSuspention(h, 1);
    EXPECT_EQ(api.IsSuspention(h), 1);
    TStockTypePro type{};
    type.stockTypeId = 5;
    std::memcpy(type.marketSuffix, ".SH", 3);
    type.issuePrice = 3.5;
    api.SetStockTypePro(h, &type);
    const TStockTypePro& kept = api.manager().FindSecurity(h)->stockType();
    EXPECT_EQ(kept.stockTypeId, 5);
    EXPECT_STREQ(kept.marketSuffix, ".SH");
    EXPECT_EQ(kept.issuePrice, 3.5);
    api.SetStockTypePro(h, nullptr);
    EXPECT_EQ(api.manager().FindSecurity(h)->stockType().stockTypeId, 5);
    EXPECT_EQ(api.GetLocalKLineStatus(h, 0), 0);  // no K-line cache
}

TEST(DataGlobalsTest, OneInstanceEachMadeOnFirstUse) {
    EXPECT_EQ(GetWorldClock(), GetWorldClock());
    EXPECT_EQ(GetIndicaParam(), GetIndicaParam());
    EXPECT_EQ(GetLocalStoreManager(), GetLocalStoreManager());
    EXPECT_EQ(GetIndicaCalc()->engine().IndicaParam(), &GetIndicaParam()->params());
    DataItemApi* api = GetDataItemApi();
    ASSERT_EQ(api, GetDataItemApi());
    int32_t h = api->CreateTavroDataItem();
    EXPECT_GE(h, 1);
    EXPECT_EQ(api->DestoryTavroDataItem(h), 0);
}

TEST(DateTimeTest, EncodeAndSplitDates) {
    struct Case {
        int32_t date, time;
        double expected;
    } cases[] = {
        {18991230, 0, 0}, {19700101, 0, 25569}, {20000229, 120000, 36585.5}, {20261201, 0, 46357},
        {20260230, 0, 0},  // no such day
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.date, c.time), c.expected) << c.date;
        if (c.expected != 0) {
            EXPECT_EQ(DateOfDateTime(c.expected), c.date);
        }
    }
    EXPECT_EQ(DateOfDateTime(std::nan("")), 0);
    EXPECT_EQ(DateOfDateTime(1e300), 0);
}

}  // namespace

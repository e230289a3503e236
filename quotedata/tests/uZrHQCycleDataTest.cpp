/*
 * Checks how K-line data is kept, cached and dropped, first on the cycle data object alone and
 * then through the security object that holds it. The first fixture builds objects on one shared
 * folder, so a later object can read what an earlier one saved on a cycle change or in its
 * destructor; inner scopes set when that happens. The second fixture adds a store of live quote
 * items and a security map, and follows a code change and a new trading day through both halves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "hqcalc/LocalQuoteFiles.h"
#include "hqcalc/TradingPeriods.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/tests/RealTimeFixture.h"
#include "quotedata/uZrHQCycleData.h"
#include "quotedata/uZrHQSecurity.h"

namespace quotedata::test {
namespace {

// Values go in as doubles, dates too: 20240102 is stored as 20240102.0.
hqcalc::TTavroLine line(int id, std::initializer_list<double> values) {
    hqcalc::TTavroLine l;
    l.FItemID = id;
    for (double v : values)
        l.FValueArray.emplace_back(v);
    return l;
}

// One history entry of kind 2 with day bars for three dates in a row. Item 1 carries the dates,
// and every other line has one value per date in the same order, so position 0 of each line
// belongs to 20240102.
hqcalc::TZrTavroData threeDays(const std::string& code) {
    hqcalc::TTavroHisData e;
    e.FZelmCode = code;
    e.FHisType = 2;
    e.FPeriod = hqcalc::ptDay;
    e.FLineSet = {line(1, {20240102, 20240103, 20240104}),
                  line(5, {10, 11, 12}),
                  line(6, {11, 12, 13}),
                  line(7, {9, 10, 11}),
                  line(3, {10.5, 11.5, 12.5}),
                  line(8, {100, 100, 100}),
                  line(59, {1000, 1100, 1200})};
    hqcalc::TZrTavroData d;
    d.FHisData.push_back(e);
    return d;
}

// The engine and the parameters are fixture members handed over by address. Objects from Make are
// locals of the test body, so they go before the members they point to.
class CycleDataCacheTest : public QuoteDataTest {
protected:
    std::unique_ptr<TZrHQCycleDataImpl> Make() {
        engine.SetIndicaParam(&params);
        auto c = std::make_unique<TZrHQCycleDataImpl>(dir / "user/data", &engine, &params, 600);
        // The facts are the same for whatever code is asked. They are set before SetSecurityID, so
        // the code never arrives without a source for them.
        c->SetSecurityFactsProc([](const std::string&) {
            TCycleSecurityFacts f;
            f.found = true;
            f.stockType = "A";
            f.exchange = ".SH";
            f.hisDir = "stock";
            return f;
        });
        c->SetSecurityID("600000.SH");
        return c;
    }
    hqcalc::TZrIndicaParams params;
    hqcalc::TZrStaticIndicaCalcEngine engine;
};

TEST_F(CycleDataCacheTest, DayHistoryIsKeptInTheCacheAcrossObjects) {
    {
        auto c = Make();
        ASSERT_TRUE(c->SetData(threeDays("600000.SH"), 0));
        // The length counts bars: three dates give 3. The three dates lie in one calendar week,
        // Tuesday to Thursday, which is why the week cycle below gives 1.
        EXPECT_EQ(c->Calc().Length(), 3);
        // Week bars are never written.
        c->SetCycleType(hqcalc::ctWeek);
        EXPECT_FALSE(c->SaveHistoryData());
        EXPECT_EQ(c->Calc().Length(), 1);  // read back from the day cache and grouped
    }
    // A new object on the same folder gets no SetData, so its three bars can come only from the
    // file the first object left.
    auto c = Make();
    EXPECT_TRUE(c->RefreshHistoryData());
    EXPECT_EQ(c->Calc().Length(), 3);
    EXPECT_EQ(c->Calc().GetHistoryDataStartDate(), "20240102");
    // Clearing has to empty the bars in memory as well as remove the file, so both are checked.
    EXPECT_TRUE(c->ClearLocalData(true));
    EXPECT_EQ(c->Calc().Length(), 0);
    EXPECT_FALSE(std::filesystem::exists(c->GetHistoricalDataPath(hqcalc::ctDay) / "600000.SH"));
}

TEST_F(CycleDataCacheTest, SaveFailuresOnCycleChangeAndClosingAreLoggedNotThrown) {
    // A file where the cache folder belongs makes every save fail.
    dir.write("user/data/HQ", "not a folder");
    {
        auto c = Make();
        ASSERT_TRUE(c->SetData(threeDays("600000.SH"), 0));
        // A direct save lets the exception out to the caller. The cycle change and the destructor
        // make the same attempt but must swallow it, since a throw from a destructor would end the
        // program.
        EXPECT_THROW(c->SaveHistoryData(), std::exception);
        EXPECT_NO_THROW(c->SetCycleType(hqcalc::ct5Min));
        EXPECT_EQ(c->GetCycleType(), hqcalc::ct5Min);
        EXPECT_NO_THROW(c->SetCycleType(hqcalc::ctDay));
        // The bars are delivered again on the day cycle so that the destructor has something to
        // save; without them its log line would not be due.
        ASSERT_TRUE(c->SetData(threeDays("600000.SH"), 0));
    }  // the destructor's save fails too
    // Read after the inner scope, because the closing message is written only when the object is
    // destroyed.
    const std::string log = AppLogText();
    EXPECT_NE(log.find("not saved on a cycle change"), std::string::npos);
    EXPECT_NE(log.find("not saved on closing"), std::string::npos);
}

// The status of every entry of the package that is the code's, whatever
// its kind, the last one winning; another code's entries and kinds the
// object does not take leave it. A cycle change starts over.
TEST_F(CycleDataCacheTest, TheHistoryStatusIsTheLastMatchingEntrysOfThePackage) {
    // One object serves all the cases, so each starts from the status the one before left and
    // their order matters.
    auto c = Make();
    EXPECT_TRUE(c->GetHisLocalDataNew());
    EXPECT_FALSE(c->GetHisLocalDataOld());
    // Starts from the day bars of the code and overwrites just the kind, the period and the two
    // status numbers.
    const auto entry = [](const char* code, std::uint8_t kind, std::uint8_t period, int statusNew, int statusOld) {
        hqcalc::TTavroHisData e = threeDays(code).FHisData[0];
        e.FHisType = kind;
        e.FPeriod = period;
        e.FStatusNew = statusNew;
        e.FStatusOld = statusOld;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<hqcalc::TTavroHisData> entries;
        bool statusNew, statusOld;
    };
    // The rows that must change nothing carry 0 and 0 while the status stands at true and true, so
    // a wrongly taken entry would show. In the row of two entries, 1 and 0 come first and 1 and 1
    // last, and the old status ends true.
    for (const Case& k : std::initializer_list<Case>{
             {"day bars", {entry("600000.SH", 2, hqcalc::ptDay, 1, 1)}, true, true},
             {"another code's", {entry("600004.SH", 2, hqcalc::ptDay, 0, 0)}, true, true},
             {"minutes of another cycle count", {entry("600000.SH", 2, hqcalc::pt5m, 0, 1)}, false, true},
             {"the last entry wins",
              {entry("600000.SH", 2, hqcalc::ptDay, 1, 0), entry("600000.SH", 8, 0, 1, 1)},
              true,
              true},
             {"a kind not taken leaves it", {entry("600000.SH", 3, hqcalc::ptDay, 0, 0)}, true, true},
             {"circulation changes count", {entry("600000.SH", 6, hqcalc::ptDay, 0, 0)}, false, false},
         }) {
        hqcalc::TZrTavroData d;
        d.FHisData = k.entries;
        c->SetData(d, 0);
        EXPECT_EQ(c->GetHisLocalDataNew(), k.statusNew) << k.what;
        EXPECT_EQ(c->GetHisLocalDataOld(), k.statusOld) << k.what;
    }
    // The last case left both false, so the new status turning true shows the reset.
    c->SetCycleType(1124);
    EXPECT_TRUE(c->GetHisLocalDataNew());
    EXPECT_FALSE(c->GetHisLocalDataOld());
}

TEST_F(CycleDataCacheTest, WithoutADataFolderThereIsNoCache) {
    engine.SetIndicaParam(&params);
    // Noted beforehand, because a folder of that name may already be in the working directory; the
    // test compares before and after instead of demanding that there is none.
    const bool hadFolder = std::filesystem::exists("HQ");
    {
        // Built directly with an empty path, as Make always passes a folder. Clearing still
        // reports success and empties the bars, while saving and reading report false.
        TZrHQCycleDataImpl c({}, &engine, &params, 600);
        c.SetSecurityID("600000.SH");
        ASSERT_TRUE(c.SetData(threeDays("600000.SH"), 0));
        EXPECT_FALSE(c.SaveHistoryData());
        EXPECT_FALSE(c.ReadHistoryData());
        EXPECT_TRUE(c.ClearLocalData(true));
        EXPECT_EQ(c.Calc().Length(), 0);
    }                                                     // closing saves nothing either
    EXPECT_EQ(std::filesystem::exists("HQ"), hadFolder);  // never the working folder
}

TEST_F(CycleDataCacheTest, FamilyRowsNeedEitherTextOfTheirRight) {
    auto c = Make();
    // With no rights check set, row 83 is refused, while row 10 needs no right and passes.
    EXPECT_FALSE(c->IsAuthorize(83));
    EXPECT_TRUE(c->IsAuthorize(10));
    // Grants two texts and refuses the rest: 92 and 96 pass, 90 and 85 do not.
    c->SetRightProc([](const std::string& r) { return r == "F_VALUATIONINDEX" || r == "4014"; });
    EXPECT_FALSE(c->IsAuthorize(90));
    EXPECT_TRUE(c->IsAuthorize(92));
    EXPECT_TRUE(c->IsAuthorize(96));
    EXPECT_FALSE(c->IsAuthorize(85));
}

// A live quote carrying the given items.
hqcalc::TZrTavroData live(std::vector<std::pair<int, double>> items, const std::string& code = "600000.SH") {
    // Ids and values are pushed in pairs, so both arrays have the same length and position i of
    // one belongs to position i of the other.
    hqcalc::TTavroQuoteData q;
    q.FZelmCode = code;
    for (const auto& [id, v] : items) {
        q.FItemArray.push_back(id);
        q.FValueArray.emplace_back(v);
    }
    hqcalc::TZrTavroData d;
    d.FQuoteData.push_back(q);
    return d;
}

// The security object gets the map and the store before a test gives it a code, so both are there
// when the code is looked up.
class BaseSecurityKLineTest : public RealTimeTest {
protected:
    std::unique_ptr<TZrHQBaseSecurity> Make() {
        engine.SetIndicaParam(&params);
        auto s =
            std::make_unique<TZrHQBaseSecurity>(nullptr, TCycleDataServices{dir / "user/data", &engine, &params, 600});
        s->SetHQSecurityManager(map.get());
        s->SetGlobalRealTimeData(store.get());
        return s;
    }
    hqcalc::TZrIndicaParams params;
    hqcalc::TZrStaticIndicaCalcEngine engine;
    ZrPtr<ShMap> map = zrMake<ShMap>();
};

TEST_F(BaseSecurityKLineTest, TheCodeDecidesWhetherTheCycleDataStays) {
    auto s = Make();
    s->SetSecurityID("600000.SH");
    // The reference is taken once and used across the code changes below: the security object
    // keeps the same cycle data object and only its content changes.
    TZrHQCycleDataImpl& k = s->GetHQCycleData();
    EXPECT_EQ(&k, &s->GetHQHistoryData());
    s->SetData(threeDays("600000.SH"), 0);
    k.Calc().SetAFInfoList({{20240103, 2.0, "送股"}});
    ASSERT_EQ(k.Calc().Length(), 3);
    // The map's history folder names the cache.
    EXPECT_EQ(k.GetHistoricalDataPath(hqcalc::ctDay).parent_path().filename(), "stock");

    // Another object of the code takes the ex-rights entries from the pool's first.
    THQDataPool pool;
    ASSERT_TRUE(pool.AddData("600000.SH", s.get()));
    auto other = Make();
    other->SetDataPool(&pool);
    other->SetSecurityID("600000.sh");
    EXPECT_EQ(other->GetHQCycleData().Calc().AFInfoList().size(), 1u);
    pool.RemoveDataObject("600000.SH", s.get());

    // Only the letter case differs, so this is the same code and the bars and ex-rights entries
    // stay. The next change is to another code and must drop both.
    s->SetSecurityID("600000.sh");
    EXPECT_EQ(k.GetSecurityID(), "600000.SH");
    EXPECT_EQ(k.Calc().Length(), 3);
    EXPECT_EQ(k.Calc().AFInfoList().size(), 1u);
    s->SetSecurityID("600001.SH");
    EXPECT_EQ(k.GetSecurityID(), "600001.SH");
    EXPECT_EQ(k.Calc().Length(), 0);
    EXPECT_TRUE(k.Calc().AFInfoList().empty());
    EXPECT_TRUE(k.Calc().HistoryQuote().DateTime.empty());

    // The family rows ask the object's rights check.
    EXPECT_FALSE(k.IsAuthorize(83));
    s->SetFunctionRightProc([](const std::string& r) { return r == "4011"; });
    EXPECT_TRUE(k.IsAuthorize(83));
}

TEST_F(BaseSecurityKLineTest, ANewTradingDayClearsTheStoresItem) {
    // The code is set before the item is added, because the store files an item under the code it
    // has at that moment.
    auto add = [&](const std::string& code) {
        ZrPtr<IRealTimeItem> item = store->CreateRealTimeItem();
        item->SetSecurityID(code);
        store->AddRealTimeItem(item.get());
        return item;
    };
    ZrPtr<IRealTimeItem> item = add("600000.SH"), other = add("600001.SH");
    auto s = Make();
    s->SetSecurityID("600000.SH");
    // Straight to the K-line half (the real-time half has a day rule of its
    // own), after the store, as the request service delivers.
    TZrHQCycleDataImpl& k = s->GetHQCycleData();
    // Every code delivered must already have an item in the store, as the result of the lookup is
    // used without a check.
    auto deliver = [&](const hqcalc::TZrTavroData& d) {
        for (const hqcalc::TTavroQuoteData& q : d.FQuoteData)
            store->GetRealTimeItem(q.FZelmCode)->SetRealTimeData(q);
        k.SetData(d, 0);
    };
    // Item 1 is the live quote's date; 15 a value of the day.
    deliver(live({{1, 20240104}, {15, 12.5}}));
    deliver(live({{1, 20240104}}));  // a date alone, but the same day
    EXPECT_EQ(item->GetDoubleDataByID(15), 12.5);
    deliver(live({{1, 20240105}}));  // a later date alone starts a new day
    EXPECT_TRUE(item->IsNullByID(15));

    // After a code change the new code's item is the one cleared.
    s->SetSecurityID("600001.SH");
    // Fills item 15 of the first code again after the day change cleared it. The later date for
    // 600001.SH must then clear only that code's value: 7 goes and 12.5 stays.
    deliver(live({{1, 20240105}, {15, 12.5}}));
    deliver(live({{1, 20240105}, {15, 7}}, "600001.SH"));
    deliver(live({{1, 20240108}}, "600001.SH"));
    EXPECT_TRUE(other->IsNullByID(15));
    EXPECT_EQ(item->GetDoubleDataByID(15), 12.5);
}

}  // namespace
}  // namespace quotedata::test

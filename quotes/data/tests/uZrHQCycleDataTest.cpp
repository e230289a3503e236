/*
 * Checks how the cycle data cache stores day bars on disk, reads them back and reports failed
 * saves, and how it decides which indicators are authorized. The fixture builds cache objects over
 * one temporary folder, so a second object can find what the first one saved. Scopes inside the
 * tests matter, because the destructor saves as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "hqcalc/LocalQuoteFiles.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"
#include "quotes/data/tests/QuoteFixture.h"
#include "quotes/data/uZrHQCycleData.h"

namespace quotes::data::test {
namespace {

// Turns plain numbers into the engine's value type, one value per bar in date order.
hqcalc::TTavroLine line(int id, std::initializer_list<double> values) {
    hqcalc::TTavroLine l;
    l.FItemID = id;
    for (double v : values)
        l.FValueArray.emplace_back(v);
    return l;
}

// Each line holds one item's values for the same three days, so position i in every line belongs
// to the date at position i of item 1. All lines must therefore have equal length.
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

class CycleDataCacheTest : public QuoteDataTest {
protected:
    // The facts procedure is installed before the code is set, so a lookup made while setting it
    // can be answered.
    std::unique_ptr<TZrHQCycleDataImpl> Make() {
        engine.SetIndicaParam(&params);
        auto c = std::make_unique<TZrHQCycleDataImpl>(dir / "user/data", &engine, &params, 600);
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
    // Declared before the engine, which keeps a pointer to it and so must be destroyed first.
    hqcalc::TZrIndicaParams params;
    hqcalc::TZrStaticIndicaCalcEngine engine;
};

TEST_F(CycleDataCacheTest, DayHistoryIsKeptInTheCacheAcrossObjects) {
    {
        // January 2 to 4, 2024 fall in one week, so the three day bars group into a single week
        // bar.
        auto c = Make();
        ASSERT_TRUE(c->SetData(threeDays("600000.SH"), 0));
        EXPECT_EQ(c->Calc().Length(), 3);
        // Week bars are never written.
        c->SetCycleType(hqcalc::ctWeek);
        EXPECT_FALSE(c->SaveHistoryData());
        EXPECT_EQ(c->Calc().Length(), 1);  // read back from the day cache and grouped
    }
    auto c = Make();
    EXPECT_TRUE(c->RefreshHistoryData());
    EXPECT_EQ(c->Calc().Length(), 3);
    EXPECT_EQ(c->Calc().GetHistoryDataStartDate(), "20240102");
    EXPECT_TRUE(c->ClearLocalData(true));
    EXPECT_EQ(c->Calc().Length(), 0);
    EXPECT_FALSE(std::filesystem::exists(c->GetHistoricalDataPath(hqcalc::ctDay) / "600000.SH"));
}

// An explicit save reports its failure by throwing, while a cycle change still switches and only
// logs it.
TEST_F(CycleDataCacheTest, SaveFailuresOnCycleChangeAndClosingAreLoggedNotThrown) {
    // A file where the cache folder belongs makes every save fail.
    dir.write("user/data/HQ", "not a folder");
    {
        auto c = Make();
        ASSERT_TRUE(c->SetData(threeDays("600000.SH"), 0));
        EXPECT_THROW(c->SaveHistoryData(), std::exception);
        EXPECT_NO_THROW(c->SetCycleType(hqcalc::ct5Min));
        EXPECT_EQ(c->GetCycleType(), hqcalc::ct5Min);
        EXPECT_NO_THROW(c->SetCycleType(hqcalc::ctDay));
        // Gives the destructor day bars to save again.
        ASSERT_TRUE(c->SetData(threeDays("600000.SH"), 0));
    }  // the destructor's save fails too
    // Read only after the scope ends, since the closing entry is written by the destructor.
    const std::string log = AppLogText();
    EXPECT_NE(log.find("not saved on a cycle change"), std::string::npos);
    EXPECT_NE(log.find("not saved on closing"), std::string::npos);
}

TEST_F(CycleDataCacheTest, FamilyRowsNeedEitherTextOfTheirRight) {
    auto c = Make();
    // With no right procedure set, 83 is refused while 10 passes.
    EXPECT_FALSE(c->IsAuthorize(83));
    EXPECT_TRUE(c->IsAuthorize(10));
    c->SetRightProc([](const std::string& r) { return r == "F_VALUATIONINDEX" || r == "4014"; });
    EXPECT_FALSE(c->IsAuthorize(90));
    EXPECT_TRUE(c->IsAuthorize(92));
    EXPECT_TRUE(c->IsAuthorize(96));
    EXPECT_FALSE(c->IsAuthorize(85));
}

}  // namespace
}  // namespace quotes::data::test

/*
 * Checks the reference data services by writing small data files into a temporary install folder,
 * loading them and comparing the lookups with values worked out by hand. The fixture points the
 * tools configuration at that folder, so files must be written before a service's LoadData runs.
 * It also owns the security cache that related symbols and stock types are resolved against, and
 * gathers log lines so tests can tell records dropped silently from those reported. A derived
 * fixture adds a stock type map and the variable table that depends on it.
 */
#include <gtest/gtest.h>

#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/StockTypeVariable.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/addin/refdata/RefDataServices.h"
#include "testkit/TempDir.h"

using namespace quotes::addin::refdata;
using quotedata::TStockTypeVariable;
using quotedata::TZrSecurityFake;

namespace {

// A temporary installation whose etc folder holds the reference files, each
// written in code page 936 as the installation ships them.
class RefDataTest : public ::testing::Test {
protected:
    // The services' LoadData() takes no path, so the folders have to be configured before a test
    // body runs. The setting is made through a free function and would outlast the fixture, which
    // is why TearDown resets it.
    void SetUp() override { tools::Configure({dir.path() / "install", dir.path() / "user"}); }
    void TearDown() override { tools::Configure({}); }

    // Takes UTF-8 text so that Chinese names can be written directly in the tests, and returns the
    // full path for loaders that want one. The name has to match the file the service looks for,
    // otherwise the test exercises the missing-file case instead.
    std::filesystem::path Etc(const std::string& name, const std::string& utf8) {
        return dir.write("install/etc/" + name, platform::text::utf8ToCp936(utf8));
    }
    // The callback captures the fixture by pointer, so a service holding it must not log after the
    // fixture is gone.
    TRefDataLog Log() {
        return [this](const std::string& line) { logged.push_back(line); };
    }
    // Puts a security into the shared cache, where services find its stock type by code. Call it
    // before the lookup that depends on the type.
    void AddSecurity(const std::string& code, const std::string& type) {
        ZrPtr<TZrSecurityFake> s(new TZrSecurityFake);
        s->SetZelmCode(code);
        s->SetStockType(type);
        cache->AddSecurity(s);
    }

    testkit::TempDir dir{"refdata"};
    ZrPtr<cachelib::TZrCache> cache{new cachelib::TZrCache};
    std::vector<std::string> logged;
};

using Dates = std::vector<std::int32_t>;

TEST_F(RefDataTest, CalendarLookUpsCountBackFromTheLatestDay) {
    // 300 consecutive "days" 1..300 stand for the dates; 20240101 + i keeps
    // them ascending and recognisable.
    std::string file;
    // The entries run from 20000000 to 20000299. Most are not real calendar days, so the test
    // relies on the loader accepting them as plain ascending integers. The Windows line endings
    // must not spoil the numbers either.
    for (int i = 0; i < 300; ++i)
        file += std::to_string(20000000 + i) + "\r\n";
    Etc("CNTRADEDATES.DAT", file);
    auto cal = zrMake<TzrTradeDate>(Log());
    cal->LoadData();
    ASSERT_EQ(cal->TradeDates().size(), 300u);
    struct {
        int before, expected;
    } cases[] = {
        {0, 20000299},    // the latest
        {1, 20000298},    //
        {-5, 20000298},   // a negative count is one day
        {250, 20000049},  //
        {300, 20000049},  // capped at 250 days
    };
    // The count is in steps back from the last entry: 250 gives 20000299 - 250 = 20000049, and 300
    // is cut to 250 and lands on the same day.
    for (auto c : cases)
        EXPECT_EQ(cal->GetLatestDateBef(c.before), c.expected) << c.before;

    // The same vector is passed to each call, so these expectations also require a successful call
    // to replace the old contents rather than append.
    Dates d;
    cal->GetLatestDatePeriod(3, d);
    EXPECT_EQ(d, (Dates{20000299, 20000298, 20000297}));
    cal->GetLatestDatePeriod(0, d);  // at least one day
    EXPECT_EQ(d, (Dates{20000299}));
    cal->GetLatestDatePeriod(1000, d);
    // Here the cap counts days including the latest, so the list ends at 20000050, one day later
    // than GetLatestDateBef(250) reaches.
    EXPECT_EQ(d.size(), 250u);
    cal->GetDatePeriod(20000002, 5, d);  // the calendar runs out after three
    EXPECT_EQ(d, (Dates{20000002, 20000001, 20000000}));
    cal->GetDatePeriod(20000150, 2, d);
    // The start day itself is the first of the days counted, and the list runs backwards from it.
    EXPECT_EQ(d, (Dates{20000150, 20000149}));
}

TEST_F(RefDataTest, AShortOrEmptyCalendar) {
    Etc("CNTRADEDATES.DAT", "20240102\n20240103\n20240104\n");
    auto cal = zrMake<TzrTradeDate>(Log());
    cal->LoadData();
    EXPECT_EQ(cal->GetLatestDateBef(300), 20240102);  // the first day of a shorter calendar
    EXPECT_EQ(cal->GetLatestDateBef(2), 20240102);
    EXPECT_EQ(cal->GetLatestDate(), 20240104);

    auto empty = zrMake<TzrTradeDate>(Log());
    EXPECT_FALSE(empty->LoadFromFile(dir / "install/etc/missing.dat"));
    EXPECT_EQ(empty->GetLatestDate(), 0);
    EXPECT_EQ(empty->GetLatestDateBef(1), 0);
    // The 7 is a marker: on an empty calendar the list calls must return without clearing or
    // filling the caller's vector, so a caller cannot take an unchanged vector for a fresh result.
    Dates untouched{7};
    empty->GetLatestDateMonth(untouched);
    empty->GetLatestDatePeriod(5, untouched);
    empty->GetDatePeriod(20240104, 5, untouched);
    empty->GetQuarterDatesAll(untouched);
    EXPECT_EQ(untouched, Dates{7});
}

TEST_F(RefDataTest, MonthAndQuarterEnds) {
    // Three years of month ends and a few mid-month days; the latest day is
    // 15 June 2024, so June 2024's "end" is that day.
    Etc("CNTRADEDATES.DAT",
        "20220330\n20220331\n20220629\n20220630\n20220929\n20220930\n20221229\n20221230\n"
        "20230331\n20230630\n20230928\n20231229\n"
        "20240329\n20240603\n20240614\n20240615\n");
    auto cal = zrMake<TzrTradeDate>(Log());
    cal->LoadData();
    Dates d;
    cal->GetLatestDateMonth(d);
    // The month call lists each day of the latest month, newest first; 20240329 belongs to an
    // earlier month and stays out.
    EXPECT_EQ(d, (Dates{20240615, 20240614, 20240603}));
    cal->GetQuarterDates(2, d);
    // One day per year is kept, the last one present in the quarter's closing month: 20220630 wins
    // over 20220629.
    EXPECT_EQ(d, (Dates{20240615, 20230630, 20220630}));
    cal->GetQuarterDates(1, d);
    EXPECT_EQ(d, (Dates{20240329, 20230331, 20220331}));
    cal->GetQuarterDates(9, d);  // any other quarter is December
    // The calendar has no December 2024, so that year gives no entry and the list starts with
    // 2023.
    EXPECT_EQ(d, (Dates{20231229, 20221230}));
    cal->GetQuarterDates24(d);
    // Merges the June and December ends into one descending list.
    EXPECT_EQ(d, (Dates{20240615, 20231229, 20230630, 20221230, 20220630}));
    cal->GetQuarterDatesAll(d);
    // A quarter end is the last day the file holds for that month, not the calendar's month end,
    // hence 20230928 for September 2023.
    EXPECT_EQ(
        d, (Dates{20240615, 20240329, 20231229, 20230928, 20230630, 20230331, 20221230, 20220930, 20220630, 20220331}));
}

TEST_F(RefDataTest, RelatedSymbolsLinkBothWaysAndKeepTheAHPairs) {
    // The third field is the kind of link. Kind 1 pairs an A share with its H share, kind 3 ties a
    // code to the group G1, and kind 4 is a direct link that is not an A/H pair.
    Etc("RelatedSymbols.dat",
        "600028.SH,0386.HK,1\n"
        "601988.sh,3988.HK,1\n"
        "600028.SH,G1,3\n"
        "900901.SH,G1,3\n"
        "600000.SH,G1,3\n"
        "200001.SZ,G1,3\n"
        "000001.SZ,G1,3\n"
        "600028.SH,510050.SH,4\n"
        "600028.SH,XX.SH\n"          // two fields: skipped
        "600028.SH,YY.SH,1,extra\n"  // four fields: skipped
        "600028.SH,ZZ.SH,seven\n");  // no number: skipped and logged
    Etc("RelatedSymbolsLocal.dat", "600036.SH,3968.HK,1\n");
    // The types decide the order in which group members are listed later. 200001.SZ gets a type
    // that is neither A nor B so that it falls among the others.
    AddSecurity("900901.SH", "B");
    AddSecurity("600000.SH", "A");
    AddSecurity("200001.SZ", "Z");
    AddSecurity("000001.SZ", "A");
    auto rel = zrMake<TZrRelatedSymbol>(cache.get(), Log());
    rel->LoadData();

    TStringList l;
    rel->GetAHZelmCodeList("a", l);
    // The market letter and code lookups ignore case, but codes come back as the file spells them,
    // so 601988.sh stays in lower case.
    EXPECT_EQ(l, (TStringList{"600028.SH", "601988.sh"}));
    rel->GetAHZelmCodeList("H", l);
    EXPECT_EQ(l, (TStringList{"0386.HK", "3988.HK"}));
    EXPECT_EQ(rel->GetAHZelmCodeCount(), 2);
    EXPECT_EQ(rel->GetAHZelmCodeByIndex("H", 1), "3988.HK");
    EXPECT_EQ(rel->GetAHZelmCodeByIndex("H", 2), "");
    EXPECT_EQ(rel->GetAHZelmCodeByIndex("A", -1), "");
    // The local file links its pair but never joins the A/H lists.
    EXPECT_EQ(rel->GetAHRelateCode("3968.hk"), "600036.SH");
    EXPECT_EQ(rel->GetAHRelateCode("601988.SH"), "3988.HK");
    // 510050.SH is linked to 600028.SH by kind 4 only, so it has no A/H partner.
    EXPECT_EQ(rel->GetAHRelateCode("510050.SH"), "");

    rel->GetRelatedSymbol("600028.sh", 0, l);
    // Kind 0 means no filter. The group is returned as the plain name G1 here, not as its members.
    EXPECT_EQ(l, (TStringList{"0386.HK", "G1", "510050.SH"}));
    rel->GetRelatedSymbol("600028.SH", 4, l);
    EXPECT_EQ(l, (TStringList{"510050.SH"}));
    // Partner, then A members, then B members, then the others and type 4.
    rel->GetAllRelatedSymbol("600028.SH", l);
    // This call does expand G1, leaving out the code asked about. Within the A members, file order
    // holds: 600000.SH comes before 000001.SZ.
    EXPECT_EQ(l, (TStringList{"0386.HK", "600000.SH", "000001.SZ", "900901.SH", "200001.SZ", "510050.SH"}));
    // Asserted rather than expected, because the next line reads logged[0]. The reported number
    // counts from 1 and includes the skipped lines before it.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("line 11"), std::string::npos) << logged[0];
}

TEST_F(RefDataTest, TheLocalRelatedFileNeedsTheMainOne) {
    Etc("RelatedSymbolsLocal.dat", "600036.SH,3968.HK,1\n");
    auto rel = zrMake<TZrRelatedSymbol>(cache.get(), Log());
    rel->LoadData();
    EXPECT_EQ(rel->GetAHRelateCode("600036.SH"), "");
}

TEST_F(RefDataTest, WarrantsBriefsCurrenciesAndIndexSectors) {
    // The first record has all 13 fields, with volumes above the 32-bit range to show they are
    // kept in full. Its ninth field, x, is a lenient number: it reads as 0 and the record
    // survives.
    Etc("Warrantinfo.dat",
        "580001.SH,600000.SH,30,100000000000,备注,20240601,20240610,1.5,x,99999999999,0.25,1.1,0.1\n"
        "580002.SH,600001.SH,3x,1,m,a,b,1,1,1,1,1,1\n"  // days remaining is strict: skipped
        "580003.SH,600001.SH,3\n");
    // The second brief has a code and nothing else; it is still loaded, with an annual report year
    // of "0".
    Etc("Secbrief.dat", "600000.sh,1e9,2e9,0.5,n/a,7,0.4,0.6,20231231\n000002.SZ,,,,,,,,\n");
    Etc("Currency.dat", "USD,美元,7.1\nHKD,港币,0.9\nJPY,日元,abc\n");
    Etc("indexsectors.dat", "000300.SH,沪深300\n000016.SH\n");

    auto w = zrMake<TzrWarrantManager>(Log());
    w->LoadData();
    ZrPtr<quotedata::IWarrantInfo> wi = w->GetItemByCode("580001.sh");
    ASSERT_TRUE(wi);
    EXPECT_EQ(wi->GetStockCode(), "600000.SH");
    EXPECT_EQ(wi->GetDaysRemain(), 30);
    EXPECT_EQ(wi->GetInitialVolume(), 100000000000LL);
    EXPECT_EQ(wi->GetMemo(), "备注");
    EXPECT_EQ(wi->GetExerciseRatio(), 1.5);
    EXPECT_EQ(wi->GetExercisePrice(), 0.0);  // lenient
    EXPECT_EQ(wi->GetVolumeRemain(), 99999999999LL);
    EXPECT_EQ(wi->GetMinPrice(), 0.1);
    EXPECT_FALSE(w->GetItemByCode("580002.SH"));
    EXPECT_FALSE(w->GetItemByCode("580003.SH"));

    auto b = zrMake<TzrSecurityBasicManager>(Log());
    b->LoadData();
    ZrPtr<quotedata::ISecurityBasic> bi = b->GetSecurityBasic("600000.SH");
    ASSERT_TRUE(bi);
    EXPECT_EQ(bi->GetListedStock(), 1e9);
    EXPECT_EQ(bi->GetNetAssetPerShare(), 0.0);
    EXPECT_EQ(bi->GetLastReportDate(), 20231231);
    EXPECT_EQ(bi->GetLatestAnnualReportYear(), "2023");
    EXPECT_EQ(b->GetSecurityBasic("000002.sz")->GetLatestAnnualReportYear(), "0");

    auto c = zrMake<TzrCurrencyManager>(Log());
    c->LoadData();
    EXPECT_EQ(c->GetCurrencyByCode("usd")->GetName(), "美元");
    // The rate is yuan per unit of the currency: 100 * 0.9 = 90.
    EXPECT_DOUBLE_EQ(c->ConvertToCny("HKD", 100), 90.0);
    EXPECT_EQ(c->ConvertToCny("EUR", 100), 0.0);  // unknown: 0, not the value
    EXPECT_FALSE(c->GetCurrencyByCode("JPY"));

    auto s = zrMake<TZrIndexSectors>(Log());
    s->LoadData();
    EXPECT_EQ(s->GetSectorByIndex("000300.sh"), "沪深300");
    EXPECT_EQ(s->GetSectorByIndex("000016.SH"), "");

    // The short warrant line, the n/a asset value and the sector without a name leave no log line.
    EXPECT_EQ(logged.size(), 2u);  // the warrant and the currency with a bad strict number
}

TEST_F(RefDataTest, FundCompaniesByLine) {
    const auto file = Etc("FundManagementCompany.dat", "甲基金\r\n乙基金\r\n");
    auto f = zrMake<THQFundManagementCompanyImpl>();
    EXPECT_TRUE(f->LoadData(file));
    struct {
        int id;
        const char* name;
    } cases[] = {{0, ""}, {-1, ""}, {1, "甲基金"}, {2, "乙基金"}, {3, ""}};
    // Ids are line numbers counted from 1, so 0, negative ids and ids past the last line give an
    // empty name.
    for (auto c : cases)
        EXPECT_EQ(f->GetFundCompany(c.id), c.name) << c.id;
    EXPECT_FALSE(f->LoadData(dir / "install/etc/none.dat"));
    // A failed load also drops the names read before, so id 1 no longer finds its company.
    EXPECT_EQ(f->GetFundCompany(1), "");
}

// A malformed strict number costs its own record only: every service of the
// common step is still made, loaded and registered.
TEST_F(RefDataTest, CommonRegistrationSurvivesBadRecordsAndMissingFiles) {
    // The second entry contains the letter O instead of a zero. With it dropped, one step back
    // from 20240104 is 20240102.
    Etc("CNTRADEDATES.DAT", "20240102\n2024O103\n20240104\n");
    Etc("Currency.dat", "USD,美元,7.1.2\nHKD,港币,0.9\n");
    TCommonRefData d = RegisterCommonReferenceData(cache.get(), Log());
    for (const char* key : {"IRelatedSymbol", "ITradeDate", "IWarrantManager", "ISecurityBasicManager",
                            "ICurrencyManager", "IIndexSectors"})
        EXPECT_TRUE(cache->GetObject(key)) << key;
    ZrPtr<ITradeDate> cal = zrCacheGet<ITradeDate>(cache.get(), "ITradeDate");
    EXPECT_EQ(cal->GetLatestDateBef(1), 20240102);
    auto cur = zrCacheGet<quotedata::ICurrencyManager>(cache.get(), "ICurrencyManager");
    EXPECT_FALSE(cur->GetCurrencyByCode("USD"));
    EXPECT_TRUE(cur->GetCurrencyByCode("HKD"));
    // Missing files: empty services that answer nothing.
    EXPECT_FALSE(zrCacheGet<quotedata::IWarrantManager>(cache.get(), "IWarrantManager")->GetItemByCode("X"));
    EXPECT_EQ(zrCacheGet<quotedata::IRelatedSymbol>(cache.get(), "IRelatedSymbol")->GetAHZelmCodeCount(), 0);
    // One line for the bad date and one for the bad USD rate; the files that do not exist are not
    // reported.
    EXPECT_EQ(logged.size(), 2u);
    // Registration was given a raw cache pointer and a callback into the fixture, so the cache is
    // cleared while both still exist.
    cache->Clear();
}

class StockTypeVariableTest : public RefDataTest {
protected:
    // The base SetUp must come first because it configures the folders. A variable lookup then
    // needs all three parts: the securities with their types, the map from stock type to quote
    // type, and the manager that joins them.
    void SetUp() override {
        RefDataTest::SetUp();
        AddSecurity("600000.SH", "A");
        AddSecurity("900901.SH", "B");
        const auto map = dir.write("install/etc/HQ/StockTypeMap.xml",
                                   R"(<map><StockTypeMap>
                                        <type id="1" StockType="A" Suffix=".SH">A</type>
                                        <type id="2" StockType="B" Suffix=".SH">B</type>
                                      </StockTypeMap></map>)");
        manager->LoadStockTypeMap(map);
        vars->SetHQSecurityManager(ZrPtr<quotedata::IZrHQSecurityManager>(manager.get()));
    }
    // These initialisers use the cache and Log() from the base class, which is fully constructed
    // before them.
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> manager{
        new quotedata::TZrHQStockTypeManagerImpl(std::make_shared<quotedata::TSystemQuoteClock>(), cache)};
    ZrPtr<TStockTypeVariable> vars = zrMake<TStockTypeVariable>(Log());
};

TEST_F(StockTypeVariableTest, GroupsNameTheirQuoteTypesAsWritten) {
    // Element names differ and attribute names vary in case, yet the groups are read alike. Group
    // names split at commas without trimming, and a blank name adds nothing. Two types times two
    // variables give four entries, "A, B" adds two more, and the last group only repeats A_DIGITS,
    // which makes six.
    vars->LoadData(dir.write("install/etc/HQ/StockTypeVariables.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<vars>
  <!-- comments are passed over -->
  <g NAME="A,B"><v name="Digits" Value="2"/><!-- here too --><v name="Unit" value="股"/></g>
  <group name="A, B"><v name="Lot" value="100"/></group>
  <group name="  "><v name="Skipped" value="1"/></group>
  <group name="A"><v name="digits" value="3"/></group>
</vars>)"));
    struct {
        const char* code;
        const char* var;
        const char* value;
    } cases[] = {
        {"600000.SH", "DIGITS", "2"}, {"900901.SH", "digits", "2"}, {"600000.sh", "Unit", "股"},
        {"600000.SH", "Lot", "100"},  {"900901.SH", "Lot", ""},  // " B" is another quote type
        {"600000.SH", "Skipped", ""},
    };
    for (auto c : cases)
        EXPECT_EQ(vars->GetVaiableByStockType(c.code, c.var), c.value) << c.code << " " << c.var;
    // The second A_DIGITS keeps the first value and is logged.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("A_DIGITS"), std::string::npos);
    EXPECT_EQ(vars->Count(), 6u);  // A_ and B_DIGITS, A_ and B_UNIT, A_LOT and " B_LOT"
}

TEST_F(StockTypeVariableTest, ADocumentThatDoesNotLoadLeavesTheTableEmpty) {
    // The text breaks off inside a tag, so nothing of the group already opened may reach the
    // table.
    vars->LoadData(dir.write("install/etc/HQ/StockTypeVariables.xml", "<vars><g name=\"A\"><v name=\"x\""));
    EXPECT_EQ(vars->Count(), 0u);
    ASSERT_EQ(logged.size(), 1u);  // a broken file is reported, a missing one is not
    vars->LoadData(dir / "install/etc/HQ/none.xml");
    EXPECT_EQ(vars->Count(), 0u);
    EXPECT_EQ(logged.size(), 1u);
    // A lookup without a manager must still be callable and answer with empty text.
    vars->SetHQSecurityManager(nullptr);
    EXPECT_EQ(vars->GetVaiableByStockType("600000.SH", "x"), "");
}

}  // namespace

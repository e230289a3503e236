/*
 * Checks how a map file turns a security code into its market's settings, and how times move
 * between cities' clocks. The fixture puts six securities into a cache, loads the map and stops
 * the clock at a fixed moment. A lookup starts from the security's stock type and code suffix,
 * falls back to other entries when none fits, and then lets the entry for that single code
 * override parts of the result. The city found this way ties a security to the world clock, which
 * gives the market's own time. The last test loads damaged files and checks both the error and
 * what remains.
 */
#include <gtest/gtest.h>

#include <memory>

#include "hqcalc/QuoteValues.h"
#include "outside/cache/ZrCache.h"
#include "quotedata/QuoteDataErrors.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"

namespace quotedata::test {
namespace {

using hqcalc::EncodeDateTimeParts;
using P = hqcalc::TArrayMarketTimeSep;

// The text of a type element is the quote type that the tests expect, and its attributes are the
// settings. Several entries are incomplete on purpose: 2 has no suffix, 4 no text, 6 a city that
// the world clock lacks, and one of the periods of 3 is no number. The two S entries differ by
// suffix, which is how they are told apart.
constexpr const char* kStockTypeMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map>
  <!-- the cities' clocks -->
  <worldclock>
    <city city="北京" gmt="8"/>
    <city city="伦敦" gmt="0" summerdiff="1" summerstart="3-8 2:00" summerend="11-1 2:00"/>
    <city city="纽约" gmt="-5" summerdiff="1"/>
  </worldclock>
  <globalindex>
    <code code="000001.SH" StockType="S" IndexCode="000300.SH" defaultSector="指数" HisDir="INDEX" clock="伦敦"/>
    <code code="IF1.OC" MarketTimeSep="915,1130,1300,1515"/>
  </globalindex>
  <HardCodes>
    <code name="HSI.HK" MapStockType="S" MapSuffix=".HK"/>
  </HardCodes>
  <StockTypeMap>
    <type id="1" StockType="A" Suffix=".SH" IndexCode="000001.SH" defaultSector="沪A" HisDir="stock" MarketTimeSep="930, 1130, 1300, 1500">A.SH</type>
    <type id="2" StockType="B" Suffix="" MarketTimeSep="930,1130,1300,1500">B</type>
    <type id="3" StockType="S" Suffix=".HK" clock="伦敦" KLineHisVolumeDiv="100" KLineRealTimeVolumeDiv="0.5" MarketTimeSep="1000,1230,1430,1600x,1700">HSI</type>
    <type id="4" StockType="OC" Suffix=".OC" MarketTimeSep="2100,230,900,1500"/>
    <type id="5" StockType="S" Suffix=".SH" MarketTimeSep="930,1500">SH INDEX</type>
    <type id="6" StockType="M" Suffix=".MM" clock="火星">MARS</type>
  </StockTypeMap>
  <unknown/>
</map>)";

class StockTypeMapTest : public QuoteDataTest {
protected:
    // The base class sets up the folders that Etc writes to, so it runs first.
    void SetUp() override {
        QuoteDataTest::SetUp();
        for (auto [code, type] : std::initializer_list<std::pair<const char*, const char*>>{{"600000.SH", "A"},
                                                                                            {"900901.SH", "B"},
                                                                                            {"200001.SZ", "Z"},
                                                                                            {"000001.SH", "S"},
                                                                                            {"IF1.OC", "OC"},
                                                                                            {"MARS.MM", "M"}}) {
            ZrPtr<TZrSecurityFake> s(new TZrSecurityFake);
            s->SetZelmCode(code);
            s->SetStockCode(StripCode(code));
            s->SetStockName(std::string("name of ") + code);
            s->SetStockType(type);
            cache->AddSecurity(s);
        }
        manager->LoadStockTypeMap(Etc("HQ/StockTypeMap.xml", kStockTypeMap));
    }
    // A code without a dot comes back whole, since find then gives npos and substr takes
    // everything.
    static std::string StripCode(std::string_view code) { return std::string(code.substr(0, code.find('.'))); }
    // Shorthand for a fresh lookup; the object it returns belongs to that call alone.
    ZrPtr<IZrHQSecurityInfo> Info(const std::string& code) { return manager->GetSecurityInfo(code); }

    // Wednesday 2011-01-05 03:00 on the machine's clock (UTC+8).
    std::shared_ptr<ManualQuoteClock> clock =
        std::make_shared<ManualQuoteClock>(EncodeDateTimeParts(2011, 1, 5, 3, 0, 0), 8);
    ZrPtr<cachelib::TZrCache> cache{new cachelib::TZrCache};
    // Members are built in the order of declaration, so the clock and the cache that the manager
    // takes have to stay above it.
    ZrPtr<TZrHQStockTypeManagerImpl> manager{new TZrHQStockTypeManagerImpl(clock, cache)};
};

TEST_F(StockTypeMapTest, ASecurityTakesItsStockTypesEntry) {
    auto a = Info("600000.SH");
    EXPECT_EQ(a->GetZelmCode(), "600000.SH");
    EXPECT_EQ(a->GetStockName(), "name of 600000.SH");
    EXPECT_EQ(a->GetStockType(), "A");
    EXPECT_EQ(a->GetHQType(), "A.SH");
    EXPECT_EQ(a->GetHQTypeID(), 1);
    EXPECT_EQ(a->GetExchange(), ".SH");
    EXPECT_EQ(a->GetIndexCode(), "000001.SH");
    EXPECT_EQ(a->GetdefaultSector(), "沪A");
    EXPECT_EQ(a->GetHisDir(), "stock");
    EXPECT_EQ(a->GetCity(), "北京");  // the default clock
    EXPECT_EQ(a->GetMarketTimeSep(), (P{930, 1130, 1300, 1500}));
    // The clean time lies 55 minutes before the first period: 09:30 gives 835. The same step gives
    // 820 for 09:15 and 2005 for 21:00 further down.
    EXPECT_EQ(a->GetMarketClean(), 835);
    // Open and close stay 0 on this object even though it has periods. The manager answers them by
    // type id instead.
    EXPECT_EQ(a->GetMarketOpen(), 0);
    EXPECT_EQ(a->GetMarketClose(), 0);
    EXPECT_FALSE(a->GetUseOwnMarketTimeSep());
    EXPECT_EQ(a->GetKLineHisVolumeDiv(), 1);
    EXPECT_EQ(a->GetKLineRealTimeVolumeDiv(), 1);

    // Fallbacks: "B." for B on a market without its own entry, then "A..SH".
    EXPECT_EQ(Info("900901.SH")->GetHQType(), "B");
    // Stock type Z has no entry, so the security takes the one for A with suffix .SH, and its
    // stock type then reads "A" as well.
    EXPECT_EQ(Info("200001.SZ")->GetHQTypeID(), 1);
    EXPECT_EQ(Info("200001.SZ")->GetStockType(), "A");

    // A code found nowhere is answered as 600000.SH.
    auto unknown = Info("XYZ.ZZ");
    // The object describes 600000.SH throughout, so a caller cannot tell from the code it gets
    // back which one it asked for.
    EXPECT_EQ(unknown->GetZelmCode(), "600000.SH");
    EXPECT_EQ(unknown->GetHQType(), "A.SH");

    // A hard-coded code missing from the cache: the entry it maps to and a
    // placeholder security.
    auto hsi = Info("HSI.HK");
    // The placeholder carries the full code, suffix included, as its stock code and leaves the
    // other code and the name empty. The settings still come from entry 3.
    EXPECT_EQ(hsi->GetStockCode(), "HSI.HK");
    EXPECT_EQ(hsi->GetZelmCode(), "");
    EXPECT_EQ(hsi->GetStockName(), "");
    EXPECT_EQ(hsi->GetListStatus(), u'\0');
    EXPECT_EQ(hsi->GetHQType(), "HSI");
    EXPECT_EQ(hsi->GetCity(), "伦敦");
    EXPECT_EQ(hsi->GetKLineHisVolumeDiv(), 100);
    EXPECT_EQ(hsi->GetKLineRealTimeVolumeDiv(), 0.5);
    // The array keeps its five places, so its length does not show how many periods are usable.
    EXPECT_EQ(hsi->GetMarketTimeSep(), (P{1000, 1230, 1430, 0, 0}));  // "1600x" and what follows are 0

    // Overrides of one code: a "globalindex" entry without periods keeps the
    // type's but has no clean time and counts as the code's own.
    auto index = Info("000001.SH");
    // The stock type is S, which entries 3 and 5 share, and the suffix .SH picks entry 5.
    EXPECT_EQ(index->GetHQType(), "SH INDEX");
    EXPECT_EQ(index->GetIndexCode(), "000300.SH");
    EXPECT_EQ(index->GetdefaultSector(), "指数");
    EXPECT_EQ(index->GetHisDir(), "INDEX");
    EXPECT_EQ(index->GetCity(), "伦敦");
    EXPECT_EQ(index->GetMarketTimeSep(), (P{930, 1500}));
    // Copying the type's periods does not bring a clean time along: 08:35 would follow from 09:30,
    // but the answer is 0.
    EXPECT_EQ(index->GetMarketClean(), 0);
    EXPECT_TRUE(index->GetUseOwnMarketTimeSep());
    auto future = Info("IF1.OC");
    // Entry 4 fits by type and suffix but has no text to give as the quote type. The periods come
    // from the code's own override, not from that entry.
    EXPECT_EQ(future->GetHQType(), "A.SH");  // an entry without text
    EXPECT_EQ(future->GetMarketTimeSep(), (P{915, 1130, 1300, 1515}));
    EXPECT_EQ(future->GetMarketClean(), 820);
    EXPECT_TRUE(future->GetUseOwnMarketTimeSep());

    // Each call makes its own object.
    a->SetCity("伦敦");
    // The change of city made on the first object must not reach the cache or the map, or this
    // lookup would see it.
    EXPECT_EQ(Info("600000.SH")->GetCity(), "北京");
    const auto night = Info("900901.SH");
    // The second time is earlier than the first, so it belongs to the next day: 02:30 is 150
    // minutes, which gives 1 + 150 / 1440.
    night->SetMarketTimeSep({2100, 230});
    EXPECT_DOUBLE_EQ(night->GetMarketTimeSepDateTime()[1], 1 + 150 / 1440.0);
}

TEST_F(StockTypeMapTest, TheManagerByStockTypeId) {
    EXPECT_EQ(manager->GetHQTypeByID(5), "SH INDEX");
    // Unknown ids are answered with empty text or 0, and an unknown name with id 0, so none of
    // these lookups throws.
    EXPECT_EQ(manager->GetHQTypeByID(99), "");
    EXPECT_EQ(manager->GetHQTypeIDByName("HSI"), 3);
    // Names are matched with their letter case.
    EXPECT_EQ(manager->GetHQTypeIDByName("hsi"), 0);
    // Open is the first period's start and close the last one's end, in the order written. With a
    // night session the open of 2100 is thus a larger number than the close of 1500.
    EXPECT_EQ(manager->GetHQMarketOpenByID(4), 2100);
    EXPECT_EQ(manager->GetHQMarketCloseByID(4), 1500);
    EXPECT_EQ(manager->GetHQMarketCleanByID(4), 2005);
    EXPECT_EQ(manager->GetHQMarketOpenByID(6), 0);  // no periods
    EXPECT_EQ(manager->GetHQMarketCleanByID(99), 0);
}

TEST_F(StockTypeMapTest, TheWorldClock) {
    // The offset comes from the clock given to the manager, not from the machine running the test.
    EXPECT_EQ(manager->LocalTimeZone(), 8);
    hqcalc::TTimeZoneInfo london;
    ASSERT_TRUE(manager->GetTimeZoneInfoByCity("伦敦", london));
    EXPECT_EQ(london.SummerStartMon, 3);
    EXPECT_EQ(london.SummerEndDay, 1);
    // The start "3-8 2:00" is split into month, day and a time held as a fraction of a day.
    EXPECT_DOUBLE_EQ(london.SummerStartTime, 2 / 24.0);
    EXPECT_FALSE(manager->GetTimeZoneInfoByCity("巴黎", london));

    struct Summer {
        int month, day;
        bool london, newYork;
    };
    hqcalc::TTimeZoneInfo newYork;
    ASSERT_TRUE(manager->GetTimeZoneInfoByCity("纽约", newYork));
    // London is fetched again because the failed lookup of another city was given the same record.
    manager->GetTimeZoneInfoByCity("伦敦", london);
    // Both end days count as summer at noon, 1 November included, although the end is written as
    // 2:00 on that day. New York has a summer difference but no start date, so its column is false
    // throughout.
    for (const Summer& s :
         std::initializer_list<Summer>{{3, 8, true, false},
                                       {3, 7, false, false},
                                       {11, 1, true, false},
                                       {11, 2, false, false},
                                       {7, 1, true, false},  // an entry without a summer start has no summer
                                       {1, 1, false, false}}) {
        const double t = EncodeDateTimeParts(2011, s.month, s.day, 12, 0, 0);
        EXPECT_EQ(TZrHQStockTypeManagerImpl::IsInSummerTimeZone(london, t), s.london) << s.month << "-" << s.day;
        EXPECT_EQ(TZrHQStockTypeManagerImpl::IsInSummerTimeZone(newYork, t), s.newYork) << s.month << "-" << s.day;
    }

    // Conversions answer true once done.
    const double winter = EncodeDateTimeParts(2011, 1, 5, 12, 0, 0);
    const double summer = EncodeDateTimeParts(2011, 7, 5, 12, 0, 0);
    struct Shift {
        double from, to, value, want;
        bool ok;
    };
    // Offsets are matched to a world clock entry, and that entry's summer hour is added. From +8
    // to London, 12:00 becomes 04:00 in winter and 05:00 in summer, as the gap shrinks to seven
    // hours. To -5 it is 13 hours, which lands on the day before. An offset without an entry fails
    // on either side, even when the other is known.
    for (const Shift& s : std::initializer_list<Shift>{{8, 8, winter, winter, true},
                                                       {8, 0, winter, winter - 8 / 24.0, true},
                                                       {8, 0, summer, summer - 7 / 24.0, true},  // London's summer hour
                                                       {0, 8, summer, summer + 7 / 24.0, true},
                                                       {8, -5, winter, winter - 13 / 24.0, true},
                                                       {8, 3, winter, winter, false},  // no entry for +3
                                                       {3, 8, winter, winter, false}}) {
        // The value is shifted in place, so each row works on a copy, and a failed shift has to
        // leave it as it was.
        double v = s.value;
        EXPECT_EQ(manager->ShiftDateTimeEx(s.from, s.to, v), s.ok) << s.from << " " << s.to;
        EXPECT_DOUBLE_EQ(v, s.want) << s.from << " " << s.to;
    }

    double t = winter;
    EXPECT_TRUE(manager->ShiftDateTime("伦敦", t));  // London's clock to the machine's
    EXPECT_DOUBLE_EQ(t, winter + 8 / 24.0);
    t = winter;
    // An unknown city answers false and does not touch the time.
    EXPECT_FALSE(manager->ShiftDateTime("巴黎", t));
    EXPECT_EQ(t, winter);

    // The market's time now: 2011-01-05 03:00 here is 01-04 19:00 in London.
    double now = 0;
    // The index takes its city from the override for that code, so it runs on London time although
    // its suffix is .SH.
    ASSERT_TRUE(manager->ZelmCodeNow("000001.SH", now));
    EXPECT_DOUBLE_EQ(now, clock->now - 8 / 24.0);
    ASSERT_TRUE(manager->ZelmCodeNow("600000.SH", now));
    EXPECT_DOUBLE_EQ(now, clock->now);
    // Its entry names a city that is not in the world clock, so there is no market time to give.
    EXPECT_FALSE(manager->ZelmCodeNow("MARS.MM", now));  // a city without an entry
    // The given time is compared by day with the market's present day. In London it is still 4
    // January, so a time on the 5th needs its date and one on the 4th does not. In Beijing it is
    // already the 5th.
    EXPECT_TRUE(manager->IsNeedShowDate("000001.SH", EncodeDateTimeParts(2011, 1, 5, 1, 0, 0)));
    EXPECT_FALSE(manager->IsNeedShowDate("000001.SH", EncodeDateTimeParts(2011, 1, 4, 23, 0, 0)));
    EXPECT_FALSE(manager->IsNeedShowDate("600000.SH", EncodeDateTimeParts(2011, 1, 5, 1, 0, 0)));
    EXPECT_TRUE(manager->IsNeedShowDate("MARS.MM", EncodeDateTimeParts(2011, 1, 5, 1, 0, 0)));  // counts as day 0

    // Without an entry for the machine's offset nothing converts to it.
    ZrPtr<TZrHQStockTypeManagerImpl> elsewhere(
        new TZrHQStockTypeManagerImpl(std::make_shared<ManualQuoteClock>(winter, 3), cache));
    // Reads the same file that SetUp wrote. Only the clock differs, with an offset of +3 that the
    // world clock does not list.
    elsewhere->LoadStockTypeMap(dir / "install/etc/HQ/StockTypeMap.xml");
    t = winter;
    EXPECT_FALSE(elsewhere->ShiftDateTime("伦敦", t));
    EXPECT_EQ(t, winter);
}

TEST_F(StockTypeMapTest, BadFilesEndTheLoadWithTheirError) {
    struct Case {
        const char* what;
        const char* xml;
        bool duplicate;
    };
    // Each text begins with a valid city X, so there is something to find after the load has
    // failed further on. The missing offset is treated like a bad number, not like an entry to
    // skip.
    for (const Case& c : std::initializer_list<Case>{
             {"equal offsets", R"(<m><worldclock><c city="X" gmt="8"/><c city="Y" gmt="8"/></worldclock></m>)", true},
             {"equal cities", R"(<m><worldclock><c city="X" gmt="8"/><c city="X" gmt="9"/></worldclock></m>)", true},
             {"no offset", R"(<m><worldclock><c city="X" gmt="8"/><c city="Y"/></worldclock></m>)", false},
             {"an offset no number", R"(<m><worldclock><c city="X" gmt="8"/><c city="Y" gmt="8h"/></worldclock></m>)",
              false},
             {"equal stock types", R"(<m><worldclock><c city="X" gmt="8"/></worldclock>
                <StockTypeMap><t id="1" StockType="A"/><t id="2" StockType="A"/></StockTypeMap></m>)",
              true},
             {"an id no number", R"(<m><worldclock><c city="X" gmt="8"/></worldclock>
                <StockTypeMap><t id="one" StockType="A"/></StockTypeMap></m>)",
              false},
             {"a divisor no number", R"(<m><worldclock><c city="X" gmt="8"/></worldclock>
                <StockTypeMap><t id="1" KLineHisVolumeDiv="many"/></StockTypeMap></m>)",
              false},
         }) {
        // A new manager for each case keeps entries of the previous file from causing a duplicate
        // or hiding a loss.
        ZrPtr<TZrHQStockTypeManagerImpl> m(new TZrHQStockTypeManagerImpl(clock, cache));
        const auto file = Etc("HQ/bad.xml", c.xml);
        // A repeated key and an unreadable number end in different exception types, so callers can
        // tell them apart.
        if (c.duplicate)
            EXPECT_THROW(m->LoadStockTypeMap(file), EListError) << c.what;
        else
            EXPECT_THROW(m->LoadStockTypeMap(file), EConvertError) << c.what;
        hqcalc::TTimeZoneInfo x;
        EXPECT_TRUE(m->GetTimeZoneInfoByCity("X", x)) << c.what;  // what came before stays
    }

    // A missing file or one that is no XML loads nothing.
    ZrPtr<TZrHQStockTypeManagerImpl> m(new TZrHQStockTypeManagerImpl(clock, cache));
    m->LoadStockTypeMap(dir / "install/etc/HQ/missing.xml");
    // The elements are never closed, so the text does not parse. No exception comes out, unlike
    // with the bad values above.
    m->LoadStockTypeMap(Etc("HQ/broken.xml", "<map><worldclock>"));
    EXPECT_EQ(m->GetHQTypeByID(1), "");
    // Lookups work without a map: the security comes from the cache, and only what the map would
    // add is empty.
    auto info = m->GetSecurityInfo("600000.SH");
    EXPECT_EQ(info->GetStockType(), "A");  // the security's own
    EXPECT_EQ(info->GetHQType(), "");
}

}  // namespace
}  // namespace quotedata::test

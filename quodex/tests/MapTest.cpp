// The map manager's loader, look-ups and world clock through its C++ class,
// over files in the temporary user folder; the clock's "now" and the
// machine's offset are given, so the market's time is exact.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "hqcalc/QuoteValues.h"
#include "quodex/CorvexClient.h"
#include "quodex/HQStockTypeInfo.h"
#include "quodex/HQStockTypeMapManager.h"
#include "quodex/tests/QuodexFixture.h"

namespace quodex::test {
namespace {

using hqcalc::EncodeDateTimeParts;

class Map : public ::testing::Test {
protected:
    void SetUp() override { Home(); }

    // A manager over the given file text, local offset 8.
    std::unique_ptr<HQStockTypeMapManager> Load(std::string_view xml, int32_t localOffset = 8) {
        auto m = std::make_unique<HQStockTypeMapManager>(localOffset, core::log::WallClock{});
        m->LoadStockTypeMap(UserEtc("HQ/map.xml", xml));
        return m;
    }
    static std::string Types(std::string_view entries) {
        return "<m><STOCKTYPEMAP>" + std::string(entries) + "</STOCKTYPEMAP></m>";
    }
};

TEST_F(Map, PeriodsGiveOpenCloseAndCleanTimes) {
    struct Case {
        const char* periods;  // nullptr: no attribute
        int32_t open, clean, close;
    };
    const Case cases[] = {
        {"930,1130,1300,1500", 930, 835, 1500},
        {"2100,230,900,1500", 2100, 2005, 1500},
        {"100,500", 100, 5, 500},    // 01:00 less 55 minutes is 00:05
        {"45,500", 45, 45, 500},     // 00:55 or earlier stays itself
        {"930,,1130", 930, 835, 0},  // split at the first comma only: 930, then ",1130" read as 0
        {" 930 , 1130", 930, 835, 1130},
        {"930,1,2,3,4,5,6,7,8,9,10,11", 930, 835, 9},  // at most ten boundaries
        {"", 0, 0, 0},
        {nullptr, 0, 0, 0},
    };
    std::string entries;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        entries += "<t id=\"" + std::to_string(i + 1) + "\" StockType=\"T" + std::to_string(i) + "\"" +
                   (cases[i].periods ? std::string(" MarketTimeSep=\"") + cases[i].periods + "\"" : "") + "/>";
    auto m = Load(Types(entries));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const char* text = c.periods ? c.periods : "(none)";
        EXPECT_EQ(m->GetOpenTime(i + 1), c.open) << text;
        EXPECT_EQ(m->GetMarketCleanTime(i + 1), c.clean) << text;
        EXPECT_EQ(m->GetCloseTime(i + 1), c.close) << text;
    }
    EXPECT_EQ(m->GetOpenTime(99), -1);
    EXPECT_EQ(m->GetMarketCleanTime(99), -1);
    EXPECT_EQ(m->GetCloseTime(99), -1);
    EXPECT_EQ(ParseTradingPeriods("930,1,2,3,4,5,6,7,8,9,10,11").size(), 10u);
}

TEST_F(Map, TypesAreKeyedAsWrittenAndTheirIdsFoundInKeyOrder) {
    auto m = Load(R"(<m>
      <STOCKTYPEMAP><t id="9" StockType="OLD">OLD</t></STOCKTYPEMAP>
      <!-- a second section replaces the first -->
      <stocktypemap>
        <t id="1" StockType="B" Suffix=".SH">B.SH</t>
        <t id="1" StockType="A" Suffix=".SH">A.SH</t>
        <t id="2" StockType="A" Suffix=".SH">second</t>
        <t id="3" StockType="a" Suffix=".sh"/>
        <t id="4" StockType="Z" Suffix=".SZ">长一些的代码名称</t>
      </stocktypemap>
      <nonsense><t id="5" StockType="N">N</t></nonsense>
    </m>)");
    char16_t buffer[16];
    struct Case {
        int32_t id, answer;
        const char16_t* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {1, 4, u"A.SH"},  // "A.SH" sorts before "B.SH"
             {2, -1, u""},     // a key met again keeps its first entry
             {3, 4, u"A.SH"},  // no text: "A.SH"
             {4, 8, u"长一些的代码名称"},
             {9, -1, u""},  // the first section is gone
             {5, -1, u""},  // an unknown section is passed over
         }) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(m->GetTypeCodeById(c.id, buffer, 16), c.answer) << c.id;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id;
    }
    // The buffer's length holds: "A.SH" into 4 units is "A.S", the answer 4.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(m->GetTypeCodeById(1, buffer, 4), 4);
    EXPECT_EQ(std::u16string(buffer), u"A.S");
    EXPECT_EQ(buffer[4], u'#');
    EXPECT_EQ(m->GetTypeCodeById(1, nullptr, 16), 4);
    EXPECT_EQ(m->GetTypeCodeById(99, buffer, 0), -1);
    EXPECT_EQ(buffer[0], u'A');  // a length of 0 receives nothing

    EXPECT_EQ(m->GetTypeIdByCode(u"A.SH"), 1);   // the first in key order: "A.SH" (id 1) before "a.sh" (id 3)
    EXPECT_EQ(m->GetTypeIdByCode(u"a.sh"), -1);  // type codes match exactly
    EXPECT_EQ(m->GetTypeIdByCode(u"B.SH"), 1);
    EXPECT_EQ(m->GetTypeIdByCode(nullptr), -1);
}

TEST_F(Map, AFileThatCannotBeReadLoadsNothingAndIsLogged) {
    const std::string types = Types(R"(<t id="1" StockType="A" Suffix=".SH">A.SH</t>)");
    // A read-only file loads.
    const auto readOnly = UserEtc("HQ/readonly.xml", types);
    ::chmod(readOnly.c_str(), 0444);
    HQStockTypeMapManager m(8, {});
    m.LoadStockTypeMap(readOnly);
    EXPECT_EQ(m.GetOpenTime(1), 0);
    EXPECT_EQ(m.GetTypeIdByCode(u"A.SH"), 1);

    struct Case {
        std::filesystem::path file;
        const char* logged;
    };
    const auto broken = UserEtc("HQ/broken.xml", "<m><STOCKTYPEMAP><t id=\"1\">");
    const auto folder = UserDir() / "etc/HQ";
    for (const Case& c : std::initializer_list<Case>{
             {UserDir() / "etc/HQ/missing.xml", "文件不存在!"},
             {folder, "文件不存在!"},  // a folder is no file
             {broken, "文件导入失败!"},
             {{}, "文件不存在!"},
         }) {
        const std::size_t before = AppLogText().size();
        HQStockTypeMapManager none(8, {});
        none.LoadStockTypeMap(c.file);
        EXPECT_EQ(none.GetTypeIdByCode(u"A.SH"), -1) << c.file;
        const std::string log = AppLogText().substr(before);
        EXPECT_NE(log.find(c.file.string() + c.logged), std::string::npos) << log;
    }
    if (::geteuid() != 0) {  // the superuser reads what it likes
        const auto unreadable = UserEtc("HQ/unreadable.xml", types);
        ::chmod(unreadable.c_str(), 0);
        HQStockTypeMapManager none(8, {});
        none.LoadStockTypeMap(unreadable);
        EXPECT_EQ(none.GetTypeIdByCode(u"A.SH"), -1);
    }
}

constexpr const char* kClocks = R"(<m><worldclock>
    <c city="北京" gmt="8"/>
    <c city="上海" gmt="8"/>
    <c city="孟买" gmt="5.5"/>
    <c city="纽约" gmt="-5" summerdiff="1" summerstart="3-8 2:00" summerend="11-1 2:30:15"/>
    <c city="一个名字非常非常长的城市一个名字非常非常长的城市" gmt="3"/>
    <c city="火星" gmt="nan" summerstart="2-30" summerend="x"/>
  </worldclock></m>)";

TEST_F(Map, CityClocksComeWhole) {
    auto m = Load(kClocks);
    ClockRecord r;
    std::memset(&r, 0x55, sizeof r);
    ASSERT_TRUE(m->GetCityClock(u"纽约", &r));
    EXPECT_EQ(std::u16string(r.city), u"纽约");
    EXPECT_EQ(r.gmt, -5);
    EXPECT_EQ(r.summerStartMonth, 3);
    EXPECT_EQ(r.summerStartDay, 8);
    EXPECT_DOUBLE_EQ(r.summerStartTime, 2 / 24.0);
    EXPECT_EQ(r.summerEndMonth, 11);
    EXPECT_EQ(r.summerEndDay, 1);
    EXPECT_DOUBLE_EQ(r.summerEndTime, (2 * 3600 + 30 * 60 + 15) / 86400.0);
    EXPECT_EQ(r.summerDiff, 1);
    EXPECT_EQ(r.reserved, 0);

    // A long name is cut to 19 units and a terminator; bad dates and offsets read as 0.
    ASSERT_TRUE(m->GetCityClock(u"一个名字非常非常长的城市一个名字非常非常长的城市", &r));
    EXPECT_EQ(std::u16string(r.city), u"一个名字非常非常长的城市一个名字非常非");
    ASSERT_TRUE(m->GetCityClock(u"火星", &r));
    EXPECT_EQ(r.gmt, 0);
    EXPECT_EQ(r.summerStartMonth, 0);
    EXPECT_EQ(r.summerEndMonth, 0);

    std::memset(&r, 0x55, sizeof r);
    EXPECT_FALSE(m->GetCityClock(u"巴黎", &r));
    EXPECT_EQ(r.summerDiff, 0x55555555);  // untouched
    EXPECT_FALSE(m->GetCityClock(u"纽约", nullptr));
}

TEST_F(Map, ZonesConvertByTheirCitiesWithSummerHours) {
    auto m = Load(kClocks);
    const double winter = EncodeDateTimeParts(2011, 1, 5, 12, 0, 0);
    const double july = EncodeDateTimeParts(2011, 7, 5, 12, 0, 0);
    struct Case {
        double from, to, t, want;
        bool ok;
    };
    for (const Case& c : std::initializer_list<Case>{
             {8, 8, winter, winter, true},
             {4, 4, winter, winter, true},  // equal: nothing looked up
             {8, 5.5, winter, winter - 2.5 / 24, true},
             {-5, 8, winter, winter + 13 / 24.0, true},
             {-5, 8, july, july + 12 / 24.0, true},  // New York's summer hour
             {8, -5, july, july - 12 / 24.0, true},
             {8, 4, winter, winter, false},
             {4, 8, winter, winter, false},
         }) {
        double t = c.t;
        EXPECT_EQ(m->ConvertZoneTime(c.from, c.to, &t), c.ok) << c.from << " " << c.to;
        EXPECT_NEAR(t, c.want, 1e-9) << c.from << " " << c.to;
    }
    EXPECT_FALSE(m->ConvertZoneTime(8, 5.5, nullptr));
    // Equal offsets need no clock at all.
    HQStockTypeMapManager empty(8, {});
    double same = winter;
    EXPECT_TRUE(empty.ConvertZoneTime(8, 8, &same));
    EXPECT_EQ(same, winter);
    EXPECT_FALSE(empty.ConvertZoneTime(8, 5.5, &same));

    // To the machine's zone (8 here): the offset's first city answers.
    double t = winter;
    EXPECT_TRUE(m->CityTimeToLocal(u"纽约", &t));
    EXPECT_NEAR(t, winter + 13 / 24.0, 1e-9);
    t = winter;
    EXPECT_FALSE(m->CityTimeToLocal(u"巴黎", &t));
    EXPECT_EQ(t, winter);
    // A machine whose offset has no city converts nothing.
    auto elsewhere = Load(kClocks, 2);
    EXPECT_FALSE(elsewhere->CityTimeToLocal(u"纽约", &t));
    EXPECT_EQ(t, winter);
}

TEST_F(Map, TheMachinesOffsetIsItsStandardOneInWholeHours) {
    const char* saved = std::getenv("TZ");
    const std::string old = saved ? saved : "";
    struct Zone {
        const char* tz;
        int32_t hours;
    };
    for (const Zone& z : std::initializer_list<Zone>{
             {"CST-8", 8},
             {"EST5EDT,M3.2.0,M11.1.0", -5},  // summer or not
             {"IST-5:30", 5},                 // towards zero
             {"NPT-5:45", 5},
             {"NST3:30NDT", -3},
             {"UTC0", 0},
         }) {
        setenv("TZ", z.tz, 1);
        EXPECT_EQ(HQStockTypeMapManager::MachineStandardOffsetHours(), z.hours) << z.tz;
    }
    if (saved)
        setenv("TZ", old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The market's time through the real security directory, on a clock held
// at 2011-07-05 03:04:05.678 UTC.
TEST_F(Map, TheMarketsTimeIsUtcAtItsCityToTheMillisecond) {
    SetCorvexFolder(testkit::binDir());
    UserEtc("Corvex/SecurityRules.cfg", kRules);
    using namespace std::chrono;
    const sys_time<milliseconds> now = sys_days(year(2011) / 7 / 5) + hours(3) + minutes(4) + seconds(5) + 678ms;
    HQStockTypeMapManager m(3, [now] { return system_clock::time_point(now); });
    m.LoadStockTypeMap(UserEtc("HQ/clock.xml", R"(<m>
      <worldclock><c city="纽约" gmt="-5" summerdiff="1" summerstart="3-8 2:00" summerend="11-1 2:00"/>
                  <c city="孟买" gmt="5.5"/></worldclock>
      <stocktypemap><t id="1" StockType="A" Suffix=".SH" clock="纽约">A.SH</t>
                    <t id="2" StockType="A" Suffix=".SZ" clock="孟买">A.SZ</t>
                    <t id="3" StockType="S" Suffix=".SH" clock="巴黎">S.SH</t></stocktypemap></m>)"));
    const double utc = EncodeDateTimeParts(2011, 7, 5, 3, 4, 5) + 678 / 86400000.0;
    struct Case {
        const char16_t* code;
        double hours;  // from UTC, summer included
    };
    for (const Case& c : std::initializer_list<Case>{{u"600000.SH", -4}, {u"000002.SZ", 5.5}}) {
        double t = 0;
        ASSERT_TRUE(m.GetMarketTime(c.code, &t)) << c.hours;
        EXPECT_NEAR(t, utc + c.hours / 24, 1e-9) << c.hours;
        EXPECT_TRUE(m.IsMarketTimeNow(c.code, t));
        EXPECT_TRUE(m.IsMarketTimeNow(c.code, t + 0.4 / 86400000.0));  // the same millisecond
        EXPECT_FALSE(m.IsMarketTimeNow(c.code, t + 1 / 86400000.0)) << c.hours;
        EXPECT_FALSE(m.IsMarketTimeNow(c.code, t - 1 / 86400000.0)) << c.hours;
    }
    double t = 1;
    EXPECT_FALSE(m.GetMarketTime(u"000001.SH", &t));  // a city without a clock
    EXPECT_EQ(t, 1);
    EXPECT_FALSE(m.IsMarketTimeNow(u"000001.SH", 1));
}

}  // namespace
}  // namespace quodex::test

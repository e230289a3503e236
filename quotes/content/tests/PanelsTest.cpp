// The cross rates, the quote ticker and the world clocks.

#include "hqcalc/QuoteValues.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/content/CrossRates.h"
#include "quotes/content/ScrollTicker.h"
#include "quotes/content/WorldClocks.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quotes::content {
namespace {

// Rules of opposite sign give reciprocal rates: 2 is 1 / (M * S) and -2 is M * S. Each case checks
// the rate from M and S, and a second rate from Mp and Sp by the same rule.
TEST(CrossRates, RulesAndMissingQuotes) {
    const double M = 6.83, S = 1.08, Mp = 6.8, Sp = 1.1;
    const struct {
        int rule;
        double r, p;
    } cases[] = {
        {1, M, Mp},           {-1, 1 / M, 1 / Mp}, {2, 1 / (M * S), 1 / (Mp * Sp)},
        {-2, M * S, Mp * Sp}, {3, S / M, Sp / Mp}, {-3, M / S, Mp / Sp},
    };
    for (const auto& c : cases) {
        const auto rate = CalcCrossRate(c.rule, M, Mp, S, Sp);
        ASSERT_TRUE(rate) << c.rule;
        EXPECT_DOUBLE_EQ(rate->first, c.r) << c.rule;
        EXPECT_DOUBLE_EQ(rate->second, c.p) << c.rule;
    }
    // Rule 3 with unit 100: about 15.81.
    EXPECT_NEAR(100 * CalcCrossRate(3, M, Mp, S, Sp)->first, 15.81, 0.005);
    // A number outside 1 to 3, in either sign, gives no rate at all rather than a zero.
    for (int rule : {0, 4, -4})
        EXPECT_FALSE(CalcCrossRate(rule, M, Mp, S, Sp)) << rule;
    // Rule 1 uses only the main rate, yet a zero second rate still gives no result: all quotes
    // must be there first.
    EXPECT_FALSE(CalcCrossRate(1, M, Mp, 0, Sp));  // a quote not yet received
    EXPECT_STREQ(PriceKindOfTag(11)->field, "BidPrice1");
    EXPECT_STREQ(PriceKindOfTag(21)->caption, "卖价");
    EXPECT_FALSE(PriceKindOfTag(4));
    // The width is shared among one column more than the count: 300 / (5 + 1) = 50, and 250 / (3 +
    // 1) = 62.5, which goes to the even 62.
    EXPECT_EQ(CrossColumnWidth(300, 5), 50);
    EXPECT_EQ(CrossColumnWidth(250, 3), 62);  // 62.5 to even
}

// SetText tells whether the text changed, and only a change restarts the flash. TakeFlash then
// counts 2, 1 and stays at -1, so setting "15.81" again does not light the cell up.
TEST(CrossRates, ChangedTextsFlashForTwoPaints) {
    RateCell cell;
    EXPECT_TRUE(cell.SetText("15.81"));
    EXPECT_EQ(cell.TakeFlash(), 2);
    EXPECT_EQ(cell.TakeFlash(), 1);
    EXPECT_EQ(cell.TakeFlash(), -1);
    EXPECT_FALSE(cell.SetText("15.81"));
    EXPECT_EQ(cell.TakeFlash(), -1);
    EXPECT_TRUE(cell.SetText("15.82"));
    EXPECT_EQ(cell.TakeFlash(), 2);
}

// Attribute names are matched without regard to case, and an attribute that an element lacks keeps
// the value of the element before it. The order of elements in these files therefore matters.
TEST(CrossRates, FilesCarryAttributesAndKeepTheFirstCaption) {
    testkit::TempDir dir;
    std::ofstream(dir.path() / "CrossCurrencyReport.xml")
        << R"(<c><i NAME="人民币" iconname="CNY"/><i name="美元"/><i Name="欧元" IconName="EUR"/></c>)";
    std::ofstream(dir.path() / "FXC.xml") << R"(<p>
        <i caption="人民币美元" maincurrency="USDCNY.FX" subcurrency="EURUSD.FX" exchangerule="-1" unitfactor="100"/>
        <i caption="美元欧元" exchangerule="3"/>
        <i caption="人民币美元" maincurrency="X.FX" exchangerule="2"/></p>)";
    const auto countries = LoadCountries(dir.path() / "CrossCurrencyReport.xml");
    ASSERT_EQ(countries.size(), 3u);
    EXPECT_EQ(countries[1].Name, "美元");
    EXPECT_EQ(countries[1].IconName, "CNY");  // carried from the element before
    std::map<std::string, TDicCurrentcy> pairs;
    std::vector<std::string> codes;
    ASSERT_TRUE(LoadCurrencyPairs(dir.path() / "FXC.xml", pairs, codes));
    // The third element repeats the first caption, so the pair keeps rule -1 and the map has two
    // entries.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs["人民币美元"].ExchangeRule, -1);
    // The second element names neither currencies nor a unit, so USDCNY.FX and 100 come from the
    // first.
    EXPECT_EQ(pairs["美元欧元"].MainCurrency, "USDCNY.FX");
    EXPECT_EQ(pairs["美元欧元"].UnitFactor, 100);
    // Codes come sorted and without repeats. X.FX is listed although its element lost to the
    // earlier caption.
    EXPECT_EQ(codes, (std::vector<std::string>{"EURUSD.FX", "USDCNY.FX", "X.FX"}));
    EXPECT_TRUE(LoadCountries(dir.path() / "none.xml").empty());
    EXPECT_FALSE(LoadCurrencyPairs(dir.path() / "none.xml", pairs, codes));
}

// Stands in for font measuring: ten pixels a byte plus ten, so "x" is 20 wide, and every item is
// 14 high.
gfx::Size TenPerChar(const TScrollTextItem& i) { return {10 * static_cast<int>(i.DisValue.size() + 1), 14}; }

// A positive Change or percent gets a plus, the percent also gets brackets, and zero gets no sign.
// Without a column format the bare number is used.
TEST(ScrollTicker, ValueTexts) {
    EXPECT_EQ(TickerValueText("Change", 0.5, "0.50"), "+0.50");
    EXPECT_EQ(TickerValueText("Change", -0.5, "-0.50"), "-0.50");
    EXPECT_EQ(TickerValueText("ChangeRangeByPercent", 1.2, "1.20%"), "(+1.20%)");
    EXPECT_EQ(TickerValueText("ChangeRangeByPercent", -1.2, "-1.20%"), "(-1.20%)");
    EXPECT_EQ(TickerValueText("ChangeRangeByPercent", 0, "0.00%"), "(0.00%)");
    EXPECT_EQ(TickerValueText("Volume", 1.5, std::nullopt), "1.5");
}

// OnClick returns true only when it added the defaults, so a second click, or one on a set with a
// group of the user's own, changes nothing.
TEST(ScrollTicker, AClickOffersTheDefaultGroupsOnlyToAnEmptyUserSet) {
    ScrollTickerModel t;
    EXPECT_TRUE(t.OnClick());
    EXPECT_EQ(t.m_lstOrders, (std::vector<std::string>{"601988.SH", "601989.SH"}));
    const auto& g = t.m_lstUserItems.at("601989.SH");
    ASSERT_EQ(g.Items.size(), 4u);
    EXPECT_EQ(g.Items[3].ItemValue, "ChangeRangeByPercent");
    EXPECT_FALSE(t.OnClick());

    // An existing set is never extended by a click.
    ScrollTickerModel mine;
    mine.AddAGroup("600000.SH");
    EXPECT_FALSE(mine.OnClick());
    EXPECT_EQ(mine.m_lstUserItems.size(), 1u);
    mine.RemoveGroup("600000.SH");
    EXPECT_TRUE(mine.m_lstOrders.empty());
}

TEST(ScrollTicker, ScrollsLeftStopsUnderTheMouseAndTurnsRound) {
    ScrollTickerModel t;
    t.AddAGroup("A");
    for (auto& item : t.m_lstUserItems["A"].Items)
        item.DisValue = "x";  // 20 + 6 = 26 wide each
    // Clears the traces of AddAGroup, so that the next call lays out the line as if no group had
    // just been added.
    t.m_bAdded = false, t.m_AddedKey.clear();
    const gfx::Rect R{0, 0, 200, 30};
    t.OnSizeChange(R, false, TenPerChar);
    // Measured width 20 plus 6 makes 26 for each of the four items, 104 in all; the height grows
    // likewise from 14 to 20.
    EXPECT_EQ(t.m_TotalWidth, 4 * 26);
    const auto& first = t.m_lstUserItems["A"].Items[0];
    EXPECT_EQ(first.Rect, (gfx::Rect{1, 1, 27, 21}));
    t.OnSizeChange(R, false, TenPerChar);  // a second resize: the turning width
    EXPECT_EQ(t.m_NeedTurnWidth, 104);

    t.OnMouseMove({50, 40}, R);  // below the band
    ASSERT_TRUE(t.m_StartScroll);
    // With true the call is one scroll step, which moves every item one pixel to the left; with
    // false it is a resize.
    t.OnSizeChange(R, true, TenPerChar);
    EXPECT_EQ(first.Rect.left, 0);
    EXPECT_EQ(t.m_lstUserItems["A"].Items[1].Rect.left, 25);
    t.OnMouseMove({50, 10}, R);  // on the text line
    t.OnSizeChange(R, true, TenPerChar);
    EXPECT_EQ(first.Rect.left, 0);
    // The point has the height of the text line, but x = 50 lies beyond a widget 40 wide, so
    // scrolling resumes.
    t.OnMouseMove({50, 10}, {0, 0, 40, 30});  // outside the widget
    EXPECT_TRUE(t.m_StartScroll);

    // After scrolling by the whole line the first item starts at the right.
    for (int i = 0; i < 105; ++i)
        t.OnSizeChange(R, true, TenPerChar);
    // The line is 104 wide, and 105 steps take the first item from 0 to -105. Only once it is past
    // -104 does the next step set it to the right edge, 200, less one pixel: 199.
    EXPECT_EQ(first.Rect.left, -105);
    t.OnSizeChange(R, true, TenPerChar);
    EXPECT_EQ(first.Rect.left, 199);
}

TEST(ScrollTicker, AConstantItemSurvivesSaveAndReload) {
    testkit::TempDir dir;
    const auto file = dir.path() / "Config" / "ScrollText.xml";
    ScrollGroups set;
    set["600000.SH"] = {"600000.SH", {{ST_CONST, "浦发:", {}, {}}, {ST_VARIABLE, "NewPrice", {}, {}}}};
    // With no codes in the order list the save reports failure and creates no file, even though
    // the set has a group.
    EXPECT_FALSE(SaveScrollGroups(file, {}, set));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The Config folder does not exist yet; the save has to create it.
    ASSERT_TRUE(SaveScrollGroups(file, {"600000.SH"}, set));
    ScrollGroups read;
    std::vector<std::string> orders;
    ASSERT_TRUE(LoadScrollGroups(file, read, &orders));
    EXPECT_EQ(orders, (std::vector<std::string>{"600000.SH"}));
    const auto& items = read.at("600000.SH").Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].ItemType, ST_CONST);
    EXPECT_EQ(items[0].ItemValue, "浦发:");
    EXPECT_EQ(items[1].ItemType, ST_VARIABLE);
    EXPECT_FALSE(LoadScrollGroups(dir.path() / "none.xml", read, &orders));
    // A file that cannot be replaced stays as it was (a folder in its place).
    std::filesystem::create_directories(dir.path() / "blocked.xml" / "inner");
    EXPECT_FALSE(SaveScrollGroups(dir.path() / "blocked.xml", {"600000.SH"}, set));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked.xml" / "inner"));
}

// A fixed time and offset keep the results independent of the machine's own clock and time zone.
struct PanelsFixedClock : quotedata::IQuoteClock {
    TDateTime Now() override { return hqcalc::EncodeDateTimeParts(2025, 1, 15, 12, 0, 0); }
    std::int32_t StandardOffsetHours() override { return 8; }
};

TEST(WorldClocks, CityTimesFromTheServerClock) {
    testkit::TempDir dir;
    const auto file = dir.path() / "StockTypeMap.xml";
    std::ofstream(file) << R"(<map><worldclock><city city="北京" gmt="8"/><city city="东京" gmt="9"/>
        <city city="伦敦" gmt="0" summerdiff="1" summerstart="3-8 2:00" summerend="11-1 2:00"/></worldclock></map>)";
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> clock(
        new quotedata::TZrHQStockTypeManagerImpl(std::make_shared<PanelsFixedClock>(), nullptr));
    clock->LoadStockTypeMap(file);
    const TDateTime noon = hqcalc::EncodeDateTimeParts(2025, 1, 15, 12, 0, 0);
    EXPECT_EQ(CityTimeText(*clock, "北京", "北京", noon), "12:00:00");
    // The given time is that of the first city: 12 - 8 + 9 = 13 for Tokyo and 12 - 8 + 0 = 4 for
    // London.
    EXPECT_EQ(CityTimeText(*clock, "北京", "东京", noon), "13:00:00");
    EXPECT_EQ(CityTimeText(*clock, "北京", "伦敦", noon), "04:00:00");
    const TDateTime july = hqcalc::EncodeDateTimeParts(2025, 7, 15, 12, 0, 0);
    // July lies between summerstart and summerend, so summerdiff adds one hour: 12 - 8 + 0 + 1 =
    // 5.
    EXPECT_EQ(CityTimeText(*clock, "北京", "伦敦", july), "05:00:00");
}

TEST(WorldClocks, ContainerCountCitiesAndZoom) {
    const std::string citys = kDefaultClockCitys;
    // The default list has seven cities; clocks 7 and 8 lie past its end and fall back to the
    // first one.
    const char* expected[] = {"北京", "东京", "芝加哥", "纽约", "伦敦", "法兰克福", "孟买", "北京", "北京"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ClockStartCity(citys, citys, i), expected[i]) << i;
    EXPECT_EQ(ClockStartCity("", citys, 0), "");
    EXPECT_EQ(ClockStartCity("A,B,A", "A", 0), "A");

    ClockZoom z;
    EXPECT_EQ(z.curCount, 5);
    z.OnKeyDown(40);
    z.OnKeyDown(40);
    // Key 40 adds a clock and key 38 takes one away, within 1 to 9: two presses lead from 5 to 7,
    // and five more stop at 9.
    EXPECT_EQ(z.curCount, 7);
    for (int i = 0; i < 5; ++i)
        z.OnKeyDown(40);
    EXPECT_EQ(z.curCount, 9);
    z.SetCurClockCount(1);
    z.OnKeyDown(38);
    EXPECT_EQ(z.curCount, 1);

    EXPECT_EQ(ClampClockFontHeight(5), 12);
    EXPECT_EQ(ClampClockFontHeight(1000), 500);
    EXPECT_EQ(z.ChangeRateString(500), "1");
    z.SetCurClockCount(5);
    z.OnSize(500);
    EXPECT_EQ(z.FontHeight(500), 24);
    z.OnWheel(true, 500);
    // One wheel step multiplies by 1.1, so 24 becomes 26.4 and is cut to 26.
    EXPECT_EQ(z.FontHeight(500), 26);  // 26.4
    for (int i = 0; i < 60; ++i)
        z.OnWheel(true, 500);
    EXPECT_EQ(z.FontHeight(500), 500);
    // The height follows the width: 500 at width 500 becomes 500 * 1000 / 500 = 1000, so the limit
    // of 500 does not hold at the larger width.
    EXPECT_EQ(z.FontHeight(1000), 1000);  // wider than at the reset
    z.SetChangeRateString("x");
    EXPECT_EQ(z.ChangeRateString(500), "1");
    // A layout's zoom reads as every reader of numbers does; none is 1.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        z.SetChangeRateString(std::string(c.text));
        EXPECT_EQ(z.rate, c.value.value_or(1.0)) << "'" << c.text << "'";
    }
    // These values fit a third of the height kept within 20 to 40: 30 gives 10, raised to 20; 90
    // gives 30; 300 gives 100, lowered to 40.
    EXPECT_EQ(ClockBoxHeight(30), 20);
    EXPECT_EQ(ClockBoxHeight(90), 30);
    EXPECT_EQ(ClockBoxHeight(300), 40);
}

}  // namespace
}  // namespace quotes::content

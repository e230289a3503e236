/*
 * Checks the trading-day helpers against a six-day calendar and a clock the tests set themselves.
 * Where a calendar is wanted, a TradeCalendarScope writes it to the temporary folder and installs
 * it until the end of the test; without one the same helpers give their fallback values. The
 * fixture routes the screener's clock to its field now, so a test moves time by assigning to it.
 */
#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "screener/SecQuery/TradeDates.h"
#include "screener/SecQuery/tests/TradeCalendar.h"
#include "testkit/TempDir.h"

using namespace screener::secquery;
using namespace screener::secquery::testing;

namespace {

// The clock lambda captures the fixture, so TearDown puts an empty function in its place before
// the fixture goes away.
class TradeDates : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenerClock([this] { return now; });
    }
    void TearDown() override { SetScreenerClock({}); }
    // Noon on 12 January 2010, one day past the calendar's last day.
    double now = core::format::EncodeDate(2010, 1, 12) + 0.5;
    testkit::TempDir dir;
};

}  // namespace

// 9 January is a Saturday: +1 gives the 11th and -1 the 8th, while 0 gives 18990101. Steps past
// either end stop at the first or last day, as -3 from the 5th stops at the 4th.
TEST_F(TradeDates, OffsetsAndCountsOnTheCalendar) {
    TradeCalendarScope calendar(dir.path(), January2010());
    struct Case {
        std::int32_t date, offset, expected;
    } offsets[] = {{20100109, 1, 20100111}, {20100109, -1, 20100108}, {20100109, 0, 18990101},
                   {20100111, 1, 20100111}, {20100104, -1, 20100104}, {20100106, 2, 20100108},
                   {20100120, 0, 20100111}, {20100105, -3, 20100104}};
    for (const Case& c : offsets)
        EXPECT_EQ(TradeDateOffset(c.date, c.offset), c.expected) << c.date << " " << c.offset;
    // Both ends count, so the 4th to the 8th makes 5. A first date that is no trading day gives 0,
    // even with the 11th in range, but a last date beyond the calendar is accepted.
    struct Count {
        std::int32_t first, last, expected;
    } counts[] = {{20100104, 20100108, 5}, {20100108, 20100111, 2}, {20100105, 20100105, 1},
                  {20100105, 20100104, 0}, {20100109, 20100111, 0}, {20100104, 20100130, 6}};
    for (const Count& c : counts)
        EXPECT_EQ(CountTradeDates(c.first, c.last), c.expected) << c.first << " " << c.last;
}

// At 10:00 on trading day 11 January the newest day is still the 8th; at 16:00 it is the 11th. The
// exact hour of the change is not pinned here.
TEST_F(TradeDates, NewestTradeDateWaitsForTheClose) {
    TradeCalendarScope calendar(dir.path(), January2010());
    now = core::format::EncodeDate(2010, 1, 11) + 10.0 / 24;
    EXPECT_EQ(GetNewestTradeDate(), 20100108);
    now = core::format::EncodeDate(2010, 1, 11) + 16.0 / 24;
    EXPECT_EQ(GetNewestTradeDate(), 20100111);
    now = core::format::EncodeDate(2010, 1, 9) + 10.0 / 24;  // a Saturday
    EXPECT_EQ(GetNewestTradeDate(), 20100108);
}

TEST_F(TradeDates, WithoutACalendarNothingIsFound) {
    EXPECT_TRUE(GetTradeDateList(10).empty());
    EXPECT_EQ(GetNewestTradeDate(), 20100112);
    EXPECT_EQ(CountTradeDates(20100104, 20100108), 0);
    EXPECT_EQ(TradeDateOffset(20100104, 1), 20991231);
    EXPECT_EQ(EncodeTradeDate(1e300), 0);
    EXPECT_THROW(DecodeTradeDate(20100230), EConvertError);
}

TEST_F(TradeDates, ListIndexesAndTexts) {
    // Has to run before the scope below installs the calendar. With it, index 0 is the newest day
    // and -2 the third newest, while 99 ends at the oldest.
    EXPECT_EQ(GetTradeDateByIndex(0), 0);  // no calendar
    TradeCalendarScope calendar(dir.path(), January2010());
    EXPECT_EQ(GetTradeDateByIndex(0), 20100111);
    EXPECT_EQ(GetTradeDateByIndex(-2), 20100107);
    EXPECT_EQ(GetTradeDateByIndex(99), 20100104);
    EXPECT_EQ(FormatTradeDate(20100630), "2010-06-30");
    EXPECT_EQ(FormatDateText8("201006"), "2010-06-");
    // A capital X right after the token blocks the replacement, a small a does not.
    struct Case {
        const char* text;
        const char* expected;
    } tokens[] = {
        {"a := _NHOONAMC(1)", "a := NewestTradeDate(1)"},
        {"_NHOONAMC", "NewestTradeDate"},
        {"_NHOONAMCX + _NHOONAMC", "_NHOONAMCX + _NHOONAMC"},  // only the first is looked at
        {"_NHOONAMCa", "NewestTradeDatea"},
        {"plain", "plain"},
    };
    for (const Case& c : tokens)
        EXPECT_EQ(ReplaceNewestTradeDateToken(c.text), c.expected) << c.text;
}

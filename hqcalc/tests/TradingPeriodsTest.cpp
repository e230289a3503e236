#include <gtest/gtest.h>

#include <stdexcept>

#include "hqcalc/TradingPeriods.h"

namespace hqcalc {
namespace {

using P = TArrayMarketTimeSep;

TEST(TradingPeriods, FullAndCrossDayTrade) {
    struct Case {
        P periods;
        bool full, cross;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{930, 1130, 1300, 1500}, false, false},
             {{2100, 230, 900, 1500}, false, true},
             {{900, 1500, 2100, 230}, false, true},  // a night session after the day
             {{930, 930}, true, true},               // round the clock: the close is the next day's open
             {{930, 1130, 1300}, false, false},      // odd length: neither
             {{2100, 230, 900}, false, false},
             {{930}, false, false},
             {{}, false, false},
         }) {
        EXPECT_EQ(IsFullDayTrade(c.periods), c.full) << ::testing::PrintToString(c.periods);
        EXPECT_EQ(IsCrossDayTrade(c.periods), c.cross) << ::testing::PrintToString(c.periods);
    }
}

TEST(TradingPeriods, CleanTimeIsFiftyFiveMinutesBeforeTheFirstOpen) {
    struct Case {
        P periods;
        int32_t want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{930, 1500}, 835},
             {{100, 500}, 5},
             {{55, 500}, 55},  // 00:55 or earlier is its own clean time
             {{56, 500}, 1},
             {{30}, 30},
             {{0, 2359}, 0},
             {{2100, 230}, 2005},
             {{}, 0},
         })
        EXPECT_EQ(CalcMarketCleanTime(c.periods), c.want) << ::testing::PrintToString(c.periods);
}

TEST(TradingPeriods, MinuteAxisOfTheSessions) {
    const P periods{930, 1130, 1300, 1500};
    const TArrayDateTime times = MarketTimeSepToDateTimes(periods);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_DOUBLE_EQ(times[0], 570 / 1440.0);
    EXPECT_DOUBLE_EQ(times[3], 900 / 1440.0);
    const TArrayMinute offsets = TimeStampsToMinuteOffsets(DateTimesToTimeStamps(times));
    EXPECT_EQ(offsets, (TArrayMinute{0, 120, 121, 241}));
    struct Case {
        int32_t value, period;
    };
    for (const Case& c : std::initializer_list<Case>{{0, 1}, {120, 1}, {121, 2}, {241, 2}, {242, 0}, {-1, 0}})
        EXPECT_EQ(FindPeriodIndex(offsets, c.value), c.period) << c.value;
    EXPECT_EQ(FindPeriodIndex({}, 0), 0);
    EXPECT_EQ(FindPeriodIndex({0}, 0), 0);  // no whole pair

    // A session past midnight counts its minutes across it: 21:00 to 02:30
    // is 330 minutes.
    const TArrayDateTime night = MarketTimeSepToDateTimes({2100, 230, 900, 1500});
    EXPECT_DOUBLE_EQ(night[1], 1 + 150 / 1440.0);
    EXPECT_DOUBLE_EQ(night[2], 1 + 540 / 1440.0);
    const TArrayTimeStamp stamps = DateTimesToTimeStamps(night);
    EXPECT_EQ(stamps[0].Date, kDateDelta);
    EXPECT_EQ(stamps[1].Date, kDateDelta + 1);
    EXPECT_EQ(stamps[1].Time, 150 * 60000);
    EXPECT_EQ(TimeStampsToMinuteOffsets(stamps), (TArrayMinute{0, 330, 331, 691}));

    for (int32_t bad : {2400, 960, -5})
        EXPECT_THROW(MarketTimeSepToDateTimes({930, bad}), std::invalid_argument) << bad;
}

TEST(TradingPeriods, SummerDates) {
    struct Case {
        const char* text;
        bool ok;
        int32_t month = 0, day = 0;
        double time = 0;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"3-8", true, 3, 8, 0},
             {"11-1 2:00", true, 11, 1, 2 / 24.0},
             {" 10-31 23:59:30 ", true, 10, 31, (23 * 3600 + 59 * 60 + 30) / 86400.0},
             {"2-29", false},  // not in the given year
             {"13-1", false},
             {"3/8", false},
             {"3-8 24:00", false},
             {"3-8 2", false},
             {"", false},
             {"-3-8", false},
         }) {
        int32_t m = -1, d = -1;
        double t = -1;
        EXPECT_EQ(ParseSummerDate(c.text, 2011, m, d, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m, c.month) << c.text;
            EXPECT_EQ(d, c.day) << c.text;
            EXPECT_DOUBLE_EQ(t, c.time) << c.text;
        } else {
            EXPECT_EQ(m, -1) << c.text;  // untouched
            EXPECT_EQ(t, -1) << c.text;
        }
    }
    int32_t m, d;
    double t;
    EXPECT_TRUE(ParseSummerDate("2-29", 2012, m, d, t));
}

TEST(TradingPeriods, CodeSuffix) {
    EXPECT_EQ(ExtractCodeSuffix("600000.SH"), ".SH");
    EXPECT_EQ(ExtractCodeSuffix("A.B.C"), ".B.C");
    EXPECT_EQ(ExtractCodeSuffix("600000"), "600000");
    EXPECT_EQ(ExtractCodeSuffix(""), "");
}

TEST(TradingPeriods, SessionRecordToDayFractions) {
    const TMarketTimeSep r = MakeMarketTimeSepRecord({2100, 230, 900, 1500});
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.bounds[3], 1500);
    EXPECT_EQ(r.bounds[4], 0);
    EXPECT_EQ(MarketTimeSepOfRecord(r), (P{2100, 230, 900, 1500}));

    const TDaySessions night = DaySessionsOfRecord(r);
    EXPECT_TRUE(night.Overnight);
    ASSERT_EQ(night.Bounds.size(), 4u);
    EXPECT_DOUBLE_EQ(night.Bounds[0], 1260 / 1440.0);
    EXPECT_DOUBLE_EQ(night.Bounds[3], 1 + 900 / 1440.0);

    const TDaySessions day = DaySessionsOfRecord(MakeMarketTimeSepRecord({930, 1130, 1300, 1500}));
    EXPECT_FALSE(day.Overnight);
    EXPECT_DOUBLE_EQ(day.Bounds[2], 780 / 1440.0);

    EXPECT_THROW(MakeMarketTimeSepRecord(P(11, 930)), std::invalid_argument);
    for (int32_t count : {-1, 11}) {
        TMarketTimeSep bad{};
        bad.count = count;
        EXPECT_THROW(DaySessionsOfRecord(bad), std::invalid_argument) << count;
    }
    EXPECT_THROW(DaySessionsOfRecord(MakeMarketTimeSepRecord({930, 2400})), std::invalid_argument);
    EXPECT_TRUE(DaySessionsOfRecord(MakeMarketTimeSepRecord({})).Bounds.empty());
}

}  // namespace
}  // namespace hqcalc

#include <gtest/gtest.h>

#include <stdexcept>

#include "hqcalc/QuoteValues.h"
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

// A zone with its summer period; the offset and shift in hours.
TTimeZoneInfo Zone(double gmt, int32_t startMon, int32_t startDay, int32_t endMon, int32_t endDay, int32_t diff) {
    TTimeZoneInfo z;
    z.TimeZone = gmt;
    z.SummerStartMon = startMon;
    z.SummerStartDay = startDay;
    z.SummerEndMon = endMon;
    z.SummerEndDay = endDay;
    z.SummerDiff = diff;
    return z;
}

TEST(TradingPeriods, SummerPeriodsByMonthAndDay) {
    const TTimeZoneInfo newYork = Zone(-5, 3, 8, 11, 1, 1);
    const TTimeZoneInfo sameMonth = Zone(0, 4, 10, 4, 20, 1);  // judged by the start day alone
    const TTimeZoneInfo wrapping = Zone(12, 10, 5, 4, 6, 1);   // October to April: only its boundary months
    const TTimeZoneInfo none;                                  // no summer at all
    struct Case {
        int32_t month, day;
        bool newYork, sameMonth, wrapping;
    };
    for (const Case& c : std::initializer_list<Case>{
             {3, 7, false, false, false},
             {3, 8, true, false, false},  // the first day is summer
             {7, 15, true, false, false},
             {11, 1, true, false, false},  // and the last
             {11, 2, false, false, false},
             {4, 6, true, false, true},
             {4, 25, true, true, false},  // after its end day, yet the start month decides
             {10, 4, true, false, false},
             {10, 5, true, false, true},
             {12, 25, false, false, false},  // inside the wrapping period, but not a boundary month
             {1, 15, false, false, false},
         }) {
        const double t = EncodeDateTimeParts(2011, c.month, c.day, 23, 59, 0);
        EXPECT_EQ(IsInSummerTimeZone(newYork, t), c.newYork) << c.month << "-" << c.day;
        EXPECT_EQ(IsInSummerTimeZone(sameMonth, t), c.sameMonth) << c.month << "-" << c.day;
        EXPECT_EQ(IsInSummerTimeZone(wrapping, t), c.wrapping) << c.month << "-" << c.day;
        EXPECT_FALSE(IsInSummerTimeZone(none, t)) << c.month << "-" << c.day;
    }
    EXPECT_FALSE(IsInSummerTimeZone(newYork, -1e9));  // before year 1: no date, no summer
}

TEST(TradingPeriods, ShiftBetweenZonesWithTheirSummerHours) {
    const TTimeZoneInfo beijing = Zone(8, 0, 0, 0, 0, 0);
    const TTimeZoneInfo newYork = Zone(-5, 3, 8, 11, 1, 1);
    const TTimeZoneInfo mumbai = Zone(5.5, 0, 0, 0, 0, 0);
    const double winter = EncodeDateTimeParts(2011, 1, 5, 12, 0, 0);
    const double july = EncodeDateTimeParts(2011, 7, 5, 12, 0, 0);
    struct Case {
        const TTimeZoneInfo& from;
        const TTimeZoneInfo& to;
        double t, want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {newYork, beijing, winter, winter + 13 / 24.0},
             {newYork, beijing, july, july + 12 / 24.0},  // New York's summer hour taken off on the way
             {beijing, newYork, winter, winter - 13 / 24.0},
             {beijing, newYork, july, july - 12 / 24.0},  // and given back on arrival
             {beijing, mumbai, winter, winter - 2.5 / 24},
             {beijing, beijing, july, july},
         }) {
        EXPECT_NEAR(ShiftDateTimeEx(c.from, c.to, c.t), c.want, 1e-9) << c.from.TimeZone << " " << c.to.TimeZone;
    }
    // The arrival's summer is judged at the arrival: 2011-03-08 04:00 in
    // Beijing is 03-07 15:00 in New York, still winter there.
    const double edge = EncodeDateTimeParts(2011, 3, 8, 4, 0, 0);
    EXPECT_NEAR(ShiftDateTimeEx(beijing, newYork, edge), edge - 13 / 24.0, 1e-9);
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

#include <gtest/gtest.h>

#include <iterator>

#include "core/datetime/ServerClock.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/format/ZrFormat.h"

namespace {

using namespace std::chrono;
using core::format::EncodeDate;
using core::format::EncodeTime;

// The servers' day turns at 16:00 UTC; a date-time keeps the moment's resolution.
TEST(ServerClock, DaysTurnAtSixteenUtcAndDateTimesCountFrom1899) {
    struct Case {
        sys_time<milliseconds> utc;
        year_month_day day;
        TDateTime dateTime;
    };
    const sys_days dec20 = 2026y / December / 20;
    const Case cases[] = {
        {dec20 + 15h + 59min + 59s + 999ms, 2026y / December / 20,
         EncodeDate(2026, 12, 20) + EncodeTime(23, 59, 59, 999)},
        {dec20 + 16h, 2026y / December / 21, EncodeDate(2026, 12, 21)},
        {sys_days{2025y / December / 31} + 16h + 30min, 2026y / January / 1,
         EncodeDate(2026, 1, 1) + EncodeTime(0, 30, 0, 0)},
        {sys_days{2024y / February / 28} + 20h, 2024y / February / 29,
         EncodeDate(2024, 2, 29) + EncodeTime(4, 0, 0, 0)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(core::ServerDay(cases[i].utc), cases[i].day) << i;
        EXPECT_NEAR(core::ServerDateTime(cases[i].utc), cases[i].dateTime, 1e-9) << i;
    }
}

// Whole seconds and milliseconds give the very doubles of the plain sums.
TEST(ServerClock, DateTimesAreTheSumsOfTheirUnits) {
    const sys_seconds s{seconds(1766246400)};
    EXPECT_EQ(core::ServerDateTime(s), 25569.0 + (1766246400.0 + 8 * 3600) / 86400.0);
    const sys_time<milliseconds> ms = s + 123ms;
    EXPECT_EQ(core::ServerDateTime(ms), 25569.0 + (1766246400123.0 + 8 * 3600000.0) / 86400000.0);
    EXPECT_EQ(core::ServerTime(s) - s, 8h);
}

TEST(ServerClock, NowAndTodayAgree) {
    const year_month_day before = core::ServerDay(system_clock::now());
    const std::int32_t today = core::ServerTodayIntDate();
    const TDateTime now = core::ServerDateTimeNow();
    const year_month_day after = core::ServerToday();
    const auto intDate = [](year_month_day d) {
        return int(d.year()) * 10000 + int(unsigned(d.month())) * 100 + int(unsigned(d.day()));
    };
    EXPECT_TRUE(today == intDate(before) || today == intDate(after));
    EXPECT_TRUE(DateToIntDate(now) == intDate(before) || DateToIntDate(now) == intDate(after));
}

}  // namespace

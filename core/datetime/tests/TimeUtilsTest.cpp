#include <gtest/gtest.h>

#include <cmath>

#include "core/contracts/ZrExceptions.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/format/ZrFormat.h"

namespace {

using core::CurrentYearUtc8;
using core::InitTimeUtilsFormatSettings;
using core::format::EncodeDate;
using core::format::EncodeTime;

std::string hm(TDateTime t) { return FormatHourMinute(':', t); }

TEST(TimeUtils, IntDatesAndTimes) {
    EXPECT_EQ(IntDateToDate(0), 0);
    EXPECT_EQ(IntDateToDate(18491230), EncodeDate(1900, 1, 1));
    EXPECT_EQ(IntDateToDate(21991232), EncodeDate(1900, 1, 1));
    EXPECT_EQ(IntDateToDate(18491231), EncodeDate(1849, 12, 31));
    EXPECT_EQ(IntDateToDate(20100307), EncodeDate(2010, 3, 7));
    EXPECT_THROW(IntDateToDate(20101307), EConvertError);
    EXPECT_THROW(IntDateToDate(20100230), EConvertError);

    EXPECT_EQ(DateToIntDate(EncodeDate(2010, 3, 7) + EncodeTime(15, 30, 0, 0)), 20100307);
    // Before 1899-12-30 the fraction counts forward from the whole day: -1.25 is 1899-12-29 06:00.
    EXPECT_EQ(DateToIntDate(-1.25), 18991229);
    EXPECT_EQ(DateToIntDate(1e12), 0);
    EXPECT_EQ(DateToIntDate(NAN), 0);

    EXPECT_EQ(IntTimeToTime(0), 0);
    EXPECT_DOUBLE_EQ(IntTimeToTime(93000), EncodeTime(9, 30, 0, 0));
    EXPECT_THROW(IntTimeToTime(96000), EConvertError);
    EXPECT_EQ(TimeToIntTime(EncodeTime(9, 5, 2, 900)), 90502);
    EXPECT_EQ(TimeToIntTime(EncodeDate(2010, 3, 7) + EncodeTime(23, 59, 59, 0)), 235959);

    EXPECT_EQ(DaysBetweenAbs(EncodeDate(2010, 3, 7) + 0.75, EncodeDate(2010, 3, 5) + 0.25), 2);
    EXPECT_EQ(DaysBetweenAbs(EncodeDate(2010, 3, 5) + 0.25, EncodeDate(2010, 3, 7) + 0.75), 2);

    EXPECT_EQ(FormatMonthDay('-', EncodeDate(2010, 3, 7)), "03-07");
    EXPECT_EQ(FormatHourMinute(':', EncodeTime(9, 5, 0, 0)), "09:05");
}

TEST(TimeUtils, TradingMinutes) {
    const struct {
        int minute;
        const char* trade;
        const char* offset;  // nullptr: 0
    } rows[] = {
        {-1, "09:30", nullptr},  {0, "09:30", "10:00"},   {30, "10:00", "10:30"},  {120, "11:30", "12:00"},
        {121, "13:00", "12:01"}, {150, "13:29", "12:30"}, {151, "13:30", "14:31"}, {180, "13:59", "15:00"},
        {181, "14:00", "15:01"}, {240, "14:59", "16:00"}, {241, "15:00", "16:01"}, {242, "09:30", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.minute);
        EXPECT_EQ(hm(TradeMinuteToTime(r.minute)), r.trade);
        EXPECT_LT(TradeMinuteToTime(r.minute), 1.0);
        if (r.offset)
            EXPECT_EQ(hm(MinuteOffsetToTime(r.minute)), r.offset);
        else
            EXPECT_EQ(MinuteOffsetToTime(r.minute), 0);
    }
}

TEST(TimeUtils, StrToDateEx) {
    InitTimeUtilsFormatSettings();
    EXPECT_EQ(TimeUtilsFormatSettings().DateSeparator, '-');
    EXPECT_EQ(TimeUtilsFormatSettings().DecimalSeparator, 0);
    const int year = 2026;
    EXPECT_EQ(StrToDateEx("2010-03-07", year), EncodeDate(2010, 3, 7));
    EXPECT_EQ(StrToDateEx(" 2010 - 3 -7 ", year), EncodeDate(2010, 3, 7));
    EXPECT_EQ(StrToDateEx("10-3-7", year), EncodeDate(2010, 3, 7));
    EXPECT_EQ(StrToDateEx("9-3-7", year), EncodeDate(2009, 3, 7));
    EXPECT_EQ(StrToDateEx("3-7", year), EncodeDate(2026, 3, 7));
    EXPECT_DOUBLE_EQ(StrToDateEx("2010-03-07 9:30", year), EncodeDate(2010, 3, 7) + EncodeTime(9, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateEx("2010-03-07 21:05:02 trailing", year),
                     EncodeDate(2010, 3, 7) + EncodeTime(21, 5, 2, 0));
    EXPECT_DOUBLE_EQ(StrToDateEx("2010-03-07 pm 9:30", year), EncodeDate(2010, 3, 7) + EncodeTime(21, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateEx("2010-03-07 12:10 AM", year), EncodeDate(2010, 3, 7) + EncodeTime(0, 10, 0, 0));
    // A date before 1899-12-30 subtracts its time.
    EXPECT_DOUBLE_EQ(StrToDateEx("1899-12-29 06:00", year), EncodeDate(1899, 12, 29) - 0.25);
    // A time alone must use the whole text.
    EXPECT_DOUBLE_EQ(StrToDateEx("9:30:15", year), EncodeTime(9, 30, 15, 0));
    EXPECT_DOUBLE_EQ(StrToDateEx("13", year), EncodeTime(13, 0, 0, 0));

    for (const char* bad : {"20100-03-07", "2010/03/07", "2010-02-30", "", "abc", "2010-03-07 25:00", "9:30 x",
                            "2010-03-07 13:00 PM", "3-"}) {
        SCOPED_TRACE(bad);
        try {
            StrToDateEx(bad, year);
            ADD_FAILURE() << "parsed";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid date and time");
        }
    }
    EXPECT_GE(CurrentYearUtc8(), 2024);
    EXPECT_EQ(StrToDateEx("3-7"), EncodeDate(CurrentYearUtc8(), 3, 7));
}

TEST(TimeUtils, OtherDateOrders) {
    TZrFormatSettings s;
    s.DateSeparator = '/';
    s.TimeSeparator = ':';
    s.DecimalSeparator = '.';
    s.ShortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(StrToDateTimeWith("7/3/2010", s, 2026), EncodeDate(2010, 3, 7));
    EXPECT_DOUBLE_EQ(StrToDateTimeWith("7/3/2010 1:02:03.450", s, 2026),
                     EncodeDate(2010, 3, 7) + EncodeTime(1, 2, 3, 450));
    s.ShortDateFormat = "m/d/yy";
    s.TwoDigitYearCenturyWindow = 50;
    EXPECT_EQ(StrToDateTimeWith("3/7/90", s, 2026), EncodeDate(1990, 3, 7));
    EXPECT_EQ(StrToDateTimeWith("3/7/10", s, 2026), EncodeDate(2010, 3, 7));
}

}  // namespace

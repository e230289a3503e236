/*
 * Checks the date routines as scripts see them, where a date is a day count whose fraction is the
 * time of day. Most cases turn a script result into a double and compare it with a literal or with
 * day(). Two pieces of state outlive a single script: the approximate year length and the screener
 * clock. The tests that change them put them back, because later results depend on both.
 */
#include "screener/SecQuery/tests/TradeCalendar.h"
#include "screener/libraries/DateLibrary.h"
#include "screener/libraries/tests/LibraryTest.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

using namespace screener::libraries;
using namespace screener::libraries::testing;

using DateLibrary = LibraryTest;

// Table of scripts with their numeric results; the failing script is printed with the mismatch.
// Weeks start on Monday and belong to the year that holds their Thursday. Friday 2010-01-01 is
// therefore day 5 of week 53 of 2009, packed as 2009 * 1000 + 53 * 10 + 5 = 2009535. Before day
// zero the fraction still counts forward in time, so one hour after -1.25 (06:00) is -1.25 - 1/24
// (07:00). PrevDate and NextDate step from the first date by twelve months for 1 and by six for 2,
// and a date that falls exactly on a step is its own NextDate.
TEST_F(DateLibrary, Values) {
    struct Case {
        const char* script;
        double expected;
    } cases[] = {
        {"Result := WeeksInAYear(2009)", 53},
        {"Result := WeeksInAYear(2010)", 52},
        {"Result := WeekOf(EncodeDate(2010, 1, 1))", 53},
        {"y := 0; w := 0; d := 0; DecodeDateWeek(EncodeDate(2010, 1, 1), y, w, d); Result := y * 1000 + w * 10 + d",
         2009535},
        {"Result := DayOfTheWeek(EncodeDate(2010, 1, 4))", 1},
        {"Result := StartOfTheWeek(EncodeDate(2010, 1, 10))", day(2010, 1, 4)},
        {"Result := IncMonth(EncodeDate(2010, 1, 31), 1)", day(2010, 2, 28)},
        {"Result := IncYear(EncodeDate(2008, 2, 29), 1)", day(2009, 2, 28)},
        {"Result := IncHour(-1.25, 1)", -1.25 - 1.0 / 24},
        {"Result := MonthsBetween(EncodeDate(2010, 1, 1), EncodeDate(2010, 1, 31))", 0},
        {"Result := YearsBetween(EncodeDate(2009, 1, 1), EncodeDate(2010, 1, 1))", 0},
        {"Result := MilliSecondOfTheYear(EncodeDateTime(2010, 12, 31, 23, 59, 59, 999))", 31535999999.0},
        {"Result := MilliSecondsBetween(0, 30)", 2592000000.0},
        {"Result := CompareDateTime(1, 1 + OneMillisecond / 2)", 0},
        {"Result := DateTimeToUnix(25569.5)", 43200},
        {"Result := UnixToDateTime(86400)", day(1970, 1, 2)},
        {"Result := DateTimeToModifiedJulianDate(0)", 15018},
        {"Result := JulianDateToDateTime(DateTimeToJulianDate(0))", 0},
        {"Result := JulianDateToDateTime(DateTimeToJulianDate(40000.75))", 40000.75},
        {"Result := EncodeDateMonthWeek(2010, 1, 1, 1)", day(2010, 1, 4)},
        {"Result := EncodeDayOfWeekInMonth(2010, 1, 1, 1)", day(2010, 1, 4)},
        {"Result := RecodeMonth(40000.5, RecodeLeaveFieldAsIs)", 40000.5},
        {"Result := EncodeDateDay(2010, 32)", day(2010, 2, 1)},
        {"Result := DateToTradeDate(40182.65)", 20100104},
        {"Result := TradeDateToDate(20100104)", day(2010, 1, 4)},
        {"Result := PrevDate(EncodeDate(2009, 6, 30), EncodeDate(2010, 8, 15), 1)", day(2010, 6, 30)},
        {"Result := NextDate(EncodeDate(2009, 6, 30), EncodeDate(2010, 8, 15), 1)", day(2011, 6, 30)},
        {"Result := NextDate(EncodeDate(2009, 6, 30), EncodeDate(2010, 6, 30), 1)", day(2010, 6, 30)},
        {"Result := PrevDate(EncodeDate(2009, 3, 15), EncodeDate(2010, 1, 10), 2)", day(2009, 9, 15)},
        {"Result := NextDate(EncodeDate(2009, 9, 15), EncodeDate(2010, 5, 1), 2)", day(2010, 9, 15)},
    };
    // The tolerance absorbs rounding in the day fractions, far below a millisecond (about 1.2e-8
    // of a day).
    for (const Case& c : cases)
        EXPECT_NEAR(num(c.script), c.expected, 1e-9) << c.script;
    // The argument is a date, not a year: day 2000 falls in 1905, which is no leap year.
    EXPECT_FALSE(ToBoolean(run("Result := IsLeapYear(2000)")));
    EXPECT_TRUE(ToBoolean(run("Result := IsLeapYear(EncodeDate(2000, 3, 1))")));
    EXPECT_TRUE(ToBoolean(run("Result := SameDate(40179, 40179.99)")));
}

TEST_F(DateLibrary, Errors) {
    EXPECT_TRUE(raises("Result := EncodeDateDay(2010, 366)", "(2010, 366) is not a valid DateDay pair"));
    // The Try form reports failure through its result and leaves the output variable as it was, so
    // x is still 5.
    EXPECT_EQ(num("x := 5; ok := TryEncodeDateDay(2010, 366, x); Result := x"), 5);
    // The date is written into the script as a decimal literal with half a day added, which shows
    // that the message carries the time of day (12:0:0.0) without zero padding.
    EXPECT_TRUE(raises("Result := RecodeDay(" + testkit::fixedC(day(2010, 2, 15) + 0.5, 6) + ", 30)",
                       "'2010-2-30 12:0:0.0' is not a valid date and time"));
    EXPECT_TRUE(raises("Result := EncodeDateTime(2010, 2, 30, 0, 0, 0, 0)", "'2010-2-30 0:0:0.0' is not a valid"));
    EXPECT_TRUE(raises("Result := StartOfAMonth(2010, 13)", "Invalid argument to date encode"));
    EXPECT_TRUE(raises("Result := TradeDateToDate(20100230)", "Invalid argument to date encode"));
    // A 29 February start is not moved to the 28th when the target year lacks it, unlike IncYear
    // above.
    EXPECT_TRUE(raises("Result := PrevDate(EncodeDate(2008, 2, 29), EncodeDate(2010, 6, 1), 1)",
                       "Invalid argument to date encode"));
    // 2010 has 52 weeks, so week 53 is refused rather than carried into 2011.
    EXPECT_TRUE(raises("Result := EncodeDateWeek(2010, 53, 1)", "(2010, 53, 1) is not a valid DateWeek triplet"));
    EXPECT_EQ(num("Result := DateToTradeDate(1e300)"), 0);
}

TEST_F(DateLibrary, OutputArgumentsAndApproximations) {
    EXPECT_EQ(text("y := 0; m := 0; d := 0; h := 0; n := 0; s := 0; z := 0; DecodeDateTime(EncodeDateTime(2010, 6, 30, "
                   "13, 14, 15, 16), y, m, d, h, n, s, z); "
                   "Result := Format('%d %d %d %d %d %d %d', [y, m, d, h, n, s, z])"),
              "2010 6 30 13 14 15 16");
    // 365 days divided by 365 is one full year; with 365.25 the same span gives 0.
    EXPECT_EQ(num("ApproxDaysPerYear := 365; Result := YearsBetween(EncodeDate(2009, 1, 1), EncodeDate(2010, 1, 1))"),
              1);
    // Process-wide: the value stays for later scripts.
    EXPECT_EQ(ApproxDaysPerYear(), 365);
    // Without this reset, the YearsBetween case in Values would depend on the order in which the
    // tests run.
    SetApproxDaysPerYear(365.25);
    EXPECT_EQ(num("Result := ApproxDaysPerYear"), 365.25);
}

TEST_F(DateLibrary, TradeDateCountOnTheCalendar) {
    testkit::TempDir dir;
    screener::secquery::SetScreenerClock([] { return 40190.5; });  // 2010-01-12 12:00
    {
        // The calendar lasts as long as this scope object, which is why the check after the block
        // gets 0 for a range that counted 5 inside it.
        screener::secquery::testing::TradeCalendarScope calendar(dir.path(),
                                                                 screener::secquery::testing::January2010());
        // Both ends count: Friday the 8th to Monday the 11th is 2. A reversed range or a start on
        // a Saturday gives 0.
        struct Case {
            const char* script;
            double expected;
        } cases[] = {{"Result := TradeDateCount(20100104, 20100108)", 5},
                     {"Result := TradeDateCount(20100108, 20100111)", 2},
                     {"Result := TradeDateCount(20100105, 20100104)", 0},
                     {"Result := TradeDateCount(20100109, 20100111)", 0},
                     {"Result := TradeDateCount(20100108, 20100131)", 2}};
        for (const Case& c : cases)
            EXPECT_EQ(num(c.script), c.expected) << c.script;
    }
    EXPECT_EQ(num("Result := TradeDateCount(20100104, 20100108)"), 0);  // no calendar
    screener::secquery::SetScreenerClock({});
}

/*
 * Checks date arithmetic on day numbers: conversion from and to integer dates, steps and periods
 * by frequency, working days, labels, and the maps between kinds of frequency. A day is a number
 * of at most 16 bits, and 0 stands for no date. Where one function has many rules, a table pairs
 * inputs with expected days. Labels depend on the interface language, which the fixture sets back
 * to Chinese after a test.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraDates.h"

using namespace kovra;
using F = TZrKovraFreqType;

namespace {

int kovraDay(int y, int m, int d) { return EncodeKovraDay(y, m, d); }

class DatesTest : public ::testing::Test {
protected:
    // The label test expects Chinese texts at its start without setting the language, so a switch
    // to English must not outlive the test that made it.
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }
};

}  // namespace

TEST_F(DatesTest, DayNumbers) {
    EXPECT_EQ(kovraDay(2000, 1, 1), 36526);
    // 65535 is the largest 16-bit number and falls on 4 June 2079. The day after it gives 0, the
    // same as a day that does not exist.
    EXPECT_EQ(kovraDay(2079, 6, 4), 65535);
    EXPECT_EQ(kovraDay(2079, 6, 5), 0);
    EXPECT_EQ(kovraDay(2025, 2, 29), 0);
    EXPECT_EQ(DateIntToDateTime(20250307), kovraDay(2025, 3, 7));
    // The number of digits decides: yyyymm gives the last day of the month and yyyy the last day
    // of the year.
    EXPECT_EQ(DateIntToDateTime(202502), kovraDay(2025, 2, 28));
    EXPECT_EQ(DateIntToDateTime(2025), kovraDay(2025, 12, 31));
    EXPECT_EQ(DateIntToDateTime(20251340), 0);
    EXPECT_EQ(DateIntToDateTime(0), 0);
    EXPECT_EQ(DateTimeToDateInt(36526), 20000101);
}

TEST_F(DatesTest, StepsByFrequency) {
    // Monthly and quarterly steps land on the last day of the month reached, so 15 January plus 1
    // is 28 February. Annual lands on 31 December, while yearly keeps the month. Daily counts
    // working days: 7 steps from Wednesday 5 March pass one weekend and end on Friday 14 March.
    // Undated does not move, and 0 steps return 500 unchanged although it is no month end.
    struct Case {
        F freq;
        int from, n, to;
    } cases[] = {
        {F::ftMonthly, kovraDay(2025, 1, 31), 1, kovraDay(2025, 2, 28)},
        {F::ftMonthly, kovraDay(2025, 1, 15), 1, kovraDay(2025, 2, 28)},
        {F::ftMonthly, kovraDay(2025, 1, 15), -2, kovraDay(2024, 11, 30)},
        {F::ftQuarterly, kovraDay(2025, 3, 31), 1, kovraDay(2025, 6, 30)},
        {F::ftYearly, kovraDay(2024, 2, 29), 1, kovraDay(2025, 2, 28)},
        {F::ftAnnual, kovraDay(2024, 5, 5), -1, kovraDay(2023, 12, 31)},
        {F::ftDaily, kovraDay(2025, 3, 7), 1, kovraDay(2025, 3, 10)},   // Friday to Monday
        {F::ftDaily, kovraDay(2025, 3, 10), -1, kovraDay(2025, 3, 7)},  // Monday to Friday
        {F::ftDaily, kovraDay(2025, 3, 7), 5, kovraDay(2025, 3, 14)},
        {F::ftDaily, kovraDay(2025, 3, 5), 7, kovraDay(2025, 3, 14)},
        {F::ftWeekly, kovraDay(2025, 3, 7), -1, kovraDay(2025, 2, 28)},
        {F::ftUndated, 100, 3, 100},
        {F::ftMonthly, 500, 0, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncDateByFreq(c.freq, c.from, c.n), c.to) << static_cast<int>(c.freq) << " " << c.n;
    EXPECT_TRUE(IsFirstPeriodOfYear(F::ftMonthly, kovraDay(2025, 1, 31)));
    EXPECT_FALSE(IsFirstPeriodOfYear(F::ftMonthly, kovraDay(2025, 2, 28)));
}

TEST_F(DatesTest, ObservationPeriods) {
    // Weekly takes the seven days up to the date. Yearly with 202506 takes the twelve months to
    // June 2025 and so begins in July 2024. A date in 1850 is raised to 1 January 1910, and zero
    // or an impossible date gives 0 for both ends.
    struct Case {
        F freq;
        int dateInt, begin, end;
    } cases[] = {
        {F::ftQuarterly, 20250331, kovraDay(2025, 1, 1), kovraDay(2025, 3, 31)},
        {F::ftWeekly, 20250307, kovraDay(2025, 3, 1), kovraDay(2025, 3, 7)},
        {F::ftYearly, 2025, kovraDay(2025, 1, 1), kovraDay(2025, 12, 31)},
        {F::ftYearly, 202506, kovraDay(2024, 7, 1), kovraDay(2025, 6, 30)},
        {F::ftAnnual, 2025, kovraDay(2025, 1, 1), kovraDay(2025, 12, 31)},
        {F::ftDaily, 20250308, kovraDay(2025, 3, 10), kovraDay(2025, 3, 10)},  // Saturday to Monday
        {F::ftMonthly, 202502, kovraDay(2025, 2, 1), kovraDay(2025, 2, 28)},
        {F::ftSemiAnnual, 20251231, kovraDay(2025, 7, 1), kovraDay(2025, 12, 31)},
        {F::ftEveryday, 18500101, kovraDay(1910, 1, 1), kovraDay(1910, 1, 1)},
        {F::ftMonthly, 0, 0, 0},
        {F::ftMonthly, 20251399, 0, 0},
    };
    for (const Case& c : cases) {
        int b = -1, e = -1;
        GetObsPeriodDates(c.freq, c.dateInt, b, e);
        EXPECT_EQ(b, c.begin) << c.dateInt;
        EXPECT_EQ(e, c.end) << c.dateInt;
    }
}

TEST_F(DatesTest, WorkingDays) {
    // The start day is not counted, so Monday to Friday is 4. A reversed span gives 0 and not a
    // negative number.
    EXPECT_EQ(CountWorkdaysBetween(kovraDay(2025, 3, 3), kovraDay(2025, 3, 7)), 4);
    EXPECT_EQ(CountWorkdaysBetween(kovraDay(2025, 3, 3), kovraDay(2025, 3, 17)), 10);
    EXPECT_EQ(CountWorkdaysBetween(kovraDay(2025, 3, 7), kovraDay(2025, 3, 3)), 0);
    EXPECT_EQ(LastWorkdayOfMonth(kovraDay(2025, 8, 10)), kovraDay(2025, 8, 29));  // the 31st is a Sunday
    EXPECT_EQ(SkipWeekend(kovraDay(2025, 3, 9)), kovraDay(2025, 3, 10));
    EXPECT_EQ(PrevWorkday(kovraDay(2025, 3, 9)), kovraDay(2025, 3, 7));
    EXPECT_EQ(CountMonthSteps(kovraDay(2025, 1, 31), kovraDay(2025, 4, 30)), 3);
    EXPECT_EQ(CountQuarterSteps(kovraDay(2025, 1, 31), kovraDay(2025, 4, 30)), 1);
    EXPECT_EQ(SameDayPreviousYear(kovraDay(2024, 2, 29)), kovraDay(2023, 2, 28));
    // A month end stays a month end: 28 February 2025 goes back to 29 February 2024.
    EXPECT_EQ(SameDayPreviousYear(kovraDay(2025, 2, 28)), kovraDay(2024, 2, 29));
}

TEST_F(DatesTest, LabelsFollowTheLanguage) {
    // 29 December 2025 is the Monday of the week that holds 1 January 2026, hence week 1 of 26.
    EXPECT_EQ(FormatDateLabel(12, kovraDay(2025, 12, 29)), "26-W1");
    EXPECT_EQ(FormatDateLabel(12, kovraDay(2021, 1, 3)), "21-W53");
    EXPECT_EQ(FormatDateLabel(8, kovraDay(2025, 5, 1)), "25-Q2");
    EXPECT_EQ(FormatDateLabel(3, kovraDay(2025, 5, 1)), "2025-05");
    EXPECT_EQ(FormatDateLabel(99, kovraDay(2025, 5, 1)), "<缺省>");
    EXPECT_EQ(FormatDateByFreq(F::ftDaily, kovraDay(2025, 5, 1)), "2025-05-01");
    EXPECT_EQ(GetFrequencyName(F::ftAnnual), "年");
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    EXPECT_EQ(FormatDateLabel(12, kovraDay(2025, 12, 29)), "W1-26");
    EXPECT_EQ(FormatDateLabel(8, kovraDay(2025, 5, 1)), "Q2-25");
    EXPECT_EQ(FormatDateLabel(3, kovraDay(2025, 5, 1)), "2025/05");
    EXPECT_EQ(FormatDateLabel(16, kovraDay(2025, 5, 1)), "May-2025");
    EXPECT_EQ(FormatDateByFreq(F::ftWeekly, kovraDay(2025, 5, 1)), "01-May 2025");
    EXPECT_EQ(FormatDateByFreq(F::ftWeekly, 0), "");
    EXPECT_EQ(GetFrequencyNameByIndex(5), "Semi-annual");
    EXPECT_EQ(GetFrequencyNameByIndex(7), "");
}

TEST_F(DatesTest, FrequencyMapsAndInvalidArguments) {
    EXPECT_EQ(ChartFreqToFreqType(TZrKovraChartFreqType::cfTwoDays), F::ftMonthly);
    EXPECT_EQ(ChartFreqToFreqType(TZrKovraChartFreqType::cfYearly), F::ftYearly);
    // Annual and yearly share cfYearly, which maps back to yearly, so a round trip turns annual
    // into yearly.
    EXPECT_EQ(FreqTypeToChartFreq(F::ftAnnual), TZrKovraChartFreqType::cfYearly);
    EXPECT_EQ(FreqNameIndexToFreqType(6), F::ftAnnual);
    EXPECT_EQ(GetPeriodsPerYear(F::ftQuarterly), 4);
    EXPECT_EQ(ChartFreqPeriodsBetween(TZrKovraChartFreqType::cfWeekly, 0, 14), 2.0);
    EXPECT_EQ(QuarterEndDate(2025, 2), kovraDay(2025, 6, 30));
    try {
        QuarterEndDate(2025, 5);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Quarter value:5");
    }
    EXPECT_EQ(QuarterOfMonth(1, 2).Quarter, 3);  // quarters from March: January is in the last
    // Quarter and Position count from 0: the last quarter, index 3, runs from December to
    // February, and January is its second month, position 1.
    EXPECT_EQ(QuarterOfMonth(1, 2).Position, 1);
    EXPECT_THROW(QuarterOfMonth(1, 3), Exception);
    // The day of the week counts from Sunday as 1, the weekday index from Monday as 0: Sunday
    // gives 6, and index 0 gives 2.
    EXPECT_EQ(DayOfWeekToWeekdayIndex(1), 6);
    EXPECT_EQ(WeekdayIndexToDayOfWeek(0), 2);
    EXPECT_THROW(DayOfWeekToWeekdayIndex(8), Exception);
    EXPECT_EQ(EndOfQuarter(kovraDay(2025, 5, 3)), kovraDay(2025, 6, 30));
    EXPECT_EQ(EndOfHalfYear(kovraDay(2025, 7, 3)), kovraDay(2025, 12, 31));
    EXPECT_TRUE(IsQuarterEnd(kovraDay(2025, 9, 30)));
    EXPECT_FALSE(IsHalfYearEnd(kovraDay(2025, 9, 30)));
}

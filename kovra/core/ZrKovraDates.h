#pragma once

#include <cstdint>
#include <string>

#include "kovra/core/ZrKovraCommon.h"

// Frequencies, observation periods, working days and axis labels over day
// numbers (days since 30 December 1899; 0 means no date).
namespace kovra {

using TKovraDay = std::uint16_t;  // also declared beside the profile

// Day numbers and calendar dates; an invalid date gives 0.
TKovraDay EncodeKovraDay(int AYear, int AMonth, int ADay);
void DecodeKovraDay(int ADay, int& AYear, int& AMonth, int& ADayOfMonth);
// The year, month (1 to 12) and day of the month of a day number.
// The weekday of a day number: 0 Sunday .. 6 Saturday (day 0, 30 December
// 1899, was a Saturday).
int KovraWeekday(int ADay);
// The last day of a month as a day number; 0 for no month or one outside the
// day numbers.
int KovraMonthEnd(int AYear, int AMonth);
int KovraYearOf(int ADay);
int KovraMonthOf(int ADay);
int KovraDayOfMonth(int ADay);

std::string GetFrequencyNameByIndex(int AIndex);
std::string GetFrequencyName(TZrKovraFreqType AFreq);
int FreqTypeToNameIndex(TZrKovraFreqType AFreq);
TZrKovraFreqType FreqNameIndexToFreqType(int AIndex);
std::string GetDateFormatByFreq(TZrKovraFreqType AFreq, bool AIsShort);
std::string FormatDateByFreq(TZrKovraFreqType AFreq, int ADate);
// The label of style AIndex (0..17, others count as 0) in the interface language.
std::string FormatDateLabel(int AIndex, int ADay);
inline constexpr int kDateLabelStyles = 18;
// The format pattern of label style AIndex in the interface language (the
// automatic style's name for 0; empty for the quarter and week styles).
std::string DateLabelPattern(int AIndex);
TZrKovraFreqType ChartFreqToFreqType(TZrKovraChartFreqType ACF);
TZrKovraChartFreqType FreqTypeToChartFreq(TZrKovraFreqType AFreq);
int GetPeriodsPerYear(TZrKovraFreqType AFreq);

int IncDateByFreq(TZrKovraFreqType AFreq, int ADay, int N);
void GetObsPeriodDates(TZrKovraFreqType AFreq, int ADateInt, int& ABegin, int& AEnd);
int DateIntToDateTime(int ADateInt);
int DateTimeToDateInt(int ADate);

bool IsWorkday(int ADay);
int SkipWeekend(int ADay);
int NextWorkday(int ADate);
int PrevWorkday(int ADate);
int LastWorkdayOfMonth(int ADay);
int CountWorkdaysBetween(int AFrom, int ATo);
int CountDays(int AFrom, int ATo);
int CountMonthSteps(int AFrom, int ATo);
int CountQuarterSteps(int AFrom, int ATo);
double ChartFreqPeriodsBetween(TZrKovraChartFreqType ACF, int AFrom, int ATo);

bool IsMonthEnd(int ADate);
bool IsYearEnd(int ADate);
bool IsYearStart(int ADate);
bool IsQuarterEnd(int ADay);
bool IsHalfYearEnd(int ADay);
int EndOfQuarter(int ADay);
int EndOfHalfYear(int ADay);
int EndOfYearDay(int ADay);
bool IsSameYear(int A, int B);
bool IsFirstPeriodOfYear(TZrKovraFreqType AFreq, int ADay);
// Throws Exception("Invalid Quarter value:%d").
int QuarterEndDate(int AYear, int AQuarter);
struct TQuarterPos {
    int Quarter, Position;
};
// Throws Exception("Invalid QuarterTypeIndex!").
TQuarterPos QuarterOfMonth(int AMonth, int AQuarterTypeIndex);
int WeekdayIndexToDayOfWeek(int AIndex);
// Throws Exception("Not a valid day of week!").
int DayOfWeekToWeekdayIndex(int ADOW);
int SameDayPreviousYear(int ADay);

}  // namespace kovra

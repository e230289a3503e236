#pragma once

#include <cstdint>

// Tests of quote values and the quote dates and times: dates are integers
// yyyymmdd, times hhmmss, date-times days since 1899-12-30 with the time of
// day as the fraction. Nothing here reads the machine's zone or clock.
namespace hqcalc {

// |x| <= 0.00000001.
bool IsZeroValue(double x);
// |x| >= 1.79769313486232E307 (ten times below the largest double) or not
// a number: the quote servers' mark of an absent value.
bool IsInvalidValue(double x);
// Zero as above, not a number, or beyond every double (|x| >= 1.79769313486232E308,
// which only an infinity reaches).
bool IsZeroOrInvalidValue(double x);

// Whether year, month and day form a date of years 1 to 9999.
bool IsValidDate(int32_t AYear, int32_t AMonth, int32_t ADay);
// The date-time of a valid date and time of day (the caller checks them).
double EncodeDateTimeParts(int32_t AYear, int32_t AMonth, int32_t ADay, int32_t AHour, int32_t AMinute,
                           int32_t ASecond);
// Year, month and day of a date-time of years 1 to 9999; false otherwise.
bool DecodeDateParts(double ADateTime, int32_t& AYear, int32_t& AMonth, int32_t& ADay);

// The date-time of yyyymmdd and hhmmss: 0 when the date is not valid; the
// date alone when the time is not.
double IntDateTimeToDateTime(int32_t AIntDate, int32_t AIntTime);
// The date of a date-time as yyyymmdd; 0 outside years 1 to 9999.
int32_t DateTimeToDateInt(double ADateTime);
// The date yyyymmdd as a date-time; throws std::invalid_argument when it
// is no date.
double DateIntToDateTime(int32_t ADate);
// The time hhmmss (given as a number, 93000 for 09:30:00) and the date
// yyyymmdd as one date-time; 0 unless the time has 5 or 6 digits, the date 8,
// and together they form a valid date-time.
double EncodeQuoteDateTime(double ATime, double ADate);

}  // namespace hqcalc

/*
 * Converts between calendar fields and date serials, handling the date and the time of day apart
 * and joining them in SystemTimeToDate and DateToSystemTime. Dates go through the hqcalc helpers,
 * while times are worked out here. The converters that can fail check their input before they
 * write a result.
 */
#include "quodex/TimeFormat.h"

#include <cmath>

#include "hqcalc/QuoteValues.h"
#include "hqcalc/uZrILocalDataCenter.h"

namespace quodex {

// 2024 is a leap year and 2000 is one by the 400 rule, but 1900 is not.
bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool DateFromYmd(uint16_t year, uint16_t month, uint16_t day, double& serial) {
    if (!hqcalc::IsValidDate(year, month, day))
        return false;
    serial = hqcalc::EncodeDateTimeParts(year, month, day, 0, 0, 0);
    return true;
}

bool TimeFromHms(uint16_t hour, uint16_t minute, uint16_t second, uint16_t ms, double& fraction) {
    if (hour >= 24 || minute >= 60 || second >= 60 || ms >= 1000)
        return false;
    // Counted in milliseconds of a day: 06:00 is 21600000 / 86400000 = 0.25. The double factors
    // keep the sum out of integer arithmetic.
    fraction = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
    return true;
}

bool SystemTimeToDate(const SYSTEMTIME& time, double& serial) {
    double date = 0, fraction = 0;
    // Both halves go into locals first, so a valid date with a bad time leaves the serial
    // untouched.
    if (!DateFromYmd(time.wYear, time.wMonth, time.wDay, date) ||
        !TimeFromHms(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds, fraction))
        return false;
    serial = date + fraction;
    return true;
}

// The weekday is the day count modulo 7 plus 1: day 1, a Monday, gives 2, and day 7, a Sunday,
// gives 1.
bool DateToYmd(double serial, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek) {
    const double whole = std::trunc(serial);
    int32_t y, m, d;
    if (!hqcalc::DecodeDateParts(whole, y, m, d))
        return false;
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(d);
    // Day 1 of the count (0001-01-01) was a Monday.
    dayOfWeek = static_cast<uint16_t>((static_cast<int64_t>(whole) + hqcalc::kDateDelta) % 7 + 1);
    return true;
}

void DateToHms(double serial, uint16_t& hour, uint16_t& minute, uint16_t& second) {
    // The absolute value keeps the time positive for serials before the start date: -1.25 has the
    // fraction 0.25 and reads as 06:00.
    const double fraction = std::fabs(serial - std::trunc(serial));
    // The cast drops part seconds: 0.75 gives 64800, which splits into 18:00:00.
    const int32_t seconds = static_cast<int32_t>(fraction * 86400.0);
    hour = static_cast<uint16_t>(seconds / 3600);
    minute = static_cast<uint16_t>(seconds / 60 % 60);
    second = static_cast<uint16_t>(seconds % 60);
}

bool DateToSystemTime(SYSTEMTIME& time, double serial) {
    if (!DateToYmd(serial, time.wYear, time.wMonth, time.wDay, time.wDayOfWeek))
        return false;
    DateToHms(serial, time.wHour, time.wMinute, time.wSecond);
    return true;
}

}  // namespace quodex

#pragma once

#include <cstdint>

// Calendar dates and date serials: days since 1899-12-30 00:00, the time of
// day as the fraction (serial 0 is 1899-12-30, 0.25 is 06:00). Invalid input
// answers false and writes nothing.
namespace quodex {

// The calendar record of the interfaces: day of week 1 is Sunday, 7 Saturday.
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

bool IsLeapYear(int32_t year);
// Years 1 to 9999; the whole-day serial.
bool DateFromYmd(uint16_t year, uint16_t month, uint16_t day, double& serial);
// h < 24, m < 60, s < 60, ms < 1000; the fraction of a day.
bool TimeFromHms(uint16_t hour, uint16_t minute, uint16_t second, uint16_t ms, double& fraction);
// Date and time of the record together (the day of week is not read).
bool SystemTimeToDate(const SYSTEMTIME& time, double& serial);
// The date of the serial cut towards zero; false before year 1 or after 9999.
bool DateToYmd(double serial, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek);
// The serial's time of day, by whole seconds (no rounding).
void DateToHms(double serial, uint16_t& hour, uint16_t& minute, uint16_t& second);
// Date and time of day; milliseconds are not written.
bool DateToSystemTime(SYSTEMTIME& time, double serial);

}  // namespace quodex

#pragma once

#include <cstdint>

// How tick and minute times fall into the bars of the minute cycles.
// Times are date-times: days since 1899-12-30 with the time of day as the
// fraction; 0 means no time. Cycle types: 1120 day, 1121 week, 1122 month,
// 1123 year, 1124 one minute, 1125 five, 1126 fifteen, 1127 thirty,
// 1128 sixty and 1129 ten minutes.
namespace hqcalc {

// The time-of-day span of 59 seconds.
inline constexpr double OneMinuteSpan = 59000.0 / 86400000.0;

// Whether T2 falls into the bar of T1 (in either order) on the mainland
// sessions 09:30-11:30 and 13:00-15:00. Times of different days never share
// a bar.
bool IsSameMinuteBar(uint16_t CycleType, double T1, double T2);
// The same on the Hong Kong sessions 10:00-12:30 and 14:30-16:00.
bool IsSameMinuteBarHK(uint16_t CycleType, double T1, double T2);
// Minutes of a bar of the cycle: 1, 5, 15, 30 or 60; -1 for other types.
int32_t CycleTypeToMinutes(int32_t CycleType);
// Whether the times of day of T1 and T2 lie less than 59 seconds apart;
// the dates are ignored.
bool IsWithinOneMinute(double T1, double T2);

}  // namespace hqcalc

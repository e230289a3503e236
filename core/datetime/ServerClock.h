#pragma once

#include <chrono>
#include <cstdint>

#include "core/contracts/ZrTypes.h"

// The servers' clock: UTC+8 all year, whatever the machine's zone and its
// daylight saving. A servers' time point is a system_clock time point moved
// by the offset, so its UTC fields read as the servers' wall clock.
namespace core {

inline constexpr std::chrono::hours kServerUtcOffset{8};

template <class Duration>
constexpr auto ServerTime(std::chrono::sys_time<Duration> AMoment) {
    return AMoment + kServerUtcOffset;
}
std::chrono::system_clock::time_point ServerNow();

// The servers' calendar day of a moment, and of now.
std::chrono::year_month_day ServerDay(std::chrono::system_clock::time_point AMoment);
std::chrono::year_month_day ServerToday();
// Today on the servers' clock as yyyymmdd.
std::int32_t ServerTodayIntDate();

// The servers' wall clock as a date-time: days since 1899-12-30, the time of
// day as the fraction, at the moment's own resolution.
template <class Duration>
TDateTime ServerDateTime(std::chrono::sys_time<Duration> AMoment) {
    constexpr TDateTime kUnixEpoch = 25569.0;  // 1970-01-01
    using DoubleDays = std::chrono::duration<double, std::chrono::days::period>;
    return kUnixEpoch + std::chrono::duration_cast<DoubleDays>(ServerTime(AMoment).time_since_epoch()).count();
}
// Now, to the millisecond.
TDateTime ServerDateTimeNow();

}  // namespace core

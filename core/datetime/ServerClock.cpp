#include "core/datetime/ServerClock.h"

namespace core {

std::chrono::system_clock::time_point ServerNow() { return ServerTime(std::chrono::system_clock::now()); }

std::chrono::year_month_day ServerDay(std::chrono::system_clock::time_point AMoment) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(ServerTime(AMoment))};
}

std::chrono::year_month_day ServerToday() { return ServerDay(std::chrono::system_clock::now()); }

std::int32_t ServerTodayIntDate() {
    const std::chrono::year_month_day day = ServerToday();
    return static_cast<std::int32_t>(day.year()) * 10000 + static_cast<std::int32_t>(unsigned(day.month())) * 100 +
           static_cast<std::int32_t>(unsigned(day.day()));
}

TDateTime ServerDateTimeNow() {
    return ServerDateTime(std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()));
}

}  // namespace core

#include "testkit/ServerClock.h"

#include <cstdio>

namespace testkit {

ServerClock serverClockOf(std::chrono::system_clock::time_point moment) {
    const auto at = std::chrono::floor<std::chrono::seconds>(moment + std::chrono::hours(8));
    const auto day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::hh_mm_ss hms{at - day};
    return {dateOf(day),
            static_cast<int32_t>(hms.hours().count() * 10000 + hms.minutes().count() * 100 + hms.seconds().count())};
}

std::string serverTimeText(std::chrono::system_clock::time_point moment) {
    const ServerClock c = serverClockOf(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.date / 10000, c.date / 100 % 100, c.date % 100,
                  c.time / 10000, c.time / 100 % 100, c.time % 100);
    return text;
}

std::chrono::sys_days dayOf(int32_t yyyymmdd) {
    return std::chrono::sys_days{std::chrono::year{yyyymmdd / 10000} / (yyyymmdd / 100 % 100) / (yyyymmdd % 100)};
}

int32_t dateOf(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    return static_cast<int32_t>(static_cast<int>(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
                                static_cast<int>(unsigned(ymd.day())));
}

}  // namespace testkit

#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace testkit {

// The servers' date (yyyymmdd) and time of day (hhmmss) of a moment: the
// servers' clock is UTC+8, whatever the machine's zone.
struct ServerClock {
    int32_t date = 0;
    int32_t time = 0;
};
ServerClock serverClockOf(std::chrono::system_clock::time_point moment);
// The same moment as the servers write it: "yyyy-mm-dd hh:nn:ss".
std::string serverTimeText(std::chrono::system_clock::time_point moment);

// A date yyyymmdd as a calendar day, and back.
std::chrono::sys_days dayOf(int32_t yyyymmdd);
int32_t dateOf(std::chrono::sys_days day);

}  // namespace testkit

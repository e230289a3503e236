#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// What the log writers share: the wall clock they stamp lines with (the
// servers' zone, UTC+8, never the machine's), appending a line with the
// companion "_2" file as fallback, and the deletion of old daily files.
namespace core::log {

using WallClock = std::function<std::chrono::system_clock::time_point()>;
WallClock systemWallClock();

struct Stamp {
    int year, month, day, hour, minute, second, ms;
};
// The time in UTC+8, the date following the shifted time.
Stamp utc8(std::chrono::system_clock::time_point t);

std::int32_t yyyymmdd(const Stamp& s);
std::string dashedDate(const Stamp& s);    // "2010-03-07"
std::string dateTimeText(const Stamp& s);  // "2010-03-07 09:05:02"
// "2010-3-7 9:05:02 040": year, month, day and hour without leading zeros.
std::string utc8TimestampText(std::chrono::system_clock::time_point t);

// Appends the bytes to `main` (creating it and its folder); when that file
// cannot be opened, to `companion`. Throws EWriteError when neither can be
// opened or the write fails.
void appendWithCompanion(const std::filesystem::path& main, const std::filesystem::path& companion,
                         std::string_view bytes);

// Deletes the files of `folder` whose extension is exactly `ext` (case
// counts) and whose name, without the extension and with `strip` applied,
// is a day (yyyymmdd, or yyyymmdd_2 for the companion) more than seven
// calendar days before `today` (yyyymmdd), or is no day at all.
void deleteOldLogs(const std::filesystem::path& folder, std::string_view ext,
                   const std::function<std::string(std::string)>& strip, std::int32_t today);

}  // namespace core::log

/*
 * Keeps one log file per UTC+8 day in a folder the derived class names. AddOneLog reads the clock
 * once, and both the file name and the line's stamp come from that reading, so a line cannot land
 * in another day's file. CleanOldDays uses the same clock and day number to choose what
 * deleteOtherDayLogs spares.
 */
#include "core/log/DayLog.h"

#include <cstdio>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace core::log {

namespace {

std::string dayName(std::int32_t day) { return std::to_string(day); }

void eraseAll(std::string& s, std::string_view what) {
    for (std::size_t at; (at = s.find(what)) != std::string::npos;)
        s.erase(at, what.size());
}

}  // namespace

TZrBaseLog::TZrBaseLog(WallClock clock) : clock_(clock ? std::move(clock) : systemWallClock()) {}

void TZrBaseLog::CleanOldDays() const { deleteOtherDayLogs(GetLogPath(), yyyymmdd(utc8(clock_()))); }

std::string dayLogLine(const Stamp& s, std::string_view text) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02d %02d:%02d:%02d  ", s.year, s.month, s.day, s.hour, s.minute, s.second);
    std::string line(b);
    line.append(text);
    line += "\r\n";
    return line;
}

bool TZrBaseLog::AddOneLog(std::string_view AStr) {
    // Taken before the clock is read, so threads sharing this object write in the order in which
    // they took their stamps.
    std::lock_guard lock(FLogLock);
    Stamp s = utc8(clock_());
    fs::path folder = GetLogPath();
    std::string day = dayName(yyyymmdd(s));
    try {
        appendWithCompanion(folder / ("l" + day + ".log"), folder / ("l" + day + "_2.log"),
                            platform::text::utf8ToCp936(dayLogLine(s, AStr)));
        return true;
    } catch (const EWriteError&) {
        // Nowhere left to report it: the caller's work goes on without the line.
        return false;
    }
}

void deleteOtherDayLogs(const fs::path& folder, std::int32_t today) {
    const std::string keep = dayName(today);
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind))
            continue;
        std::string name = it->path().filename().string();
        if (it->path().extension().string() != ".log")
            continue;
        eraseAll(name, ".log");
        eraseAll(name, "l");
        // "l20240315_2.log" is reduced to "20240315_2", which differs from "20240315", so today's
        // companion goes too.
        if (name != keep) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace core::log

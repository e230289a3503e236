/*
 * Appends stamped lines to one log file per day. LogException turns an exception into text and
 * passes it to LogLine, which formats the line, then creates the folder and writes under a mutex.
 * A failure to log never reaches the caller.
 */
#include "tavro/TavroLog.h"

#include "platform/paths/Paths.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace tavro {
namespace {

std::mutex logMutex;

}  // namespace

std::filesystem::path LogFolder() { return platform::paths::userDir() / "log"; }

void LogLine(std::string_view text) {
    try {
        using namespace std::chrono;
        // Adding eight hours to the UTC clock gives UTC+8 dates and times whatever the machine's
        // time zone, so a new file begins at midnight there.
        const auto now = time_point_cast<milliseconds>(system_clock::now()) + hours(8);
        const auto day = floor<days>(now);
        const year_month_day date(day);
        const hh_mm_ss time(now - day);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        const std::string name = std::string("Tavro-") + stamp + ".log";
        char clock[24];
        std::snprintf(clock, sizeof clock, " %02ld:%02ld:%02ld.%03ld  ", static_cast<long>(time.hours().count()),
                      static_cast<long>(time.minutes().count()), static_cast<long>(time.seconds().count()),
                      static_cast<long>(time.subseconds().count()));
        std::string line = stamp;
        line += clock;
        line += text;
        line += '\n';

        // Held until the stream closes, so lines from several threads do not mix.
        std::lock_guard lock(logMutex);
        const std::filesystem::path folder = LogFolder();
        // With an error code, a folder that cannot be created does not throw here.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::ofstream out(folder / name, std::ios::binary | std::ios::app);
        out << line;
    } catch (...) {
        // The log is the last resort: nothing is left to tell.
    }
}

// An exception_ptr can be inspected only by rethrowing it; a null one keeps the default text.
void LogException(std::string_view where, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        // Not a std::exception: the text stays "unknown exception".
    }
    LogLine(std::string(where) + ": " + what);
}

}  // namespace tavro

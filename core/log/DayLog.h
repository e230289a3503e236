#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

#include "core/log/LogFiles.h"

// The one-file-per-day log that the economic database, the news and the
// report centre share: "l" + YYYYMMDD + ".log" in a folder of each owner's
// choosing, "l" + YYYYMMDD + "_2.log" when the main file cannot be opened.
// (The global TZrBaseLog is the shell's audit log; this one lives here.)
namespace core::log {

class TZrBaseLog {
public:
    virtual ~TZrBaseLog() = default;
    TZrBaseLog(const TZrBaseLog&) = delete;
    TZrBaseLog& operator=(const TZrBaseLog&) = delete;

    // Appends "YYYYMMDD hh:mm:ss  " + text + CR LF (text in UTF-8, written as
    // code page 936). Any thread may call it. A log that can open neither
    // file drops the line and returns false: diagnostics never fail the work.
    bool AddOneLog(std::string_view AStr);

    // The folder of the files.
    virtual std::filesystem::path GetLogPath() const = 0;

protected:
    explicit TZrBaseLog(WallClock clock);
    // Deletes the folder's ".log" files (lower case only) of other days,
    // today's companion included. Derived constructors call it once their
    // folder is known.
    void CleanOldDays() const;

private:
    WallClock clock_;
    std::mutex FLogLock;
};

// Deletes every file of `folder` with the extension ".log" whose name, with
// ".log" and every letter "l" removed, is not `today` (YYYYMMDD).
void deleteOtherDayLogs(const std::filesystem::path& folder, std::int32_t today);

// The line a day log writes, in UTF-8: "20240315 09:05:07  abc\r\n".
std::string dayLogLine(const Stamp& s, std::string_view text);

}  // namespace core::log

#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "core/log/LogFiles.h"

// The instant-messaging library's daily log: "<prefix><yyyymmdd>.log" in a
// folder the subclass names, "<prefix><yyyymmdd>_2.log" when that file
// cannot be opened. Lines are "yyyymmdd hh:mm:ss  text" on the servers'
// clock (UTC+8), written as code page 936.
namespace im {

class TZrBaseLog {
public:
    virtual ~TZrBaseLog() = default;
    TZrBaseLog(const TZrBaseLog&) = delete;
    TZrBaseLog& operator=(const TZrBaseLog&) = delete;

    // Appends one line (text in UTF-8). Any thread. A line that can go to
    // neither file is dropped: diagnostics never fail the work.
    void AddOneLog(std::string_view AStr);

    const std::string& LogPre() const { return FLogPrefix; }
    virtual std::filesystem::path GetLogPath() const = 0;

protected:
    TZrBaseLog(std::string ALogPrefix, core::log::WallClock AClock);
    // Deletes the folder's ".log" files of the prefix that are not today's
    // main file (today's "_2" file goes too). Subclasses call it once their
    // folder is known.
    void DeleteOldFiles() const;

private:
    std::string FLogPrefix;
    core::log::WallClock FClock;
    std::mutex FLock;
};

// Deletes every "<prefix>*.log" file of `folder` whose name between the
// prefix and ".log" is not `today` (yyyymmdd).
void DeleteOtherDayLogs(const std::filesystem::path& AFolder, std::string_view APrefix, std::int32_t AToday);

}  // namespace im

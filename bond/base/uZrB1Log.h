#pragma once

// The bond modules' daily logs: "l" + YYYYMMDD + ".log" in each module's
// folder under the user's log folder (log/B1/<module>, log/YC for the yield
// curves), "_2.log" when the main file cannot be opened, one line per call
// "YYYYMMDD hh:mm:ss  text" on the servers' clock. A new log deletes the
// files older than a week. Any thread: the worker threads of a module write
// to its log at once.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/log/DayLog.h"

namespace bond::base {

// log/B1/<module> under the user's log folder.
std::filesystem::path B1ModuleLogFolder(std::string_view AModule);
// log/YC under the user's log folder.
std::filesystem::path B1CurveLogFolder();

class TZrB1BaseLog : public core::log::TZrBaseLog {
public:
    // A null clock is the system's.
    explicit TZrB1BaseLog(std::filesystem::path AFolder, core::log::WallClock AClock = {});

    std::filesystem::path GetLogPath() const override { return FFolder; }

private:
    std::filesystem::path FFolder;
};

class TZrB1Log : public TZrB1BaseLog {
public:
    explicit TZrB1Log(std::filesystem::path AFolder, core::log::WallClock AClock = {})
        : TZrB1BaseLog(std::move(AFolder), std::move(AClock)) {}

    // Writes the message to the file; never raises. The module name only
    // marked the text for a developer's viewer, which is not connected here.
    void SendDebugMessage(const std::string& AMsg, const std::string& AModuleName, bool isAddLog);
};

}  // namespace bond::base

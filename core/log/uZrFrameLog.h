#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "core/log/LogFiles.h"

// The framework trace log: the shell's add-in loader, command manager and
// application object write their start-up and command steps to it. It writes
// only while the switch file "Frame.DEBUG" exists in the bin folder (read
// once, at construction). One file per day, "Frame<yyyymmdd>.log", in the
// Frame folder of the user's log folder; files older than a week are
// deleted at construction.
class TZrHQLog {
public:
    explicit TZrHQLog(core::log::WallClock AClock = core::log::systemWallClock());
    virtual ~TZrHQLog() = default;

    // Writes AMsg when the switch file existed and isAddLog is true;
    // AModuleName is not used. Throws EWriteError when no file can be written.
    void AddLog(const std::string& AMsg, const std::string& AModuleName, bool isAddLog);
    void WriteLine(const std::string& AText);
    bool SendCodeSite() const { return FSendCodeSite; }

    virtual std::filesystem::path GetLogFolder() const;

private:
    void DeleteOldLogs();

    std::mutex FLogLock;
    bool FSendCodeSite = false;
    core::log::WallClock clock_;
};

// The process-wide instance, made on first use.
TZrHQLog& GetHQLog();
namespace core {
// Frees the instance (end of the process; tests).
void FreeHQLog();
}  // namespace core

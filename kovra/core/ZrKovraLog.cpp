/*
 * Places the kovra day log below the platform's log directory and runs CleanOldDays once for each
 * log constructed.
 */
#include "kovra/core/ZrKovraLog.h"

#include "platform/paths/Paths.h"

namespace kovra {

TZrKovraLog& TZrKovraLog::CreateLog() {
    static TZrKovraLog log;
    return log;
}

TZrKovraLog::TZrKovraLog(core::log::WallClock AClock) : TZrBaseLog(std::move(AClock)) { CleanOldDays(); }

std::filesystem::path TZrKovraLog::GetLogPath() const { return platform::paths::logDir() / "kovra"; }

}  // namespace kovra

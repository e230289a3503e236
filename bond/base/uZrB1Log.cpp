#include "bond/base/uZrB1Log.h"

#include <algorithm>

#include "platform/paths/Paths.h"

namespace bond::base {

std::filesystem::path B1ModuleLogFolder(std::string_view AModule) {
    return platform::paths::logDir() / "B1" / std::string(AModule);
}

std::filesystem::path B1CurveLogFolder() { return platform::paths::logDir() / "YC"; }

TZrB1BaseLog::TZrB1BaseLog(std::filesystem::path AFolder, core::log::WallClock AClock)
    : core::log::TZrBaseLog(AClock), FFolder(std::move(AFolder)) {
    const core::log::WallClock clock = AClock ? AClock : core::log::systemWallClock();
    core::log::deleteOldLogs(
        FFolder, ".log",
        [](std::string AName) {
            std::erase(AName, 'l');
            return AName;
        },
        core::log::yyyymmdd(core::log::utc8(clock())));
}

void TZrB1Log::SendDebugMessage(const std::string& AMsg, const std::string&, bool) {
    // AddOneLog reports a failure by its result and never raises.
    AddOneLog(AMsg);
}

}  // namespace bond::base

/*
 * Writes the feed's debug trace into one file per day, or nothing when the marker file was absent
 * at construction. The constructor settles that switch and clears old files; AddLog and
 * DecodeDumpFile only read it afterwards.
 */
#include "news/uZrETNLog.h"

#include <algorithm>

#include "platform/paths/Paths.h"

namespace news {

TZrETNLog& TZrETNLog::GetETNLog() {
    static TZrETNLog log(core::log::systemWallClock(), platform::paths::logDir() / "ETN", platform::paths::binDir());
    return log;
}

TZrETNLog::TZrETNLog(core::log::WallClock AClock, std::filesystem::path AFolder, std::filesystem::path ABinFolder)
    : FClock(std::move(AClock)), FFolder(std::move(AFolder)) {
    // The error code keeps file system faults from throwing here; a marker that cannot be checked
    // counts as absent.
    std::error_code ec;
    FSendCodeSite = std::filesystem::exists(ABinFolder / "Quolt.Debug", ec);
    std::filesystem::create_directories(FFolder, ec);
    // Reads the clock through FClock, since AClock has been moved from by now.
    const std::int32_t today = core::log::yyyymmdd(core::log::utc8(FClock()));
    core::log::deleteOldLogs(
        FFolder, ".Log",
        [](std::string AName) {
            // Day files start with a lower-case "l"; without it the name begins with the date's
            // digits.
            AName.erase(std::remove(AName.begin(), AName.end(), 'l'), AName.end());
            return AName;
        },
        today);
}

void TZrETNLog::AddLog(std::string_view AMessage, std::string_view AModule, bool AToFile) {
    if (!FSendCodeSite || !AToFile)
        return;  // the developer viewer has no stand-in here
    const core::log::Stamp now = core::log::utc8(FClock());
    const std::string day = "l" + std::to_string(core::log::yyyymmdd(now));
    const std::string line =
        core::log::dateTimeText(now) + "   " + std::string(AModule) + " " + std::string(AMessage) + "\r\n";
    // Keeps lines from different threads from being appended at the same time.
    std::lock_guard lock(FLogLock);
    core::log::appendWithCompanion(FFolder / (day + ".Log"), FFolder / (day + "_2.Log"), line);
}

std::optional<std::filesystem::path> TZrETNLog::DecodeDumpFile() const {
    if (!FSendCodeSite)
        return std::nullopt;
    return FFolder / "ETNDecode.xml";
}

}  // namespace news

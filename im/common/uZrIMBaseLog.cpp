#include "im/common/uZrIMBaseLog.h"

#include "core/contracts/ZrExceptions.h"
#include "core/log/DayLog.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im {

TZrBaseLog::TZrBaseLog(std::string ALogPrefix, core::log::WallClock AClock)
    : FLogPrefix(std::move(ALogPrefix)), FClock(AClock ? std::move(AClock) : core::log::systemWallClock()) {}

void TZrBaseLog::DeleteOldFiles() const {
    DeleteOtherDayLogs(GetLogPath(), FLogPrefix, core::log::yyyymmdd(core::log::utc8(FClock())));
}

void TZrBaseLog::AddOneLog(std::string_view AStr) {
    std::lock_guard lock(FLock);
    const core::log::Stamp s = core::log::utc8(FClock());
    const fs::path folder = GetLogPath();
    const std::string day = std::to_string(core::log::yyyymmdd(s));
    try {
        core::log::appendWithCompanion(folder / (FLogPrefix + day + ".log"), folder / (FLogPrefix + day + "_2.log"),
                                       platform::text::utf8ToCp936(core::log::dayLogLine(s, AStr)));
    } catch (const EWriteError&) {
        // Nowhere left to report it: the caller's work goes on without the line.
    }
}

void DeleteOtherDayLogs(const fs::path& AFolder, std::string_view APrefix, std::int32_t AToday) {
    const std::string keep = std::to_string(AToday);
    std::error_code ec;
    for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind))
            continue;
        const std::string name = it->path().filename().string();
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".log") != 0)
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        if (stem.compare(0, APrefix.size(), APrefix) != 0 || stem.substr(APrefix.size()) == keep)
            continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

}  // namespace im

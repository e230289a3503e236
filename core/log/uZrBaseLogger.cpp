/*
 * Prepares each message as a stamped CP936 line and appends it to a file chosen by the current
 * day, so the file changes with the date without any reopening.
 */
#include "core/log/uZrBaseLogger.h"

#include "platform/text/Text.h"

namespace fs = std::filesystem;

TZrBaseLogger::TZrBaseLogger(core::log::WallClock AClock) : clock_(std::move(AClock)) {}

void TZrBaseLogger::AfterConstruction() {
    core::log::deleteOldLogs(
        GetLogFolder(), ".Log",
        [](std::string stem) {
            // Removes every lowercase 'l' to leave the date: "l20240305" becomes "20240305" and
            // "l20240305_2" becomes "20240305_2".
            std::erase(stem, 'l');
            return stem;
        },
        core::log::yyyymmdd(core::log::utc8(clock_())));
    UsesCodeSite = false;
}

void TZrBaseLogger::AddLog(const std::string& AMsg) { WriteLine(ModuleName + " " + AMsg); }

void TZrBaseLogger::WriteLine(const std::string& AText) {
    core::log::Stamp s = core::log::utc8(clock_());
    std::string day = std::to_string(core::log::yyyymmdd(s));
    std::string line = platform::text::utf8ToCp936(core::log::dateTimeText(s) + "   " + AText + "\r\n");
    fs::path folder = GetLogFolder();
    std::lock_guard<std::mutex> g(FLogLock);
    core::log::appendWithCompanion(folder / ("l" + day + ".Log"), folder / ("l" + day + "_2.Log"), line);
}

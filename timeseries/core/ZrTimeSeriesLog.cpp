/*
 * Keeps one shared page log behind a mutex, and loads and saves the search history in an ini file.
 * TimeSeriesLog fetches the shared log for each line, so a line written after FreeLog makes a new
 * log. A profile reads its file when constructed and writes it back when destroyed; a write that
 * fails there ends up as a line in the log.
 */
#include "timeseries/core/ZrTimeSeriesLog.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace timeseries {

namespace {

std::mutex gLogLock;
std::shared_ptr<TZrTimeSeriesLog> gLog;

constexpr const char* kSearchSection = "Search";

}  // namespace

std::shared_ptr<TZrTimeSeriesLog> TZrTimeSeriesLog::CreateLog() {
    std::lock_guard lock(gLogLock);
    if (!gLog)
        gLog = std::make_shared<TZrTimeSeriesLog>();
    // The caller's own shared_ptr keeps the log alive if FreeLog runs meanwhile.
    return gLog;
}

void TZrTimeSeriesLog::FreeLog() {
    std::lock_guard lock(gLogLock);
    gLog.reset();
}

TZrTimeSeriesLog::TZrTimeSeriesLog(core::log::WallClock AClock) : TZrBaseLog(std::move(AClock)) { CleanOldDays(); }

std::filesystem::path TZrTimeSeriesLog::GetLogPath() const { return platform::paths::logDir() / "TimeSeries"; }

void TimeSeriesLog(std::string_view AText) { TZrTimeSeriesLog::CreateLog()->AddOneLog(AText); }

std::string ThreadLogLine(std::chrono::system_clock::time_point ANow, std::uint64_t AHandle, std::string_view AText) {
    std::string line = core::log::utc8TimestampText(ANow);
    line += " TID:";
    line += std::to_string(AHandle);
    line += ' ';
    line.append(AText);
    return line;
}

TZrTimeSeriesProfile::TZrTimeSeriesProfile(std::filesystem::path AFile) : FFile(std::move(AFile)) { Load(); }

TZrTimeSeriesProfile::~TZrTimeSeriesProfile() {
    // An exception leaving a destructor would end the program, so it stops here.
    try {
        Save();
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("TimeSeries.ini not written: ") + e.what());
    }
}

std::filesystem::path TZrTimeSeriesProfile::ProfileFileName(std::string_view AUserId) {
    return GetTimeSeriesUserFolder(AUserId) / "TimeSeries.ini";
}

void TZrTimeSeriesProfile::Load() {
    HisSearchText.clear();
    platform::IniFile ini(FFile);
    for (int n = 1; n <= kHistoryEntries; ++n) {
        const std::string value = ini.readString(kSearchSection, "HisSearch" + std::to_string(n));
        // Gaps close up: with only entries 1 and 3 filled the text has two lines, which the next
        // Save numbers 1 and 2.
        if (value.empty())
            continue;
        if (!HisSearchText.empty())
            HisSearchText += "\r\n";
        HisSearchText += value;
    }
}

void TZrTimeSeriesProfile::Save() const {
    platform::IniFile ini(FFile);
    const std::vector<std::string> lines = platform::text::splitLines(HisSearchText);
    // Every key is written, so a shortened history blanks its old entries; lines past the tenth
    // are dropped.
    for (int n = 1; n <= kHistoryEntries; ++n)
        ini.writeString(kSearchSection, "HisSearch" + std::to_string(n),
                        n <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n - 1)] : std::string());
    ini.save();
}

}  // namespace timeseries

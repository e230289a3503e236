#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/log/DayLog.h"

// The time-series page's day log (the user's log/TimeSeries folder) and its
// search history profile ("TimeSeries.ini" of the user's time-series folder).
namespace timeseries {

class TZrTimeSeriesLog : public core::log::TZrBaseLog {
public:
    // The page's log, made on first use; FreeLog drops it (the frame does at
    // its end) and the next use makes a new one. Thread-safe.
    static std::shared_ptr<TZrTimeSeriesLog> CreateLog();
    static void FreeLog();

    explicit TZrTimeSeriesLog(core::log::WallClock AClock = {});
    std::filesystem::path GetLogPath() const override;
};

// Writes one line to the page's log.
void TimeSeriesLog(std::string_view AText);

// A request thread's line: "2012-5-1 9:05:07 042 TID:" + handle + " " + text,
// stamped on the servers' clock (UTC+8).
std::string ThreadLogLine(std::chrono::system_clock::time_point ANow, std::uint64_t AHandle, std::string_view AText);

class TZrTimeSeriesProfile {
public:
    static constexpr int kHistoryEntries = 10;

    // Reads AFile (a missing file or section is an empty history).
    explicit TZrTimeSeriesProfile(std::filesystem::path AFile);
    // Writes the file.
    ~TZrTimeSeriesProfile();
    TZrTimeSeriesProfile(const TZrTimeSeriesProfile&) = delete;
    TZrTimeSeriesProfile& operator=(const TZrTimeSeriesProfile&) = delete;

    // The profile of the user's time-series folder.
    static std::filesystem::path ProfileFileName(std::string_view AUserId);

    // One entry per line, newest first.
    std::string HisSearchText;

    void Load();
    // Throws std::runtime_error when the file cannot be written.
    void Save() const;

private:
    std::filesystem::path FFile;
};

}  // namespace timeseries

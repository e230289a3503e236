#pragma once

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "updater/UpdaterUtils.h"

// The update programs' level logs: up to 50 log files, each with a small ini
// file beside it ("LogConfig" / "LogLevel") that sets the lowest level it
// writes, so the level changes without a rebuild. A line reads
// "MM/DD hh:mm:ss LEVEL [pid/tid] message" in local time, lines end in CR LF,
// and a new or emptied file starts with a UTF-8 byte-order mark.
//
// The program owns one table (slots are never reused, so tests make their
// own). Any thread may write to any open slot; a slot's lock keeps each line
// whole. Opening is done by one thread at a time.
namespace updater {

enum LogLevel : int { LOG_TRACE = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3, LOG_FATAL = 4 };

// The tag of the updater's own lines in its run log.
inline constexpr const char* kRunLogTag = "ZelmUpdate";

class LevelLog {
public:
    static constexpr int kSlots = 50;

    explicit LevelLog(LocalClock clock = systemLocalTime);
    LevelLog(const LevelLog&) = delete;
    LevelLog& operator=(const LevelLog&) = delete;

    // A slot id (0-49), or -1 (no folder), -2 (every slot taken), -3 (the
    // folder cannot be made), -4 (the log file cannot be opened). Without a
    // file name the log is the program's file name + ".log". The level file
    // is the file name cut before its last '.' + "_logConfig.ini"; it is made
    // with defaultLevel when missing.
    int LogOpen(const std::filesystem::path& folder, bool append, int defaultLevel,
                const std::optional<std::string>& fileName = std::nullopt);
    // Writes one line when the slot is open and the level passes.
    void LogWrite(int level, int id, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // The five-character name of a level the slot writes; nullopt otherwise.
    std::optional<std::string_view> LevelName(int id, int level) const;

    // The run log: set once the program has opened it (-1 until then, when
    // LogMessage writes nothing).
    void SetRunLogId(int id) { runLogId_ = id; }
    int RunLogId() const { return runLogId_; }
    // A line in the run log, "[tag] " before the message when a tag is given.
    void LogMessage(int level, const char* tag, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Deletes the run log's files (stem equal to the run log's file name
    // before its last '.') whose date extension is before DateNumberDaysAgo:
    // 1, or -1 when the run log is not open or its folder cannot be listed.
    int CleanOldRunLogs();

    std::int32_t TodayNumber() const;
    // The local date 29 days (2,505,600 seconds) before now.
    std::int32_t DateNumberDaysAgo() const;
    std::optional<LocalTime> Now() const { return clock_(); }

    // The full path of an open slot's file (empty otherwise).
    std::filesystem::path FilePath(int id) const;

private:
    struct Slot {
        std::filesystem::path folder;
        std::string fileName;
        std::string configName;
        int level = LOG_INFO;
        std::atomic<bool> opened{false};  // set last, once the fields above are final
        std::mutex lock;
    };

    void writeLine(int level, int id, const std::string& message);
    // A formatted line, "[tag] " before it when a tag is given.
    void vwrite(int level, int id, const char* tag, const char* format, va_list args);

    LocalClock clock_;
    std::array<Slot, kSlots> slots_;
    std::mutex openLock_;
    int openedCount_ = 0;
    std::atomic<int> runLogId_{-1};
};

}  // namespace updater

#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/log/LogFiles.h"
#include "core/log/uZrILog.h"

// The log manager: one numbered log file per name in a folder per day
// (<log folder>/<yyyy-mm-dd>/<name>.Log), each line "@#<n> <time> <text>",
// the number shared by all logs and resumed after the highest one found in
// the day folder. Switched per log and as a whole by HQ/LogConfig.xml (the
// user's copy first; saved to the user's etc folder). A log the
// configuration does not name is off until switched on.

struct TLogState {
    std::string m_strName;
    bool m_bState = false;
};

class TZrLogger final : public TZrRefCounted, public ILogger {
public:
    // Null when the file cannot be opened.
    static ZrPtr<TZrLogger> Open(const std::filesystem::path& AFile,
                                 std::shared_ptr<std::atomic<std::int64_t>> ACounter, core::log::WallClock AClock);
    ~TZrLogger() override;

    bool AppLine(const std::string& AFormat, std::initializer_list<core::format::FormatArg> AArgs = {}) override;
    void SetOpen(bool AOpen) override { m_bIsOpen = AOpen; }
    void SetLogOpen(bool AOpen) override { m_bLogOpen = AOpen; }
    bool GetIsOpen() override { return m_bIsOpen && m_bLogOpen; }

private:
    TZrLogger(int AHandle, std::shared_ptr<std::atomic<std::int64_t>> ACounter, core::log::WallClock AClock);

    std::atomic<bool> m_bIsOpen{false};
    std::atomic<bool> m_bLogOpen{false};
    int m_iHandle;
    std::mutex m_rtlCriticalSection;
    std::shared_ptr<std::atomic<std::int64_t>> counter_;
    core::log::WallClock clock_;
};

class TZrLogMgr final : public TZrRefCounted, public ILogMgr {
public:
    // Fixes today's day folder (created when missing) and resumes the line
    // counter from its files; then reads the configuration.
    explicit TZrLogMgr(core::log::WallClock AClock = core::log::systemWallClock());
    // Saves the configuration.
    ~TZrLogMgr() override;

    // The process-wide manager, made on first use.
    static ZrPtr<TZrLogMgr> GetInstance();
    // Forgets the process-wide manager (end of the process; tests).
    static void FreeInstance();

    ZrPtr<ILogger> GetLogInterface(const std::string& AFileName) override;
    bool LoadAttribute() override;
    void SetOpen(bool AOpen) override;

    // No name: the master switch. A name: that log's switch, or (ADele) its
    // removal; an unknown name is added. Saves the configuration.
    void ChangeList(const std::string& AFileName, bool AIsOpen, bool ADele);
    // First (the configuration file's path, the master switch), then one
    // record per named log.
    std::vector<TLogState> GetLogState();
    std::filesystem::path GetFilePath() const { return m_strFilePath; }
    std::filesystem::path ConfigFileName() const { return m_strConfigFileName; }
    std::int64_t LineCounter() const { return counter_->load(); }

private:
    struct TMyFile {
        std::string m_strName;
        ZrPtr<ILogger> m_iLogger;
        bool m_bIsOpen = false;
    };
    TMyFile* FindLocked(const std::string& AName);
    ZrPtr<ILogger> MakeLogger(const std::string& AName);
    void SaveLocked();

    std::mutex lock_;  // the list and the switches
    std::vector<TMyFile> m_lsHandle;
    std::filesystem::path m_strFilePath;
    bool m_bIsOpen = true;
    std::filesystem::path m_strConfigFileName;
    std::shared_ptr<std::atomic<std::int64_t>> counter_;
    core::log::WallClock clock_;
};

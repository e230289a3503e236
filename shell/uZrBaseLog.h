#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/ILog.h"
#include "platform/time/Clock.h"

namespace shell {

// Where audit batches go.
inline constexpr const char* kAuditServerAlias = "OnlineService";
inline constexpr const char* kAuditAction = "/CustomerServiceWeb/IUserAction.ashx";
inline constexpr const char* kAuditEntryName = "___0020temp.zip";

// Timings of the audit log; tests shorten them.
struct TZrBaseLogSettings {
    std::int64_t CheckIntervalMs = 3000;   // the writer looks for a due batch this often
    std::size_t BatchSize = 1000;          // this many records make a batch due
    std::int64_t MaxBatchAgeMs = 3600000;  // and an hour makes one due anyway
};

}  // namespace shell

struct TLogItem {
    std::string FileName;
    std::string LogMsg;
    TDateTime LogTime = 0;  // server time
    bool IsAudit = false;
};

namespace shell {

// One audit record's message: text, kind and name=value pairs.
std::string AuditMessage(const std::string& AText, const std::string& AKind, const TStringList& ANames,
                         const TStringList& AValues);
// The plain text of a batch: one stamped line per record, code page 936.
std::string AuditBatchText(const std::vector<TLogItem>& AItems);

}  // namespace shell

// The audit log: records user actions and posts them in batches, zipped and
// enciphered with the session key, to the audit service. Batches that cannot
// be posted now (the program closes, the post fails) wait as files in the
// user's temporary folder, zipped but not enciphered, so that the session
// that finally sends them enciphers them with its own key; the next commit
// sends them, oldest first. Records may be written from any thread.
class TZrBaseLog : public TZrInterfacedObject, public IBaseLog {
public:
    using WallClock = std::function<TDateTime()>;

    explicit TZrBaseLog(const platform::Clock& AClock = platform::systemClock(), WallClock ANow = {},
                        shell::TZrBaseLogSettings ASettings = {});
    // Forces out what is pending (into the waiting files) and ends the writer.
    ~TZrBaseLog() override;

    void WriteAuditLog(const std::string& AText, const std::string& AKind, const TStringList& ANames,
                       const TStringList& AValues) override;

    void Start();
    void Stop();
    void ForceFlushAuditLog();
    // The start-up is complete: batches kept from earlier runs are sent.
    void CommitFile();
    void PutLogMsg(const std::string& ALogFileName, const std::string& ALogMsg);

    void SetUserId(const std::string& AValue);
    void SetSessionId(const std::string& AValue);
    void SetKey(const TKey128& AValue);
    void SetCommPool(ZrPtr<IZrCommPool> AValue);
    // The server's time at login; records are stamped in server time.
    void SetServerStartTime(TDateTime AValue);
    bool IsExiting() const { return FIsExiting; }
    void SetIsExiting(bool AValue);

    // The folder of the waiting batches.
    static std::filesystem::path PendingFolder();
    std::vector<std::filesystem::path> PendingFiles() const;
    // Checks the writer has made so far (tests wait for checks to go by).
    std::uint64_t CheckCount() const { return FCheckCount.load(); }

private:
    void PutLogMsg(const std::string& ALogFileName, const std::string& ALogMsg, bool AIsAudit);
    void Execute();
    void CheckBatch(bool AForced);
    // Zips the batch and posts it, or keeps it in a file when forced or when
    // the post fails.
    void WriteBatch(const std::vector<TLogItem>& AItems, bool AForced);
    bool PostBlock(const std::string& AZipped);
    void KeepBlock(const std::string& AZipped);
    void SendKeptFiles();

    const platform::Clock& FClock;
    WallClock FNow;
    shell::TZrBaseLogSettings FSettings;

    mutable std::mutex FLock;  // guards everything below
    std::condition_variable FWake;
    bool FInited = false;
    bool FIsExiting = false;
    bool FCommitted = false;
    bool FTerminate = false;
    std::string FUserId;
    std::string FSessionId;
    TKey128 FKey;
    ZrPtr<IZrCommPool> FCommPool;
    TDateTime FServerTime0 = 0;
    TDateTime FNowTime0 = 0;
    std::vector<TLogItem> FLogItems;
    std::int64_t FLastTimeWritten = 0;
    std::mutex FWriteLock;  // one batch is written at a time
    std::atomic<std::uint64_t> FCheckCount{0};
    std::thread FThread;
};

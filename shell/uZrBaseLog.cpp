#include "shell/uZrBaseLog.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPendingPrefix = "_AUDIT_";
constexpr const char* kPendingSuffix = ".dat";

std::string trim(const std::string& s) { return std::string(platform::text::trim(s)); }

std::string pairPart(const std::string& s) {
    std::string t = trim(s);
    if (t.find(' ') != std::string::npos)
        return "[" + t + "]";
    return t;
}

TDateTime systemNow() {
    using namespace std::chrono;
    const double ms = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    return ms / 86400000.0 + 25569.0;
}

}  // namespace

std::string shell::AuditMessage(const std::string& AText, const std::string& AKind, const TStringList& ANames,
                                const TStringList& AValues) {
    std::string msg = AText + "|" + AKind + "|";
    if (ANames.empty() || AValues.empty())
        return msg;
    const std::size_t n = std::min(ANames.size(), AValues.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            msg += ",";
        msg += pairPart(ANames[i]) + "=" + pairPart(AValues[i]);
    }
    return msg;
}

std::string shell::AuditBatchText(const std::vector<TLogItem>& AItems) {
    std::string text;
    for (const TLogItem& i : AItems)
        text += core::format::FormatDateTime("yymmddhhnnss", i.LogTime) + " " + i.LogMsg + "\r\n";
    return platform::text::utf8ToCp936(text);
}

TZrBaseLog::TZrBaseLog(const platform::Clock& AClock, WallClock ANow, shell::TZrBaseLogSettings ASettings)
    : FClock(AClock), FNow(ANow ? std::move(ANow) : WallClock(systemNow)), FSettings(ASettings) {
    FLastTimeWritten = FClock.nowMs();
    FNowTime0 = FNow();
    FServerTime0 = FNowTime0;
}

TZrBaseLog::~TZrBaseLog() {
    try {
        CheckBatch(true);
    } catch (...) {
        // A batch that cannot be written on the way out stays for the next start.
    }
    {
        std::lock_guard lock(FLock);
        FTerminate = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
}

void TZrBaseLog::Start() {
    std::lock_guard lock(FLock);
    if (FInited)
        return;
    FInited = true;
    FThread = std::thread([this] { Execute(); });
}

void TZrBaseLog::Stop() {
    CheckBatch(true);
    SetIsExiting(true);
}

void TZrBaseLog::ForceFlushAuditLog() {
    if (!IsExiting())
        CheckBatch(true);
}

void TZrBaseLog::CommitFile() {
    {
        std::lock_guard lock(FLock);
        FCommitted = true;
    }
    FWake.notify_all();
}

void TZrBaseLog::SetUserId(const std::string& AValue) {
    std::lock_guard lock(FLock);
    FUserId = AValue;
}
void TZrBaseLog::SetSessionId(const std::string& AValue) {
    std::lock_guard lock(FLock);
    FSessionId = AValue;
}
void TZrBaseLog::SetKey(const TKey128& AValue) {
    std::lock_guard lock(FLock);
    FKey = AValue;
}
void TZrBaseLog::SetCommPool(ZrPtr<IZrCommPool> AValue) {
    std::lock_guard lock(FLock);
    FCommPool = std::move(AValue);
}
void TZrBaseLog::SetServerStartTime(TDateTime AValue) {
    std::lock_guard lock(FLock);
    FServerTime0 = AValue;
    FNowTime0 = FNow();
}

void TZrBaseLog::SetIsExiting(bool AValue) {
    {
        std::lock_guard lock(FLock);
        FIsExiting = AValue;
        if (AValue)
            FLogItems.clear();
    }
    FWake.notify_all();
}

void TZrBaseLog::WriteAuditLog(const std::string& AText, const std::string& AKind, const TStringList& ANames,
                               const TStringList& AValues) {
    if (AText.empty())
        return;
    {
        std::lock_guard lock(FLock);
        if (!FInited || FIsExiting)
            return;
    }
    PutLogMsg("", shell::AuditMessage(AText, AKind, ANames, AValues), true);
}

void TZrBaseLog::PutLogMsg(const std::string& ALogFileName, const std::string& ALogMsg) {
    PutLogMsg(ALogFileName, ALogMsg, false);
}

void TZrBaseLog::PutLogMsg(const std::string& ALogFileName, const std::string& ALogMsg, bool AIsAudit) {
    bool due = false;
    {
        std::lock_guard lock(FLock);
        if (ALogMsg.empty() || FIsExiting)
            return;
        TLogItem item;
        item.FileName = platform::text::asciiUpper(trim(ALogFileName));
        item.LogMsg = ALogMsg;
        item.IsAudit = AIsAudit;
        item.LogTime = FNow() - FNowTime0 + FServerTime0;
        FLogItems.push_back(std::move(item));
        due = FLogItems.size() >= FSettings.BatchSize;
    }
    if (due)
        FWake.notify_all();
}

void TZrBaseLog::Execute() {
    bool sentKept = false;
    std::unique_lock lock(FLock);
    for (;;) {
        FWake.wait_for(lock, std::chrono::milliseconds(FSettings.CheckIntervalMs), [&] {
            return FTerminate || FIsExiting || (FCommitted && !sentKept) || FLogItems.size() >= FSettings.BatchSize;
        });
        if (FTerminate)
            return;
        if (FIsExiting) {
            FLogItems.clear();
            return;
        }
        const bool send = FCommitted && !sentKept;
        lock.unlock();
        try {
            if (send) {
                sentKept = true;
                SendKeptFiles();
            }
            CheckBatch(false);
        } catch (...) {
            // The writer keeps going; what could not be written is dropped.
        }
        ++FCheckCount;
        lock.lock();
    }
}

void TZrBaseLog::CheckBatch(bool AForced) {
    std::lock_guard write(FWriteLock);
    const std::int64_t now = FClock.nowMs();
    std::vector<TLogItem> items;
    bool due = false;
    {
        std::lock_guard lock(FLock);
        const bool hourPassed = now - FLastTimeWritten > FSettings.MaxBatchAgeMs;
        if (!FLogItems.empty() && (AForced || FLogItems.size() >= FSettings.BatchSize || hourPassed)) {
            items.swap(FLogItems);
            due = true;
        }
        if (hourPassed)
            due = true;
    }
    if (!due)
        return;
    // An hour without records writes nothing: there is nothing to send.
    if (!items.empty())
        WriteBatch(items, AForced);
    std::lock_guard lock(FLock);
    FLastTimeWritten = now;
}

void TZrBaseLog::WriteBatch(const std::vector<TLogItem>& AItems, bool AForced) {
    std::string zipped;
    if (tools::ZipToStream(shell::AuditBatchText(AItems), zipped, shell::kAuditEntryName) != 1)
        return;
    if (AForced || !PostBlock(zipped))
        KeepBlock(zipped);
}

bool TZrBaseLog::PostBlock(const std::string& AZipped) {
    TKey128 key;
    ZrPtr<IZrCommPool> pool;
    {
        std::lock_guard lock(FLock);
        key = FKey;
        pool = FCommPool;
    }
    if (!pool)
        return false;
    TZrDataReq req;
    if (!tools::RijndaelEncodeStreamWithKey(AZipped, req.FPostStream, std::span<const std::uint8_t, 16>(key.Bytes)))
        return false;
    req.FReqID = "Audit";
    req.FDataType = dtSnapshot;
    req.FIsPost = true;
    req.FCompressed = false;
    req.FEncrypted = false;
    req.FServerAlias = shell::kAuditServerAlias;
    req.FAction = shell::kAuditAction;
    TZrResponseStatus status = rsFailed;
    std::string answer;
    try {
        pool->HTTPPost(&req, {}, status, answer, nullptr);
    } catch (...) {
        // The caller learns through false that the audit did not go.
        return false;
    }
    return status == rsSuccess;
}

fs::path TZrBaseLog::PendingFolder() { return fs::path(tools::GetTmpPath()); }

std::vector<fs::path> TZrBaseLog::PendingFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(PendingFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kPendingPrefix, 0) == 0 && name.size() > std::string(kPendingSuffix).size() &&
            name.compare(name.size() - 4, 4, kPendingSuffix) == 0)
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each kept batch gets a file of its own: one that was not sent yet is never
// overwritten.
void TZrBaseLog::KeepBlock(const std::string& AZipped) {
    const fs::path folder = PendingFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    unsigned long next = 1;
    for (const fs::path& f : PendingFiles()) {
        const std::string name = f.filename().string();
        const std::string digits = name.substr(7, name.size() - 7 - 4);
        // A name without a number takes no part in the numbering.
        if (const std::optional<std::int64_t> n = platform::text::parseInteger(digits, 0, INT32_MAX))
            next = std::max(next, static_cast<unsigned long>(*n) + 1);
    }
    std::string seq = std::to_string(next);
    seq.insert(0, seq.size() < 9 ? 9 - seq.size() : 0, '0');
    const fs::path target = folder / (kPendingPrefix + seq + kPendingSuffix);
    const fs::path temp = folder / (kPendingPrefix + seq + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(AZipped.data(), static_cast<std::streamsize>(AZipped.size()));
        if (!out)
            return;
    }
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
    fs::rename(temp, target, ec);
}

void TZrBaseLog::SendKeptFiles() {
    std::lock_guard write(FWriteLock);
    for (const fs::path& f : PendingFiles()) {
        std::ifstream in(f, std::ios::binary);
        const std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::error_code ec;
        if (block.empty()) {
            fs::remove(f, ec);
            continue;
        }
        if (!PostBlock(block))
            return;  // the rest waits for the next start
        fs::remove(f, ec);
    }
}

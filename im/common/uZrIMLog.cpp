#include "im/common/uZrIMLog.h"

#include <memory>
#include <mutex>
#include <string>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"

namespace im {
namespace {

std::mutex& logLock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<TZrIMLog>& logSlot() {
    static std::shared_ptr<TZrIMLog> log;
    return log;
}

}  // namespace

std::shared_ptr<TZrIMLog> TZrIMLog::CreateLog() {
    std::lock_guard lock(logLock());
    std::shared_ptr<TZrIMLog>& slot = logSlot();
    if (!slot) {
        std::string prefix = IMLogPrefix();
        if (prefix.empty())
            return nullptr;
        slot.reset(new TZrIMLog(std::move(prefix), IMWallClock()));
        slot->DeleteOldFiles();
    }
    return slot;
}

void TZrIMLog::FreeLog() {
    std::shared_ptr<TZrIMLog> log;
    std::lock_guard lock(logLock());
    log.swap(logSlot());
}

std::filesystem::path TZrIMLog::GetLogPath() const { return IMLogDir(); }

void WriteIMLog(std::string_view AText) {
    if (std::shared_ptr<TZrIMLog> log = TZrIMLog::CreateLog())
        log->AddOneLog(AText);
}

void WriteIMLogException(std::string_view AWhere, std::exception_ptr AError) {
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& e) {
        WriteIMLog(std::string(AWhere) + ": " + e.what());
    } catch (...) {
        WriteIMLog(std::string(AWhere) + ": unknown exception");
    }
}

void IMLogInitialization() {
    std::error_code ec;
    if (std::filesystem::exists(IMLogDir() / "IM.DEBUG", ec))
        SetIMLogPrefix("IM");
}

}  // namespace im

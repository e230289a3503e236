#include "quotes/addin/personal/ZrSessionLog.h"

#include "core/log/AppLogs.h"
#include "platform/paths/Paths.h"

namespace quotes::addin::personal {
namespace {

std::unique_ptr<TZrSessionLog>& instance() {
    static std::unique_ptr<TZrSessionLog> log;
    return log;
}

}  // namespace

TZrSessionLog::TZrSessionLog(const std::filesystem::path& ABinFolder) {
    std::error_code ec;
    FLogType = std::filesystem::exists(ABinFolder / "Session.debug", ec) ? IsDebug : IsException;
}

void TZrSessionLog::AddLog(const std::string& AMsg, TLogType ALogType) {
    FThread.check();
    const bool write =
        ALogType == IsAllLog || FLogType == IsDebug || (FLogType == IsException && ALogType == IsException);
    if (!write)
        return;
    try {
        AppLog::AppLine(" | " + AMsg);
    } catch (const std::exception&) {
        // A log that cannot be written is not the caller's failure.
    }
}

TZrSessionLog* TZrSessionLog::Instance() { return instance().get(); }

void TZrSessionLog::CreateInstance() { instance() = std::make_unique<TZrSessionLog>(platform::paths::binDir()); }

void TZrSessionLog::FreeInstance() { instance().reset(); }

void AddSessionLog(const std::string& AMsg, TLogType ALogType) {
    if (TZrSessionLog* log = TZrSessionLog::Instance())
        log->AddLog(AMsg, ALogType);
}

}  // namespace quotes::addin::personal

/*
 * Writes the log lines of the information pages. TZrIILog holds one TZrIIBaseLog and guards it
 * with FLock, so lines from several threads go through one after the other.
 */
#include "news/ii/uZrIILog.h"

#include "core/context/ZrContextFunctions.h"
#include "platform/paths/Paths.h"

namespace news::ii {

TZrIIBaseLog::TZrIIBaseLog(std::optional<std::filesystem::path> AFolder,
                           std::optional<std::filesystem::path> ABinFolder)
    : FFolder(std::move(AFolder)), FBinFolder(std::move(ABinFolder)) {
    ModuleName = "II";
}

void TZrIIBaseLog::AfterConstruction() {
    TZrBaseLogger::AfterConstruction();
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined counts as one without the
    // marker instead of throwing.
    UsesCodeSite = std::filesystem::exists((FBinFolder ? *FBinFolder : platform::paths::binDir()) / "Quolt.Debug", ec);
}

std::filesystem::path TZrIIBaseLog::GetLogFolder() const {
    return FFolder ? *FFolder : std::filesystem::path(GetIILogPathForced());
}

void TZrIIBaseLog::AddLogSafe(const std::string& AMsg) {
    try {
        AddLog(AMsg);
    } catch (const std::exception&) {
        // A full disk or a folder gone must not stop a receiver: the line is lost.
    }
}

TZrIILog& TZrIILog::Instance() {
    // C++ makes a local static once even if several threads come here first at the same time.
    static TZrIILog log;
    return log;
}

TZrIILog::TZrIILog() : FLog(TZrBaseLogger::Make<TZrIIBaseLog>()) {}

void TZrIILog::AddLog(const std::string& AMsg) {
    // The same lock covers SetFolder, which frees the old inner log, so it cannot vanish during a
    // line.
    std::lock_guard lock(FLock);
    FLog->AddLogSafe(AMsg);
}

void TZrIILog::SetFolder(const std::filesystem::path& AFolder) {
    std::lock_guard lock(FLock);
    FLog = TZrBaseLogger::Make<TZrIIBaseLog>(AFolder);
}

}  // namespace news::ii

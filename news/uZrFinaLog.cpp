/*
 * Sets up the news day log and gates its trace lines: the constructor fixes the folder, calls
 * CleanOldDays and looks for the marker file, and AddLog goes by that stored answer.
 */
#include "news/uZrFinaLog.h"

#include "platform/paths/Paths.h"

namespace news {

TZrFinaLog& TZrFinaLog::CreateLog() {
    static TZrFinaLog log;
    return log;
}

TZrFinaLog::TZrFinaLog(core::log::WallClock AClock, std::optional<std::filesystem::path> AFolder,
                       std::optional<std::filesystem::path> ABinFolder)
    : TZrBaseLog(std::move(AClock)), FFolder(AFolder ? *AFolder : platform::paths::logDir() / "FinanceNews") {
    CleanOldDays();
    std::error_code ec;
    const std::filesystem::path bin = ABinFolder ? *ABinFolder : platform::paths::binDir();
    // Tested once, so a marker added later has no effect on this object. With the error_code a
    // failed test gives false instead of throwing.
    FSendCodeSite = std::filesystem::exists(bin / "Finance.Debug", ec);
}

std::filesystem::path TZrFinaLog::GetLogPath() const {
    return FFolder ? *FFolder : platform::paths::logDir() / "FinanceNews";
}

void TZrFinaLog::AddLog(std::string_view ALog) {
    // The developer viewer has no stand-in here: its copy of the line is dropped.
    if (FSendCodeSite)
        AddOneLog(ALog);
}

}  // namespace news

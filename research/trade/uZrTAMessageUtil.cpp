#include "research/trade/uZrTAMessageUtil.h"

#include <system_error>

#include "platform/file/AtomicFile.h"

namespace research::trade {

void TZrTAShared::AddTALog(std::string_view AText) {
    if (!Debug())
        return;
    std::lock_guard lock(FLogLock);
    FLines.emplace_back(AText);
}

std::vector<std::string> TZrTAShared::LogLines() const {
    std::lock_guard lock(FLogLock);
    return FLines;
}

void TZrTAShared::ClearLog() {
    std::lock_guard lock(FLogLock);
    FLines.clear();
}

void TZrTAShared::SetLogFileName(const std::filesystem::path& AFile) {
    std::lock_guard lock(FLogLock);
    FLogFile = AFile;
}

void TZrTAShared::WriteLogFile() {
    std::string text;
    std::filesystem::path file;
    {
        std::lock_guard lock(FLogLock);
        if (FLines.empty() || FLogFile.empty())
            return;
        for (const std::string& line : FLines)
            text += line + "\n";
        file = FLogFile;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    try {
        platform::file::writeFileAtomic(file, {text}, platform::file::Flush::Lazily);
    } catch (const std::system_error&) {
        // The log is a help for the developer; a user's full disk loses it.
    }
}

void TZrTAShared::Error(const std::string& AText, const std::string& ACaption) {
    if (ShowError)
        ShowError(AText, ACaption);
    else
        AddTALog(ACaption + ": " + AText);
}

TZrTAShared& TAShared() {
    // Never freed: a download thread left to end on its own may still log
    // or take a file lock while the program's statics go.
    static TZrTAShared* const shared = new TZrTAShared;
    return *shared;
}

}  // namespace research::trade

#pragma once

// The Hong Kong feed's debug trace: written only while the marker file
// "Quolt.Debug" lies in the program's folder (looked for once), into the day
// file "l" + YYYYMMDD + ".Log" of the ETN log folder; files more than a week
// old go when the log is made. The decoded answer's dump lies in the same
// folder, and only while the marker exists.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/log/LogFiles.h"

namespace news {

class TZrETNLog {
public:
    // The process's log, made on first use.
    static TZrETNLog& GetETNLog();

    TZrETNLog(core::log::WallClock AClock, std::filesystem::path AFolder, std::filesystem::path ABinFolder);

    bool SendCodeSite() const { return FSendCodeSite; }
    const std::filesystem::path& Folder() const { return FFolder; }
    // Nothing at all while debugging is off; with AToFile the day file gets
    // "<module> <message>". Throws EWriteError when neither file opens.
    void AddLog(std::string_view AMessage, std::string_view AModule, bool AToFile);
    // Where the decoded answer may be dumped; none while debugging is off.
    std::optional<std::filesystem::path> DecodeDumpFile() const;

private:
    core::log::WallClock FClock;
    std::filesystem::path FFolder;
    bool FSendCodeSite;
    std::mutex FLogLock;
};

}  // namespace news

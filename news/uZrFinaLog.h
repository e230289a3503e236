#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/log/DayLog.h"

namespace news {

// The news module's day log, in the log folder's "FinanceNews". Problems of
// the configuration always go in (AddOneLog); the module's trace lines
// (AddLog) only while the marker file "Finance.Debug" lies in the program's
// folder. A line that cannot be written is dropped, never raised.
class TZrFinaLog : public core::log::TZrBaseLog {
public:
    // The one log of the process, made on first use.
    static TZrFinaLog& CreateLog();

    // AFolder and ABinFolder: the log folder and the folder looked in for the
    // marker. Without AFolder the log follows the user's log folder of the
    // moment; without ABinFolder the marker is looked for beside the program.
    explicit TZrFinaLog(core::log::WallClock AClock = {}, std::optional<std::filesystem::path> AFolder = {},
                        std::optional<std::filesystem::path> ABinFolder = {});
    std::filesystem::path GetLogPath() const override;

    void AddLog(std::string_view ALog);
    bool SendCodeSite() const { return FSendCodeSite; }

private:
    std::optional<std::filesystem::path> FFolder;
    bool FSendCodeSite = false;
};

}  // namespace news

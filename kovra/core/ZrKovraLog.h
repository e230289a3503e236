#pragma once

#include "core/log/DayLog.h"

namespace kovra {

// The economic database's day log, in the user's log/kovra folder.
class TZrKovraLog : public core::log::TZrBaseLog {
public:
    // The one log of the process, made on first use.
    static TZrKovraLog& CreateLog();

    explicit TZrKovraLog(core::log::WallClock AClock = {});
    std::filesystem::path GetLogPath() const override;
};

}  // namespace kovra

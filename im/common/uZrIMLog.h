#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

#include "im/common/uZrIMBaseLog.h"

// The IM log: one daily file "IM<yyyymmdd>.log" in the IM log folder. It
// exists once the library's log prefix is set (IMGlobals.h) and lives until
// the library unloads. Every log line of the library goes through
// WriteIMLog, from any thread.
namespace im {

class TZrIMLog : public TZrBaseLog {
public:
    // The log, made on the first call once the prefix is not empty (old
    // files of the prefix are deleted then); null while there is none.
    // Shared so that a line being written while the library frees the log
    // finishes on a live object.
    static std::shared_ptr<TZrIMLog> CreateLog();
    // Frees it (library unload; tests between folders).
    static void FreeLog();

    std::filesystem::path GetLogPath() const override;

private:
    using TZrBaseLog::TZrBaseLog;
};

void WriteIMLog(std::string_view AText);
// One line for an error a catch boundary took: "<where>: <what>", or
// "<where>: unknown exception" for what is no std::exception.
void WriteIMLogException(std::string_view AWhere, std::exception_ptr AError);

// At library initialisation: the prefix becomes "IM" when the file
// "IM.DEBUG" lies in the IM log folder, so the log runs before the add-in
// starts.
void IMLogInitialization();

}  // namespace im

#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/log/uZrBaseLogger.h"

// The information pages' day log (module "II"), callable from any thread:
// the receivers log on the messaging client's threads.
namespace news::ii {

class TZrIIBaseLog : public TZrBaseLogger {
public:
    // AFolder: the log folder; without it the II log folder of the moment.
    // ABinFolder: where the marker "Quolt.Debug" is looked for; without it
    // the program's folder.
    explicit TZrIIBaseLog(std::optional<std::filesystem::path> AFolder = {},
                          std::optional<std::filesystem::path> ABinFolder = {});
    // Looks for the marker once: with it, each line's copy for the developer
    // log viewer (UsesCodeSite) is made, and dropped, as no viewer runs here.
    void AfterConstruction() override;
    std::filesystem::path GetLogFolder() const override;
    // A line that cannot be written is dropped: logging never fails a caller.
    void AddLogSafe(const std::string& AMsg);

private:
    std::optional<std::filesystem::path> FFolder;
    std::optional<std::filesystem::path> FBinFolder;
};

// The one II log of the process, made on first use; each line goes to its
// inner log.
class TZrIILog {
public:
    static TZrIILog& Instance();
    void AddLog(const std::string& AMsg);
    // Tests point the log at a folder of their own.
    void SetFolder(const std::filesystem::path& AFolder);

private:
    TZrIILog();
    std::mutex FLock;
    std::unique_ptr<TZrIIBaseLog> FLog;
};

inline TZrIILog& IILog() { return TZrIILog::Instance(); }

}  // namespace news::ii

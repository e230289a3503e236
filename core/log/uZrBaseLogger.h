#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "core/log/LogFiles.h"

// Base of the daily logs of single modules: "l<yyyymmdd>.Log" in the folder
// the subclass names, each line stamped and prefixed with the module name.
// It always writes. Files older than a week are deleted at construction.
// Make subclasses with TZrBaseLogger::Make<T>(...) so that the construction
// steps that need the subclass's folder run after its constructor.
class TZrBaseLogger {
public:
    explicit TZrBaseLogger(core::log::WallClock AClock = core::log::systemWallClock());
    virtual ~TZrBaseLogger() = default;

    template <class T, class... A>
    static std::unique_ptr<T> Make(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        p->AfterConstruction();
        return p;
    }
    // Deletes the old files; subclasses set ModuleName and UsesCodeSite after.
    virtual void AfterConstruction();

    // Writes ModuleName + " " + AMsg. The copy to the debug viewer is not
    // made: no such viewer exists here. Throws EWriteError when no file can
    // be written.
    void AddLog(const std::string& AMsg);

    std::string ModuleName;
    bool UsesCodeSite = false;

    // The module's log folder.
    virtual std::filesystem::path GetLogFolder() const = 0;
    virtual void WriteLine(const std::string& AText);

private:
    std::mutex FLogLock;
    core::log::WallClock clock_;
};

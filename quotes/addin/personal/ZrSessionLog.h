#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/thread/ThreadAffinity.h"

// The session debug log of the quote module: messages of a type pass the
// level's filter and go to the application log's file of the day
// ("yyyy-mm-dd.log" in the user's log folder) as "<stamp>  | <message>".
// One instance for the program, owned by the quotes add-in. Main thread only.
namespace quotes::addin::personal {

enum TLogType { IsAllLog = 0, IsException = 1, IsDebug = 2 };

class TZrSessionLog {
public:
    // The level is IsDebug when ABinFolder holds a file "Session.debug",
    // otherwise IsException.
    explicit TZrSessionLog(const std::filesystem::path& ABinFolder);

    TLogType LogType() const { return FLogType; }
    // Written when the type is IsAllLog, the level IsDebug, or the level
    // IsException and the type IsException. A line that cannot be written
    // is dropped (the log never stops its caller).
    void AddLog(const std::string& AMsg, TLogType ALogType);

    // The program's instance (created over the bin folder), or null.
    static TZrSessionLog* Instance();
    static void CreateInstance();
    static void FreeInstance();

private:
    TLogType FLogType = IsException;
    platform::ThreadAffinity FThread;
};

// Hands the message to the program's instance; nothing when there is none.
void AddSessionLog(const std::string& AMsg, TLogType ALogType);

}  // namespace quotes::addin::personal

#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "core/log/LogFiles.h"

// The application log: one file per day, "<yyyy-mm-dd>.log" in the user's
// log folder, always on. No instance: class operations only.
class AppLog {
public:
    // A stamped line: "yyyy-mm-dd hh:nn:ss zzz  " + text + CR LF. An empty
    // text writes nothing. Throws EWriteError when the file cannot be written.
    static void AppLine(const std::string& AText);
    // The bare text, no line end.
    static void Append(const std::string& AText);
    // A stamped line for a failure the caller goes on after; never throws
    // (a log that cannot be written loses the line, since nothing else
    // could report it).
    static void TryLine(const std::string& AText) noexcept;
    // "AWhere: " and what AError says, as TryLine writes it.
    static void Caught(const std::string& AWhere, const std::exception& AError) noexcept;
    // The same, once per AWhere in the process: for failures that repeat
    // with every repaint.
    static void CaughtOnce(const std::string& AWhere, const std::exception& AError) noexcept;

    // Start-up: the folder (the user's log folder) and the lock.
    static void Init();
    static void SetFolder(const std::filesystem::path& AFolder);
    static std::filesystem::path Folder();
    static void SetClock(core::log::WallClock AClock);

private:
    static void Write(const std::string& AText, bool AStamped);
};

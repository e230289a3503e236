#pragma once

#include <exception>
#include <filesystem>
#include <string_view>

// The market-data client's own log. The client links no core, so it cannot
// write the application log; what must not be lost silently (a message
// handler or a host callback that threw) goes to one file per day,
// "Tavro-<yyyy-mm-dd>.log" in the user's log folder, each line stamped with
// the servers' time (UTC+8). Thread-safe; never throws.
namespace tavro {

std::filesystem::path LogFolder();  // platform::paths::userDir()/log
void LogLine(std::string_view text);
// "<where>: <what the exception says>".
void LogException(std::string_view where, std::exception_ptr error);

}  // namespace tavro

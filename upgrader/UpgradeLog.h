#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The upgrade program's log: one line a call, "hh:nn:ss text", appended to
// log/LOG_YYYYMMDD.TXT in the user's folder (the local date), or to the file
// named. Safe from any thread.
namespace upgrader {

class TLogHelper {
public:
    // The log file a call with this name writes (empty: the day's file).
    static std::filesystem::path LogFile(std::string_view fileName = {});
    // False when the line could not be written; the failure handler is then
    // told why, once for each file, so a broken log does not bury the user
    // under forms.
    static bool WriteLog(std::string_view text, std::string_view fileName = {});
    // Receives the text to show when a log file cannot be written (the
    // program shows it with an abort button). Empty: nothing is shown.
    static void SetOnFailure(std::function<void(const std::string& text)> onFailure);
    // The text shown for a write that failed with `error` (an errno value).
    static std::string FailureText(const std::filesystem::path& file, int error);
};

}  // namespace upgrader

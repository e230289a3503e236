#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// What every part of the trading integration shares: the notices between
// its threads and windows, its debug log, its two file locks and the flag
// that the program is closing. One owner, TAShared(), for the process.
namespace research::trade {

// The notices the download threads and the items send to a settings window
// (the item travels with each), and the close condition of the integration.
enum TZrTAMessage : int {
    kTAPackageStored = 2025,
    kTAPackageFailed = 2026,
    kTAUnzipStarts = 2027,
    kTAUnzipped = 2028,
    kTAUnzipFailed = 2029,
    kTAIconStored = 2030,
    kTAIconFailed = 2031,
    kTAListChanged = 2032,
    kTAInstallNow = 2034,
    kTACloseCondition = 2035,
    kTAProgress = 2724,
};

// The name of the notice that other running terminals of the same user
// receive when an application is installed or removed.
inline constexpr const char* kTAAssociationEventName = "1522101A-C263-6F99-664B-E3DBAD1B0EFB";

class TZrTAShared {
public:
    bool Debug() const { return FDebug.load(); }
    void SetDebug(bool AValue) { FDebug = AValue; }
    // One line of the debug log while the debug switch is on; any thread.
    void AddTALog(std::string_view AText);
    std::vector<std::string> LogLines() const;
    void ClearLog();
    // Where the log goes at the end (the user's etc copy); empty: nowhere.
    void SetLogFileName(const std::filesystem::path& AFile);
    // Writes the lines to the log file (replacing it) when there are any.
    void WriteLogFile();

    // Held while the association file is written, an application folder is
    // deleted and a package is stored.
    std::recursive_mutex TAFileLock;
    // Held whenever a broker icon file is written, deleted or loaded.
    std::recursive_mutex TAIconLock;
    // Set once the program is closing: nothing asks or cancels any more.
    std::atomic<bool> TAMainClosing{false};

    // How an error of the integration is shown (text, caption); the windows
    // set a message box, until then the line goes to the debug log. Main
    // thread.
    std::function<void(const std::string&, const std::string&)> ShowError;
    void Error(const std::string& AText, const std::string& ACaption = "错误提示");

private:
    std::atomic<bool> FDebug{false};
    mutable std::mutex FLogLock;
    std::vector<std::string> FLines;
    std::filesystem::path FLogFile;
};

TZrTAShared& TAShared();
inline void AddTALog(std::string_view AText) { TAShared().AddTALog(AText); }

}  // namespace research::trade

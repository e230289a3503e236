#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

// The updater's own settings, etc/ZelmUpdate.ini of the installation. They
// name the trust anchors (the authorities of the update servers and the key
// that signs the lists), so they are read from the installation only, never
// from a user's copy. Every interval the updater waits is here, so tests run
// with short ones. A missing file or key gives the defaults below.
namespace platform {
class IniFile;
}

namespace updater {

struct UpdaterSettings {
    // [Security]: paths relative to the etc folder, or absolute.
    std::filesystem::path caFile;   // CAFile; empty: the system's authorities
    std::filesystem::path keyFile;  // UpdateKeyFile, default UpdateKey.pem
    // [Limits]
    std::int64_t maxListBytes = std::int64_t{16} << 20;  // MaxListBytes: a decompressed list
    std::int64_t maxFileBytes = std::int64_t{2} << 30;   // MaxFileBytes: one listed file
    // [Intervals], in milliseconds.
    std::chrono::milliseconds connectTimeout{5000};           // ConnectTimeout
    std::chrono::milliseconds idleTimeout{25000};             // IdleTimeout
    std::chrono::milliseconds retryInterval{60000};           // RetryInterval: between a task's own retries
    std::chrono::milliseconds foregroundListRetry{200};       // ForegroundListRetry: the list's, foreground
    std::chrono::milliseconds resumeWait{600000};             // ResumeWait: before a failed task is resumed
    std::chrono::milliseconds foregroundResumeWait{1000};     // ForegroundResumeWait
    std::chrono::milliseconds foregroundStartDelay{1000};     // ForegroundStartDelay: the dialog shows first
    std::chrono::milliseconds spreadsheetPoll{10000};         // SpreadsheetPoll
    std::chrono::milliseconds spreadsheetWaitLimit{3600000};  // SpreadsheetWaitLimit: "/RAVOVUVIZ" waits no longer
    std::chrono::milliseconds reportTimeout{30000};           // ReportTimeout: the whole report call
    // [Report]
    std::string reportNamespace = "http://tempuri.org/";  // Namespace of the report service, ending in '/'
};

// Reads <etcDir>/ZelmUpdate.ini (the name looked up ignoring case).
UpdaterSettings ReadUpdaterSettings(const std::filesystem::path& etcDir);

// The [Security] paths both update programs read, relative to the etc folder
// or absolute: CAFile and UpdateKeyFile, each kept when its key is empty.
void ReadTrustPaths(const platform::IniFile& ini, const std::filesystem::path& etcDir, std::filesystem::path& caFile,
                    std::filesystem::path& keyFile);

}  // namespace updater

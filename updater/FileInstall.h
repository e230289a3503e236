#pragma once

#include <filesystem>
#include <string_view>

// Putting a checked file in place, shared by both update programs. The new
// file is written beside its target and renamed over it, so a running
// program keeps the file it mapped; the old file stays as
// <target>.bak.zelm until the caller drops or restores it.
namespace updater {

inline constexpr const char* kBackupSuffix = ".bak.zelm";
inline constexpr const char* kPartSuffix = ".new.zelm";

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix);
// Something (a link included) is at the path.
bool PathPresent(const std::filesystem::path& p);

// What one install did, for its restore.
struct InstallStep {
    bool hasBackup = false;      // a file was at the target
    bool backupMadeNow = false;  // its backup was made by this install
    bool isCopied = false;       // the target may hold the new file
};

enum class InstallFailure { None, Backup, Copy };

// Installs `source` at `target` (folders created), its modification time set
// from `date` ("YYYY-MM-DD hh:mm:ss"; an empty text keeps the copy's time).
// A backup left by an interrupted run is kept, as it may hold the only old
// copy. On failure errno tells why and the target is as it was.
InstallFailure InstallFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           std::string_view date, InstallStep& step, bool* timeSet = nullptr);
// Puts the old file back: true when there was none to put back or it is back.
bool RestoreFile(const std::filesystem::path& target, const InstallStep& step);

}  // namespace updater

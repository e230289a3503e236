#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "upgrader/HttpLoader.h"
#include "upgrader/UpgradeConfig.h"
#include "upgrader/UpgradeFileList.h"
#include "upgrader/UpgradeHelpers.h"

// One upgrade run of an installation: choose the server (a local one on the
// customer's network or the remote one), fetch the signed file list, compare
// it with the list of the last complete run and the installed files, ask,
// download and check every changed file, close the main program and the
// spreadsheet program where needed, install the files (all or none), restart
// the main program and report.
//
// What is trusted: the list only when its signature verifies under the
// installation's key and its serial is not below the last installed one's;
// a file only when its size, MD5 and SHA-256 match the list; paths only
// below the installation. A local server only chooses where files come from.
//
// Threads: the manager runs on a worker thread; every call into the UI is
// made from it and waits for its answer. StopDownload may come from any
// thread.
namespace upgrader {

enum TButtonEnum : std::uint8_t { btnEnter, btnIgnore, btnCancel, btnQuit, btnAbort, btnYes, btnNo };
// Bit n stands for button n.
using TButtonSet = std::uint8_t;
inline constexpr TButtonSet kButtonsNotice = 1;     // btnEnter
inline constexpr TButtonSet kButtonsChoice = 5;     // btnEnter, btnCancel
inline constexpr TButtonSet kButtonsError = 16;     // btnAbort
inline constexpr TButtonSet kButtonsQuestion = 96;  // btnYes, btnNo
// Modal results.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrIgnore = 5;

struct TZrAgentInfo {
    std::string Name;
    std::string MP;
    std::string EMail;
};

// The window side of a run: every call waits until the main thread did it.
class IUpgradeUi {
public:
    virtual ~IUpgradeUi() = default;
    virtual void Progress(int percent) = 0;
    // Brings the window back from the tray.
    virtual void ShowWindow() = 0;
    // The message form, shown modally; its modal result.
    virtual int ShowMessageBox(const std::string& text, TButtonSet buttons, const TZrAgentInfo* agent) = 0;
};

// The size of a download as the question shows it: "1023B", "2K", "4.77M".
std::string SizeText(std::int64_t bytes);

class TZrUpgradeManager {
public:
    TZrUpgradeManager(UpgradeFolders folders, UpgraderSettings settings, IUpgradeUi& ui);

    // User.Config from `userConfig` (else the etc look-up) and upgrade.ini
    // from `upgradeIni` (else the user's folder).
    void LoadSettings(const std::optional<std::filesystem::path>& userConfig = std::nullopt,
                      const std::filesystem::path& upgradeIni = {});
    // The whole run; false when it ended before installing.
    bool RunUpgrade();
    void StopDownload();
    int ShowMessageBox(const std::string& text, TButtonSet buttons);

    const TZrUpdateIniItem& Settings() const { return ini_; }
    const TZrConfigManager& Config() const { return config_; }
    const TZrUpgradeFileCollection& DownloadList() const { return downloadList_; }
    // "host[:port]" of the chosen server; empty before the choice.
    const std::string& Server() const { return server_; }
    bool ProxyInUse() const { return proxy_.proxyEnable; }
    // How many times the main program is asked to close before the user is
    // told to close it by hand (50 rounds of about a second).
    void SetCloseRounds(int rounds) { closeRounds_ = rounds; }

private:
    void Progress(int percent);
    std::string Message(std::string_view key) const;
    bool PrepareFolders();
    bool ChooseServer();
    std::optional<std::string> FileUrl(std::string_view relPath) const;
    bool FetchList();
    bool VerifyFetchedList(std::string& bytes);
    void BuildDownloadList();
    bool NeedsUpdate(const TZrUpgradeFileItem& item) const;
    bool AskToUpgrade();
    bool DownloadFiles();
    bool DownloadFile(const TZrUpgradeFileItem& item, std::string& reason);
    bool CheckStaged(const TZrUpgradeFileItem& item, const std::filesystem::path& staged, std::string& reason) const;
    bool CloseMainProgram(int rounds);
    bool AskToCloseExcel();
    bool CopyFilesToRunFolder(std::string& failure);
    bool SaveFileList();
    void ReportStatus();
    void RestartMainProgram();
    void OnDownloadWork(std::int64_t bytes);

    UpgradeFolders folders_;
    UpgraderSettings settings_;
    IUpgradeUi& ui_;
    TZrConfigManager config_;
    TZrUpdateIniItem ini_;
    TZrUpgradeHelper helper_;
    TZrAgentInfo agent_;
    bool hasAgent_ = false;
    std::string server_;
    TZrProxySetting proxy_;
    // The serial of the last installed list, read before a forced run
    // discards that list, so no run installs an older list.
    std::uint64_t installedSerial_ = 0;
    TZrUpgradeFileCollection localList_;
    TZrUpgradeFileCollection serverList_;
    TZrUpgradeFileCollection downloadList_;
    std::int64_t totalSize_ = 0;
    std::atomic<std::int64_t> downloaded_{-1};
    int lastProgress_ = -1;
    bool closed_ = false;
    int closeRounds_ = 50;
};

}  // namespace upgrader

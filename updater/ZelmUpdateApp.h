#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "updater/UpdateContext.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpdaterUtils.h"

namespace platform::ipc {
class NamedMutex;
}

// The updater ZelmUpdate: one run brings an installation a step nearer to
// what the update server offers. A download run fetches the signed list and
// the changed files into the installation's upgrade folder and checks them; a
// later run (at the next log-on) checks them again and puts them in place,
// keeping each old file as <file>.bak.zelm until all are in and restoring
// them when one fails; the run after reports the result. A compulsory update
// does download and copy in one run under a progress dialog, then starts the
// main program again. [UpgradeRecordInfo] Status of upgrade.ini carries the
// state from run to run.
//
// No rights are gained: the updater updates only an installation that its
// effective user owns, whose upgrade folder no one else may write.
//
// Threads: everything runs on the thread that calls InitInstance, except in
// a compulsory update, where the phases run on a worker while that thread
// shows the progress dialog; the worker reaches the dialog only through its
// thread-safe calls. Downloads finish on downloader threads, which only
// signal the download event.
namespace updater {

class HttpLoad;
class IProgressDlg;
class IUpdaterUi;
class LevelLog;
struct TaskProgress;

// The state of one run.
struct CUpdateProcess {
    std::unique_ptr<platform::ipc::NamedMutex> hMutex;
    std::int32_t ownerId = -1;
    // The download event (reset by hand) and the outcome it announces.
    std::mutex eventLock;
    std::condition_variable downloadEvent;
    bool eventSet = false;
    bool lastDownloadOk = false;
    std::string currentServer;  // "host[:port]" of the server that gave the list
    bool isReload = true;
    std::vector<std::string> deleteFiles;
    std::thread worker;
    std::int32_t excelWait = -1;
    std::unique_ptr<IProgressDlg> progressDlg;
    std::vector<CFileStruct> downloadList;
};

// One download of the downloader.
struct DownloadTask {
    std::string url;
    std::filesystem::path folder;
    std::string fileName;
    bool isReload = true;
    std::int32_t failedRetryInterval = 60000;
    std::int64_t maxFileSize = 0;
};

// The file a list's shortcut name stands for here: a ".lnk" name (any case)
// becomes the desktop entry of the same stem; other names stay.
std::string ShortcutFileName(std::string_view listName);

class CZelmUpdateApp {
public:
    // `paths` give the program's real file and the installation root (the
    // folder above the program's); argv[1] is the switch, if any.
    CZelmUpdateApp(ProgramPaths paths, LevelLog& log, IUpdaterUi& ui, LocalClock clock = systemLocalTime);
    ~CZelmUpdateApp();
    CZelmUpdateApp(const CZelmUpdateApp&) = delete;
    CZelmUpdateApp& operator=(const CZelmUpdateApp&) = delete;

    // The whole run.
    void InitInstance();

    // The single-instance lock's name for a program file: its real path,
    // '/' replaced by '+', upper-cased.
    static std::string InstanceMutexName(const std::filesystem::path& program);
    // The autostart entry's name for a program folder:
    // "ZelmUpdate-" and 16 hexadecimal digits of the folder's SHA-256.
    static std::string RunKeyValueName(const std::filesystem::path& folder);

    const UpdateContext& Context() const { return ctx_; }
    // How the downloader starts its threads (tests make it fail); unset:
    // std::thread.
    void SetDownloadThreadStarter(std::function<std::thread(std::function<void()>)> start) {
        startDownloadThread_ = std::move(start);
    }

private:
    // Start-up (ZelmUpdateApp.cpp).
    bool CreateInstanceMutex();
    void InitUpdateProcess();
    void CloseUpdateProcess();
    bool CheckInstallationWritable();
    int RunUpdatePhase();
    int RegisterRunKey();
    int RunStatusMachine();
    void ForegroundUpdateThread();
    void StartMainProgram();
    // A message box of a phase, shown only when IsPromptUpdateResult is 1.
    void PromptResult(const std::string& text);
    // The update lists' and files' URL on a server; nullopt when refused.
    std::optional<std::string> UpdateUrl(const std::string& server, std::string_view relPath);
    std::filesystem::path ProgramFile() const;
    // Removes a file; a failure other than its absence is logged.
    void DeleteLogged(const std::filesystem::path& path);

    // Download phase (DownloadPhase.cpp).
    int RunDownloadPhase();
    int FetchServerList();
    int FetchListSignature(const std::filesystem::path& list);
    int DownloadOneFile(const DownloadTask& task, bool untilArrived);
    void DownloadCallback(std::int32_t taskId, const TaskProgress& progress);
    bool WaitForDownload();
    void DeleteTask(std::int32_t taskId);
    int BuildDownloadList();
    // Every listed path resolves below the root and the upgrade folder.
    int CheckListPathsOnDisk(const UpdateContext& list);
    // A list's serial against the installed list's: -1 when it is lower, or
    // equal while the bytes differ.
    int CheckSerial(const std::string& listBytes, std::uint64_t serial);
    int CreateListDirectories(const std::filesystem::path& base);
    int CompareFilesWithList();
    int CompareLocalList();
    int MarkCompleteDownloads();
    int PrepareResume();
    int DownloadListedFiles();
    int CleanUpFailedFile(const CFileStruct& f);

    // Preparation of the copy run's actions (InstallActions.cpp).
    int BuildDeleteList();
    int GetShortcutLocations(const std::string& startMenuName, std::vector<std::filesystem::path>& locations);
    int ResolveShortcuts();

    // Copy phase (CopyPhase.cpp).
    int RunCopyPhase();
    int WaitForSpreadsheet();
    int VerifyStagedUpdate();
    int CopyListedFiles();
    int RollbackCopies();
    int PerformActions();
    int DeleteObsoleteFiles();

    // Result report (UpdateReport.cpp).
    int SendUpdateReport(int isSuccess);
    int UpdateLog(const std::string& url, const std::string& loginName, const std::string& terminalType,
                  const std::string& version, std::int32_t updateStatus, const std::string& otherInfo);

    ProgramPaths paths_;
    std::filesystem::path root_;
    std::filesystem::path upgradeDir_;
    LevelLog& log_;
    IUpdaterUi& ui_;
    LocalClock clock_;
    UpdaterSettings settings_;
    UpdateContext ctx_;
    CUpdateProcess proc_;
    std::unique_ptr<HttpLoad> loader_;
    std::function<std::thread(std::function<void()>)> startDownloadThread_;
};

}  // namespace updater

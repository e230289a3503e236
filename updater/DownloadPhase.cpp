// The download phase: the signed list, the comparison with what is
// installed, and every changed file fetched, unpacked and checked into the
// upgrade folder, ready for the copy run.
#include <cerrno>
#include <system_error>

#include "platform/text/Text.h"
#include "updater/FileLists.h"
#include "updater/HttpLoad.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/ReferenceFile.h"
#include "updater/UpdaterUi.h"
#include "updater/UpgradeIni.h"
#include "updater/ZelmUpdateApp.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

constexpr const char* kDownloadDone =
    "\xE5\x8D\x87\xE7\xBA\xA7\xE7\xA8\x8B\xE5\xBA\x8F\xE5\xB7\xB2\xE5\xAE\x8C\xE6\x88\x90\xE4\xB8\x8B\xE8\xBD\xBD"
    "\xE6\xB5\x81\xE7\xA8\x8B\xEF\xBC\x8C\xE8\xAF\xB7\xE9\x80\x80\xE5\x87\xBA\xE7\xBB\x88\xE7\xAB\xAF\xEF\xBC\x8C"
    "\xE9\x87\x8D\xE6\x96\xB0\xE7\x99\xBB\xE5\xBD\x95";  // 升级程序已完成下载流程，请退出终端，重新登录
constexpr const char* kDownloadFailed =
    "\xE5\x8D\x87\xE7\xBA\xA7\xE7\xA8\x8B\xE5\xBA\x8F\xE4\xB8\x8B\xE8\xBD\xBD\xE6\xB5\x81\xE7\xA8\x8B\xE5\xA4\xB1"
    "\xE8\xB4\xA5\xEF\xBC\x8C\xE8\xAF\xB7\xE6\x9F\xA5\xE7\x9C\x8B\xE6\x97\xA5\xE5\xBF\x97\xEF\xBC\x8C\xE6\x9F\xA5"
    "\xE6\x89\xBE\xE5\xA4\xB1\xE8\xB4\xA5\xE5\x8E\x9F\xE5\x9B\xA0";  // 升级程序下载流程失败，请查看日志，查找失败原因

// The most a bzip2 stream of `size` bytes takes (the library's documented
// bound: 1% more, plus 600 bytes).
std::int64_t bz2Bound(std::int64_t size) { return size + size / 100 + 601; }

std::string upperMd5(const fs::path& path) { return platform::text::asciiUpper(FileMd5Hex(path)); }

// The staged file matches its list entry: MD5 as the list writes it, size
// and SHA-256.
bool stagedMatches(const fs::path& staged, const CFileStruct& f) {
    return upperMd5(staged) == f.md5 && GetFileSize64(staged) == f.size && FileSha256Hex(staged) == f.sha256;
}

}  // namespace

int CZelmUpdateApp::RunDownloadPhase() {
    int result = 1;
    bool failed = false;
    auto phase = [&]() -> bool {
        if (ctx_.Status == 2) {
            log_.LogMessage(LOG_INFO, kRunLogTag,
                            "Write failed count And day to the file! preFailedcount=%d and preFailedDay=%d",
                            ctx_.FailedCounts, ctx_.FailedDay);
            CountFailureDay(ctx_, log_);
        }
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- initial download manager");
        const std::int32_t speed = ReadDownloadSpeed();
        log_.LogMessage(LOG_INFO, kRunLogTag, "The download speed is %d", speed);
        std::int32_t maxFlow = proc_.progressDlg ? 1024 : speed;
        if (maxFlow < 1)
            maxFlow = 10;
        if (!loader_) {
            HttpLoadSettings s;
            s.connectTimeout = settings_.connectTimeout;
            s.idleTimeout = settings_.idleTimeout;
            s.caFile = settings_.caFile.string();
            s.startThread = startDownloadThread_;
            loader_ = std::make_unique<HttpLoad>(log_, s);
        }
        if (proc_.ownerId < 0)
            proc_.ownerId = loader_->CreateOwner(
                maxFlow, ctx_.proxyEnabled, &ctx_.proxy, upgradeDir_,
                [this](std::int32_t taskId, const TaskProgress& p) { DownloadCallback(taskId, p); });
        if (proc_.ownerId < 0) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Initial download failed!");
            return false;
        }
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Download the __sysfilelist_2.xml file");
        if (FetchServerList() < 0)
            return false;
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Ensure download file list");
        if (BuildDownloadList() < 0)
            return false;
        if (proc_.downloadList.empty()) {
            log_.LogMessage(LOG_INFO, kRunLogTag, "-- Write initial Status to the upgrade.ini");
            WriteUpgradeStatus(0, log_);
            return true;
        }
        if (proc_.progressDlg)
            proc_.progressDlg->SetRange(0, 2 * static_cast<int>(proc_.downloadList.size()) + 1);
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- DownLoad update files");
        if (DownloadListedFiles() < 0)
            return false;
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Produce Del File List");
        BuildDeleteList();
        // Nothing to register: libraries are loaded by path from the
        // program's folder.
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Produce Actions");
        log_.LogMessage(LOG_INFO, kRunLogTag, "Produce shortcuts");
        ResolveShortcuts();
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Produce referenceFile.xml");
        WriteReferenceFile(
            upgradeDir_ / kReferenceFileName,
            ReferenceContent{
                proc_.downloadList, proc_.deleteFiles, {}, ctx_.pendingCreateShortcuts, ctx_.pendingRemoveShortcuts});
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Write copy Status to the upgrade.ini");
        WriteUpgradeStatus(1, log_);
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Delete the file: __sysfilelist_2.servers_RenameFile.xml");
        DeleteLogged(upgradeDir_ / kRenameListName);
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Register ZelmUpdate.exe to regedit");
        RegisterRunKey();
        return true;
    };
    if (phase()) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Write FailedCounts=0 to the upgrade.ini");
        ResetFailureCounters(log_);
    } else {
        failed = true;
        result = -1;
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Write the failed status to the upgrade.ini");
        WriteUpgradeStatus(2, log_);
    }
    if (failed)
        PromptResult(kDownloadFailed);
    else if (!proc_.downloadList.empty())
        PromptResult(kDownloadDone);
    return result;
}

int CZelmUpdateApp::FetchServerList() {
    DownloadTask task;
    task.folder = upgradeDir_;
    task.fileName = kFetchedListName;
    task.isReload = true;
    task.failedRetryInterval = static_cast<std::int32_t>(
        (proc_.progressDlg ? settings_.foregroundListRetry : settings_.retryInterval).count());
    task.maxFileSize = bz2Bound(settings_.maxListBytes);
    if (proc_.progressDlg)
        proc_.progressDlg->SetStatusText("download : __sysfilelist_2.xml");

    int result = -1;
    bool arrived = false;
    if (ctx_.IsLocalUpgrade) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "Local server download");
        const auto server = NormalizeServer(ctx_.LocalUpgradeServer);
        const auto url = server ? UpdateUrl(*server, kFetchedListName) : std::nullopt;
        if (url) {
            task.url = *url;
            log_.LogMessage(LOG_INFO, kRunLogTag, "URL is %s!", task.url.c_str());
        }
        if (url && DownloadOneFile(task, false) == 1) {
            log_.LogMessage(LOG_INFO, kRunLogTag, "Local download successed!");
            proc_.currentServer = *server;
            arrived = true;
        } else {
            log_.LogMessage(LOG_WARN, kRunLogTag, "Local download failed!");
        }
    }
    if (!arrived) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "Remote server download");
        const auto server = NormalizeServer(ctx_.RemoteUpgradeServer);
        const auto url = server ? UpdateUrl(*server, kFetchedListName) : std::nullopt;
        if (!server)
            log_.LogMessage(LOG_ERROR, kRunLogTag, "The update server(%s) is refused: https only",
                            ctx_.RemoteUpgradeServer.c_str());
        if (url) {
            task.url = *url;
            log_.LogMessage(LOG_INFO, kRunLogTag, "URL is %s", task.url.c_str());
            if (DownloadOneFile(task, true) == 1) {
                log_.LogMessage(LOG_INFO, kRunLogTag, "Remote download successed!");
                proc_.currentServer = *server;
                arrived = true;
            }
        }
    }
    if (arrived) {
        // Unpacked beside the kept list and put in its place only once its
        // signature holds, so the list a pending copy run relies on stays.
        const fs::path packed = upgradeDir_ / kFetchedListName;
        const fs::path list = upgradeDir_ / kServerListName;
        const fs::path fresh = upgradeDir_ / (std::string(kServerListName) + ".new");
        log_.LogMessage(LOG_INFO, kRunLogTag, "Decompress file(%s)", packed.c_str());
        if (!DecompressBz2File(packed, fresh, static_cast<std::uint64_t>(settings_.maxListBytes))) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Decompress file(%s) to file(%s) failed", packed.c_str(),
                            list.c_str());
        } else if (FetchListSignature(fresh) == 1) {
            std::error_code ec;
            fs::rename(SignatureFileOf(fresh), SignatureFileOf(list), ec);
            if (!ec)
                fs::rename(fresh, list, ec);
            if (ec)
                log_.LogMessage(LOG_ERROR, kRunLogTag, "Rename file(%s) to file(%s) failed! errorCode = %d",
                                fresh.c_str(), list.c_str(), ec.value());
            else
                result = 1;
        }
        if (result < 0) {
            DeleteLogged(fresh);
            DeleteLogged(SignatureFileOf(fresh));
        }
    }
    if (proc_.progressDlg)
        proc_.progressDlg->PostProgress(kProgressStep);
    return result;
}

int CZelmUpdateApp::FetchListSignature(const fs::path& list) {
    const auto url = UpdateUrl(proc_.currentServer, kListSignatureName);
    if (!url)
        return -1;
    DownloadTask task;
    task.url = *url;
    task.folder = upgradeDir_;
    task.fileName = kListSignatureName;
    task.failedRetryInterval = static_cast<std::int32_t>(settings_.foregroundListRetry.count());
    task.maxFileSize = static_cast<std::int64_t>(kListSignatureBytes);
    log_.LogMessage(LOG_INFO, kRunLogTag, "Download the signature, URL is %s", task.url.c_str());
    // A signature that does not come is a failure of this run, not a wait.
    const bool arrived = DownloadOneFile(task, false) == 1;
    std::error_code ec;
    if (arrived)
        fs::rename(upgradeDir_ / kListSignatureName, SignatureFileOf(list), ec);
    if (!arrived || ec || !ReadSignedList(list, settings_.keyFile, settings_.maxListBytes)) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "The signature of the list(%s) is not valid!", task.url.c_str());
        DeleteLogged(upgradeDir_ / kListSignatureName);
        return -1;
    }
    return 1;
}

void CZelmUpdateApp::DownloadCallback(std::int32_t, const TaskProgress& progress) {
    if (progress.status != kTaskDone && progress.status != kTaskFailed)
        return;
    std::lock_guard guard(proc_.eventLock);
    proc_.lastDownloadOk = progress.status == kTaskDone;
    proc_.eventSet = true;
    proc_.downloadEvent.notify_all();
}

bool CZelmUpdateApp::WaitForDownload() {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Wait for download ...");
    std::unique_lock guard(proc_.eventLock);
    // Every task ends: the downloader fails a request whose bytes stop.
    proc_.downloadEvent.wait(guard, [this] { return proc_.eventSet; });
    proc_.eventSet = false;
    return proc_.lastDownloadOk;
}

void CZelmUpdateApp::DeleteTask(std::int32_t taskId) {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Delete the task");
    if (!loader_->FindOwner(proc_.ownerId) || loader_->DeleteOneTask(proc_.ownerId, taskId) != 1)
        log_.LogMessage(LOG_ERROR, kRunLogTag, "delete task node failed!");
}

int CZelmUpdateApp::DownloadOneFile(const DownloadTask& task, bool untilArrived) {
    {
        std::lock_guard guard(proc_.eventLock);
        proc_.eventSet = false;
    }
    const std::int32_t taskId = loader_->AddTask(proc_.ownerId, task.url, task.folder, task.isReload, task.fileName, 1,
                                                 1, 3, task.failedRetryInterval, task.maxFileSize);
    if (taskId < 0) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Add task node failed!");
        return -1;
    }
    for (bool ok = WaitForDownload();; ok = WaitForDownload()) {
        if (ok) {
            DeleteTask(taskId);
            return 1;
        }
        log_.LogMessage(LOG_WARN, kRunLogTag, "DownLoad file(%s) failed!", task.url.c_str());
        log_.LogMessage(LOG_INFO, kRunLogTag, "Write failed status to upgrade.ini");
        WriteUpgradeStatus(2, log_);
        if (!untilArrived) {
            DeleteTask(taskId);
            return -1;
        }
        const auto wait = proc_.progressDlg ? settings_.foregroundResumeWait : settings_.resumeWait;
        log_.LogMessage(LOG_INFO, kRunLogTag, "Sleep %d seconds, then download",
                        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
        std::this_thread::sleep_for(wait);
        log_.LogMessage(LOG_INFO, kRunLogTag, "Resume the task");
        if (!loader_->FindOwner(proc_.ownerId) || loader_->ResumeOneTask(proc_.ownerId, taskId) != 1) {
            // Waiting for a task that never started would never end.
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Resume task node failed!");
            DeleteTask(taskId);
            return -1;
        }
    }
}

int CZelmUpdateApp::CheckListPathsOnDisk(const UpdateContext& list) {
    int result = 1;
    auto check = [&](const std::string& rel) {
        if (!ResolveListPath(root_, rel) || !ResolveListPath(upgradeDir_, rel)) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "The path(%s) in the list is refused!", rel.c_str());
            result = -1;
        }
    };
    for (const CSysDirStruct& d : list.serverDirs)
        check(d.dir);
    for (const CFileStruct& f : list.serverFiles)
        check(f.file);
    return result;
}

int CZelmUpdateApp::CheckSerial(const std::string& listBytes, std::uint64_t serial) {
    const fs::path local = upgradeDir_ / kLocalListName;
    const auto localBytes = ReadSignedList(local, settings_.keyFile, settings_.maxListBytes);
    if (!localBytes || *localBytes == listBytes)
        return 1;
    UpdateContext installed;
    if (ReadLocalFileList(*localBytes, local, installed, log_) < 0)
        return 1;  // nothing to hold the list against
    if (serial > installed.localSerial)
        return 1;
    log_.LogMessage(LOG_ERROR, kRunLogTag, "The serial(%llu) of the list is not above the installed list's(%llu)!",
                    static_cast<unsigned long long>(serial), static_cast<unsigned long long>(installed.localSerial));
    return -1;
}

int CZelmUpdateApp::BuildDownloadList() {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Read the __sysfilelist_2.server.xml file");
    const fs::path serverList = upgradeDir_ / kServerListName;
    const auto bytes = ReadSignedList(serverList, settings_.keyFile, settings_.maxListBytes);
    if (!bytes || ReadServerFileList(*bytes, serverList, ctx_, log_) < 0 || CheckListPathsOnDisk(ctx_) < 0 ||
        CheckSerial(*bytes, ctx_.serverSerial) < 0) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Read the file(__sysfilelist_2.server.xml) failed!");
        return -1;
    }
    log_.LogMessage(LOG_INFO, kRunLogTag, "Create directories in the upgrade directory");
    CreateListDirectories(upgradeDir_);
    log_.LogMessage(LOG_INFO, kRunLogTag, "Create directories in the root directory");
    CreateListDirectories(root_);

    // A local list counts only with its signature; without one every file
    // is compared on disk.
    const fs::path localList = upgradeDir_ / kLocalListName;
    std::error_code ec;
    std::optional<std::string> localBytes;
    if (fs::exists(localList, ec)) {
        localBytes = ReadSignedList(localList, settings_.keyFile, settings_.maxListBytes);
        if (!localBytes)
            log_.LogMessage(LOG_WARN, kRunLogTag, "The __sysfilelist_2.local.xml file is not signed: taken as absent");
    }
    if (!localBytes) {
        if (ec || !fs::exists(localList, ec))
            log_.LogMessage(LOG_INFO, kRunLogTag, "The __sysfilelist_2.local.xml file doesn't exist");
        log_.LogMessage(LOG_INFO, kRunLogTag, "Compare local files and server list");
        CompareFilesWithList();
    } else {
        log_.LogMessage(LOG_INFO, kRunLogTag, "The __sysfilelist_2.local.xml file exist");
        log_.LogMessage(LOG_INFO, kRunLogTag, "The local file Md5 is %s and the server file Md5 is %s",
                        upperMd5(localList).c_str(), upperMd5(serverList).c_str());
        if (*localBytes != *bytes) {
            log_.LogMessage(LOG_INFO, kRunLogTag, "Read the __sysfilelist_2.local.xml file");
            ReadLocalFileList(*localBytes, localList, ctx_, log_);
            if (ctx_.localFiles.empty()) {
                log_.LogMessage(LOG_ERROR, kRunLogTag, "Read __sysfilelist_2.local.xml failed!");
                log_.LogMessage(LOG_INFO, kRunLogTag, "Compare local files and server list");
                CompareFilesWithList();
            } else {
                log_.LogMessage(LOG_INFO, kRunLogTag, "Compare local list and server list");
                CompareLocalList();
            }
        }
    }
    if (!proc_.downloadList.empty()) {
        MarkCompleteDownloads();
        PrepareResume();
    }
    log_.LogMessage(LOG_INFO, kRunLogTag, "The num of download file is %d",
                    static_cast<int>(proc_.downloadList.size()));
    int i = 0;
    for (const CFileStruct& f : proc_.downloadList)
        log_.LogMessage(LOG_INFO, kRunLogTag, "i = %d, file = %s, isUncompressComplete = %d", ++i, f.file.c_str(),
                        f.isUncompressComplete ? 1 : 0);
    return 1;
}

int CZelmUpdateApp::CreateListDirectories(const fs::path& base) {
    int result = 1;
    for (const CSysDirStruct& d : ctx_.serverDirs) {
        const auto path = ResolveListPath(base, d.dir);
        if (path && FolderExists(*path)) {
            log_.LogMessage(LOG_TRACE, kRunLogTag, "[ One directory is %s and it exist ]", path->c_str());
            continue;
        }
        const std::string shown = path ? path->string() : d.dir;
        log_.LogMessage(LOG_TRACE, kRunLogTag, "[ One directory is %s , but it doesn't exist]", shown.c_str());
        if (!path || MakeFolderPath(*path) != 1) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Create the dir(%s) failed!", shown.c_str());
            result = -1;
        }
    }
    return result;
}

int CZelmUpdateApp::CompareFilesWithList() {
    for (const CFileStruct& f : ctx_.serverFiles) {
        const auto target = ResolveListPath(root_, f.file);
        std::error_code ec;
        if (!target || !fs::exists(*target, ec) || upperMd5(*target) != f.md5)
            proc_.downloadList.push_back(f);
    }
    return 1;
}

int CZelmUpdateApp::CompareLocalList() {
    for (const CFileStruct& s : ctx_.serverFiles) {
        const CFileStruct* found = nullptr;
        for (const CFileStruct& l : ctx_.localFiles) {
            if (SameListPath(l.file, s.file)) {
                found = &l;
                break;
            }
        }
        if (!found || found->md5 != s.md5)
            proc_.downloadList.push_back(s);
    }
    return 1;
}

int CZelmUpdateApp::MarkCompleteDownloads() {
    for (CFileStruct& f : proc_.downloadList) {
        const auto staged = ResolveListPath(upgradeDir_, f.file);
        std::error_code ec;
        if (staged && fs::exists(*staged, ec))
            f.isUncompressComplete = stagedMatches(*staged, f);
    }
    return 1;
}

int CZelmUpdateApp::PrepareResume() {
    const fs::path server = upgradeDir_ / kServerListName;
    const fs::path copy = upgradeDir_ / kRenameListName;
    std::error_code ec;
    if (fs::exists(copy, ec)) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "The __sysfilelist_2.servers_RenameFile.xml file exist");
        const std::string serverMd5 = upperMd5(server);
        const std::string copyMd5 = upperMd5(copy);
        if (!serverMd5.empty() && serverMd5 == copyMd5) {
            log_.LogMessage(LOG_INFO, kRunLogTag, "serverMd5 == serverRenameMd5, Download files with resume broken");
            proc_.isReload = false;
            return 1;
        }
        log_.LogMessage(LOG_INFO, kRunLogTag, "serverMd5=%s != serverRenameMd5=%s", serverMd5.c_str(), copyMd5.c_str());
    }
    log_.LogMessage(LOG_INFO, kRunLogTag, "Copy __sysfIlelist_2.server.xml to __sysfilelist_2.servers_RenameFile.xml");
    if (!CopyFileOverwrite(copy, server)) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Rename file(%s) to file(%s) failed! errorCode = %d", server.c_str(),
                        copy.c_str(), errno);
        return -1;
    }
    return 1;
}

int CZelmUpdateApp::DownloadListedFiles() {
    const std::int64_t cap = settings_.maxFileBytes;
    for (CFileStruct& f : proc_.downloadList) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "++ Down load file: %s", f.file.c_str());
        if (proc_.progressDlg) {
            proc_.progressDlg->SetStatusText("download : " + f.file);
            proc_.progressDlg->PostProgress(kProgressStep);
        }
        if (f.isUncompressComplete)
            continue;
        const auto staged = ResolveListPath(upgradeDir_, f.file);
        const auto url = UpdateUrl(proc_.currentServer, f.urlPath);
        if (!staged || !url || f.size > cap) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "The file(%s) is refused!", f.file.c_str());
            return CleanUpFailedFile(f);
        }
        const fs::path packed = staged->string() + ".bz2";
        DownloadTask task;
        task.url = *url;
        task.folder = packed.parent_path();
        task.fileName = packed.filename().string();
        task.isReload = proc_.isReload;
        task.failedRetryInterval = static_cast<std::int32_t>(settings_.retryInterval.count());
        task.maxFileSize = bz2Bound(f.size);
        if (DownloadOneFile(task, true) != 1)
            return CleanUpFailedFile(f);
        log_.LogMessage(LOG_INFO, kRunLogTag, "Decompress file(%s)", f.compressedName.c_str());
        // A file unpacks to its listed size at most, then must match all three.
        if (!DecompressBz2File(packed, *staged, static_cast<std::uint64_t>(f.size))) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Decompress the file(%s) failed!", packed.c_str());
            return CleanUpFailedFile(f);
        }
        if (upperMd5(*staged) != f.md5) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "MD5 is not the same");
            return CleanUpFailedFile(f);
        }
        if (!stagedMatches(*staged, f)) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "The size or SHA-256 of the file(%s) is not the same",
                            f.file.c_str());
            return CleanUpFailedFile(f);
        }
    }
    return 1;
}

int CZelmUpdateApp::CleanUpFailedFile(const CFileStruct& f) {
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Delete the file: __sysfilelist_2.servers_RenameFile.xml");
    DeleteLogged(upgradeDir_ / kRenameListName);
    log_.LogMessage(LOG_INFO, kRunLogTag, "Delete file(%s) and file(%s)", f.file.c_str(), f.compressedName.c_str());
    if (const auto staged = ResolveListPath(upgradeDir_, f.file)) {
        DeleteLogged(*staged);
        DeleteLogged(staged->string() + ".bz2");
    }
    return -1;
}

}  // namespace updater

// The copy phase: what a download run staged is checked once more against
// the signed list and put in place. Each new file is written beside its
// target and renamed over it, so a running program keeps the file it mapped;
// the old file stays as <target>.bak.zelm until every file is in, and all
// replaced files are restored from those when one fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "updater/FileInstall.h"
#include "updater/FileLists.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/ReferenceFile.h"
#include "updater/SystemServices.h"
#include "updater/UpdaterUi.h"
#include "updater/UpgradeIni.h"
#include "updater/ZelmUpdateApp.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

constexpr const char* kSpreadsheetProcess = "EXCEL.EXE";

constexpr const char* kCopyFailed =
    "\xE5\x8D\x87\xE7\xBA\xA7\xE7\xA8\x8B\xE5\xBA\x8F\xE5\xA4\x8D\xE5\x88\xB6\xE6\xB5\x81\xE7\xA8\x8B\xE5\xA4\xB1"
    "\xE8\xB4\xA5\xEF\xBC\x8C\xE8\xAF\xB7\xE6\x9F\xA5\xE7\x9C\x8B\xE6\x97\xA5\xE5\xBF\x97\xEF\xBC\x8C\xE6\x9F\xA5"
    "\xE6\x89\xBE\xE5\xA4\xB1\xE8\xB4\xA5\xE5\x8E\x9F\xE5\x9B\xA0";  // 升级程序复制流程失败，请查看日志，查找失败原因
// The Latin word stands in a literal of its own because a hex escape takes in every hex digit that
// follows it: joined to the bytes before it, its leading E would be read as part of the escape
// \xAD. The compiler joins adjacent literals only after the escapes are read.
constexpr const char* kSpreadsheetRuns =
    "\xE5\x8D\x87\xE7\xBA\xA7\xE7\xA8\x8B\xE5\xBA\x8F\xE5\xA4\x8D\xE5\x88\xB6\xE6\xB5\x81\xE7\xA8\x8B\xE5\xA4\xB1"
    "\xE8\xB4\xA5\xEF\xBC\x8C\xE8\xAF\xB7\xE5\x85\xB3\xE9\x97\xAD"
    "Excel"
    "\xE5\x90\x8E\xEF\xBC\x8C\xE9\x87\x8D\xE6\x96\xB0\xE7\x99\xBB\xE5\xBD\x95";  // 升级程序复制流程失败，请关闭Excel后，重新登录
constexpr const char* kCopyDone =
    "\xE5\x8D\x87\xE7\xBA\xA7\xE7\xA8\x8B\xE5\xBA\x8F\xE5\xB7\xB2\xE5\xAE\x8C\xE6\x88\x90\xE5\xA4\x8D\xE5\x88\xB6"
    "\xE6\xB5\x81\xE7\xA8\x8B\xEF\xBC\x8C\xE5\x8D\x87\xE7\xBA\xA7\xE6\x88\x90\xE5\x8A\x9F";  // 升级程序已完成复制流程，升级成功

}  // namespace

// Runs the stages in a fixed order. Up to and including VerifyStagedUpdate a failure leaves the
// installed files untouched; from CopyListedFiles on, a failure has to be rolled back. Gives -1 on
// failure after showing a message, otherwise the result of DeleteObsoleteFiles.
int CZelmUpdateApp::RunCopyPhase() {
    auto fail = [this](const char* box) {
        PromptResult(box);
        return -1;
    };
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Read referenceFile.xml");
    if (ReadReferenceFile(upgradeDir_ / kReferenceFileName, ctx_, log_) < 0) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Read referenceFile.xml file failed!");
        log_.LogMessage(LOG_INFO, kRunLogTag, "Write failed status and failed count to upgrade.ini");
        WriteUpgradeStatus(2, log_);
        CountFailureDay(ctx_, log_);
        return fail(kCopyFailed);
    }
    // This exit writes no failed status and counts no failure day, unlike the other failures here:
    // the user can close the program and start again.
    if (WaitForSpreadsheet() < 0)
        return fail(kSpreadsheetRuns);
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Verify the staged files");
    if (VerifyStagedUpdate() < 0) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "The staged update can't be trusted: nothing is replaced");
        WriteUpgradeStatus(2, log_);
        CountFailureDay(ctx_, log_);
        return fail(kCopyFailed);
    }
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Copy Files");
    // RollbackCopies depends on the flags CopyListedFiles leaves in ctx_.copyList, so the list
    // must not be rebuilt or reordered between the two calls.
    if (CopyListedFiles() < 0) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "-- Rollback");
        if (RollbackCopies() < 0)
            log_.LogMessage(LOG_FATAL, kRunLogTag, "Rollback failed!");
        CountFailureDay(ctx_, log_);
        return fail(kCopyFailed);
    }
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Perform Actions");
    // The new files are already in place, so a failed shortcut is logged and the run still ends as
    // done.
    if (PerformActions() < 0)
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Perform actions failed!");
    // The installed list is recorded with its signature, or it counts as absent.
    const fs::path server = upgradeDir_ / kServerListName;
    const fs::path local = upgradeDir_ / kLocalListName;
    // The signature goes first, then the list. If the run stops between the two, a changed list
    // leaves the new signature beside the old list, a pair that doesn't match. A failed copy is
    // logged and the loop goes on.
    for (const auto& [from, to] :
         {std::pair{SignatureFileOf(server), SignatureFileOf(local)}, std::pair{server, local}})
        if (!CopyFileOverwrite(to, from))
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Copy file(%s) to file(%s) failed! errorCode=%d", from.c_str(),
                            to.c_str(), errno);
    // Status and counters are settled before anything is deleted, so an interruption during the
    // clean-up doesn't turn a finished copy into a failed one.
    WriteUpgradeStatus(31, log_);
    ResetFailureCounters(log_);
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Delete Files");
    // Past this call there is no way back: it deletes the backups a rollback would need.
    const int r = DeleteObsoleteFiles();
    if (!proc_.progressDlg)
        ui_.ShowUpdateInfo(ctx_.UpgradeDlgName);
    PromptResult(kCopyDone);
    return r;
}

// Gives 1 once no such process is found, -1 if one still runs. Waiting happens only when excelWait
// is 1; with another value the first sighting ends the run.
int CZelmUpdateApp::WaitForSpreadsheet() {
    log_.LogMessage(LOG_INFO, kRunLogTag, "--Is the excel process running?");
    auto waited = std::chrono::milliseconds(0);
    // Only a spreadsheet that loaded something of this installation (the
    // terminal's add-in) holds the copy; any other is no concern of ours.
    while (IsProcessRunning(kSpreadsheetProcess, root_) > 0) {
        // The limit is tested before each sleep, so the wait can run past it by part of a poll.
        // With a poll of 2 s and a limit of 5 s the checks fall at 0, 2, 4 and 6 s, and the last
        // one gives up. Only the sleeps are counted, not the time the process check takes.
        if (proc_.excelWait != 1 || waited >= settings_.spreadsheetWaitLimit) {
            log_.LogMessage(LOG_INFO, kRunLogTag, "--The excel process(%s) has running, exit", kSpreadsheetProcess);
            return -1;
        }
        std::this_thread::sleep_for(settings_.spreadsheetPoll);
        waited += settings_.spreadsheetPoll;
    }
    return 1;
}

// Parses the signed list afresh and holds the copy, delete and shortcut entries of ctx_ against
// it. It changes no file, and the first mismatch refuses the whole update.
int CZelmUpdateApp::VerifyStagedUpdate() {
    // The format must hold exactly one %s, since the value is the only argument passed.
    auto refuse = [this](const char* format, const std::string& value) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, format, value.c_str());
        return -1;
    };
    const fs::path serverList = upgradeDir_ / kServerListName;
    const auto bytes = ReadSignedList(serverList, settings_.keyFile, settings_.maxListBytes);
    if (!bytes)
        return refuse("The signature of the file(%s) is not valid!", serverList.string());
    // A context apart from ctx_, so that the entries to be checked are never compared with
    // themselves. The language code is set before the parse.
    UpdateContext kept;
    kept.languageCode = ctx_.languageCode;
    // The order matters: the parse fills kept, and both later checks read it.
    if (ReadServerFileList(*bytes, serverList, kept, log_) < 0 || CheckListPathsOnDisk(kept) < 0 ||
        CheckSerial(*bytes, kept.serverSerial) < 0)
        return -1;

    for (const CCopyFileStruct& c : ctx_.copyList) {
        const CFileStruct* listed = nullptr;
        // The search doesn't stop at a match, so if the list names a path twice, the size and hash
        // of the later entry count.
        for (const CFileStruct& f : kept.serverFiles)
            if (SameListPath(f.file, c.fileName))
                listed = &f;
        if (!listed)
            return refuse("The file(%s) to copy is not in the list!", c.fileName);
        const auto staged = ResolveListPath(upgradeDir_, c.fileName);
        // The same relative name is the source under upgradeDir_ and the target under root_ in
        // CopyListedFiles, so it has to resolve under both.
        if (!staged || !ResolveListPath(root_, c.fileName))
            return refuse("The path(%s) in the list is refused!", c.fileName);
        if (!PathPresent(*staged))
            return refuse("Can't find the file: %s", staged->string());
        // The size comes first because it is cheap: the hash is computed only when the sizes
        // agree.
        if (GetFileSize64(*staged) != listed->size || FileSha256Hex(*staged) != listed->sha256)
            return refuse("The staged file(%s) is not the one the list names!", staged->string());
    }

    // Only plain files directly in a folder the list lets the update clean,
    // and none that the list names or keeps.
    for (const std::string& d : ctx_.deleteList) {
        const auto parts = SplitListPath(d);
        // More than one part is required, so a file directly in the installation root can't be
        // deleted this way.
        bool allowed = parts && parts->size() > 1 && ResolveListPath(root_, d);
        if (allowed) {
            // Cuts off the last part and one separator. For "bin/old.dll" that is 11 - 7 - 1 = 3
            // characters, "bin". A file in a subfolder of a listed folder yields a different
            // folder and isn't matched.
            const std::string folder = d.substr(0, d.size() - parts->back().size() - 1);
            bool inFolder = false;
            for (const CSysDirStruct& dir : kept.serverDirs)
                inFolder = inFolder || (dir.canDel && SameListPath(dir.dir, folder));
            allowed = inFolder;
            for (const CFileStruct& f : kept.serverFiles)
                allowed = allowed && !SameListPath(f.file, d);
            for (const std::string& n : kept.notDelFiles)
                allowed = allowed && !SameListPath(n, d);
        }
        if (!allowed)
            return refuse("The file(%s) to delete is not one the list lets go!", d);
    }

    // A shortcut only in a shortcut folder, only as the list describes it.
    std::vector<fs::path> locations;
    GetShortcutLocations(kept.startMenuName, locations);
    // The parent folder must equal a location exactly, and path and icon must equal the list's
    // text, for removals as well as creations. A list entry with an empty name matches nothing.
    auto listedShortcut = [&](const CShortcutsStruct& s, const std::vector<CShortcutsStruct>& list) {
        const fs::path file(s.fileName);
        bool inLocation = false;
        for (const fs::path& l : locations)
            inLocation = inLocation || file.parent_path() == l;
        for (const CShortcutsStruct& l : list)
            if (inLocation && !l.fileName.empty() && file.filename() == ShortcutFileName(l.fileName) &&
                s.path == l.path && s.icon == l.icon)
                return true;
        return false;
    };
    for (const CShortcutsStruct& s : ctx_.pendingCreateShortcuts)
        if (!listedShortcut(s, kept.createShortcuts))
            return refuse("The shortcut(%s) is not one the list names!", s.fileName);
    for (const CShortcutsStruct& s : ctx_.pendingRemoveShortcuts)
        if (!listedShortcut(s, kept.removeShortcuts))
            return refuse("The shortcut(%s) is not one the list names!", s.fileName);
    return 1;
}

// Stops at the first failure and leaves the files already replaced as they are; putting them back
// is the caller's task, through RollbackCopies.
int CZelmUpdateApp::CopyListedFiles() {
    for (CCopyFileStruct& c : ctx_.copyList) {
        if (proc_.progressDlg) {
            proc_.progressDlg->SetStatusText("copy : " + c.fileName);
            proc_.progressDlg->PostProgress(kProgressStep);
        }
        const auto source = ResolveListPath(upgradeDir_, c.fileName);
        if (!source || !PathPresent(*source)) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the file: %s",
                            source ? source->c_str() : c.fileName.c_str());
            WriteUpgradeStatus(2, log_);
            return -1;
        }
        log_.LogMessage(LOG_INFO, kRunLogTag, "[copy file : %s]", c.fileName.c_str());
        const auto target = ResolveListPath(root_, c.fileName);
        if (!target) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "The path(%s) in the list is refused!", c.fileName.c_str());
            return -1;
        }
        // This name serves only the check and the messages here; InstallFile is given the target
        // alone.
        const fs::path backup = WithSuffix(*target, kBackupSuffix);
        if (PathPresent(*target) && PathPresent(backup))
            // Left by an interrupted run: it may hold the only old copy.
            log_.LogMessage(LOG_WARN, kRunLogTag, "The backup(%s) of an earlier run is kept", backup.c_str());
        InstallStep step;
        // Starts as true, so the warning appears only if InstallFile clears it. A wrong file time
        // doesn't fail the copy.
        bool timeSet = true;
        const InstallFailure failure = InstallFile(*source, *target, c.lastModifyDate, step, &timeSet);
        // The flags are stored before the failure is examined, so that the entry that failed also
        // carries its real state into RollbackCopies.
        c.hasBackup = step.hasBackup;
        c.backupMadeNow = step.backupMadeNow;
        c.isCopied = step.isCopied;
        if (failure == InstallFailure::Backup) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Copy file(%s) to file(%s) failed! errorCode=%d", target->c_str(),
                            backup.c_str(), errno);
            return -1;
        }
        if (!timeSet)
            log_.LogMessage(LOG_WARN, kRunLogTag, "Set the time(%s) of the file(%s) failed!", c.lastModifyDate.c_str(),
                            target->c_str());
        if (failure == InstallFailure::Copy) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Copy file(%s) to file(%s) failed! errorCode=%d", source->c_str(),
                            target->c_str(), errno);
            return -1;
        }
    }
    return 1;
}

int CZelmUpdateApp::RollbackCopies() {
    int result = 1;
    for (const CCopyFileStruct& c : ctx_.copyList) {
        // Files are copied in list order up to the first failure, so the first entry not copied
        // marks the end of the work to undo. If the third of five entries failed uncopied, the
        // first two are visited and the loop ends.
        if (!c.isCopied)
            break;
        if (!c.hasBackup)
            continue;
        const auto target = ResolveListPath(root_, c.fileName);
        const fs::path backup = target ? WithSuffix(*target, kBackupSuffix) : fs::path();
        if (!target || !RestoreFile(*target, InstallStep{c.hasBackup, c.backupMadeNow, c.isCopied})) {
            // The backup stays: it is the only copy of the old file.
            log_.LogMessage(LOG_FATAL, kRunLogTag, "Copy file(%s) to file(%s) failed! errorCode=%d", backup.c_str(),
                            target ? target->c_str() : c.fileName.c_str(), errno);
            // The loop goes on after a failed restore, so one bad file doesn't keep the others
            // from getting their old content back.
            result = -1;
        }
    }
    return result;
}

// One failed shortcut doesn't stop the rest; the result only remembers that something failed. The
// admin check is logged and decides nothing.
int CZelmUpdateApp::PerformActions() {
    log_.LogMessage(LOG_INFO, kRunLogTag,
                    IsUserAdmin() == 1 ? "The custom has admin authority" : "The custom doesn't has admin authority");
    int result = 1;
    for (const CShortcutsStruct& s : ctx_.pendingCreateShortcuts) {
        // An incomplete entry is passed over without counting as a failure.
        if (s.fileName.empty() || s.path.empty() || s.icon.empty())
            continue;
        // Path and icon are relative to the installation root, while fileName is used as it
        // stands; VerifyStagedUpdate has tied it to a shortcut folder.
        const auto target = ResolveListPath(root_, s.path);
        const auto icon = ResolveListPath(root_, s.icon);
        if (!target || !icon || CreateShortcut(s.fileName, icon->string(), *target) != 1) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Create Shortcuts failed!(file=%s, path=%s, icon=%s)",
                            s.fileName.c_str(), s.path.c_str(), s.icon.c_str());
            result = -1;
        }
    }
    for (const CShortcutsStruct& s : ctx_.pendingRemoveShortcuts) {
        // A shortcut that is already gone is the wanted outcome, so ENOENT isn't an error.
        if (::unlink(s.fileName.c_str()) != 0 && errno != ENOENT) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Delete file(%s) failed! errorCode=%d", s.fileName.c_str(), errno);
            result = -1;
        }
    }
    return result;
}

// Call only when the copy has succeeded. The backups go first, then the obsolete files. Paths that
// don't resolve are skipped, and the result is 1 whatever the deletions did.
int CZelmUpdateApp::DeleteObsoleteFiles() {
    for (const CCopyFileStruct& c : ctx_.copyList)
        if (const auto target = ResolveListPath(root_, c.fileName))
            DeleteLogged(WithSuffix(*target, kBackupSuffix));
    for (const std::string& d : ctx_.deleteList)
        if (const auto target = ResolveListPath(root_, d))
            DeleteLogged(*target);
    // The reference file goes last, so it is still there if the deletions above are interrupted.
    DeleteLogged(upgradeDir_ / kReferenceFileName);
    return 1;
}

}  // namespace updater

#include "updater/ZelmUpdateApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/text/Text.h"
#include "updater/HttpLoad.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/SystemServices.h"
#include "updater/UpdaterUi.h"
#include "updater/UpgradeIni.h"
#include "updater/UserConfig.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

constexpr const char* kSwitchFromRunKey = "/STARTFROMRUNKEY";
constexpr const char* kSwitchWaitSpreadsheet = "/RAVOVUVIZ";
constexpr const char* kUpgradeFailed = "\xE5\x8D\x87\xE7\xBA\xA7\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x81";  // 升级失败！
constexpr const char* kPromptCaption = "\xE5\x8D\x87\xE7\xBA\xA7\xE6\x8F\x90\xE7\xA4\xBA";              // 升级提示
constexpr const char* kAddressCn = "\xE7\xBD\x91\xE5\x9D\x80: ";                                        // 网址:
constexpr const char* kAddressEn = "Address: ";

// The upgrade folder: ours alone. A folder that another user could write
// would let them plant the files the next copy run installs.
bool privateFolder(const fs::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        if (::mkdir(dir.c_str(), 0700) != 0)
            return false;
        ::chmod(dir.c_str(), 0700);  // whatever the umask left
    }
    if (::lstat(dir.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

CZelmUpdateApp::CZelmUpdateApp(ProgramPaths paths, LevelLog& log, IUpdaterUi& ui, LocalClock clock)
    : paths_(std::move(paths)),
      root_(paths_.rootFolder),
      upgradeDir_(root_ / "upgrade"),
      log_(log),
      ui_(ui),
      clock_(std::move(clock)) {}

CZelmUpdateApp::~CZelmUpdateApp() { CloseUpdateProcess(); }

std::string CZelmUpdateApp::InstanceMutexName(const fs::path& program) {
    std::error_code ec;
    std::string name = fs::weakly_canonical(program, ec).string();
    if (ec)
        name = program.string();
    for (char& c : name)
        if (c == '/')
            c = '+';
    return platform::text::asciiUpper(name);
}

std::string CZelmUpdateApp::RunKeyValueName(const fs::path& folder) {
    return "ZelmUpdate-" + Sha256Hex(folder.string()).substr(0, 16);
}

fs::path CZelmUpdateApp::ProgramFile() const { return fs::path(paths_.folder) / paths_.fileName; }

void CZelmUpdateApp::DeleteLogged(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Delete file(%s) failed! errorCode=%d", path.c_str(), errno);
}

bool CZelmUpdateApp::CreateInstanceMutex() {
    try {
        proc_.hMutex = std::make_unique<platform::ipc::NamedMutex>(InstanceMutexName(ProgramFile()));
        return !proc_.hMutex->tryLock();
    } catch (const std::exception&) {
        // Without the lock nothing keeps two runs apart: end as a second one.
        return true;
    }
}

void CZelmUpdateApp::InitUpdateProcess() {
    proc_.ownerId = -1;
    {
        std::lock_guard guard(proc_.eventLock);
        proc_.eventSet = false;
        proc_.lastDownloadOk = false;
    }
    proc_.currentServer.clear();
    proc_.isReload = true;
    proc_.deleteFiles.clear();
    proc_.excelWait = -1;
    proc_.progressDlg.reset();
    proc_.downloadList.clear();
}

void CZelmUpdateApp::CloseUpdateProcess() {
    if (proc_.worker.joinable())
        proc_.worker.join();
    if (proc_.ownerId >= 0 && loader_)
        loader_->DeleteOwner(proc_.ownerId);
    proc_.ownerId = -1;
    loader_.reset();
    proc_.hMutex.reset();
    proc_.downloadList.clear();
    proc_.deleteFiles.clear();
    proc_.progressDlg.reset();
}

void CZelmUpdateApp::InitInstance() {
    InitUpdateProcess();
    if (CreateInstanceMutex())
        return;  // another instance of this program file runs: nothing read, logged or written
    try {
        platform::paths::setInstallRoot(root_);
        ResetUpdateContext(ctx_, clock_);
        ReadProductInfo(ctx_);
        ReadUpgradeIni(ctx_);
        settings_ = ReadUpdaterSettings(GetEtcDir());
        const bool overLimit = ctx_.FailedCounts > ctx_.maxUpdateFailedCount;
        if (log_.RunLogId() < 0) {
            const int id = log_.LogOpen(platform::paths::logDir() / "ZelmUpdate", true, LOG_INFO,
                                        paths_.fileName + "." + std::to_string(log_.TodayNumber()));
            if (id >= 0)
                log_.SetRunLogId(id);
        }
        log_.LogMessage(LOG_INFO, kRunLogTag, "----------- ZelmUpdate begin -----------");
        bool runPhase = true;
        if (paths_.argv.size() > 1) {
            const std::string word = platform::text::asciiUpper(paths_.argv[1]);
            log_.LogMessage(LOG_INFO, kRunLogTag, "Command line parameter is %s, status=%d, isAppend=%d", word.c_str(),
                            ctx_.Status, overLimit ? 1 : 0);
            if (word == kSwitchFromRunKey && !(ctx_.Status == 1 && !overLimit))
                runPhase = false;
            else if (word == kSwitchWaitSpreadsheet && ctx_.Status == 1)
                proc_.excelWait = 1;
        }
        if (runPhase) {
            if (CheckInstallationWritable())
                RunUpdatePhase();
            CloseUpdateProcess();
        }
        if (ctx_.Status != 1)
            log_.CleanOldRunLogs();
    } catch (const std::exception& e) {
        log_.LogMessage(LOG_FATAL, kRunLogTag, "The run ended by an error: %s", e.what());
        CloseUpdateProcess();
    }
    log_.LogMessage(LOG_INFO, kRunLogTag, "----------- ZelmUpdate end -------------\r\n\r\n");
}

bool CZelmUpdateApp::CheckInstallationWritable() {
    struct stat st {};
    const bool owned = ::lstat(root_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                       ::access(root_.c_str(), W_OK) == 0;
    if (owned && privateFolder(upgradeDir_))
        return true;
    log_.LogMessage(LOG_ERROR, kRunLogTag, "The installation %s is not writable by this user", root_.c_str());
    return false;
}

int CZelmUpdateApp::RunUpdatePhase() { return RunStatusMachine(); }

int CZelmUpdateApp::RegisterRunKey() {
    const std::string program = ProgramFile().string();
    log_.LogMessage(LOG_INFO, kRunLogTag, "Register name is %s", program.c_str());
    if (program.find("/../") != std::string::npos) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "Register name(%s) has /../, don't register", program.c_str());
        return -1;
    }
    // Only the user's own autostart: no rights are gained for the machine's.
    using platform::registry::Root;
    const std::string name = RunKeyValueName(paths_.folder);
    const std::string file = platform::registry::autostartFile(Root::CurrentUser, name).string();
    if (RegistryValueExists(kRunKey, Root::CurrentUser, name) == 1) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "Have registered to %s before", file.c_str());
        return 1;
    }
    const std::vector<std::string> command{program, kSwitchFromRunKey};
    log_.LogMessage(LOG_INFO, kRunLogTag, "Register command line is %s",
                    platform::registry::desktopExec(command).value_or("").c_str());
    if (WriteRunKeyValue(Root::CurrentUser, name, command) == 1) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "Register the launching process to %s successed", file.c_str());
        return 1;
    }
    log_.LogMessage(LOG_ERROR, kRunLogTag, "Register the launching process to %s failed", file.c_str());
    return -1;
}

int CZelmUpdateApp::RunStatusMachine() {
    log_.LogMessage(LOG_INFO, kRunLogTag, "-- Read the User.Config file");
    ReadUserConfig(ctx_, log_);

    if (ctx_.CompelUpdate == 1) {
        proc_.progressDlg = ui_.CreateProgressDlg(ctx_.UpgradeDlgName);
        try {
            proc_.worker = std::thread([this] { ForegroundUpdateThread(); });
        } catch (const std::system_error&) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "_beginthreadex: TaskThreadStart failed!");
            return -1;
        }
        proc_.progressDlg->DoModal();
        // The worker's last act was closing the dialog.
        proc_.worker.join();
        StartMainProgram();
        return 1;
    }

    if (ctx_.FailedCounts > ctx_.maxUpdateFailedCount) {
        log_.LogMessage(LOG_WARN, kRunLogTag, "The failed count(%d) is larger than %d", ctx_.FailedCounts,
                        ctx_.maxUpdateFailedCount);
        if (ctx_.FailedReferenceNum == ctx_.FailedCounts) {
            SendUpdateReport(0);
            ctx_.FailedReferenceNum += 10;
            WriteFailedReferenceNum(ctx_, log_);
        }
        const bool chinese = ctx_.languageCode == 11;
        ui_.ShowProductOld(chinese, (chinese ? kAddressCn : kAddressEn) + ctx_.productWww);
    }
    if (ctx_.Status == 1) {
        // The copy runs at normal priority: raising it needs rights the
        // updater does not take.
        log_.LogMessage(LOG_INFO, kRunLogTag, "---- Copy status!");
        return RunCopyPhase();
    }
    if (ctx_.Status == 31) {
        SendUpdateReport(1);
        ctx_.Status = 0;
        WriteUpgradeStatus(0, log_);
    }
    if (!ctx_.IsUpgrade) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "Don't update!");
        return 1;
    }
    if (ctx_.Status == 0)
        log_.LogMessage(LOG_INFO, kRunLogTag, "---- Initial status!");
    else if (ctx_.Status == 2)
        log_.LogMessage(LOG_INFO, kRunLogTag, "---- Failed status!");
    return RunDownloadPhase();
}

void CZelmUpdateApp::ForegroundUpdateThread() {
    try {
        std::this_thread::sleep_for(settings_.foregroundStartDelay);
        int r = RunDownloadPhase();
        if (!proc_.downloadList.empty()) {
            if (r > 0)
                r = RunCopyPhase();
            if (r < 1)
                ui_.MessageBox(ctx_.UpgradeDlgName, kUpgradeFailed, true);
        }
    } catch (const std::exception& e) {
        log_.LogMessage(LOG_FATAL, kRunLogTag, "The update ended by an error: %s", e.what());
    }
    proc_.progressDlg->PostProgress(kProgressClose);
}

void CZelmUpdateApp::StartMainProgram() {
    if (!IsOneFileName(ctx_.MainAppName_EX)) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "The main program name(%s) is refused!", ctx_.MainAppName_EX.c_str());
        return;
    }
    std::vector<std::string> argv{(root_ / "bin" / ctx_.MainAppName_EX).string()};
    for (const std::string& word : platform::text::splitDelimited(ctx_.MainApp_RUNParams, ' '))
        if (!word.empty())
            argv.push_back(word);
    RunProgram(argv);
}

void CZelmUpdateApp::PromptResult(const std::string& text) {
    if (ctx_.IsPromptUpdateResult == 1)
        ui_.MessageBox(kPromptCaption, text + "\r\n" + ProgramFile().string(), false);
}

std::optional<std::string> CZelmUpdateApp::UpdateUrl(const std::string& server, std::string_view relPath) {
    const auto image = EncodeUrlPath(ctx_.RunImageName);
    if (!image) {
        log_.LogMessage(LOG_ERROR, kRunLogTag, "The RunImageName(%s) is refused!", ctx_.RunImageName.c_str());
        return std::nullopt;
    }
    const auto rel = EncodeUrlPath(relPath);
    if (!rel)
        return std::nullopt;
    return "https://" + server + "/" + *image + "/" + *rel;
}

}  // namespace updater

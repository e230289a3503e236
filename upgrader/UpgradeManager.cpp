/*
 * RunUpgrade drives an upgrade in order: pick a server, fetch and verify the list, work out the
 * changed files, stage them in the upgrade folder, close running programs, install and restart.
 * LoadSettings has to run first, as it fills ini_, config_, proxy_ and installedSerial_, which
 * later steps read. The steps pass results on through members: server_ feeds FileUrl, serverList_
 * and localList_ feed BuildDownloadList, and downloadList_ feeds both the download and the
 * install. The fetched list replaces the saved one only at the end, so a run broken off earlier is
 * judged again next time.
 */
#include "upgrader/UpgradeManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/format/ZrFormat.h"
#include "platform/ipc/Bus.h"
#include "platform/text/Text.h"
#include "updater/FileInstall.h"
#include "updater/ListTrust.h"
#include "updater/UpdaterUtils.h"
#include "upgrader/UpgradeLog.h"

namespace fs = std::filesystem;

namespace upgrader {
namespace {

// kListName is the name on the server; the others lie in the upgrade folder. The temp files hold a
// fetched list and its signature until SaveFileList puts them in place of the saved pair.
constexpr const char* kListName = "__sysfilelist.xml";
constexpr const char* kSavedList = "__sysfilelist.xml";
constexpr const char* kSavedSignature = "__sysfilelist.xml.sig";
constexpr const char* kTempPacked = "__temp.xml.bz2";
constexpr const char* kTempList = "__temp.xml";
constexpr const char* kTempSignature = "__temp.xml.sig";
constexpr int kDownloadAttempts = 5;

void Log(const std::string& text) { TLogHelper::WriteLog(text); }

// The size is checked before reading, so an oversized file is never loaded. An empty file gives an
// empty string; nullopt means missing, unreadable or too large.
std::optional<std::string> readFile(const fs::path& p, std::int64_t maxBytes) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    if (ec || static_cast<std::int64_t>(size) > maxBytes)
        return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return bytes;
}

bool endsWithBz2(std::string_view path) {
    return path.size() >= 4 && platform::text::asciiEqualNoCase(path.substr(path.size() - 4), ".bz2");
}
// Turns a packed name into the installed one, whatever the case of the ending: "app.exe.BZ2"
// becomes "app.exe", and "app.exe" stays as it is.
std::string withoutBz2(std::string_view path) {
    return std::string(endsWithBz2(path) ? path.substr(0, path.size() - 4) : path);
}

// The upgrade folder: ours alone, as the updater keeps it, since what lies
// there is installed.
bool privateFolder(const fs::path& dir) {
    // lstat does not follow links, so a symbolic link at this path fails the S_ISDIR test below
    // even when it points to a good folder.
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        if (::mkdir(dir.c_str(), 0700) != 0)
            return false;
        ::chmod(dir.c_str(), 0700);
    }
    // Looked up again even after mkdir, so a new folder passes the same test of type, owner and
    // write bits as an old one.
    if (::lstat(dir.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::vector<std::string> splitBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

}  // namespace

// With the default rounding mode 2560 bytes are 2.5 kilobytes and give "2K". The unit is chosen
// after rounding: 1048064 bytes are 1023.5 kilobytes, which round to 1024, so the text is "1.00M"
// and never "1024K".
std::string SizeText(std::int64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + "B";
    const double kilo = static_cast<double>(bytes) / 1024.0;
    // Kilobytes round halves to even; megabytes take the pattern.
    const double roundedKilo = std::nearbyint(kilo);
    if (roundedKilo < 1024)
        return std::to_string(static_cast<std::int64_t>(roundedKilo)) + "K";
    return core::format::FormatFloat("#,##0.00", kilo / 1024.0) + "M";
}

TZrUpgradeManager::TZrUpgradeManager(UpgradeFolders folders, UpgraderSettings settings, IUpgradeUi& ui)
    : folders_(std::move(folders)), settings_(std::move(settings)), ui_(ui), helper_(LoaderSettingsOf(settings_)) {
    // The callback keeps this, so the manager must stay at one address; its atomic member already
    // rules out copying and moving.
    helper_.SetOnWork([this](std::int64_t bytes) { OnDownloadWork(bytes); });
}

// Repeats are dropped because each UI call waits for the main thread, and a download reports far
// more often than the percentage changes. lastProgress_ starts at -1, so a first 0 still gets
// through.
void TZrUpgradeManager::Progress(int percent) {
    if (percent == lastProgress_)
        return;
    lastProgress_ = percent;
    ui_.Progress(percent);
}

std::string TZrUpgradeManager::Message(std::string_view key) const {
    return TZrZelmInfoHelper::GetInfoFile().Message(key);
}

// The window is brought back first, as it may be hidden when a question comes up. The agent's
// details go along only when upgrade.ini names an agent.
int TZrUpgradeManager::ShowMessageBox(const std::string& text, TButtonSet buttons) {
    ui_.ShowWindow();
    return ui_.ShowMessageBox(text, buttons, hasAgent_ ? &agent_ : nullptr);
}

// The run notices the stop through helper_.Stopped() in the download attempts and the wait for the
// main program, and through StopFlag() in the server probes.
void TZrUpgradeManager::StopDownload() { helper_.Stop(); }

void TZrUpgradeManager::LoadSettings(const std::optional<fs::path>& userConfig, const fs::path& upgradeIni) {
    config_.Load(userConfig);
    ini_ = TZrUpdateIniHelper::ReadUpdateIni(upgradeIni);
    hasAgent_ = !ini_.AgentName.empty();
    agent_ = {ini_.AgentName, ini_.AgentMP, ini_.AgentEMail};
    const fs::path saved = folders_.Upgrade() / kSavedList;
    if (const auto bytes = readFile(saved, settings_.maxListBytes)) {
        const auto sig = readFile(folders_.Upgrade() / kSavedSignature, 1024);
        // The serial counts only from a list whose signature verifies; otherwise installedSerial_
        // keeps its value, 0 on a first load.
        if (sig && updater::VerifyListSignature(*bytes, *sig, settings_.keyFile)) {
            try {
                installedSerial_ = ParseFileList(*bytes).Serial();
            } catch (const std::exception& e) {
                Log(e.what());
            }
        }
    }
    // With the saved list gone, a forced run neither stops at "no change" nor skips files by their
    // listed hash; the files' dates alone decide. This must stay below the reading of the serial.
    if (ini_.IsForceUpgrade) {
        std::error_code ec;
        fs::remove(saved, ec);
    }
    proxy_ = config_.ProxySetting;
}

bool TZrUpgradeManager::PrepareFolders() {
    struct stat st {};
    // The root must itself be a directory, not a link to one, and belong to the effective user.
    // The upgrade folder is touched only after that holds.
    const bool owned = ::lstat(folders_.root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                       ::access(folders_.root.c_str(), W_OK) == 0;
    if (owned && privateFolder(folders_.Upgrade()))
        return true;
    Log("The installation " + folders_.root.string() + " is not writable by this user");
    return false;
}

bool TZrUpgradeManager::RunUpgrade() {
    // A forced upgrade overrides the user's setting to skip system upgrades.
    if (config_.UpgradeSetting.doNotSystemUpgrade && !ini_.IsForceUpgrade) {
        Progress(100);
        return false;
    }
    if (!PrepareFolders())
        return false;
    Log("得到升级服务器地址");
    if (!ChooseServer()) {
        Log("本地服务器无法使用，取消升级");
        return false;
    }
    helper_.SetProxySetting(proxy_);
    Progress(10);
    Log("下载最新的升级文件列表");
    if (!FetchList())
        return false;
    Progress(20);
    std::string listBytes;
    if (!VerifyFetchedList(listBytes))
        return false;
    try {
        Log("对比本地文件和服务器文件是否变化");
        const fs::path saved = folders_.Upgrade() / kSavedList;
        const fs::path temp = folders_.Upgrade() / kTempList;
        std::error_code ec;
        // An empty digest does not count as a match, so two files that could not be read are not
        // mistaken for an unchanged list.
        if (fs::exists(saved, ec) && platform::text::asciiEqualNoCase(FileDigest(saved), FileDigest(temp)) &&
            !FileDigest(temp).empty()) {
            Log("文件列表没有变化");
            return false;
        }
        serverList_ = ParseFileList(listBytes);
        // An equal serial goes on and only a lower one is refused: with 7 installed, 7 passes and
        // 6 ends the run.
        if (serverList_.Serial() < installedSerial_) {
            Log("The list's serial " + std::to_string(serverList_.Serial()) + " is below the installed " +
                std::to_string(installedSerial_) + "; nothing is changed");
            return false;
        }
        // Left empty when the saved list is missing or fails its signature, which makes
        // BuildDownloadList go by the installed files' dates alone.
        localList_.Clear();
        if (const auto bytes = readFile(saved, settings_.maxListBytes)) {
            const auto sig = readFile(folders_.Upgrade() / kSavedSignature, 1024);
            if (sig && updater::VerifyListSignature(*bytes, *sig, settings_.keyFile))
                localList_ = ParseFileList(*bytes);
            else
                Log("The saved list has no valid signature; every file is judged afresh");
        }
        Progress(30);
        Log("生成下载文件列表");
        BuildDownloadList();
        Progress(40);
        Log("询问是否升级");
        // The new list is saved even with nothing to fetch, so the next run can stop early at the
        // digest comparison.
        if (downloadList_.Count() == 0) {
            Progress(95);
            Log("保存文件列表");
            SaveFileList();
            Progress(96);
            Log("重置强制升级");
            ReportStatus();
            Progress(100);
            return true;
        }
        // A refusal leaves the saved list as it was, so the next run finds the same changes and
        // asks again.
        if (!AskToUpgrade()) {
            Progress(100);
            return false;
        }
        Log("下载文件");
        if (!DownloadFiles()) {
            Progress(100);
            return false;
        }
        Progress(90);
        Log("将提示退出主程序");
        // Reset for this run; CloseMainProgram sets it when it finds the program running, and
        // RestartMainProgram starts nothing without it.
        closed_ = false;
        if (!CloseMainProgram(closeRounds_)) {
            Progress(100);
            return false;
        }
        Log("将检查EXCEL插件");
        bool addIn = false;
        // The endings are searched for anywhere in the path, since a packed file carries one more:
        // "tool.xla.bz2" counts, and so does "tool.xlam".
        for (std::size_t i = 0; i < downloadList_.Count(); ++i) {
            const std::string p = platform::text::asciiUpper(downloadList_.Items(i).path);
            addIn = addIn || p.find(".DLL") != std::string::npos || p.find(".XLA") != std::string::npos;
        }
        if (addIn && !AskToCloseExcel()) {
            Progress(100);
            return false;
        }
        Log("把文件copy到运行目录中");
        std::string failure;
        if (!CopyFilesToRunFolder(failure)) {
            if (!failure.empty())
                ShowMessageBox(failure, kButtonsError);
            Progress(100);
            return false;
        }
        Progress(95);
        Log("保存文件列表");
        // Only reached once every file is installed. The result is not used: if saving fails, the
        // upgrade still counts and a later run compares again.
        SaveFileList();
        Progress(96);
        Log("重置强制升级");
        ReportStatus();
        Progress(98);
        Log("启动主程序");
        RestartMainProgram();
        Progress(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    } catch (const std::exception&) {
        // The bar is brought to its end before the exception goes on to the caller, who has to
        // handle it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Progress(100);
        throw;
    }
}

bool TZrUpgradeManager::ChooseServer() {
    const std::string local(platform::text::trim(ini_.LocalUpgradeServer));
    if (config_.UpgradeSetting.localUpgrade && !local.empty()) {
        const auto localServer = updater::NormalizeServer(local);
        TZrLUTest probe(LoaderSettingsOf(settings_), settings_.moduleName, settings_.probeLimit);
        probe.SetProxySetting(config_.ProxySetting);
        // First try the local server directly. If it answers, the proxy is switched off for the
        // whole run, as RunUpgrade hands proxy_ to helper_ after this choice.
        if (localServer && probe.Probe(*localServer, false, helper_.StopFlag())) {
            proxy_.SetProxyEnable(false);
            server_ = *localServer;
            return true;
        }
        // Second try, through the proxy. proxy_ still holds the configured setting here, so it
        // needs no change on success.
        if (localServer && config_.ProxySetting.proxyEnable && !helper_.Stopped() &&
            probe.Probe(*localServer, true, helper_.StopFlag())) {
            server_ = *localServer;
            return true;
        }
        // Also reached when the local address does not normalize, as then neither probe runs. mrOk
        // means going on with the remote server; any other answer ends the run.
        if (helper_.Stopped() ||
            ShowMessageBox(FillMessage(Message("LocalServerError"), {local}), kButtonsChoice) != mrOk)
            return false;
    }
    const auto remote = updater::NormalizeServer(ini_.RemoteUpgradeServer);
    if (!remote) {
        Log("The upgrade server \"" + ini_.RemoteUpgradeServer + "\" is refused");
        return false;
    }
    proxy_ = config_.ProxySetting;
    server_ = *remote;
    return true;
}

// Joins the image name and the list's path, whose separators may be backslashes: image "Main" and
// "bin\app.exe" give the path "Zelmnet/Main/bin/app.exe" before encoding. The result is nullopt
// when the path cannot be encoded. server_ must be chosen before this is called.
std::optional<std::string> TZrUpgradeManager::FileUrl(std::string_view relPath) const {
    std::string path = "Zelmnet/" + ini_.RunImageName + "/" + std::string(relPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const auto encoded = updater::EncodeUrlPath(path);
    if (!encoded)
        return std::nullopt;
    return "https://" + server_ + "/" + *encoded;
}

bool TZrUpgradeManager::FetchList() {
    const auto url = FileUrl(std::string(kListName) + ".bz2");
    const auto sigUrl = FileUrl(std::string(kListName) + ".sig");
    if (!url || !sigUrl) {
        Log("The run image \"" + ini_.RunImageName + "\" gives no valid address");
        return false;
    }
    Log(*url);
    const fs::path up = folders_.Upgrade();
    // The list limit applies twice, to the packed download here and to the unpacked output below,
    // because a small packed file can unpack to a very large one.
    if (!helper_.Download(*url, up / kTempPacked, static_cast<std::size_t>(settings_.maxListBytes)) ||
        !helper_.Download(*sigUrl, up / kTempSignature, 1024))
        return false;
    if (!updater::DecompressBz2File(up / kTempPacked, up / kTempList,
                                    static_cast<std::uint64_t>(settings_.maxListBytes))) {
        Log("Can't unpack " + (up / kTempPacked).string());
        return false;
    }
    return true;
}

// Verifies the unpacked list, not the packed download. The bytes that passed are handed back so
// that RunUpgrade parses exactly those and does not read the file a second time.
bool TZrUpgradeManager::VerifyFetchedList(std::string& bytes) {
    const fs::path up = folders_.Upgrade();
    const auto list = readFile(up / kTempList, settings_.maxListBytes);
    const auto sig = readFile(up / kTempSignature, 1024);
    if (!list || !sig || !updater::VerifyListSignature(*list, *sig, settings_.keyFile)) {
        Log("The signature of the list is not valid; nothing is changed");
        return false;
    }
    bytes = *list;
    return true;
}

// Judges by date alone, on the name without ".bz2", since that is what lies in the installation. A
// path that does not split or resolve is skipped, not reported.
bool TZrUpgradeManager::NeedsUpdate(const TZrUpgradeFileItem& item) const {
    const std::string path = withoutBz2(item.path);
    const auto parts = updater::SplitListPath(path);
    if (!parts)
        return false;
    // Files whose name begins with ZLUP, in any case, are left out of the upgrade; only the last
    // part of the path is tested.
    if (platform::text::asciiUpper(parts->back()).rfind("ZLUP", 0) == 0)
        return false;
    const auto installed = updater::ResolveListPath(folders_.root, path);
    if (!installed)
        return false;
    // No date means no usable installed file, so it has to be fetched.
    const auto when = GetFileDate(*installed);
    if (!when)
        return true;
    // Small differences count as equal: a gap of 3 either way is up to date, a gap of 4 is not.
    return std::llabs(static_cast<long long>(*when - item.date)) >= 4;
}

void TZrUpgradeManager::BuildDownloadList() {
    downloadList_.Clear();
    totalSize_ = 0;
    for (std::size_t i = 0; i < serverList_.Count(); ++i) {
        const TZrUpgradeFileItem& item = serverList_.Items(i);
        // A file counts as unchanged when the saved list has the same path, in any case, with the
        // same hash. The installed file is then not looked at, even if it was deleted or altered
        // since.
        bool same = false;
        for (std::size_t j = 0; j < localList_.Count() && !same; ++j)
            same = platform::text::asciiEqualNoCase(localList_.Items(j).path, item.path) &&
                   localList_.Items(j).hash == item.hash;
        // Items of size 0 are never fetched, whatever their date.
        if (same || !NeedsUpdate(item) || item.size == 0)
            continue;
        downloadList_.Add(item.Clone());
        totalSize_ += item.size;
    }
}

bool TZrUpgradeManager::AskToUpgrade() {
    if (config_.UpgradeSetting.dontAskAgain || ini_.IsForceUpgrade)
        return true;
    return ShowMessageBox(FillMessage(Message("UpdateFileSize"), {SizeText(totalSize_)}), kButtonsQuestion) == mrOk;
}

// Runs for each report of helper_, including those made while the list is fetched. downloaded_ is
// -1 outside DownloadFiles, which keeps such reports from moving the bar.
void TZrUpgradeManager::OnDownloadWork(std::int64_t bytes) {
    const std::int64_t done = downloaded_;
    if (done < 0 || totalSize_ <= 0)
        return;
    // Downloads fill the range from 40 to 90. With 2000 bytes in total, 500 done and 300 of the
    // current file, 800 * 50 / 2000 is 20 and the bar shows 60.
    Progress(40 + static_cast<int>(std::lround(static_cast<double>(done + bytes) * 50.0 / totalSize_)));
}

bool TZrUpgradeManager::DownloadFiles() {
    downloaded_ = 0;
    for (std::size_t i = 0; i < downloadList_.Count(); ++i) {
        const TZrUpgradeFileItem& item = downloadList_.Items(i);
        std::string reason;
        if (!DownloadFile(item, reason)) {
            ShowMessageBox(FillMessage(Message("DownLoadFileError"), {item.path, reason}), kButtonsError);
            Log("下载文件" + item.path + "失败：" + reason);
            downloaded_ = -1;
            return false;
        }
        Log("成功下载文件：" + item.path);
        // Grows only after the whole file passed, by its listed size, so failed attempts do not
        // push the bar forward for good.
        downloaded_ += item.size;
        Progress(40 + static_cast<int>(std::lround(static_cast<double>(downloaded_) * 50.0 / totalSize_)));
    }
    downloaded_ = -1;
    return true;
}

// Run once after the download and again just before the install, as the staged file may have
// changed in between. The size comes first, since it spares hashing a file that cannot match.
bool TZrUpgradeManager::CheckStaged(const TZrUpgradeFileItem& item, const fs::path& staged, std::string& reason) const {
    if (updater::GetFileSize64(staged).value_or(-1) != item.size) {
        reason = Message("DownLoadError2");
        return false;
    }
    // An item without a SHA-256 is refused outright, even when its other hash matches.
    if (FileDigest(staged) != item.hash || updater::FileSha256Hex(staged) != item.sha256 || item.sha256.empty()) {
        reason = Message("DownLoadError3");
        return false;
    }
    return true;
}

// Stages one file in the upgrade folder and, when packed, its unpacked copy beside it. On failure
// `reason` holds the text for the user, and past the address check the staged file is removed so
// that a later run fetches it afresh.
bool TZrUpgradeManager::DownloadFile(const TZrUpgradeFileItem& item, std::string& reason) {
    const auto target = updater::ResolveListPath(folders_.Upgrade(), item.path);
    const auto url = FileUrl(item.path);
    if (!target || !url) {
        reason = Message("DownLoadError1");
        return false;
    }
    auto fail = [&](const char* key) {
        reason = Message(key);
        std::error_code ec;
        fs::remove(*target, ec);
        return false;
    };
    std::error_code ec;
    // A file staged by an earlier, unfinished run is used again when its hash still matches; it
    // goes through CheckStaged like a new one.
    if (!fs::exists(*target, ec) || FileDigest(*target) != item.hash) {
        bool got = false;
        // A stop request ends the attempts early. The listed size is the limit, so no more than
        // the list promises is accepted.
        for (int attempt = 0; attempt < kDownloadAttempts && !got && !helper_.Stopped(); ++attempt)
            got = helper_.Download(*url, *target, static_cast<std::size_t>(item.size));
        if (!got)
            return fail("DownLoadError1");
    }
    // Nothing is unpacked or kept that is not the file the signed list names.
    if (!CheckStaged(item, *target, reason)) {
        fs::remove(*target, ec);
        return false;
    }
    if (!SetFileDate(*target, item.date))
        return fail("DownLoadError4");
    if (endsWithBz2(item.path)) {
        const fs::path unpacked = withoutBz2(target->string());
        // Whatever an earlier run left under the unpacked name, file or folder, has to go before
        // unpacking.
        if (!DeleteFileOrFolder(unpacked))
            return fail("DownLoadError5");
        if (!updater::DecompressBz2File(*target, unpacked, static_cast<std::uint64_t>(settings_.maxFileBytes))) {
            // fail() removes only the packed file, so the partial output is removed here.
            fs::remove(unpacked, ec);
            return fail("DownLoadError6");
        }
        if (!SetFileDate(unpacked, item.date))
            return fail("DownLoadError7");
    }
    return true;
}

// Returns true once no matching process is left and false only on a stop request. When none runs
// at the start, closed_ stays false and the program is not started later.
bool TZrUpgradeManager::CloseMainProgram(int rounds) {
    Log("主程序窗口类名：" + ini_.MainApp_ClassName);
    const std::string name = platform::text::asciiUpper(ini_.MainAppName);
    auto find = [&] { return FindMainProgramProcesses(folders_.Bin(), name); };
    if (find().empty())
        return true;
    closed_ = true;
    ShowMessageBox(Message("RestartMainApp"), kButtonsNotice);
    try {
        // The request goes out once; the rounds below only poll. A failed broadcast is just
        // logged, since the user can still close the program by hand.
        platform::ipc::broadcast(platform::ipc::busName(folders_.root), {"2023", 0, 0, {}});
    } catch (const std::exception& e) {
        Log(std::string("The close request could not be sent: ") + e.what());
    }
    for (;;) {
        // Each round is ten polls, so 50 rounds look 500 times before the user is told to close
        // the program. Later notices come after 50 rounds each, whatever the first count was.
        for (int i = 0; i < rounds * 10; ++i) {
            if (helper_.Stopped())
                return false;
            std::this_thread::sleep_for(settings_.closePoll);
            if (find().empty()) {
                std::this_thread::sleep_for(settings_.closeWait);
                return true;
            }
        }
        ShowMessageBox(Message("CloseMainApp"), kButtonsNotice);
        rounds = 50;
    }
}

bool TZrUpgradeManager::AskToCloseExcel() {
    Log("提示退出EXCEL");
    bool closed = true;
    // Each OK leads to a new look at the processes, so the question returns until the program is
    // really gone or the user declines.
    while (IsExcelRunning()) {
        if (ShowMessageBox(Message("CloseExcel"), kButtonsChoice) != mrOk) {
            closed = false;
            break;
        }
    }
    Log("成功退出EXCEL");
    return closed;
}

bool TZrUpgradeManager::CopyFilesToRunFolder(std::string& failure) {
    // One file ready to install. `step` is filled by InstallFile and tells the way back whether a
    // backup exists, so it must stay with its target until all files are done.
    struct Planned {
        fs::path source;
        fs::path target;
        std::string date;
        updater::InstallStep step;
    };
    std::vector<Planned> plan;
    try {
        // Everything is checked before anything is installed.
        for (std::size_t i = 0; i < downloadList_.Count(); ++i) {
            const TZrUpgradeFileItem& item = downloadList_.Items(i);
            const auto staged = updater::ResolveListPath(folders_.Upgrade(), item.path);
            const auto target = updater::ResolveListPath(folders_.root, withoutBz2(item.path));
            std::string reason;
            if (!staged || !target || !CheckStaged(item, *staged, reason)) {
                failure = FillMessage(Message("CopyFileError2"), {item.path + " " + reason});
                return false;
            }
            fs::path source = *staged;
            if (endsWithBz2(item.path)) {
                source = withoutBz2(staged->string());
                // Unpacked again from the checked file: the unpacked copy
                // could have changed since.
                if (!updater::DecompressBz2File(*staged, source, static_cast<std::uint64_t>(settings_.maxFileBytes))) {
                    failure = FillMessage(Message("CopyFileError2"), {item.path + " " + Message("DownLoadError6")});
                    return false;
                }
            }
            Log(source.string());
            // The list's date goes along, as unpacking again has just given the source a new write
            // time.
            plan.push_back({source, *target, item.dateText, {}});
        }
        std::size_t done = 0;
        for (; done < plan.size(); ++done) {
            Planned& p = plan[done];
            if (updater::InstallFile(p.source, p.target, p.date, p.step) != updater::InstallFailure::None) {
                Log("Copy file(" + p.source.string() + ") to file(" + p.target.string() +
                    ") failed! errorCode=" + std::to_string(errno));
                failure = FillMessage(Message("CopyFileError1"), {p.target.string(), "\r\n"});
                break;
            }
        }
        // Backups are dropped only now: until the last file is in, any of them may be needed to go
        // back.
        if (done == plan.size()) {
            std::error_code ec;
            for (const Planned& p : plan)
                fs::remove(updater::WithSuffix(p.target, updater::kBackupSuffix), ec);
            return true;
        }
        // One failed: every file installed before it goes back.
        for (std::size_t i = done; i-- > 0;) {
            // `done` is the index of the file that failed, so it is left out and the others are
            // undone in reverse. If the third of three fails, done is 2 and plan[1] goes back
            // before plan[0].
            const Planned& p = plan[i];
            std::error_code ec;
            // Without a backup there is no earlier file to put back, so the new one is removed.
            if (!p.step.hasBackup)
                fs::remove(p.target, ec);
            else if (!updater::RestoreFile(p.target, p.step))
                Log("Restore of " + p.target.string() + " failed; its old copy stays beside it");
        }
        return false;
    } catch (const std::exception& e) {
        failure = FillMessage(Message("CopyFileError2"), {e.what()});
        return false;
    }
}

// When the signature cannot be replaced, the list is not touched. When only the list fails, the
// old list stands beside the new signature, does not verify, and the next run judges the files by
// date.
bool TZrUpgradeManager::SaveFileList() {
    const fs::path up = folders_.Upgrade();
    // The signature goes first: a list without its own is never trusted.
    const bool ok =
        ReplaceFile(up / kTempSignature, up / kSavedSignature) && ReplaceFile(up / kTempList, up / kSavedList);
    if (!ok)
        Log("The file list could not be saved");
    return ok;
}

// Tells the login server that a forced upgrade is done; other runs send nothing. The answer is not
// looked at, so a failed report does not change the outcome of the run.
void TZrUpgradeManager::ReportStatus() {
    if (!ini_.IsForceUpgrade)
        return;
    const auto server = updater::NormalizeServer(ini_.LoginServer);
    if (!server) {
        Log("The status server \"" + ini_.LoginServer + "\" is refused");
        return;
    }
    helper_.Get("https://" + *server + "/CustomerServiceWeb/UpgradeStatusUpdater.aspx?userid=" +
                platform::http::percentEncode(ini_.UserID) + "&status=0");
}

// Starts the program again only if this run had it closed. It runs either straight from the Bin
// folder or, when MainAppName_IsSame is false, as a copy of MainAppName_EX placed in the Tmp
// folder under the name MainAppName_RUN.
void TZrUpgradeManager::RestartMainProgram() {
    if (!closed_)
        return;
    fs::path program;
    if (ini_.MainAppName_IsSame) {
        if (!updater::IsOneFileName(ini_.MainAppName_RUN)) {
            Log("The main program's name \"" + ini_.MainAppName_RUN + "\" is refused");
            return;
        }
        program = folders_.Bin() / ini_.MainAppName_RUN;
    } else {
        const fs::path tmp = folders_.Tmp();
        fs::path target = tmp / ini_.MainAppName_RUN;
        CopyRetry retry;
        retry.wait = settings_.copyRetryWait;
        // Both names must be plain file names before anything is copied; otherwise a name with
        // separators could lead out of the two folders.
        if (!updater::IsOneFileName(ini_.MainAppName_EX) || !updater::IsOneFileName(ini_.MainAppName_RUN) ||
            tmp.empty() || !CopyFileWithRetry(folders_.Bin() / ini_.MainAppName_EX, target, retry)) {
            ShowMessageBox(Message("PermissionError"), kButtonsError);
            return;
        }
        ::chmod(target.c_str(), 0755);
        program = target;
    }
    std::vector<std::string> argv{program.string()};
    // Parameters are split at blanks and quotes have no meaning: -t "a b" arrives as three
    // arguments, with the quote marks still in them.
    for (std::string& w : splitBlanks(ini_.MainApp_RUNParams))
        argv.push_back(std::move(w));
    if (!StartProgram(argv))
        Log("The main program " + program.string() + " could not be started");
}

}  // namespace upgrader

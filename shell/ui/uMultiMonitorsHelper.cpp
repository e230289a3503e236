#include "shell/ui/uMultiMonitorsHelper.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "core/contracts/ISession.h"
#include "core/log/uZrFrameLog.h"
#include "core/ui/ModalSteps.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "shell/ui/uEventManager.h"

extern char** environ;

namespace fs = std::filesystem;
using platform::ipc::NamedMutex;

namespace shell {
namespace {

constexpr const char* kSection = "Monitors";
constexpr const char* kKey = "DefaultMonitorCount";
constexpr const char* kNoRightsTitle = "提示";
constexpr const char* kNoWindowRightsText = "您无权限打开更多窗口；如需权限，请联系您的客户经理。";

fs::path ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? platform::paths::binDir() / "Tarsk" : self;
}

}  // namespace

TZrMultiMonitorSettings DefaultMultiMonitorSettings() {
    TZrMultiMonitorSettings s;
    s.MutexBaseName = tools::GetInstanceMutexName();
    s.Bus = InstallationBus();
    s.ProgramPath = ProgramPath().string();
    s.Spawn = [](const std::string& ACommandLine) {
        std::string program;
        std::vector<std::string> args;
        return SplitCommandLine(ACommandLine, program, args) && SpawnDetached(program, args);
    };
    s.ShowNotice = [](const std::string& ATitle, const std::string& AText) {
        core::ui::ShowBox(nullptr, core::ui::BoxKind::Information, QString::fromStdString(ATitle),
                          QString::fromStdString(AText));
    };
    s.Log = WriteAppLogLine;
    return s;
}

std::string MultiMonitorCommandLine(const std::string& AProgram, bool AIsAutoCreate) {
    std::string line = "\"" + AProgram + "\" /MultiMonitor";
    if (AIsAutoCreate)
        line += "  /AutoCreate";
    return line;
}

bool SplitCommandLine(const std::string& ACommandLine, std::string& AProgram, std::vector<std::string>& AArgs) {
    const std::size_t open = ACommandLine.find('"');
    const std::size_t close = open == std::string::npos ? open : ACommandLine.find('"', open + 1);
    if (close == std::string::npos || close == open + 1)
        return false;
    AProgram = ACommandLine.substr(open + 1, close - open - 1);
    AArgs.clear();
    std::string word;
    for (std::size_t i = close + 1; i <= ACommandLine.size(); ++i) {
        const char c = i < ACommandLine.size() ? ACommandLine[i] : ' ';
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                AArgs.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    return true;
}

bool SpawnDetached(const std::string& AProgram, const std::vector<std::string>& AArgs) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(AProgram.c_str()));
    for (const std::string& a : AArgs)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = fs::path(AProgram).parent_path().string();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, AProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // Nobody waits for the instance; this reaps it when it ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace shell

TZrMultiMonitorsHelper::TZrMultiMonitorsHelper(shell::TZrMultiMonitorSettings ASettings)
    : FSettings(std::move(ASettings)) {}

TZrMultiMonitorsHelper::~TZrMultiMonitorsHelper() { CloseThreadAndCloseMutex(); }

void TZrMultiMonitorsHelper::Log(const std::string& ALine) const {
    if (FSettings.Log)
        FSettings.Log(ALine);
}

std::string TZrMultiMonitorsHelper::InstanceMutexName(int AID) const {
    return FSettings.MutexBaseName + std::to_string(AID);
}

void TZrMultiMonitorsHelper::SetPrincipal(IZrPrincipal* Value) {
    FThread.check();
    FPrincipal = Value;
    FMonitorCount = -1;
}

int TZrMultiMonitorsHelper::MonitorCount() {
    if (FMonitorCount >= 0 || !FPrincipal)
        return FMonitorCount;
    int count = 1;
    if (FPrincipal->IsAuthorized("F_MULTIMONITORN")) {
        count = kMaxMonitors;
    } else {
        for (int n = kMaxMonitors; n >= 1; --n)
            if (FPrincipal->IsAuthorized("F_MULTIMONITOR" + std::to_string(n))) {
                count = n;
                break;
            }
    }
    FMonitorCount = count;
    if (count > 1) {
        try {
            GetHQLog().AddLog("[MULTIMONITOR] 权限：" + std::to_string(count), "", true);
        } catch (...) {
            // The trace log is optional.
        }
    }
    return FMonitorCount;
}

int TZrMultiMonitorsHelper::MonitorID() {
    if (FMonitorIDTaken)
        return FMonitorID;
    const int count = MonitorCount();
    if (count < 0)
        return -1;
    FMonitorIDTaken = true;
    for (int i = 0; i < count; ++i) {
        try {
            auto m = std::make_unique<NamedMutex>(InstanceMutexName(i));
            if (m->tryLock()) {
                FMutex = std::move(m);
                FMonitorID = i;
                break;
            }
        } catch (const platform::ipc::IpcError& e) {
            Log(std::string("MultiMonitor: ") + e.what());
            break;
        }
    }
    return FMonitorID;
}

int TZrMultiMonitorsHelper::MutexCount() {
    const int own = MonitorID();
    int count = 1;
    for (int i = 0; i < MonitorCount(); ++i) {
        if (i == own)
            continue;
        try {
            NamedMutex m(InstanceMutexName(i));
            if (!m.tryLock())
                ++count;
        } catch (const platform::ipc::IpcError&) {}
    }
    return count;
}

void TZrMultiMonitorsHelper::Broadcast(const std::string& AName, std::int64_t AWParam, std::int64_t ALParam) {
    platform::ipc::BusMessage m;
    m.name = AName;
    m.wParam = AWParam;
    m.lParam = ALParam;
    try {
        platform::ipc::broadcast(FSettings.Bus, m);
    } catch (const platform::ipc::IpcError& e) {
        Log("MultiMonitor: " + AName + " not sent: " + e.what());
    }
}

void TZrMultiMonitorsHelper::CreateMonitor(bool AIsAutoCreate) {
    FThread.check();
    if (FIsCreating)
        return;
    if (MutexCount() >= MonitorCount()) {
        if (FSettings.ShowNotice)
            FSettings.ShowNotice(shell::kNoRightsTitle, shell::kNoWindowRightsText);
        return;
    }
    const std::string line = shell::MultiMonitorCommandLine(FSettings.ProgramPath, AIsAutoCreate);
    FIsCreating = true;
    Broadcast(shell::WM_KRM_CREATE_MUTEX, 1, 0);
    if (!FSettings.Spawn || !FSettings.Spawn(line)) {
        // Nobody will end the start: end it here so further starts are not blocked.
        Log("MultiMonitor: cannot start " + line);
        FIsCreating = false;
        Broadcast(shell::WM_KRM_CREATE_MUTEX, 0, 0);
    }
}

void TZrMultiMonitorsHelper::AutoCreateMonitor() {
    FThread.check();
    ReadConfigFile();
    // A start nobody asked for never exceeds the user's rights: a user who
    // may run one instance gets no refusal at every start.
    if (MutexCount() < std::min(FDefaultMonitorCount, MonitorCount()))
        CreateMonitor(true);
}

void TZrMultiMonitorsHelper::CloseCreatingMutex() { Broadcast(shell::WM_KRM_CREATE_MUTEX, 0, 0); }

void TZrMultiMonitorsHelper::HandleMessage(const platform::ipc::BusMessage& AMessage, bool& AHandled) {
    FThread.check();
    if (AMessage.name == shell::WM_KRM_CREATE_MUTEX) {
        FIsCreating = AMessage.wParam != 0;
        AHandled = true;
    } else if (AMessage.name == shell::WM_KRM_CLOSING) {
        FIsClosing = true;
        AHandled = true;
    }
}

bool TZrMultiMonitorsHelper::IsExitAppp(const platform::ipc::BusMessage& AMessage) {
    return AMessage.name == shell::WM_KRM_APP_EXIT && AMessage.lParam == MonitorID();
}

bool TZrMultiMonitorsHelper::WaitForMutex(const std::string& AName, bool AKeep, std::unique_ptr<NamedMutex>* AHeld) {
    const auto deadline = std::chrono::steady_clock::now() + FSettings.CloseWaitTimeout;
    try {
        auto m = std::make_unique<NamedMutex>(AName);
        for (;;) {
            if (m->tryLock()) {
                if (AKeep && AHeld)
                    *AHeld = std::move(m);
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } catch (const platform::ipc::IpcError& e) {
        Log(std::string("MultiMonitor: ") + e.what());
        return false;
    }
}

void TZrMultiMonitorsHelper::WaitMutex() {
    FThread.check();
    if (FExitMutex)
        return;
    if (!WaitForMutex(FSettings.MutexBaseName + "Exit", true, &FExitMutex))
        Log("MultiMonitor: another instance is still closing; this one closes anyway");
}

void TZrMultiMonitorsHelper::WaitAllMutexs() {
    FThread.check();
    Broadcast(shell::WM_KRM_CLOSING, 0, 0);
    const int own = MonitorID();
    for (int i = 0; i < MonitorCount(); ++i) {
        if (i == own)
            continue;
        Broadcast(shell::WM_KRM_APP_EXIT, 0, i);
        if (!WaitForMutex(InstanceMutexName(i), false, nullptr))
            Log("MultiMonitor: instance " + std::to_string(i) + " did not end in time; closing without it");
    }
}

std::string TZrMultiMonitorsHelper::MonitorsIniPath() const { return tools::GetUserPath(FUserID) + "Monitors.ini"; }

void TZrMultiMonitorsHelper::ReadConfigFile() {
    FThread.check();
    FDefaultMonitorCount = kDefaultMonitorCount;
    try {
        platform::IniFile ini(MonitorsIniPath());
        const std::int64_t n = ini.readInt(shell::kSection, shell::kKey, kDefaultMonitorCount);
        if (n >= 1 && n <= kMaxMonitors)
            FDefaultMonitorCount = static_cast<int>(n);
        else
            Log("MultiMonitor: Monitors.ini holds " + std::to_string(n) + " instances; using " +
                std::to_string(kDefaultMonitorCount));
    } catch (const std::exception& e) {
        Log(std::string("MultiMonitor: ") + e.what());
    }
}

void TZrMultiMonitorsHelper::WriteConfigFile() {
    FThread.check();
    try {
        const fs::path path = MonitorsIniPath();
        fs::create_directories(path.parent_path());
        platform::IniFile ini(path);
        ini.writeInt(shell::kSection, shell::kKey, MutexCount());
        ini.save();
    } catch (const std::exception& e) {
        Log(std::string("MultiMonitor: cannot write Monitors.ini: ") + e.what());
    }
}

std::string TZrMultiMonitorsHelper::ToolBarConfigFileName(const std::string& AUserID) {
    const std::string folder = tools::GetUserPath(AUserID);
    const int id = MonitorID();
    if (id <= 0)
        return folder + "toolbar.dat";
    return folder + "Monitor" + std::to_string(id) + "/toolbar.dat";
}

void TZrMultiMonitorsHelper::CloseThreadAndCloseMutex() {
    FThread.check();
    FMutex.reset();
    FExitMutex.reset();
}

#include "shell/uMainControl.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IBossKeyService.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/ZrExceptions.h"
#include "core/datetime/ServerClock.h"
#include "core/http/UHttpCommIntf.h"
#include "core/layout/ZrMacroHelper.h"
#include "core/log/AppLogs.h"
#include "core/log/uZrFrameLog.h"
#include "core/pinyin/ZrPinYinCache.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "outside/tools/Tools.h"
#include "platform/dynlib/VersionNote.h"
#include "platform/ini/IniFile.h"
#include "platform/memory/Memory.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/time/TimerQueue.h"
#include "shell/dialogs/ufrmAbout.h"
#include "shell/dialogs/ufrmLayoutDesigner.h"
#include "shell/dialogs/ufrmServersInfo.h"
#include "shell/dialogs/ufrmUserFunctionsInfo.h"
#include "shell/smartinput/uZrCommandIndex.h"
#include "shell/smartinput/ui/ufrmCommand.h"
#include "shell/uAddInManager.h"
#include "shell/uAutoEventAgent.h"
#include "shell/uConfiguration.h"
#include "shell/uDataManager.h"
#include "shell/uMbMenus.h"
#include "shell/uZrBaseLog.h"
#include "shell/uZrCacheImpl.h"
#include "shell/uZrConnectionManager.h"
#include "shell/uZrFormHandler.h"
#include "shell/uZrPagr2.h"
#include "shell/uZrVaskoComm.h"
#include "shell/ui/uBossKey.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMasterForm.h"
#include "shell/ui/ufrmLanguageSetting.h"
#include "shell/ui/ufrmLoadProgress.h"
#include "shell/ui/ufrmMessageBox.h"
#include "shell/ui/ufrmNimraStatus.h"
#include "shell/uihead/ui/uZrUIHeader.h"
#include "shell/uihead/ui/uZrUserToolBar.h"

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;

// The home form's hot-key service over the boss key's grab.
class TZrBossKeyService : public TZrInterfacedObject, public IZrBossKeyService {
public:
    explicit TZrBossKeyService(TZrBossKey* AKey) : FKey(AKey) {}
    void Detach() { FKey = nullptr; }
    bool GlobalKeysAvailable() override { return FKey && QGuiApplication::platformName() == QLatin1String("xcb"); }
    bool RegisterBossKey(const std::string& AKeyText) override { return FKey && FKey->Grab(AKeyText); }

private:
    TZrBossKey* FKey;
};

namespace {

TZrMainControl* gInstance = nullptr;

// A message of the frame log; a log line that cannot be written is dropped.
void frameLog(const std::string& ALine) {
    try {
        GetHQLog().AddLog(ALine, "", true);
    } catch (const std::exception& e) {
        AppLog::Caught("frame log", e);
    }
}

std::int64_t msSince(std::chrono::steady_clock::time_point AStart) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - AStart).count();
}

// The CA file of the installation's https servers (the session library's
// setting, which the program's HTTP channel shares).
std::string programCaFile() {
    const auto file = platform::paths::findTrustedEtcFile("Session.ini");
    if (!file)
        return {};
    platform::IniFile ini(*file);
    try {
        ini.load();
    } catch (const std::exception&) {
        return {};
    }
    return ini.readString("Login", "CAFile", "");
}

std::string programFileName() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Tarsk") : exe.filename().string();
}

// The first program of that name on $PATH (a name with a folder stays).
std::string findInPath(const std::string& AProgram) {
    if (AProgram.find('/') != std::string::npos)
        return AProgram;
    const char* path = std::getenv("PATH");
    for (const std::string& dir : platform::text::splitDelimited(path ? path : "", ':')) {
        std::error_code ec;
        const fs::path candidate = fs::path(dir) / AProgram;
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

}  // namespace

namespace shell {

std::string ProgramFileVersion() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : platform::ReadVersionNote(exe);
}

namespace {
constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a TDateTime
constexpr std::int64_t kServerOffsetSeconds = std::chrono::seconds(core::kServerUtcOffset).count();

TDateTime dateTimeOfSeconds(double ASeconds) { return kUnixEpochDays + ASeconds / 86400.0; }

// The machine's offset from UTC at that moment, daylight saving included.
long currentUtcOffsetSeconds(std::chrono::system_clock::time_point ANow) {
    const std::time_t t = std::chrono::system_clock::to_time_t(ANow);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}
}  // namespace

TDateTime ServerDateTimeAt(std::chrono::system_clock::time_point ANow, bool AIsLocalTime) {
    const double seconds = std::chrono::duration<double>(ANow.time_since_epoch()).count() +
                           static_cast<double>(AIsLocalTime ? currentUtcOffsetSeconds(ANow) : kServerOffsetSeconds);
    return dateTimeOfSeconds(seconds);
}

double ServerLocalDiffAt(std::chrono::system_clock::time_point ANow) {
    return static_cast<double>(currentUtcOffsetSeconds(ANow) - kServerOffsetSeconds) / 86400.0;
}

std::vector<std::string> ToolCommandLine(const std::string& ATool) {
    struct Tool {
        const char* program;
        const char* key;
        const char* fallback;
    };
    static const Tool tools[] = {
        {"excel.exe", "Spreadsheet", "libreoffice --calc"},
        {"winword.exe", "Document", "libreoffice --writer"},
        {"calc.exe", "Calculator", "gnome-calculator"},
        {"notepad.exe", "Text", "gedit"},
    };
    for (const Tool& t : tools) {
        if (!asciiEqualNoCase(t.program, ATool))
            continue;
        std::string line = t.fallback;
        if (const auto file = platform::paths::findTrustedEtcFile("global.ini")) {
            platform::IniFile ini(*file);
            try {
                ini.load();
                line = ini.readString("TOOLS", t.key, line);
            } catch (const std::exception& e) {
                AppLog::Caught(std::string("global.ini [TOOLS] ") + t.key, e);
            }
        }
        return platform::text::splitDelimited(line, ' ');
    }
    return {};
}

std::vector<std::string> TrustedCommandOrigins(IZrSession* ASession) {
    std::vector<std::string> origins;
    if (!ASession)
        return origins;
    for (std::int32_t i = 0; i < ASession->GetServerCount(); ++i) {
        const TZrServerItem* s = ASession->GetServer(i);
        if (!s || s->FServerAddress.empty())
            continue;
        const std::string& a = s->FServerAddress;
        if (a.find("://") != std::string::npos) {
            origins.push_back(a.substr(0, a.find('/', a.find("://") + 3)));
        } else {
            // The session reaches an address without a scheme over http.
            origins.push_back("http://" + a.substr(0, a.find('/')));
        }
    }
    return origins;
}

}  // namespace shell

// --- construction ---------------------------------------------------------------

TZrMainControl* TZrMainControl::Instance() { return gInstance; }

TZrMainControl::TZrMainControl(shell::TZrMainControlOptions AOptions) : FOptions(std::move(AOptions)) {
    gInstance = this;
    if (FOptions.BinFolder.empty())
        FOptions.BinFolder = platform::paths::binDir();
    if (!FOptions.CompiledInAddIns)
        FOptions.CompiledInAddIns = &shell::CompiledInAddIns();

    // The main thread's message target drains through the Qt loop.
    FMainTarget = std::make_unique<platform::MsgTarget>();
    FMainTarget->setHostExecutor(&core::QtLoopHostPost, nullptr);
    FTimers = std::make_unique<platform::TimerQueue>();

    FConfiguration = std::make_unique<TZrConfiguration>(this);
    FConfiguration->SetOnGlobalSettingChanged(
        [this](TZrConfiguration*, TZrConfigTypeSet ATypes) { ProxySettingChanged(ATypes); });
    FConfiguration->LoadEnvironmentSettings();
    if (FConfiguration->GetLocale().empty())
        FConfiguration->SetLocale(tools::GetDefaultLocale());
    // Any argument keeps the dialog away (a start by a script or another instance).
    if (FOptions.Arguments.empty())
        FConfiguration->SelectLocale(&shell::ShowLanguageDialog);

    FCache = std::make_unique<TZrCacheImpl>();
    FComm = zrMake<core::TGlobeCommIntfC>();
    core::THttpSettings http = FComm->GetHttpSettings();
    http.caFile = programCaFile();
    FComm->SetHttpSettings(std::move(http));
    FCache->Cache()->SetObject("vasko", ZrPtr<IZrUnknown>(static_cast<core::IComm*>(FComm.get())));

    FCommPool = std::make_unique<TZrCommPoolImpl>(this);
    FDataManager = std::make_unique<TZrDataManager>(FCommPool->CommPool(), FMainTarget->handle());
    FCommand = std::make_unique<TZrCommandManager>(
        this, platform::paths::findEtcFile("CommandCatalogs.xml").value_or(fs::path()));
    FAutoEventAgent = std::make_unique<TZrAutoEventAgent>(*FTimers, FMainTarget->handle());
    FMultiMonitors = std::make_unique<TZrMultiMonitorsHelper>(FOptions.MultiMonitor);
    FCommandIndex = std::make_unique<TZrCommandIndexManager>();
    FConnectionManager = std::make_unique<TZrConnectionManager>();
    FPagr = zrMake<TZrPagr>(this, *FConnectionManager);
    FPagr->SetApplicationHandle(GetApplicationHandle());

    if (!FOptions.Arguments.empty() && asciiEqualNoCase(FOptions.Arguments[0], "/autologin"))
        FIsAutoLogin = true;
    TZrPinYinCache::CreateInstance();
}

TZrMainControl::~TZrMainControl() {
    // The session outlives the data manager it was given: take it back first.
    if (ZrPtr<IZrSession> session = GetSession())
        session->SetPublisher(nullptr);
    if (FSysCommandManager) {
        FSysCommandManager->UnRegisterCommands(this);
        FSysCommandManager.reset();
    }
    DropBossKey();
    // The window stops and joins its search before the index goes.
    FSmartInput.reset();
    FCommandIndex.reset();
    FBusReceiver.reset();
    FNimraStatus.reset();
    FProgressForm.reset();
    if (FCache) {
        FCache->Cache()->SetObject("vasko", nullptr);
        FComm = nullptr;
    }
    FMasterPageObjs.clear();
    FAutoEventAgent.reset();
    FDataManager.reset();
    FCommPool.reset();
    FCommand.reset();
    FMultiMonitors.reset();
    FPagr = nullptr;
    FConnectionManager.reset();
    // The session library's UnInit runs here, before the cache it may use goes.
    if (FAuthCenter)
        TZrAuthCenter::FreeInstance();
    FAuthCenter = nullptr;
    // The pinyin initials learnt in this run are kept for the next one.
    TZrPinYinCache::FreeInstance();
    FCache.reset();
    FConfiguration.reset();
    FTimers.reset();
    FMainTarget.reset();
    gInstance = nullptr;
}

void TZrMainControl::Log(const std::string& ALine) { frameLog(ALine); }

// --- login and environment --------------------------------------------------------

bool TZrMainControl::Login() {
    FThread.check();
    if (!FOptions.Arguments.empty() && asciiEqualNoCase(FOptions.Arguments[0], "/MultiMonitor")) {
        FIsMultiMonitor = true;
        FIsAutoLogin = true;
    }
    FAuthCenter = TZrAuthCenter::InitInstance(this, FOptions.Session);
    if (!FAuthCenter->IsValidInstance() && !FIsMultiMonitor) {
        shell::ShowPlainMessageBox("应用程序已经运行！");
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    try {
        ok = FAuthCenter->DoLogin(FIsAutoLogin) == lsSuccess;
    } catch (const std::exception& e) {
        Log(std::string("Session login raised: ") + e.what());
    }
    Log("Session登陆耗时:" + std::to_string(msSince(start)));
    if (ok)
        shell::WriteAppLogLine("Logged in: " + GetUserID());
    return ok;
}

void TZrMainControl::InitEnvironment() {
    FThread.check();
    ZrPtr<IZrSession> session = GetSession();
    // The session header through core's one builder, to the session's own
    // servers only (the host policy of the channel).
    if (session && FComm)
        ApplySessionToChannel(*FComm, session.get());
    // Links of the system's own pages may run commands; no others.
    core::SetHQCommandTrustedOrigins(shell::TrustedCommandOrigins(session.get()));

    FServerLocalDiff = shell::ServerLocalDiffAt(std::chrono::system_clock::now());

    const std::string prohibit = zrCacheGetText(GetCache().get(), "ProhibitCmd");
    FCommand->SetFileName(prohibit.empty() ? "ProhibitCmd.xml" : prohibit);

    // The shell's messages between the instances and from the guard.
    try {
        FBusReceiver = std::make_unique<shell::TZrBusReceiver>(shell::InstallationBus());
    } catch (const std::exception& e) {
        shell::WriteAppLogLine(std::string("The installation's bus is not open: ") + e.what());
    }

    LoadRootMenu();
    FLayout = TZrLayoutInfoReader::ReadLayoutInfo(GetUserID(), static_cast<int>(shell::Screens().size()));
    FCommPool->InitCommProperty();

    ZrPtr<IZrPrincipal> principal = GetPrincipal();
    FCommand->SetPrincipal(principal);
    FMultiMonitors->SetPrincipal(principal.get());
    FMonitorID = std::max(0, FMultiMonitors->MonitorID());
    FMultiMonitors->CloseCreatingMutex();

    FSysCommandManager = std::make_unique<TZrSysCommandManager>(this);
    FSysCommandManager->RegisterCommands(this);
    if (session)
        session->SetPublisher(FDataManager.get());
    FGuard = std::make_unique<shell::TZrGuardProgram>(shell::InstallationBus(), FOptions.BinFolder);
    FInited = true;
}

void TZrMainControl::LoadRootMenu() {
    ZrPtr<IZrPrincipal> p = GetPrincipal();
    const bool admin = p && p->IsAuthorized("F_BVIP_ADMIN");
    const bool fc = p && p->IsAuthorized("F_BVIP_FC");
    const char* name = admin && fc ? "menus_FCANDAdmin.dat"
                       : admin     ? "menus_Admin.dat"
                       : fc        ? "menus_FC.dat"
                                   : "menus.dat";
    // Menu items run commands: the user's copy or the installation's, never a pushed file.
    auto file = platform::paths::findTrustedEtcFile(name);
    if (!file)
        file = platform::paths::findTrustedEtcFile("menus.dat");
    ZrPtr<IZrUser> user = GetUser();
    if (file)
        FRootMenu = TMbMenuReader(user ? user->GetRole() : std::string(), file->string()).Read();
    if (!FRootMenu) {
        TMbMenuItem root;
        root.FNameCN = root.FNameEN = "ROOT";
        FRootMenu = std::make_unique<TMbMenu>(root);
    }
}

// --- master pages ---------------------------------------------------------------

TMasterForm* TZrMainControl::CreateMasterForm() {
    auto* form = new TMasterForm(*this);
    FMasterPageObjs.push_back(form);
    return form;
}

void TZrMainControl::InitMasterPages() {
    FThread.check();
    for (int i = 0; i < FLayout->MPCount(); ++i)
        CreateMasterPage(i);
}

void TZrMainControl::CreateMasterPage(int AIndex) {
    TZrMPInfoItem* item = FLayout->GetMPItem(AIndex);
    TMasterForm* form = CreateMasterForm();
    shell::PlaceLayoutMasterForm(*form, *FLayout, *item, shell::Screens());
    // Alone on its monitor, the form takes the user toolbar's saved state.
    const int monitorIndex = FLayout->GetMoniterIndexByMP(item);
    const TZrMonitorItem* monitor = monitorIndex < 0 ? nullptr : FLayout->GetMonitor(monitorIndex);
    if ((!monitor || monitor->MPCount() <= 1) && form->UIHeader && !form->UIHeader->UserToolBar()->ApplyProfile())
        form->UIHeader->RelayoutControls();
    form->show();
    SetActiveMasterPage(form);
    Log("RunInitCommand Begin");
    try {
        TZrParamInfo params;
        GetCommands()->DoCommand(900u, &params);
    } catch (const std::exception& e) {
        Log(std::string("RunInitCommand: ") + e.what());
    }
    Log("RunInitCommand End");
}

void TZrMainControl::NewMasterPage() {
    FThread.check();
    const bool first = FMasterPageObjs.empty();
    TMasterForm* form = CreateMasterForm();
    shell::PlaceNewMasterForm(*form, first, shell::Screens());
    form->show();
    SetActiveMasterPage(form);
}

void TZrMainControl::RemoveMasterForm(TMasterForm* AForm) {
    FThread.check();
    std::erase(FMasterPageObjs, AForm);
    std::erase(FHiddenByBossKey, AForm);
    if (FMasterPage == static_cast<IZrMasterPage*>(AForm))
        FMasterPage = FMasterPageObjs.empty() ? nullptr : FMasterPageObjs.front();
}

void TZrMainControl::SetActiveMasterPage(IZrMasterPage* Value) {
    FThread.check();
    if (!Value || Value == FMasterPage)
        return;
    FMasterPage = Value;
    ZrPtr<IZrUser> user = GetUser();
    const bool s3 = user && user->GetRole() == "S3";
    Value->SetVisualStates(s3 ? TZrVisualStates(vsMenu) : TZrVisualStates(vsMenu | vsStatusBar));
    FCommand->AddHistory(Value->GetMasterPageHandle());
    FCommand->AdjustCurrentHistory(Value->GetMasterPageHandle());
}

// --- the application proper ---------------------------------------------------------

void TZrMainControl::InitApplication() {
    FThread.check();
    ZrPtr<IZrCache> cache = GetCache();
    ZrPtr<IZrSession> session = GetSession();

    FBaseLog = std::make_unique<TZrBaseLog>();
    FBaseLog->SetUserId(GetUserID());
    FBaseLog->SetCommPool(GetCommPool());
    if (session) {
        FBaseLog->SetServerStartTime(session->GetLastUpdateTime());
        FBaseLog->SetSessionId(session->GetSessionID());
        FBaseLog->SetKey(session->GetKey());
    }
    cache->SetObject("IBaseLog", ZrPtr<IZrUnknown>(static_cast<IBaseLog*>(FBaseLog.get())));
    FBaseLog->Start();

    FFormHandler = std::make_unique<TZrFormHandler>();
    cache->SetObject("IFormHandler", ZrPtr<IZrUnknown>(static_cast<IFormHandler*>(FFormHandler.get())));
    FFrameworkEvent = std::make_unique<TZrFrameworkEvent>();
    cache->SetObject("IFrameworkEvent", ZrPtr<IZrUnknown>(static_cast<IFrameworkEvent*>(FFrameworkEvent.get())));

    // Market data: the interface library posts into the Qt loop from the
    // start; its timer and client threads may still post after the
    // application has gone, which the loop's gate drops.
    if (FOptions.SetTavroHostExecutor)
        FOptions.SetTavroHostExecutor(&core::QtLoopHostPost, nullptr);
    if (FOptions.CreateTavroData)
        FTavroHookup.CreateTavroHookup(FTavro, this, FOptions.CreateTavroData);
    // The quote layer chains its own handler in front of this one (GetOnLogin).
    if (FTavro)
        FTavro->SetOnLogin([](ITavro*) { shell::WriteAppLogLine("Market data: logged in"); });
    cache->SetObject("ITavro", FTavro ? ZrPtr<IZrUnknown>(static_cast<IZrUnknown*>(FTavro.get())) : nullptr);

    // Messaging; without its library the terminal runs without it.
    try {
        if (FOptions.CreateNimraClient)
            FNimraHookup.CreateNimraHookup(FNimraClient, this, FOptions.CreateNimraClient);
        else
            FNimraHookup.CreateNimraHookup(FNimraClient, this, FOptions.BinFolder);
    } catch (const std::exception& e) {
        shell::WriteAppLogLine(std::string("Messaging is not available: ") + e.what());
        FNimraClient = nullptr;
    }
    cache->SetObject("INimraClient",
                     FNimraClient ? ZrPtr<IZrUnknown>(static_cast<IZrUnknown*>(FNimraClient.get())) : nullptr);
    FNimraEventsBroadcast = zrMake<TZrNimraEventsBroadCastImpl>(FNimraClient);
    FNimraEventsBroadcast->RegisterNimraEvent([](TZrNimraEventFlag AFlag, void*) {
        if (AFlag == sefOnConnect || AFlag == sefOnAutoReConnected)
            shell::WriteAppLogLine("Messaging: connected");
        else if (AFlag == sefOnDisConnect)
            shell::WriteAppLogLine("Messaging: disconnected");
    });
    cache->SetObject("IZrNimraEventsBroadcast",
                     ZrPtr<IZrUnknown>(static_cast<IZrNimraEventsBroadcast*>(FNimraEventsBroadcast.get())));
    FNimraStatus = std::make_unique<TfrmNimraStatus>(FMainTarget->handle());
    FNimraStatus->SetContext(this);
    FNimraStatus->Attach();

    FAddIns = std::make_unique<TZrAddInManager>(
        this, FOptions.AddInLists ? *FOptions.AddInLists : shell::TZrStaticAddInLists::Load(frameLog),
        *FOptions.CompiledInAddIns);
    FAddIns->SetBinFolder(FOptions.BinFolder);
    FAddIns->SetProcessMessages([] { QCoreApplication::processEvents(); });
    FAddIns->OnBeginLoadAddIns = [this](void*) { DoBeginLoadAddIns(); };
    FAddIns->OnBeginLoadOneAddIn = [this](void*, PZrAddInRec r) { DoBeginLoadOneAddIn(r); };
    FAddIns->OnEndLoadAddIns = [this](void*) { DoEndLoadAddIns(); };
    if (FIsShutDown)
        return;

    FIsLoadingAddins = true;
    FAddIns->GetAddIns();
    FIsLoadingAddins = false;
    if (FIsShutDown) {
        // The shutdown came while the add-ins loaded: it ends here, with 1.
        SendGuardExitNotice();
        FExitCode = 1;
        CloseAllMasterForms();
        return;
    }

    if (FFrameworkEvent->OnAddinFinished())
        FFrameworkEvent->OnAddinFinished()(nullptr);
    FAutoEventAgent->FireStartupEvents();
    // The program and its libraries, add-ins included, are bound: their
    // relocation tables need not stay resident.
    platform::memory::releaseLoadTimeTables();

    for (int i = 0; i < FLayout->MPCount(); ++i) {
        const TZrMPInfoItem* item = FLayout->GetMPItem(i);
        ZrPtr<IZrMasterPage> page = GetMasterPage(item->_Index());
        if (!page)
            continue;
        if (auto* form = dynamic_cast<TMasterForm*>(page.get()))
            form->activateWindow();
        for (int c = 0; c < item->CmdCount(); ++c) {
            const TZrCmdItem* cmd = item->GetCmdItem(c);
            TZrParamInfo params;
            params.FParamList = cmd->FParams;
            FCommand->DoCommand(cmd->ID(), &params);
        }
    }
    if (!FMasterPageObjs.empty())
        FMasterPageObjs.front()->activateWindow();
    FAutoEventAgent->SetEnabled(true);

    FMultiMonitors->SetUserID(GetUserID());
    ZrPtr<IZrUser> user = GetUser();
    if (user && user->GetRole() == "S7") {
        const bool autoCreate = FOptions.Arguments.size() > 1 && asciiEqualNoCase(FOptions.Arguments[1], "/AutoCreate");
        if (autoCreate || !FIsAutoLogin || !FIsMultiMonitor)
            FMultiMonitors->AutoCreateMonitor();
    }
    FBaseLog->CommitFile();
    FBossKey = std::make_unique<TZrBossKey>([this] { SwitchHidden(); }, &shell::WriteAppLogLine);
    FBossKey->Grab(shell::BossKeyText(GetUserID()));
    FBossKeyService = std::make_unique<TZrBossKeyService>(FBossKey.get());
    FCache->Cache()->SetObject("IZrBossKeyService",
                               ZrPtr<IZrUnknown>(static_cast<IZrBossKeyService*>(FBossKeyService.get())));
    if (FOptions.OnRunning)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { FOptions.OnRunning(*this); }, Qt::QueuedConnection);
}

void TZrMainControl::ShowLoadProgress() {
    if (!FProgressForm) {
        FProgressForm = std::make_unique<TfrmLoadProgress>();
        if (const auto tips = platform::paths::findEtcFile("Tips.ini"))
            FProgressForm->LoadConfigFile(*tips);
        FProgressForm->SetOnDoWork([this] { FAddIns->EnumAddIns(this); });
        if (FMasterPage) {
            FProgressForm->move(FMasterPage->GetLeft() + (FMasterPage->GetWidth() - FProgressForm->width()) / 2,
                                FMasterPage->GetTop() + (FMasterPage->GetHeight() - FProgressForm->height()) / 2);
        }
    }
    // The work runs inside this modal call.
    if (!FProgressForm->isVisible())
        core::ui::ExecWatched(FProgressForm.get(), true);
}

void TZrMainControl::DoBeginLoadAddIns() { ShowLoadProgress(); }

void TZrMainControl::DoBeginLoadOneAddIn(TZrAddInRec* AAddIn) {
    const std::string description = AAddIn && AAddIn->FAddIn ? AAddIn->FAddIn->GetDescription() : std::string();
    ShowLoadProgress();
    FProgressForm->UpdateStaticText("插件 [" + description + "] 正在装入...");
}

void TZrMainControl::DoEndLoadAddIns() {
    FCommandIndex->SetCommands(GetCommands());
    // Built when the smart input or a security picker first searches.
    FCommandIndex->RecreateIndexOnFirstUse();
    FCommand->SetIsHotChange(true);
    if (FProgressForm) {
        FProgressForm->close();
        FProgressForm.reset();
    }
}

void TZrMainControl::StartGuardProgram(const std::string& AFormClassName) {
    if (FGuard && !FIsShutDown)
        FGuard->Start(AFormClassName, programFileName());
}

void TZrMainControl::SendGuardExitNotice() {
    if (FGuard)
        FGuard->SendExitNotice();
}

// --- the end ------------------------------------------------------------------------

void TZrMainControl::CloseAllMasterForms() {
    std::vector<TMasterForm*> forms = FMasterPageObjs;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->close();
}

void TZrMainControl::SwitchHidden() {
    if (FHiddenByBossKey.empty()) {
        for (TMasterForm* form : FMasterPageObjs)
            if (form->isVisible()) {
                FHiddenByBossKey.push_back(form);
                form->hide();
            }
        return;
    }
    for (TMasterForm* form : FMasterPageObjs)
        if (std::find(FHiddenByBossKey.begin(), FHiddenByBossKey.end(), form) != FHiddenByBossKey.end())
            form->show();
    FHiddenByBossKey.clear();
}

void TZrMainControl::Shutdown() {
    FThread.check();
    if (FIsShutDown)
        return;
    // Inside a nested event loop (a modal dialog's or a menu's, the window on
    // the stack of the code that runs it) freeing the pages would free that
    // window under its own loop: the modal windows and menus close, and the
    // shutdown comes back once their loops have returned (for a loop that
    // does not end, after two seconds all the same). The smart input runs a
    // loop of its own without being modal.
    const bool smartInputOpen = FSmartInput && FSmartInput->isVisible();
    if (!FIsLoadingAddins && QThread::currentThread()->loopLevel() > 1 &&
        (QApplication::activeModalWidget() || QApplication::activePopupWidget() || smartInputOpen) &&
        FShutdownDeferrals < 200) {
        ++FShutdownDeferrals;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (smartInputOpen)
            FSmartInput->reject();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible() && dialog->isModal())
                dialog->reject();
        QTimer::singleShot(10, QCoreApplication::instance(), [this] { Shutdown(); });
        return;
    }
    FIsShutDown = true;
    if (FAddIns)
        FAddIns->Shutdown();
    std::vector<TMasterForm*> forms = FMasterPageObjs;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->hide();
    // Inside the loading (a message handled between two add-ins) the
    // application proper finishes the shutdown once loading has stopped.
    if (FIsLoadingAddins)
        return;
    SendGuardExitNotice();
    CloseAllMasterForms();
}

void TZrMainControl::QuitMessageLoop() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code = FExitCode] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void TZrMainControl::DropBossKey() {
    if (FBossKeyService) {
        FBossKeyService->Detach();
        if (FCache && FCache->Cache())
            FCache->Cache()->SetObject("IZrBossKeyService", nullptr);
        FBossKeyService.reset();
    }
    FBossKey.reset();
}

void TZrMainControl::FinalizeApplication() {
    FThread.check();
    DropBossKey();
    FAutoEventAgent->SetEnabled(false);
    if (!FInited)
        return;
    FInited = false;
    ZrPtr<IZrCache> cache = GetCache();
    auto guarded = [this](const char* AStep, const std::function<void()>& AF) {
        try {
            AF();
        } catch (const std::exception& e) {
            shell::WriteAppLogLine(std::string("FinalizeApplication ") + AStep + ": " + e.what());
        }
    };
    FCommand->SetIsHotChange(false);
    if (FBaseLog)
        FBaseLog->SetIsExiting(true);
    FDataManager->SetOnReceivingData(nullptr);
    guarded("exit events", [this] { FAutoEventAgent->FireTerminateEvents(); });
    guarded("settings", [this] { FConfiguration->SaveEnvironmentSettings(); });
    guarded("pinyin", [this] {
        TZrPinYinCache* pinyin = TZrPinYinCache::CreateInstance();
        for (std::int32_t i = 0; i < FCommand->GetCount(); ++i)
            if (TZrCommand* c = FCommand->GetCommand(i))
                for (std::size_t a = 0; a < c->CommandAliases().size() && a < c->CommandAliasesPY().size(); ++a)
                    pinyin->AddPinYin(c->CommandAliases()[a], c->CommandAliasesPY()[a]);
    });
    if (FAddIns)
        FAddIns->FreeAddIns();
    FAddIns.reset();
    if (FBaseLog) {
        cache->SetObject("IBaseLog", nullptr);
        FBaseLog.reset();
    }
    if (FComm)
        FComm->CleanUp();
}

void TZrMainControl::FinalizeTavroAndNimra() {
    if (FNimraStatus)
        FNimraStatus->Detach();
    ZrPtr<IZrCache> cache = GetCache();
    if (FNimraEventsBroadcast) {
        FNimraEventsBroadcast->Detach();
        cache->SetObject("IZrNimraEventsBroadcast", nullptr);
        FNimraEventsBroadcast = nullptr;
    }
    FinalizeNimra();
    FinalizeTavro();
}

void TZrMainControl::FinalizeNimra() {
    GetCache()->SetObject("INimraClient", nullptr);
    FNimraHookup.FreeNimraClient(FNimraClient);
}

void TZrMainControl::FinalizeTavro() {
    GetCache()->SetObject("ITavro", nullptr);
    FTavroHookup.FinalizeTavroHookup(FTavro);
}

// --- IZrContext -----------------------------------------------------------------------

std::string TZrMainControl::GetCurrentZelmCode() { return FMasterPage ? FMasterPage->GetZelmCode() : std::string(); }
void TZrMainControl::SetCurrentZelmCode(const std::string& Value) {
    FThread.check();
    if (FMasterPage)
        FMasterPage->SetZelmCode(Value);
}
std::string TZrMainControl::GetCurrentSectorName() {
    return FMasterPage ? FMasterPage->GetSectorName() : std::string();
}
void TZrMainControl::SetCurrentSectorName(const std::string& Value) {
    FThread.check();
    if (FMasterPage)
        FMasterPage->SetSectorName(Value);
}
ZrHandle TZrMainControl::GetMasterPageHandle() { return FMasterPage ? FMasterPage->GetMasterPageHandle() : 0; }
ZrHandle TZrMainControl::GetApplicationHandle() { return reinterpret_cast<ZrHandle>(QCoreApplication::instance()); }
ZrPtr<IZrConfiguration> TZrMainControl::GetConfiguration() { return FConfiguration.get(); }
ZrPtr<IZrSession> TZrMainControl::GetSession() { return FAuthCenter ? FAuthCenter->Session() : nullptr; }
ZrPtr<IZrPublisher> TZrMainControl::GetPublisher() { return FDataManager.get(); }
ZrPtr<IZrCommPool> TZrMainControl::GetCommPool() { return FCommPool ? FCommPool->CommPool() : nullptr; }
ZrPtr<IZrCache> TZrMainControl::GetCache() { return FCache ? FCache->Cache() : nullptr; }
ZrPtr<IZrCommand> TZrMainControl::GetCommands() { return FCommand.get(); }
ZrPtr<IZrPage> TZrMainControl::GetPages() { return FMasterPage ? FMasterPage->GetPages() : nullptr; }
ZrPtr<IZrAutoEvent> TZrMainControl::GetEvents() { return FAutoEventAgent.get(); }
std::string TZrMainControl::GetCaption() {
    ZrPtr<IZrUser> user = GetUser();
    return shell::ApplicationCaption(FCaption, user ? user->GetRole() : std::string(), FMonitorID);
}
std::string TZrMainControl::GetUserID() {
    ZrPtr<IZrUser> user = GetUser();
    return user ? user->GetUserID() : std::string();
}
ZrPtr<IZrUser> TZrMainControl::GetUser() { return FAuthCenter ? FAuthCenter->User() : nullptr; }
ZrPtr<IZrPrincipal> TZrMainControl::GetPrincipal() { return FAuthCenter ? FAuthCenter->Principal() : nullptr; }
std::int32_t TZrMainControl::GetMasterPageCount() { return static_cast<std::int32_t>(FMasterPageObjs.size()); }
ZrPtr<IZrMasterPage> TZrMainControl::GetMasterPage(std::int32_t Index) {
    if (Index < 0 || Index >= GetMasterPageCount())
        return nullptr;
    return static_cast<IZrMasterPage*>(FMasterPageObjs[static_cast<std::size_t>(Index)]);
}
TDateTime TZrMainControl::GetServerDateTime() {
    return shell::ServerDateTimeAt(std::chrono::system_clock::now(), FConfiguration && FConfiguration->IsLocalTime());
}
void TZrMainControl::DoException(void*, const std::exception& E) {
    shell::WriteAppLogLine(std::string("Exception: ") + E.what());
    TfrmMessageBox::ShowErrorMessage(GetSession().get(), GetUser().get(), E.what(), GetPrincipal().get());
}
void TZrMainControl::SwitchLanguage() {
    FThread.check();
    shell::SwitchLanguage(*this);
}
void TZrMainControl::SetSystemKeyCommand(std::uint8_t AKey, std::uint32_t ACommandID, TShiftState AShift) {
    FThread.check();
    FSystemKeyCommands.Set(AKey, ACommandID, AShift);
}

// --- window services --------------------------------------------------------------

void TZrMainControl::DoSystemCall(ZrHandle, std::uint32_t AKey, TShiftState AStates) {
    FThread.check();
    shell::DoSystemCall(*this, FSystemKeyCommands, AKey, AStates);
}
void TZrMainControl::ExecuteBindingCommand(TZrCommand* ACommand) {
    FThread.check();
    shell::ExecuteBindingCommand(*this, ACommand);
}
void TZrMainControl::SetCaption(const std::string& Value) {
    FThread.check();
    FCaption = Value;
    shell::ApplyCaption(*this);
}
void TZrMainControl::ForceFlushAuditLog() {
    if (FBaseLog)
        FBaseLog->ForceFlushAuditLog();
}

void TZrMainControl::ProxySettingChanged(TZrConfigTypeSet ATypes) {
    if (!(ATypes & (1u << ctProxy)) || !FComm)
        return;
    // The program's HTTP channel follows the proxy setting.
    const TZrProxySetting p = FConfiguration->GetProxySetting();
    core::TProxyInfo info = FComm->GetProxyInfo();
    info.FProxyType = p.FEnabled ? (p.FProxyType == ptHttp ? 3 : 2) : 1;
    info.FProxyServer = p.FProxyServerAddress;
    info.FProxyPort = p.FProxyServerPort;
    info.FProxyUserName = p.FDomain.empty() ? p.FUserName : p.FDomain + "\\" + p.FUserName;
    info.FProxyUserPass = p.FPassword;
    FComm->SetProxyInfo(info);
}

// --- command manager and system commands ------------------------------------------

IBaseLog* TZrMainControl::GetAuditLog() { return FBaseLog.get(); }
void TZrMainControl::SetMasterPageCommandState(TZrCommand* ACommand) {
    FThread.check();
    for (TMasterForm* form : FMasterPageObjs)
        form->DoCommandStateChange(ACommand);
}

shell::IZrSmartInputWindow* TZrMainControl::SmartInput() {
    // None once the index has gone (events that arrive while the object is
    // being freed).
    if (FSmartInput || !FCommandIndex)
        return FSmartInput.get();
    TfrmCommand::TOptions options;
    options.Hooks.IsAuthorized = [this](const std::string& AFunctionID) {
        ZrPtr<IZrPrincipal> principal = GetPrincipal();
        return principal && principal->IsAuthorized(AFunctionID);
    };
    options.Hooks.CategoryOf = [this](const std::string& ACode) -> std::optional<TZrBaseSectorCategory> {
        ZrPtr<IZrCache> cache = GetCache();
        if (!cache)
            return std::nullopt;
        ZrPtr<IZrSecurity> security;
        try {
            security = cache->GetSecurity(ACode);
        } catch (const std::exception&) {
            // A code the cache cannot resolve is no security.
        }
        if (!security)
            return std::nullopt;
        return TZrSectorTools::GetSectorCatetoryFromBaseSecurity(security.get());
    };
    options.UserRole = [this] {
        ZrPtr<IZrUser> user = GetUser();
        return user ? user->GetRole() : std::string();
    };
    options.CompanyImage = fs::path(tools::GetResPath()) / "CommanyImage.jpg";
    FSmartInput = std::make_unique<TfrmCommand>(*FCommandIndex, FMainTarget->handle(), std::move(options));
    return FSmartInput.get();
}

void TZrMainControl::ChangeIndex(TZrIndexAction AAction, TZrCommand* ACommand) {
    FThread.check();
    FCommandIndex->ChangeIndex(AAction, ACommand);
}

ZrPtr<IZrPagr> TZrMainControl::GetPagr() { return ZrPtr<IZrPagr>(FPagr.get()); }

void TZrMainControl::ShowErrorMessage(const std::string& AMessage) {
    FThread.check();
    TfrmMessageBox::ShowErrorMessage(GetSession().get(), GetUser().get(), AMessage, GetPrincipal().get());
}

void TZrMainControl::ShowAbout() {
    FThread.check();
    core::ui::ExecWatched(TfrmAbout::Create(nullptr, this));
}

void TZrMainControl::ShowServersInfo(IZrSession* ASession) {
    FThread.check();
    auto* dialog = new TfrmServersInfo;
    dialog->SetSession(ASession);
    core::ui::ExecWatched(dialog);
}

void TZrMainControl::ShowUserFunctions(IZrPrincipal* APrincipal) {
    FThread.check();
    QWidget* owner = nullptr;
    if (ZrPtr<IZrMasterPage> page = GetActiveMasterPage())
        owner = dynamic_cast<QWidget*>(page.get());
    auto* dialog = new TfrmUserFunctions(owner);
    dialog->SetPrincipal(APrincipal);
    core::ui::ExecWatched(dialog);
}

void TZrMainControl::SwitchFullScreen() {
    FThread.check();
    shell::SwitchFullScreen(*this);
}

void TZrMainControl::ShowNimraStatus() {
    if (FNimraStatus && !FNimraStatus->isVisible())
        FNimraStatus->show();
}

void TZrMainControl::ShowLayoutDesigner(IZrMasterPage* AMasterPage, const std::string& AUserID) {
    FThread.check();
    core::ui::ExecWatched(
        new TfrmLayoutDesigner(nullptr, AMasterPage, AUserID, static_cast<int>(QGuiApplication::screens().size())));
}

void TZrMainControl::PostSwitchLanguage(const std::string& ALocale) {
    shell::PostShellMessage(shell::TZrShellMsg::SwitchLanguage, ALocale == "CHS" ? 1 : 0);
}

void TZrMainControl::RunTool(const std::string& AProgram) {
    FThread.check();
    std::vector<std::string> argv = shell::ToolCommandLine(AProgram);
    if (argv.empty())
        return;
    const std::string program = findInPath(argv.front());
    argv.erase(argv.begin());
    // A tool that is not installed is not reported to the user.
    if (program.empty() || !shell::SpawnDetached(program, argv))
        shell::WriteAppLogLine("The tool \"" + AProgram + "\" could not be started");
}

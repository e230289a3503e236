#pragma once

// TZrMainControl: the one application object of Tarsk. It implements the
// context every add-in, page and command receives, owns the shared services
// (configuration, shared cache, HTTP channel "vasko", communication pool,
// data manager, command manager, auto events, add-ins, audit log, market data
// and messaging, layout and menu tree), drives the start-up (login,
// environment, master pages), starts the application proper when the first
// master form asks, and finalises and frees everything at the end. Main
// thread only; the main block makes one and frees it.

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/auth/ZrAuthImpl.h"
#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/uCommandManager.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "shell/uZrNimraHelper.h"
#include "shell/uZrSysCommands.h"
#include "shell/uZrTavroHelper.h"
#include "shell/ui/uMasterFormHost.h"
#include "shell/ui/uMultiMonitorsHelper.h"
#include "shell/ui/uWindowServices.h"

class QObject;
class TZrBossKey;
class TfrmLoadProgress;
class TfrmNimraStatus;
class TMbMenu;
class TZrAddInManager;
struct TZrAddInRec;
class TZrAutoEventAgent;
class TZrBaseLog;
class TZrCacheImpl;
class TZrCommandIndexManager;
class TZrConnectionManager;
class TZrPagr;
class TfrmCommand;
class TZrCommPoolImpl;
class TZrConfiguration;
class TZrDataManager;
class TZrFormHandler;
class TZrFrameworkEvent;
class TZrLayoutInfo;
class TZrNimraEventsBroadCastImpl;
class TZrSysCommandManager;
namespace core {
class TGlobeCommIntfC;
}
namespace platform {
class MsgTarget;
class TimerQueue;
}  // namespace platform
namespace shell {
class TZrBusReceiver;
}
class TZrMainControl;

namespace shell {

// What the application object is made of beyond its own code: the session
// library, the market-data and messaging libraries, where the installation's
// programs lie, and how the instances meet. The program passes the real
// ones; tests put doubles in.
struct TZrMainControlOptions {
    // The command line after the program's name.
    std::vector<std::string> Arguments;
    TZrSessionExports Session;
    // Opens the market-data object of the data mode; null, or a null result,
    // leaves the terminal without market data.
    std::function<ZrPtr<ITavro>()> CreateTavroData;
    // Gives the market-data interface library its way into the main loop.
    std::function<void(platform::HostPostFn, void*)> SetTavroHostExecutor;
    // Creates the messaging client; null loads libNimraClient.so from the
    // program's folder (a missing library leaves the terminal without
    // messaging).
    TCreateBaseNimraClient CreateNimraClient;
    // The program's folder (libraries, the guard program).
    std::filesystem::path BinFolder;
    // The add-in lists (Base/StaticAddin.ini when not given).
    std::optional<TZrStaticAddInLists> AddInLists;
    const TZrCompiledInAddIns* CompiledInAddIns = nullptr;
    TZrMultiMonitorSettings MultiMonitor;
    // Called once the application proper runs (add-ins loaded, layout
    // commands run), from the message loop.
    std::function<void(TZrMainControl&)> OnRunning;
};

// The program's file version (the build-written note of the running program).
std::string ProgramFileVersion();

// The servers' clock: UTC+8, whatever the machine's zone and its daylight
// saving; the machine's own clock when the local-time switch is on.
TDateTime ServerDateTimeAt(std::chrono::system_clock::time_point ANow, bool AIsLocalTime);
// Days from the servers' clock to the machine's (local minus server) at ANow,
// with the machine's current offset from UTC.
double ServerLocalDiffAt(std::chrono::system_clock::time_point ANow);

// The desktop program a tool command starts ("excel.exe" and the other
// names of the system commands): the argument vector from section "TOOLS"
// of global.ini (keys "Spreadsheet", "Document", "Calculator", "Text"), or
// the default; empty for an unknown tool.
std::vector<std::string> ToolCommandLine(const std::string& ATool);

// The origins whose pages may run terminal commands: the session's servers
// ("https://host[:port]" for each, an address without a scheme taken as
// https and http).
std::vector<std::string> TrustedCommandOrigins(IZrSession* ASession);

}  // namespace shell

class TZrMainControl : public TZrInterfacedObject,
                       public IZrContext,
                       public shell::IZrMainControlHost,
                       public shell::IZrCommandManagerHost,
                       public shell::IZrSysCommandHost {
public:
    explicit TZrMainControl(shell::TZrMainControlOptions AOptions);
    ~TZrMainControl() override;
    TZrMainControl(const TZrMainControl&) = delete;
    TZrMainControl& operator=(const TZrMainControl&) = delete;

    // The process's application object while it lives (null before and after).
    static TZrMainControl* Instance();

    // --- start-up ------------------------------------------------------------
    // True when the user is logged in. A second start of an installation
    // (without "/MultiMonitor") shows "应用程序已经运行！" and answers false.
    bool Login();
    // Session header, server offset, prohibited commands, menu tree, layout,
    // communication pool, monitor id, system commands. Raises what the menu
    // reader raises (a menu file made for another role).
    void InitEnvironment();
    // One master form per master page of the layout, in layout order.
    void InitMasterPages();
    // The exit code the message loop ends with.
    int ExitCode() const { return FExitCode; }

    // --- IZrContext ------------------------------------------------------------
    std::string GetCurrentZelmCode() override;
    void SetCurrentZelmCode(const std::string& Value) override;
    std::string GetCurrentSectorName() override;
    void SetCurrentSectorName(const std::string& Value) override;
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override { return FMasterPage; }
    ZrHandle GetMasterPageHandle() override;
    ZrHandle GetApplicationHandle() override;
    ZrPtr<IZrConfiguration> GetConfiguration() override;
    ZrPtr<IZrSession> GetSession() override;
    ZrPtr<IZrPublisher> GetPublisher() override;
    ZrPtr<IZrCommPool> GetCommPool() override;
    ZrPtr<IZrCache> GetCache() override;
    ZrPtr<IZrCommand> GetCommands() override;
    ZrPtr<IZrPage> GetPages() override;
    ZrPtr<IZrAutoEvent> GetEvents() override;
    ZrPtr<IZrPagr> GetPagr() override;
    std::string GetCaption() override;
    std::string GetUserID() override;
    ZrPtr<IZrUser> GetUser() override;
    ZrPtr<IZrPrincipal> GetPrincipal() override;
    std::int32_t GetMasterPageCount() override;
    ZrPtr<IZrMasterPage> GetMasterPage(std::int32_t Index) override;
    bool GetIsDisableSmartInput() override { return FIsDisableSmartInput; }
    TDateTime GetServerDateTime() override;
    void SetIsDisableSmartInput(bool Value) override { FIsDisableSmartInput = Value; }
    void DoException(void* Sender, const std::exception& E) override;
    void SwitchLanguage() override;
    void SetSystemKeyCommand(std::uint8_t AKey, std::uint32_t ACommandID, TShiftState AShift) override;
    std::int32_t GetMonitorID() override { return FMonitorID; }

    // --- IZrMainControlHost ----------------------------------------------------
    IZrContext* Context() override { return this; }
    void InitApplication() override;
    void FinalizeApplication() override;
    void FinalizeTavroAndNimra() override;
    void Shutdown() override;
    bool IsShutDown() override { return FIsShutDown; }
    bool IsAutoLogin() override { return FIsAutoLogin; }
    bool IsLoadingAddins() override { return FIsLoadingAddins; }
    void StartGuardProgram(const std::string& AFormClassName) override;
    void QuitMessageLoop() override;
    std::vector<TMasterForm*> MasterPageObjs() override { return FMasterPageObjs; }
    void RemoveMasterForm(TMasterForm* AForm) override;
    void SetActiveMasterPage(IZrMasterPage* Value) override;
    void NewMasterPage() override;
    void DoSystemCall(ZrHandle AHWND, std::uint32_t AKey, TShiftState AStates) override;
    void ExecuteBindingCommand(TZrCommand* ACommand) override;
    void SetCaption(const std::string& Value) override;
    TZrLayoutInfo* Layout() override { return FLayout.get(); }
    TMbMenu* RootMenu() override { return FRootMenu.get(); }
    std::int32_t MonitorID() override { return FMonitorID; }
    TZrMultiMonitorsHelper& MultiMonitors() override { return *FMultiMonitors; }
    void ForceFlushAuditLog() override;
    // The smart-input window, made at the first use.
    shell::IZrSmartInputWindow* SmartInput() override;

    // --- IZrCommandManagerHost -------------------------------------------------
    IBaseLog* GetAuditLog() override;
    void SetMasterPageCommandState(TZrCommand* ACommand) override;
    void ShowErrorMessage(const std::string& AMessage) override;
    void ChangeIndex(TZrIndexAction AAction, TZrCommand* ACommand) override;

    // --- IZrSysCommandHost -------------------------------------------------------
    void ShowAbout() override;
    void ShowServersInfo(IZrSession* ASession) override;
    void ShowUserFunctions(IZrPrincipal* APrincipal) override;
    void SwitchFullScreen() override;
    void ShowNimraStatus() override;
    void ShowLayoutDesigner(IZrMasterPage* AMasterPage, const std::string& AUserID) override;
    void PostSwitchLanguage(const std::string& ALocale) override;
    void RunTool(const std::string& AProgram) override;

    // --- the shell's own units -------------------------------------------------
    bool IsMultiMonitor() const { return FIsMultiMonitor; }
    bool Inited() const { return FInited; }
    TZrAddInManager* AddIns() const { return FAddIns.get(); }
    TZrDataManager* DataManager() const { return FDataManager.get(); }
    TZrBaseLog* BaseLog() const { return FBaseLog.get(); }
    TZrFormHandler* FormHandler() const { return FFormHandler.get(); }
    TZrConfiguration* Config() const { return FConfiguration.get(); }
    TZrCommandManager* CommandManager() const { return FCommand.get(); }
    core::TGlobeCommIntfC* Comm() const { return FComm.get(); }
    double ServerLocalDiff() const { return FServerLocalDiff; }
    ITavro* Tavro() const { return FTavro.get(); }
    IBaseNimraClient* NimraClient() const { return FNimraClient.get(); }
    TfrmLoadProgress* ProgressForm() const { return FProgressForm.get(); }
    shell::TZrGuardProgram* Guard() const { return FGuard.get(); }
    TZrCommandIndexManager* CommandIndex() const { return FCommandIndex.get(); }
    // Runs the message target's waiting messages (tests).
    platform::MsgTarget& MainTarget() const { return *FMainTarget; }

private:
    // Unregisters the hot-key service and releases the grab.
    void DropBossKey();
    void LoadRootMenu();
    TMasterForm* CreateMasterForm();
    void CreateMasterPage(int AIndex);
    void ShowLoadProgress();
    void DoBeginLoadAddIns();
    void DoBeginLoadOneAddIn(TZrAddInRec* AAddIn);
    void DoEndLoadAddIns();
    void FinalizeTavro();
    void FinalizeNimra();
    void ProxySettingChanged(TZrConfigTypeSet ATypes);
    void SendGuardExitNotice();
    void CloseAllMasterForms();
    // The boss key: hides every master form, or shows them again.
    void SwitchHidden();
    void Log(const std::string& ALine);

    shell::TZrMainControlOptions FOptions;
    std::unique_ptr<platform::MsgTarget> FMainTarget;
    std::unique_ptr<platform::TimerQueue> FTimers;
    std::unique_ptr<TZrCacheImpl> FCache;
    ZrPtr<core::TGlobeCommIntfC> FComm;
    std::unique_ptr<TZrConfiguration> FConfiguration;
    std::unique_ptr<TZrCommPoolImpl> FCommPool;
    std::unique_ptr<TZrDataManager> FDataManager;
    std::unique_ptr<TZrCommandManager> FCommand;
    // Before the smart-input window, which searches it, so it outlives it.
    std::unique_ptr<TZrCommandIndexManager> FCommandIndex;
    std::unique_ptr<TfrmCommand> FSmartInput;
    std::unique_ptr<TZrConnectionManager> FConnectionManager;
    ZrPtr<TZrPagr> FPagr;
    std::unique_ptr<TZrAutoEventAgent> FAutoEventAgent;
    std::unique_ptr<TZrMultiMonitorsHelper> FMultiMonitors;
    TZrAuthCenter* FAuthCenter = nullptr;
    std::unique_ptr<TZrSysCommandManager> FSysCommandManager;
    std::unique_ptr<shell::TZrBusReceiver> FBusReceiver;
    std::unique_ptr<TZrLayoutInfo> FLayout;
    std::unique_ptr<TMbMenu> FRootMenu;
    std::unique_ptr<TZrBaseLog> FBaseLog;
    std::unique_ptr<TZrFormHandler> FFormHandler;
    std::unique_ptr<TZrFrameworkEvent> FFrameworkEvent;
    shell::TZrTavroHookup FTavroHookup;
    ZrPtr<ITavro> FTavro;
    shell::TZrNimraHookup FNimraHookup;
    ZrPtr<IBaseNimraClient> FNimraClient;
    ZrPtr<TZrNimraEventsBroadCastImpl> FNimraEventsBroadcast;
    std::unique_ptr<TfrmNimraStatus> FNimraStatus;
    std::unique_ptr<TZrAddInManager> FAddIns;
    std::unique_ptr<TfrmLoadProgress> FProgressForm;
    std::unique_ptr<shell::TZrGuardProgram> FGuard;
    std::unique_ptr<TZrBossKey> FBossKey;
    // The boss key as the personal settings reach it (cache
    // "IZrBossKeyService"); detached before the key goes.
    // Not reference counted: owned here and withdrawn from the cache before
    // it goes (DropBossKey).
    std::unique_ptr<class TZrBossKeyService> FBossKeyService;
    std::vector<TMasterForm*> FHiddenByBossKey;
    shell::TZrSystemKeyCommands FSystemKeyCommands;

    std::vector<TMasterForm*> FMasterPageObjs;
    IZrMasterPage* FMasterPage = nullptr;
    std::string FCaption;
    double FServerLocalDiff = 0;
    std::int32_t FMonitorID = 0;
    int FExitCode = 0;
    bool FInited = false;
    bool FIsAutoLogin = false;
    bool FIsShutDown = false;
    int FShutdownDeferrals = 0;  // of a shutdown asked inside a nested event loop
    bool FIsDisableSmartInput = false;
    bool FIsMultiMonitor = false;
    bool FIsLoadingAddins = false;
    bool FApplicationFinalized = false;
    platform::ThreadAffinity FThread;
};

namespace shell {

// The main block: makes the application object, logs in, sets up the
// environment, opens the master pages and runs the message loop; frees the
// application object at the end. Returns the process's exit code: the loop's,
// 0 after a refused or failed login, and 2 when start-up raised (logged, one
// line on stderr, the guard told to exit).
int RunMainBlock(TZrMainControlOptions AOptions);

}  // namespace shell

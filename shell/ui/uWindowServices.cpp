#include "shell/ui/uWindowServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/layout/ZrMacroHelper.h"
#include "platform/ipc/Bus.h"
#include "platform/text/Text.h"
#include "shell/uZrFormHandler.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMasterForm.h"
#include "shell/ui/uMultiMonitorsHelper.h"
#include "shell/ui/uPageManager.h"

namespace fs = std::filesystem;

namespace shell {
namespace {

constexpr const char* kProductTitle = "Tarsk V2012";
constexpr const char* kDefaultCaption = "Zelm资讯";
constexpr const char* kAlertWindowName = "短线精灵";

TZrRect RectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

// --- Caption ---------------------------------------------------------------

std::string EditionTitle(const std::string& ARole) {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"S2", "Tarsk 专业版 V2012"}, {"S3", "Tarsk 机构版 V2012"}, {"S5", "Tarsk 基金版 V2012"},
        {"S6", "Tarsk 债券版 V2012"}, {"S7", "Tarsk 多屏版 V2012"}, {"S9", "Tarsk 港股版 V2012"},
    };
    for (const auto& [role, title] : kTitles)
        if (ARole == role)
            return title;
    return {};
}

std::string ApplicationCaption(const std::string& ACaption, const std::string& ARole, std::int32_t AMonitorID) {
    if (!ACaption.empty())
        return ACaption;
    if (ARole == "S")
        return kProductTitle;
    if (ARole == "S7")
        return std::string(1, 'M').append(std::to_string(AMonitorID + 1)).append("-").append(EditionTitle(ARole));
    const std::string edition = EditionTitle(ARole);
    return edition.empty() ? kDefaultCaption : edition;
}

std::string MasterFormCaption(const std::string& AApplicationCaption, int ANumber) {
    if (ANumber == 1)
        return AApplicationCaption;
    return AApplicationCaption + " [窗口 " + std::to_string(ANumber) + "]";
}

void ApplyCaption(IZrMainControlHost& AHost) {
    for (TMasterForm* form : AHost.MasterPageObjs())
        form->UpdateCaption();
}

// --- Language and full screen ---------------------------------------------

void SwitchLanguage(IZrMainControlHost& AHost) {
    for (TMasterForm* form : AHost.MasterPageObjs()) {
        form->SwitchLanguage();
        TZrPageManager* pages = form->PageManager();
        if (!pages)
            continue;
        ZrPtr<IZrChildPage> active = pages->GetActivePage();
        for (std::int32_t i = 0; i < pages->GetCount(); ++i) {
            ZrPtr<IZrChildPage> page = pages->GetPage(i);
            if (!page)
                continue;
            if (page == active)
                form->RefreshPageToolCaptions(page.get());
            page->SwitchLanguage();
        }
    }
}

void SwitchFullScreen(IZrMainControlHost& AHost) {
    ZrPtr<IZrConfiguration> config = AHost.Context()->GetConfiguration();
    if (!config)
        return;
    const bool full = !config->GetIsFullScreen();
    config->SetIsFullScreen(full);
    for (TMasterForm* form : AHost.MasterPageObjs())
        form->ApplyFullScreen(full);
}

// --- Security binding ------------------------------------------------------

void ExecuteBindingCommand(IZrMainControlHost& AHost, TZrCommand* ACommand) {
    TZrLayoutInfo* layout = AHost.Layout();
    IZrContext* ctx = AHost.Context();
    if (!ACommand || !layout || layout->MPBindInfo.empty())
        return;
    ZrPtr<IZrMasterPage> active = ctx->GetActiveMasterPage();
    if (!active || !platform::text::asciiEqualNoCase(ACommand->CommandName(), ctx->GetCurrentZelmCode()))
        return;
    if (ctx->GetMasterPage(layout->MPBindInfo[0]) != active)
        return;
    const std::string code = ACommand->CommandName();
    for (std::size_t i = 1; i < layout->MPBindInfo.size(); ++i) {
        ZrPtr<IZrMasterPage> bound = ctx->GetMasterPage(layout->MPBindInfo[i]);
        ZrPtr<IZrPage> pages = bound ? bound->GetPages() : nullptr;
        if (ZrPtr<IZrChildPage> page = pages ? pages->GetActivePage() : nullptr)
            page->DoSecurityCommand(code);
    }
}

// --- System keys ------------------------------------------------------------

TZrSystemKeyCommands::TZrSystemKeyCommands() { Set(VK_F1 + 10, 106, ssCtrl); }

void TZrSystemKeyCommands::Set(std::uint32_t AKey, std::uint32_t ACommandID, TShiftState AShift) {
    FThread.check();
    const int slot = SystemKeyShiftSlot(AShift);
    if (AKey < VK_F1 || AKey > VK_F12 || slot < 0)
        return;
    FCommands[AKey - VK_F1][static_cast<std::size_t>(slot)] = ACommandID;
}

bool TZrSystemKeyCommands::Find(std::uint32_t AKey, TShiftState AShift, std::uint32_t& ACommandID) const {
    FThread.check();
    const int slot = SystemKeyShiftSlot(AShift);
    if (AKey < VK_F1 || AKey > VK_F12 || slot < 0)
        return false;
    ACommandID = FCommands[AKey - VK_F1][static_cast<std::size_t>(slot)];
    return true;
}

void DoSystemCall(IZrMainControlHost& AHost, const TZrSystemKeyCommands& AKeys, std::uint32_t AKey,
                  TShiftState AStates) {
    std::uint32_t id = 0;
    if (!AKeys.Find(AKey, AStates, id))
        return;
    ZrPtr<IZrMasterPage> master = AHost.Context()->GetActiveMasterPage();
    ZrPtr<IZrCommand> commands = master ? master->GetCommands() : nullptr;
    if (!commands)
        return;
    TZrParamInfo params;
    commands->DoCommand(id, &params);
}

// --- Monitors ----------------------------------------------------------------

std::vector<TZrScreen> Screens() {
    std::vector<TZrScreen> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out.push_back({RectOf(primary->geometry()), RectOf(primary->availableGeometry())});
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            out.push_back({RectOf(s->geometry()), RectOf(s->availableGeometry())});
    return out;
}

int ScreenOfMonitorIndex(int AMonitorIndex, int AScreenCount) {
    return AMonitorIndex >= 0 && AMonitorIndex < AScreenCount ? AMonitorIndex : 0;
}

TZrRect TiledBounds(const TZrRect& AWorkArea, int AN, int AP) {
    const int n = AN < 2 ? 2 : AN + (AN % 2);
    const int width = AWorkArea.Width / 2;
    const int height = AWorkArea.Height / (n / 2);
    return {AWorkArea.Left + width * (AP % 2), AWorkArea.Top + height * (AP / 2), width, height};
}

void PlaceLayoutMasterForm(TMasterForm& AForm, const TZrLayoutInfo& ALayout, const TZrMPInfoItem& AItem,
                           const std::vector<TZrScreen>& AScreens) {
    if (AScreens.empty())
        return;
    const int index = ALayout.GetMoniterIndexByMP(&AItem);
    const TZrMonitorItem* monitor = index < 0 ? nullptr : ALayout.GetMonitor(index);
    const int n = monitor ? monitor->MPCount() : 1;
    if (n <= 1)
        return;
    const TZrScreen& screen =
        AScreens[static_cast<std::size_t>(ScreenOfMonitorIndex(index, static_cast<int>(AScreens.size())))];
    const TZrRect r = TiledBounds(screen.WorkArea, n, monitor->IndexOfMP(&AItem));
    AForm.setWindowState(Qt::WindowNoState);
    AForm.move(r.Left, r.Top);
    AForm.resize(r.Width, r.Height);
}

void PlaceNewMasterForm(TMasterForm& AForm, bool AIsFirstForm, const std::vector<TZrScreen>& AScreens) {
    if (AScreens.empty())
        return;
    const TZrScreen& screen = AIsFirstForm || AScreens.size() == 1 ? AScreens[0] : AScreens[1];
    AForm.move(screen.Bounds.Left, screen.Bounds.Top);
}

// --- Short-term alert window ----------------------------------------------

void PostAlertWindowState(IFormHandler* AFormHandler, bool AMinimized) {
    auto* handler = dynamic_cast<TZrFormHandler*>(AFormHandler);
    const ZrHandle window = handler ? handler->GetFormHandle(kAlertWindowName) : 0;
    if (!window)
        return;
    platform::ipc::BusMessage m;
    m.name = AMinimized ? WM_KMM_APP_MINIMIZE : WM_KMM_APP_MAXIMIZE;
    PostShellMessage(std::move(m), reinterpret_cast<QWidget*>(window));
}

// --- Guard program ---------------------------------------------------------

TZrGuardProgram::TZrGuardProgram(std::string ABus, fs::path ABinDir)
    : FBus(std::move(ABus)), FBinDir(std::move(ABinDir)) {}

std::vector<std::string> TZrGuardProgram::Arguments(std::int64_t APid, const std::string& AFormClassName,
                                                    const std::string& AProgramFileName) {
    const std::string a = std::to_string(APid);
    const std::string b = platform::text::asciiUpper(AFormClassName);
    const std::string c = platform::text::asciiUpper(fs::path(AProgramFileName).filename().string());
    std::string d;
    for (const std::string* s : {&a, &AFormClassName, &c})
        if (!s->empty())
            d += s->front();
    return {a, b, c, d};
}

bool TZrGuardProgram::Start(const std::string& AFormClassName, const std::string& AProgramFileName) {
    FThread.check();
    const std::vector<std::string> args = Arguments(::getpid(), AFormClassName, AProgramFileName);
    FExitMessage = WM_KRM_EXIT_ + args[2];
    const fs::path guard = FBinDir / "Korguard";
    std::error_code ec;
    FStarted = fs::is_regular_file(guard, ec) && SpawnDetached(guard.string(), args);
    return FStarted;
}

void TZrGuardProgram::SendExitNotice() {
    FThread.check();
    if (!FStarted)
        return;
    platform::ipc::BusMessage m;
    m.name = FExitMessage;
    try {
        platform::ipc::broadcast(FBus, m);
    } catch (const platform::ipc::IpcError& e) {
        WriteAppLogLine(std::string("Guard: exit notice not sent: ") + e.what());
    }
}

}  // namespace shell

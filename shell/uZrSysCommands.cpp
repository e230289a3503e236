#include "shell/uZrSysCommands.h"

#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "platform/text/Text.h"

using platform::text::asciiEqualNoCase;

namespace shell {
namespace {

constexpr const char* kExitText = "退出应用程序";

bool localeIsChinese(IZrContext* ctx) {
    ZrPtr<IZrConfiguration> cfg = ctx ? ctx->GetConfiguration() : nullptr;
    return cfg && asciiEqualNoCase(cfg->GetLocale(), "CHS");
}

void doExit(TZrSysCommand& c) {
    IZrContext* ctx = c.Context();
    if (!ctx)
        return;
    for (std::int32_t i = ctx->GetMasterPageCount() - 1; i >= 0; --i)
        if (ZrPtr<IZrMasterPage> mp = ctx->GetMasterPage(i))
            mp->Close();
}
void doAbout(TZrSysCommand& c) { c.Host()->ShowAbout(); }
void doServersInfo(TZrSysCommand& c) {
    ZrPtr<IZrSession> s = c.Context() ? c.Context()->GetSession() : nullptr;
    c.Host()->ShowServersInfo(s.get());
}
void doFunctionsInfo(TZrSysCommand& c) {
    ZrPtr<IZrPrincipal> p = c.Context() ? c.Context()->GetPrincipal() : nullptr;
    c.Host()->ShowUserFunctions(p.get());
}
void doFullScreen(TZrSysCommand& c) { c.Host()->SwitchFullScreen(); }
void doNimraStatus(TZrSysCommand& c) { c.Host()->ShowNimraStatus(); }
void setup(TZrSysCommand& c, TZrConfigType t) {
    if (ZrPtr<IZrConfiguration> cfg = c.Context() ? c.Context()->GetConfiguration() : nullptr)
        cfg->SetupConfig(static_cast<TZrConfigTypeSet>(1u << t));
}
void doProxy(TZrSysCommand& c) { setup(c, ctProxy); }
void doUpgrade(TZrSysCommand& c) { setup(c, ctUpgrade); }
void doStyle(TZrSysCommand& c) { setup(c, ctStyle); }
void doLayout(TZrSysCommand& c) {
    IZrContext* ctx = c.Context();
    if (!ctx)
        return;
    ZrPtr<IZrMasterPage> mp = ctx->GetActiveMasterPage();
    c.Host()->ShowLayoutDesigner(mp.get(), ctx->GetUserID());
}
// Chinese switches to English and any other locale to Chinese.
void doSwitchLang(TZrSysCommand& c) { c.Host()->PostSwitchLanguage(localeIsChinese(c.Context()) ? "ENU" : "CHS"); }
void doExcel(TZrSysCommand& c) { c.Host()->RunTool("excel.exe"); }
void doWord(TZrSysCommand& c) { c.Host()->RunTool("winword.exe"); }
void doCalc(TZrSysCommand& c) { c.Host()->RunTool("calc.exe"); }
void doNotepad(TZrSysCommand& c) { c.Host()->RunTool("notepad.exe"); }

struct Def {
    std::uint32_t id;
    const char* name;
    const char* right;
    const char* desc;
    bool smartInput;
    TZrSysCommand::Action action;
};

// In registration order.
const Def kCommands[] = {
    {101, "EXIT", "", kExitText, true, doExit},
    {102, "ABOUT", "", "关于", true, doAbout},
    {500, "SERVERSINFO", "", "服务器地址信息", true, doServersInfo},
    {501, "FUNCTIONSINFO", "", "模块授权信息", false, doFunctionsInfo},
    {106, "FULLSCREEN", "F_BASE", "切换全盘显示", false, doFullScreen},
    {512, "NIMRASTATUS", "F_BASE", "NIMRA状态监控", true, doNimraStatus},
    {111, "PROXYSETTING", "F_BASE", "代理服务器设置", false, doProxy},
    {112, "UPGRADESETTING", "F_BASE", "升级设置", false, doUpgrade},
    {113, "STYLESETTING", "F_BASE", "显示风格设置", false, doStyle},
    {114, "LAYOUTSETTING", "F_BASE", "布局设置", false, doLayout},
    {115, "SWITCHLANG", "F_BASE", "Switch Language", false, doSwitchLang},
    {121, "Ex", "F_BASE", "运行Excel", true, doExcel},
    {122, "RUNWORD", "F_BASE", "运行Word", true, doWord},
    {123, "RUNCALC", "F_BASE", "运行计算器", true, doCalc},
    {124, "RUNNOTEPAD", "F_BASE", "运行记事本", true, doNotepad},
};

}  // namespace

TZrSysCommand::TZrSysCommand(std::uint32_t AID, const std::string& AName, const std::string& AFunctionID,
                             IZrContext* AContext, IZrSysCommandHost* AHost, Action AAction)
    : TZrContextCommand(AID, AName, AFunctionID, AContext), FHost(AHost), FAction(AAction) {}

void TZrSysCommand::Execute(TZrParamInfo*) {
    if (FHost && FAction)
        FAction(*this);
}

}  // namespace shell

TZrSysCommandManager::~TZrSysCommandManager() = default;

void TZrSysCommandManager::RegisterCommands(IZrContext* AContext) {
    if (!AContext)
        return;
    ZrPtr<IZrCommand> commands = AContext->GetCommands();
    ZrPtr<IZrUser> user = AContext->GetUser();
    const bool chinese = shell::localeIsChinese(AContext);
    for (const shell::Def& d : shell::kCommands) {
        if (d.id == 102 && user && asciiEqualNoCase(user->GetRole(), "Plovan"))
            continue;
        auto cmd = std::make_unique<shell::TZrSysCommand>(d.id, d.name, d.right, AContext, FHost, d.action);
        cmd->SetCommandDesc(d.desc);
        cmd->SetIsCanPlayback(false);
        cmd->SetIsShowInSmartInput(d.smartInput);
        if (d.id == 101)
            cmd->SetCommandAliases({shell::kExitText, shell::kExitText, shell::kExitText});
        if (d.id == 121)
            cmd->SetCommandAliases({"RUNEXCEL", "EXCEL"});
        if (d.id == 115)
            cmd->SetCaption(chinese ? "Switch To English" : "切换到中文");
        TZrCommand* raw = cmd.get();
        FList.push_back(std::move(cmd));
        if (commands)
            commands->RegisterCommand(raw);
    }
}

void TZrSysCommandManager::UnRegisterCommands(IZrContext* AContext) {
    ZrPtr<IZrCommand> commands = AContext ? AContext->GetCommands() : nullptr;
    while (!FList.empty()) {
        if (commands)
            commands->RemoveCommand(FList.back().get());
        FList.pop_back();
    }
}

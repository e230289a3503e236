#include "research/trade/ui/uTradeAddInBase.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ISessionServices.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/uZrTAIntegrateTraderCommand.h"
#include "shell/uZrLoadStaticAddIns.h"

namespace research::trade::ui {

namespace {

ZrPtr<TZrTradeAddIn_Trade>& TheAddIn() {
    static ZrPtr<TZrTradeAddIn_Trade> addIn;
    return addIn;
}

IZrContext* TradeContext() { return TheAddIn() ? TheAddIn()->Context() : nullptr; }

std::optional<std::string> OEMInfoValue(const std::string& AName) {
    IZrContext* context = TradeContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const auto info = cache ? zrQuery<IZrOEMInfoCollection>(cache->GetObject("IOEMInfo")) : nullptr;
    if (!info)
        return std::nullopt;
    const ZrPtr<IZrOEMInfoItem> item = info->GetItemByName(AName);
    return item ? std::optional(item->GetValue()) : std::nullopt;
}

}  // namespace

TZrTradeAddIn_Trade* GetTradeAddIn() { return TheAddIn().get(); }

TZrTAEnvironment EnvironmentOf(IZrContext* AContext) {
    TZrTAEnvironment env;
    ZrPtr<IZrContext> context(AContext);
    env.Comm = [context]() -> ZrPtr<core::IComm> {
        const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
        return cache ? zrQuery<core::IComm>(cache->GetObject("vasko")) : nullptr;
    };
    env.FileServer = [context]() -> std::optional<std::pair<std::string, std::int32_t>> {
        const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        const TZrServerItem* server = session ? session->GetServerByAlias("fileserver") : nullptr;
        if (!server)
            return std::nullopt;
        std::string host;
        std::int32_t port = 0;
        core::TZrFunctions::SplitServerPort(server->FServerAddress, host, port);
        if (server->FServerAddress.find(':') == std::string::npos && server->FServerPort > 0)
            port = server->FServerPort;
        return std::pair(host, port);
    };
    env.Role = [context]() -> std::string {
        const ZrPtr<IZrUser> user = context ? context->GetUser() : nullptr;
        return user ? user->GetRole() : std::string();
    };
    env.LoginUserType = [context]() -> std::optional<std::string> {
        const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
        const auto user = cache ? zrQuery<IPlovanUser>(cache->GetObject("IPlovanUser")) : nullptr;
        return user ? std::optional(user->GetLoginUserType()) : std::nullopt;
    };
    return env;
}

TZrTradeAddIn_Trade::TZrTradeAddIn_Trade() : TZrUserAddInBase("ZarivOdi") {}

TZrTradeAddIn_Trade::~TZrTradeAddIn_Trade() = default;

void TZrTradeAddIn_Trade::RegisterCommands() {
    struct Row {
        std::uint32_t id;
        const char* name;
        const char* desc;
        bool replay, smart;
        int kind;
    };
    static const Row kRows[] = {
        {kHalvoCommand, "Halvo", "超级股票交易终端", true, true, 0},
        {kHalvoFCommand, "HalvoF", "超级期货交易终端", true, true, 1},
        {kTradeAllCommand, "TRADE ALL", "Zelm整合式交易", false, true, 2},
        {kTradeSetCommand, "TRADE SET", "Zelm整合式交易设置", false, false, 3},
    };
    for (const Row& r : kRows) {
        TZrCommand* command = nullptr;
        switch (r.kind) {
            case 0:
                command = new TZrTAIntegratTraderHalvoCommand(r.id, r.name, "F_BASE");
                break;
            case 1:
                command = new TZrTAIntegratTraderHalvoFCommand(r.id, r.name, "F_BASE");
                break;
            case 2:
                command = new TZrTAIntegratTraderCommand(r.id, r.name, "F_BASE");
                break;
            default:
                command = new TZrTAIntegratTraderSettingCommand(r.id, r.name, "F_BASE");
                break;
        }
        command->SetCommandDesc(r.desc);
        // Smart input finds a command by its aliases: the description is one.
        if (r.smart)
            command->SetCommandAliases(r.id == kTradeAllCommand ? TStringList{"F12", r.desc} : TStringList{r.desc});
        command->SetIsCanPlayback(r.replay);
        command->SetIsShowInSmartInput(r.smart);
        AddCommand(command);
        if (r.id == kTradeAllCommand)
            if (IZrContext* context = Context())
                context->SetSystemKeyCommand(kTradeKey, kTradeAllCommand, 0);
    }
}

}  // namespace research::trade::ui

void registerStartupTrade() {
    using research::trade::ui::TheAddIn;
    using research::trade::ui::TZrTradeAddIn_Trade;
    using namespace research::trade;
    ui::TAHost().LoadDefine = [] { return TZrTADefine::LoadInstalled(&ui::OEMInfoValue); };
    ui::TAHost().Environment = [] { return ui::EnvironmentOf(ui::TradeContext()); };
    shell::TZrCompiledInProcs procs;
    procs.Create = [] {
        if (!TheAddIn())
            TheAddIn() = ZrPtr<TZrTradeAddIn_Trade>(new TZrTradeAddIn_Trade);
    };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> { return ZrPtr<IZrAddIn>(TheAddIn().get()); };
    procs.Finalize = [] {
        ui::TZrTAIntegratTrader::MainProgramClosing();
        TAShared().WriteLogFile();
        if (TheAddIn())
            TheAddIn()->SetContext(nullptr);
        TheAddIn() = nullptr;
    };
    shell::CompiledInAddIns().Register("Trade.DLL", std::move(procs));
}

#include "im/addin/uIMAddin.h"

#include <atomic>
#include <memory>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "core/url/ServerAddress.h"
#include "im/addin/uIMSysState.h"
#include "im/addin/uLumoCenter.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "shell/uZrNimraHelper.h"

namespace im {
namespace {

std::string hostUserId(IZrContext* AContext) {
    ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    return user ? user->GetUserID() : std::string();
}

// Runs the send once the host's client is connected: at once when it is,
// else on its next connect event, on the IM core's target.
TIMLogging::TConnectWaiter ConnectWaiterOf(IZrContext* AContext) {
    ZrPtr<IZrNimraEventsBroadcast> broadcast =
        zrCacheGet<IZrNimraEventsBroadcast>(AContext ? AContext->GetCache().get() : nullptr, "IZrNimraEventsBroadcast");
    return [broadcast](std::function<void()> ASend) {
        ZrPtr<IBaseNimraClient> client = IMBaseNimraClient();
        if (!broadcast || !client || client->GetConnected()) {
            ASend();
            return;
        }
        struct TWait {
            std::function<void()> Send;
            std::atomic<bool> Fired{false};
            std::atomic<std::int32_t> Id{-1};
        };
        auto wait = std::make_shared<TWait>();
        wait->Send = std::move(ASend);
        auto fire = [wait, broadcast] {
            if (const std::int32_t id = wait->Id.exchange(-1); id >= 0)
                broadcast->UnRegisterNimraEvent(id);
            wait->Send();
        };
        wait->Id = broadcast->RegisterNimraEvent(
            [wait, fire, target = IMMainTarget().handle()](TZrNimraEventFlag AFlag, void*) {
                if (AFlag == sefOnConnect && !wait->Fired.exchange(true))
                    target.post(fire);
            });
        WriteIMLog("等待消息服务连接");
        // Connected between the test and the registration.
        if (client->GetConnected() && !wait->Fired.exchange(true))
            fire();
    };
}

}  // namespace

void IMInitPrincipals(bool ARestrict, const std::string& AList) {
    WriteIMLog("初始化权限列表");
    SetIMRightsInitialized(true);
    if (!ARestrict) {
        SetRightFlag({}, true);
        return;
    }
    SetRightFlag({}, false);
    std::size_t from = 0;
    while (from <= AList.size()) {
        const std::size_t comma = std::min(AList.find(',', from), AList.size());
        const std::string name = AList.substr(from, comma - from);
        if (!name.empty())
            SetRightFlag(name, true);
        from = comma + 1;
    }
}

TIMServerPlace IMServerPlaceOf(const TZrServerItem& AItem) {
    TIMServerPlace place;
    place.Host = AItem.FServerAddress.substr(0, AItem.FServerAddress.find(':'));
    place.Port = static_cast<std::uint16_t>(AItem.FServerPort == 0 ? 443 : AItem.FServerPort);
    return place;
}

// --- TIMCommand ------------------------------------------------------------------

TIMCommand::TIMCommand(IZrContext* AContext) : TZrCommand(kIMCommandID, "Mirel", "F_IM"), FContext(AContext) {
    SetCommandAliases({"IM"});
    SetCommandDesc("即时通讯");
}

void TIMCommand::Execute(TZrParamInfo*) { Start(true); }

void TIMCommand::Start(bool AUserAsked) {
    if (CommandID() != kIMCommandID)
        return;
    if (!IMRightFlag("F_IM")) {
        WriteIMLog("No Principal_Base!");
        return;
    }
    IZrContext* context = FContext;
    ZrPtr<IBaseNimraClient> hostClient =
        zrCacheGet<IBaseNimraClient>(context ? context->GetCache().get() : nullptr, "INimraClient");
    if (!hostClient)
        return;
    const std::string user = hostUserId(context);
    ZrPtr<IZrSession> session = context->GetSession();
    TIMServerPlace place;
    const TZrServerItem* item = session ? session->GetServerByAlias("NimraServer.IM") : nullptr;
    if (item && !item->FServerAddress.empty())
        place = IMServerPlaceOf(*item);
    const bool hostTalksThere = item && item->FServerAddress.find(hostClient->GetNimraAddress()) != std::string::npos &&
                                hostClient->GetNimraPort() == item->FServerPort;
    // The event pages carry the host session's id (the messaging client has no getter for it).
    TLumoCenterObj::InitInstance().SetSessionID(session ? session->GetSessionID() : std::string());
    const auto handle = static_cast<std::uint32_t>(context->GetApplicationHandle());
    if (!place.Host.empty() && place.Port != 0 && !hostTalksThere) {
        ZrPtr<IZrConfiguration> configuration = context->GetConfiguration();
        const TZrProxySetting proxy = configuration ? configuration->GetProxySetting() : TZrProxySetting{};
        const std::string sessionId = session->GetSessionID();
        const std::string proxyType = shell::NimraProxyVersion(proxy.FProxyType);
        IMInitMirel1(handle, place.Port, user.c_str(), place.Host.c_str(), sessionId.c_str(), proxy.FEnabled,
                     static_cast<std::uint16_t>(proxy.FProxyServerPort), proxyType.c_str(),
                     proxy.FProxyServerAddress.c_str(), proxy.FDomain.c_str(), proxy.FUserName.c_str(),
                     proxy.FPassword.c_str());
    } else {
        IMInitMirel(handle, hostClient, user.c_str());
        TIMSysState::CreateSysState().SetConnectWaiter(ConnectWaiterOf(context));
    }
    IMStartMirel(AUserAsked);
}

bool IMInitMirel(std::uint32_t AHandle, ZrPtr<IBaseNimraClient> ANimraClient, const char* AUserName) {
    WriteIMLog("InitMirel");
    const bool result = TIMSysState::CreateSysState().InitNimra_Dependent(AHandle, std::move(ANimraClient), AUserName);
    if (result)
        WriteIMLog("InitMirel-----初始化成功");
    return result;
}

bool IMInitMirel1(std::uint32_t AHandle, std::uint16_t ANimraPort, const char* AUserName, const char* ANimraAddress,
                  const char* ASessionId, bool AProxyEnable, std::uint16_t AProxyPort, const char* AProxyVersion,
                  const char* AProxyServer, const char* AAuthDomain, const char* AAuthUserName,
                  const char* AAuthPassword) {
    WriteIMLog("InitMirel1");
    return TIMSysState::CreateSysState().InitNimra_Independent(AHandle, ANimraPort, AUserName, ANimraAddress,
                                                               ASessionId, AProxyEnable, AProxyPort, AProxyVersion,
                                                               AProxyServer, AAuthDomain, AAuthUserName, AAuthPassword);
}

bool IMStartMirel(bool AUserAsked) {
    WriteIMLog("启动---StartMirel");
    const bool result = TIMSysState::CreateSysState().Start(AUserAsked);
    if (result)
        WriteIMLog("启动成功---StartMirel");
    return result;
}

bool IMFreeMirel() {
    WriteIMLog("退出---FreeMirel");
    TIMSysState::CreateSysState();
    return TIMSysState::Quit();
}

void IMInitiZelmServerInfo(const std::string& AAddress) {
    WriteIMLog("初始化iZelmServerAddress:" + AAddress);
    // A bare address is http's; one given with "https://" stays secured.
    SetIMiZelmServerAddress(core::url::UrlOnAddress(AAddress, "/"));
}

// --- TIMAddin --------------------------------------------------------------------

TIMAddin::TIMAddin() : TZrUserAddInBase("Mirel") { WriteIMLog("create addin"); }

void TIMAddin::RegisterCommands() { AddCommand(new TIMCommand(Context())); }

void TIMAddin::UnRegisterCommands() {
    TZrUserAddInBase::UnRegisterCommands();
    WriteIMLog("UnRegisterCommands" + GetServerTimeText());
}

void TIMAddin::UnRegisterAutoEvents() {
    TZrUserAddInBase::UnRegisterAutoEvents();
    WriteIMLog("UnRegisterAutoEvents" + GetServerTimeText());
}

void TIMAddin::RegisterAutoEvents() {
    IZrContext* context = Context();
    if (!context)
        return;
    SetIMUserName(hostUserId(context));
    // The monitor's tag marks this instance's lines; the daily file is "IM".
    SetIMInstanceTag(std::to_string(context->GetMonitorID()) + "IM");
    SetIMLogPrefix("IM");
    std::string granted;
    ZrPtr<IZrPrincipal> principal = context->GetPrincipal();
    for (const char* name : kIMRightNames)
        if (principal && principal->IsAuthorized(name))
            granted += (granted.empty() ? "" : ",") + std::string(name);
    IMInitPrincipals(true, granted);
    const bool autoStart =
        !IMRightFlag("F_IM_SYSTEM_AUTOSTART") || TIMSetOption::CreateIMSetOption().GetBooleanOption("AutoRun");
    if (autoStart && context->GetMonitorID() == 0) {
        for (TZrCommand* command : FCommandList)
            if (auto* im = dynamic_cast<TIMCommand*>(command); im && im->CommandID() == kIMCommandID)
                im->Start(false);
    }
}

}  // namespace im

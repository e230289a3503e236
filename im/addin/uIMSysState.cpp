#include "im/addin/uIMSysState.h"

#include <algorithm>
#include <exception>

#include "core/contracts/ZrExceptions.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "im/addin/IMForms.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMFileCache.h"
#include "im/data/IMLocalData.h"
#include "im/data/uIMEmote.h"
#include "im/protocol/uIMClient.h"
#include "nimraclient/include/NimraClient.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"

namespace im {
namespace {

std::unique_ptr<TIMSysState>& sysState() {
    static std::unique_ptr<TIMSysState> state;
    return state;
}

// Stays loaded for the life of the process: the client it made may be
// released last at exit.
platform::DynLib*& nimraLibrary() {
    static platform::DynLib* lib = nullptr;
    return lib;
}

std::string text(const char* AText) { return AText ? AText : ""; }

// Frees an object on the main target after the handler that let go of it
// has returned (a controller reports from inside its own methods).
template <class T>
void FreeLater(std::unique_ptr<T> AObject) {
    if (AObject)
        IMMainTarget().post([object = std::shared_ptr<T>(std::move(AObject))] {});
}

}  // namespace

bool IMNimraLibraryLoaded() { return nimraLibrary() != nullptr; }

// --- TLumoDisplayer ------------------------------------------------------------

TLumoDisplayer::~TLumoDisplayer() = default;

void TLumoDisplayer::InitUI() {
    FMainForm = TIMFormManager::Instance().CreateLumoMainForm();
    if (!FMainForm)
        return;
    FMainForm->SetOnFormExit([this] {
        if (FMainForm && FMainForm->TryExit() && FExitEvent) {
            auto event = FExitEvent;
            event();
        }
    });
}

void TLumoDisplayer::ShowFront() {
    if (FMainForm)
        FMainForm->ShowFront();
}

void TLumoDisplayer::Hide() {
    if (FMainForm)
        FMainForm->HideBack();
}

void TLumoDisplayer::Exit() { FreeLater(std::move(FMainForm)); }

// --- TIMSysState -----------------------------------------------------------------

TIMSysState& TIMSysState::CreateSysState() {
    if (!sysState())
        sysState() = std::make_unique<TIMSysState>();
    return *sysState();
}

bool TIMSysState::Exists() { return sysState() != nullptr; }

TIMSysState::TIMSysState(TIMSysStateSettings ASettings) : FSettings(ASettings) {
    const std::vector<std::string> fonts = TIMFormManager::Instance().FontFamilies();
    WriteIMLog("Enum Sys Font");
    for (const char* candidate : {"微软雅黑", "Tahoma", "宋体"}) {
        const auto it = std::find(fonts.begin(), fonts.end(), candidate);
        const long index = it == fonts.end() ? -1 : static_cast<long>(it - fonts.begin());
        WriteIMLog(std::string(candidate) + ":" + std::to_string(index));
        if (index >= 0) {
            SetIMFontName(candidate);
            return;
        }
    }
    SetIMFontName("Tahoma");
}

TIMSysState::~TIMSysState() {
    FWeak.invalidate();
    FIMLogger.reset();
    FMainFormIntf.reset();
}

bool TIMSysState::InitNimra_Dependent(std::uint32_t AHandle, ZrPtr<IBaseNimraClient> ANimraClient,
                                      const char* PUserName) {
    SetIMUserName(text(PUserName));
    if (FState != tsNone)
        return false;
    // Rights come from the host's principal or InitPrincipals only: a host
    // that never set them gets none.
    if (!IMRightsInitialized())
        WriteIMLog("权限未初始化,所有权限关闭");
    WriteIMLog("初始化IM");
    if (!ANimraClient) {
        WriteIMLog("ANimraClient = nil");
        return false;
    }
    WriteIMLog(std::to_string(ANimraClient->GetNimraPort()));
    WriteIMLog(ANimraClient->GetNimraAddress());
    SetIMApplicationHandle(AHandle);
    if (IMBaseNimraClient().get() != ANimraClient.get())
        SetIMBaseNimraClient(ANimraClient, false);
    if (IMUserName().empty()) {
        WriteIMLog("InitMirel: UserName为空!");
        return false;
    }
    bool result = false;
    if (!IMRightFlag("F_IM_SYSTEM_AUTOSTART") || TIMSetOption::CreateIMSetOption().GetBooleanOption("AutoRun")) {
        result = true;
        WriteIMLog("自动启动");
    }
    WriteIMLog("初始化完成--" + IMUserName());
    FState = tsInit;
    return result;
}

bool TIMSysState::InitNimra_Independent(std::uint32_t AHandle, std::uint16_t ANimraPort, const char* AUserName,
                                        const char* ANimraAddress, const char* ASessionId, bool AProxyEnable,
                                        std::uint16_t AProxyPort, const char* AProxyVersion, const char* AProxyServer,
                                        const char* AAuthDomain, const char* AAuthUserName, const char* AAuthPassword) {
    if (FState != tsNone)
        return false;
    WriteIMLog("Not Init");
    try {
        if (!nimraLibrary()) {
            const std::filesystem::path folder =
                FSettings.NimraLibraryFolder.empty() ? platform::paths::binDir() : FSettings.NimraLibraryFolder;
            try {
                nimraLibrary() = new platform::DynLib("NimraClient.dll", folder);
            } catch (const platform::DynLibError&) {
                throw Exception("无法加载动态链接库文件：NimraClient.dll");
            }
        }
        auto create = reinterpret_cast<void (*)(std::int32_t, std::int32_t, IBaseNimraClient**)>(
            nimraLibrary()->findSymbol("CreateBaseNimraClient"));
        if (!create)
            throw Exception("无法获取动态链接库内的函数地址：CreateBaseNimraClient");
        ZrPtr<IBaseNimraClient> client;
        create(0, 3, client.put());
        SetIMBaseNimraClient(client, true);
        if (!client)
            return false;
        client->Disconnect();
        client->SetProxyEnabled(AProxyEnable);
        if (client->GetProxyEnabled()) {
            client->SetProxyVersion(text(AProxyVersion));
            client->SetProxyServer(text(AProxyServer));
            client->SetProxyPort(AProxyPort);
            client->SetAuthDomain(text(AAuthDomain));
            client->SetAuthUserName(text(AAuthUserName));
            client->SetAuthPassword(text(AAuthPassword));
        }
        client->SetNimraAddress(text(ANimraAddress));
        client->SetNimraPort(ANimraPort);
        client->SetSessionId(text(ASessionId));
        client->Connect(false);
        WriteIMLog(std::string("g_BaseNimraClient.Connected = ") + (client->GetConnected() ? "True" : "False"));
        return InitNimra_Dependent(AHandle, client, AUserName);
    } catch (const std::exception& e) {
        WriteIMLog(std::string("InitMirel1 error:") + e.what());
        return false;
    }
}

bool TIMSysState::Start(bool AUserAsked) {
    if (!IsInstanceMutexHeld()) {
        if (IsUserLoggedOn(IMUserName())) {
            TIMFormManager::Instance().ShowMessage(
                "尊敬的客户，本机已有相同帐号的即时通讯工具登录，请先退出其它相同的登录帐号！");
            WriteIMLog("IsUserLogon = true!");
            return false;
        }
        if (IMLogPrefix().empty())
            SetIMLogPrefix("IM");
    }
    try {
        switch (FState) {
            case tsNone:
                return false;
            case tsInit: {
                WriteIMLog("TIMSysState.Log");
                FIMLogger = std::make_unique<TIMLogging>(FSettings.Logging);
                FIMLogger->SetLogEvent([weak = FWeak.ref()](int AValue) {
                    if (TIMSysState* self = weak.get())
                        self->DoLogEvent(AValue);
                });
                FIMLogger->SetConnectWaiter(FConnectWaiter);
                FState = tsLoging;
                FIMLogger->Log({}, AUserAsked);
                return true;
            }
            case tsLoging:
                if (FIMLogger)
                    FIMLogger->Show();
                return true;
            case tsLogOn:
                if (FMainFormIntf)
                    FMainFormIntf->ShowFront();
                return true;
        }
    } catch (const std::exception& e) {
        WriteIMLog(std::string("StartMirel: ") + e.what());
    }
    return true;
}

void TIMSysState::DoLogEvent(int AValue) {
    WriteIMLog("LogEvent: " + std::to_string(AValue));
    if (AValue == 1) {
        ShowMainForm();
        FState = tsLogOn;
    } else if (AValue == 0) {
        FState = tsInit;
        ReleaseInstanceMutex();
    }
    FreeLater(std::move(FIMLogger));
}

void TIMSysState::ShowMainForm() {
    if (!GetIMClient()) {
        WriteIMLog("uIMClient.CreateIMClient = nil");
    } else {
        WriteIMLog("uIMClient.CreateIMClient <> nil");
        if (ZrPtr<IBaseNimraClient> client = IMBaseNimraClient()) {
            WriteIMLog("uIMCommonType.g_BaseNimraClient <> nil");
            if (client->GetConnected()) {
                WriteIMLog("uIMCommonType.g_BaseNimraClient.Connected");
            } else {
                WriteIMLog("Not Connected!");
                client->Connect(false);
            }
        }
    }
    FMainFormIntf = std::make_unique<TLumoDisplayer>();
    FMainFormIntf->SetFormExitNotifyEvent([weak = FWeak.ref()] {
        if (TIMSysState* self = weak.get())
            self->DoMainFormExit();
    });
    FMainFormIntf->InitUI();
    if (TIMSetOption::CreateIMSetOption().GetBooleanOption("MinTray")) {
        WriteIMLog("G_OPTION_MINTRAY");
        FMainFormIntf->Hide();
    } else {
        WriteIMLog("NOT G_OPTION_MINTRAY!");
        FMainFormIntf->ShowFront();
    }
}

void TIMSysState::DoMainFormExit() {
    if (FMainFormIntf) {
        FMainFormIntf->Exit();
        FreeLater(std::move(FMainFormIntf));
    }
    FState = tsInit;
    ReleaseInstanceMutex();
}

bool TIMSysState::Quit() {
    // The panel goes now, not later from the loop: the user it frees saves
    // his cache file through the client and the cache, which go below.
    sysState().reset();
    FreeIMClient();
    // The host's client is only borrowed: the reference goes with the rest.
    SetIMBaseNimraClient(nullptr, false);
    // The local data refers to the cache file's object.
    TIMLocalData::FreeInstance();
    TIMFileCache::FreeIMFileCache();
    TIMEmoticonList::FreeEmoticonlist();
    TIMSetOption::FreeIMSetOption();
    TZrIMLog::FreeLog();
    TConfigerData::FreeConfigData();
    return false;
}

}  // namespace im

#include "im/addin/uIMLogging.h"

#include "im/addin/IMForms.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "outside/tools/Tools.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"

namespace im {

// --- TZrTimer ----------------------------------------------------------------

TZrTimer::TZrTimer() = default;

TZrTimer::~TZrTimer() {
    FWeak.invalidate();
    FQueue.reset();
}

void TZrTimer::SetEnabled(bool AValue) {
    FEnabled = AValue;
    Restart();
}

void TZrTimer::SetInterval(std::uint32_t AValue) {
    FInterval = AValue;
    Restart();
}

void TZrTimer::SetOnTimer(std::function<void()> AEvent) {
    FOnTimer = std::move(AEvent);
    Restart();
}

void TZrTimer::Restart() {
    // A tick already posted for the old setting carries the old generation.
    ++FGeneration;
    if (FQueue && FTimer)
        FQueue->cancel(FTimer);
    FTimer = 0;
    if (FInterval == 0 || !FEnabled || !FOnTimer)
        return;
    if (!FQueue)
        FQueue = std::make_unique<platform::TimerQueue>(IMClock());
    FTimer = FQueue->schedulePeriodic(FInterval,
                                      [weak = FWeak.ref(), generation = FGeneration, target = IMMainTarget().handle()] {
                                          target.post([weak, generation] {
                                              if (TZrTimer* self = weak.get())
                                                  self->Tick(generation);
                                          });
                                      });
}

void TZrTimer::Tick(std::uint64_t AGeneration) {
    if (AGeneration != FGeneration || !FOnTimer)
        return;
    try {
        auto event = FOnTimer;
        event();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("TZrTimer: ") + e.what());
    }
}

// --- digest ------------------------------------------------------------------

std::string MD5HexText(const std::string& AText) { return platform::text::asciiUpper(tools::MD5Encode(AText)); }

std::string MD5HexPrefix(const std::string& AText, std::size_t ACount) { return MD5HexText(AText).substr(0, ACount); }

// --- TIMLogging --------------------------------------------------------------

TIMLogging::TIMLogging(TIMLoggingSettings ASettings) : FSettings(ASettings) {
    FLogRequestTimer.SetEnabled(false);
    FLogRequestTimer.SetInterval(FSettings.RequestTimeoutMs);
    FLogRequestTimer.SetOnTimer([this] { DoTimeOut(); });
}

TIMLogging::~TIMLogging() {
    FWeak.invalidate();
    FLogRequestTimer.SetEnabled(false);
    FLogForm.reset();
}

void TIMLogging::Log(const TIMLogInfo& ALogInfo, bool AUserAsked) {
    FThread.check();
    FLogInfo = ALogInfo;
    if (TIMClient* client = GetIMClient())
        client->BeginWork();
    if (FLogForm && FLogForm->IsVisible()) {
        FLogForm->ShowFront();
        return;
    }
    FLogForm = TIMFormManager::Instance().CreateLogInForm();
    if (FLogForm) {
        FLogForm->SetUserAsked(AUserAsked);
        auto weak = FWeak.ref();
        FLogForm->SetLogEvent([weak](bool ACancelled, const std::string& APassword, const std::string& AEmail) {
            if (TIMLogging* self = weak.get())
                self->DoLogIn(ACancelled, APassword, AEmail);
        });
        FLogForm->SetSuccessEvent([weak] {
            if (TIMLogging* self = weak.get())
                self->DoSuccess();
        });
    }
    WriteIMLog("查询登录邮箱");
    const std::uint64_t token = ++FQueryToken;
    auto send = [weak = FWeak.ref(), token] {
        if (TIMLogging* self = weak.get(); self && self->FQueryToken == token)
            self->SendMailQuery();
    };
    if (FConnectWaiter)
        FConnectWaiter(std::move(send));
    else
        send();
}

void TIMLogging::SendMailQuery() {
    TIMClient* client = GetIMClient();
    if (!client) {
        WriteIMLog("uIMClient.CreateIMClient = nil");
        Fire(0);
        return;
    }
    FLogRequestTimer.SetEnabled(true);
    client->QryiZelmMail(1, [weak = FWeak.ref()](std::uint32_t, std::unique_ptr<TRecvEmailInfo> AData) {
        TIMLogging* self = weak.get();
        if (!self)
            return;
        self->FLogRequestTimer.SetEnabled(false);
        WriteIMLog("查询邮箱返回(1571)" + AData->ReturnInfo.RetMsg);
        if (self->FLogForm) {
            self->FLogForm->SetEmail(AData->EmailAlias);
            self->FLogForm->SetLogName(AData->UseName);
            self->FLogForm->SetLogText(AData->ReturnInfo.RetMsg);
            self->FLogForm->PostMessage(WM_IM_MAIL_ANSWER, AData->ReturnInfo.RetCode);
        } else {
            self->Fire(0);
        }
    });
}

void TIMLogging::DoLogIn(bool ACancelled, const std::string& APassword, const std::string& AEmail) {
    if (ACancelled) {
        RestartClientWork();
        DropForm();
        Fire(0);
        return;
    }
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    TLoginInfo info;
    info.AcocuntType = 1;
    info.EmailAlias = AEmail;
    // Only the digest leaves this function; the password is never logged.
    info.Password = MD5HexPrefix(APassword, 32);
    FLogRequestTimer.SetEnabled(true);
    client->iZelmLogin(info, [weak = FWeak.ref()](std::uint32_t, std::unique_ptr<TRecvLoginInfo> AData) {
        TIMLogging* self = weak.get();
        if (!self)
            return;
        self->FLogRequestTimer.SetEnabled(false);
        WriteIMLog("登录返回(1570)" + std::to_string(AData->ReturnInfo.RetCode) + AData->ReturnInfo.RetMsg);
        if (self->FLogForm) {
            self->FLogForm->SetIsSuccess(AData->ReturnInfo.RetCode == 0);
            self->FLogForm->PostMessage(WM_IM_LOGIN_ANSWER, AData->ReturnInfo.RetCode);
        }
    });
}

void TIMLogging::DoSuccess() {
    DropForm();
    Fire(1);
}

void TIMLogging::DoTimeOut() {
    WriteIMLog("请求超时");
    FLogRequestTimer.SetEnabled(false);
    ++FQueryToken;
    RestartClientWork();
    DropForm();
    Fire(0);
}

void TIMLogging::DropForm() {
    // Freed from the loop: the window may be inside its own handler.
    if (FLogForm)
        IMMainTarget().post([form = std::shared_ptr<ILumoLogInForm>(std::move(FLogForm))] {});
}

void TIMLogging::RestartClientWork() {
    if (TIMClient* client = GetIMClient()) {
        client->StopWork();
        client->BeginWork();
    }
}

void TIMLogging::Show() {
    if (!FLogForm)
        return;
    if (FLogForm->IsVisible())
        FLogForm->ShowFront();
    else
        FLogForm->SetUserAsked(true);
}

void TIMLogging::Fire(int AValue) {
    // Last: the owner may let go of this object from its handler.
    if (FLogEvent) {
        auto event = FLogEvent;
        event(AValue);
    }
}

}  // namespace im

/*
 * Exposes the IM core and its add-in to a host program as exported functions with plain argument
 * types. GetAddIn connects the windows to Qt and creates the add-in on first use; the Init and
 * Start functions pass their arguments on to the core, and AddinFinalization takes everything down
 * again. Most bodies run inside guarded, which writes an exception to the IM log and gives the
 * caller a zero result instead.
 */
#include "im/include/Mirel.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <exception>

#include "core/addin/ZrAddInBase.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "im/addin/IMForms.h"
#include "im/addin/uIMAddin.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMHost.h"
#include "im/ui/uLumoLogInForm.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmIMPersonChat.h"
#include "im/ui/ufrmLumoMain.h"
#include "im/user/uIMUser.h"
#include "platform/thread/ThreadAffinity.h"

namespace {

// Turns null into an empty text, since building a std::string from a null pointer is undefined.
const char* text(const char* AText) { return AText ? AText : ""; }

// The windows' hooks of a Qt host: the font families, the message box and
// the IM core's deliveries on the Qt loop.
void AttachToQtHost() {
    static bool attached = false;
    // Without a Qt application the flag stays false, so a later GetAddIn tries again; once
    // attached, further calls do nothing.
    if (attached || !QCoreApplication::instance())
        return;
    attached = true;
    im::ui::AttachIMMainTargetToQtLoop();
    im::TIMFormManager& forms = im::TIMFormManager::Instance();
    forms.SetFontFamilies([] {
        std::vector<std::string> names;
        for (const QString& family : QFontDatabase::families())
            names.push_back(family.toStdString());
        return names;
    });
    // The text goes to the log before the box is shown, so it is already recorded while the user
    // has yet to answer.
    forms.SetMessageBox([](const std::string& AText) {
        im::WriteIMLog("提示: " + AText);
        im::ui::ShowIMMessageBox(AText);
    });
    im::ui::RegisterIMDialogFactories();
    im::ui::RegisterPersonChatFactory();
    im::ui::RegisterLumoLogInForm();
    im::ui::RegisterLumoMainForm();
}

// Keeps exceptions from leaving the library through an exported function.
template <class F>
auto guarded(const char* AWhere, F AStep) -> decltype(AStep()) {
    try {
        return AStep();
    } catch (const std::exception& e) {
        im::WriteIMLog(std::string(AWhere) + ": " + e.what());
    } catch (...) {
        im::WriteIMLog(std::string(AWhere) + ": unknown exception");
    }
    // Reached only after an exception: a value-initialised result, which is 0 for the std::uint8_t
    // steps and nothing for the void ones.
    return decltype(AStep())();
}

}  // namespace

TARSK_EXPORT void MirelSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

TARSK_EXPORT void GetAddIn(IZrAddIn** AAddIn) {
    guarded("GetAddIn", [] {
        AttachToQtHost();
        // Made once; later calls hand out the same add-in until AddinFinalization releases it.
        if (!GlobalAddIn())
            GlobalAddIn() = zrMake<im::TIMAddin>();
    });
    ZrGetAddIn(AAddIn);
}

// The order matters: the core is freed first, then the reconnect workers are joined, then pending
// window deletions are carried out, and the add-in is released last.
TARSK_EXPORT void AddinFinalization() {
    guarded("AddinFinalization", [] {
        im::WriteIMLog("AddinFinalization" + im::GetServerTimeText());
        im::IMFreeMirel();
        // Every worker of the library returns before its code goes.
        im::ui::TfrmIMMainFrame::JoinReconnectWorkers();
        // Windows handed to deleteLater go now: their code leaves with the
        // library, before the loop would reach them.
        if (QCoreApplication::instance())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        im::WriteIMLog("addin finalization");
        GlobalAddIn() = nullptr;
    });
}

TARSK_EXPORT void InitiZelmServerInfo(const char* AAddress) {
    guarded("InitiZelmServerInfo", [&] { im::IMInitiZelmServerInfo(text(AAddress)); });
}

TARSK_EXPORT void InitPrincipals(std::uint8_t ARestrict, const char* AList) {
    guarded("InitPrincipals", [&] { im::IMInitPrincipals(ARestrict != 0, text(AList)); });
}

TARSK_EXPORT std::uint8_t InitMirel(std::uint32_t AHandle, IBaseNimraClient* ANimraClient, const char* AUserName) {
    return guarded("InitMirel", [&]() -> std::uint8_t {
        return im::IMInitMirel(AHandle, ZrPtr<IBaseNimraClient>(ANimraClient), AUserName) ? 1 : 0;
    });
}

TARSK_EXPORT std::uint8_t InitMirel1(std::uint32_t AHandle, std::uint16_t ANimraPort, const char* AUserName,
                                     const char* ANimraAddress, const char* ASessionId, std::uint8_t AProxyEnable,
                                     std::uint16_t AProxyPort, const char* AProxyVersion, const char* AProxyServer,
                                     const char* AAuthDomain, const char* AAuthUserName, const char* AAuthPassword) {
    // The host passes flags as bytes: any non-zero AProxyEnable counts as true, and the result
    // goes back as 1 or 0.
    return guarded("InitMirel1", [&]() -> std::uint8_t {
        return im::IMInitMirel1(AHandle, ANimraPort, AUserName, ANimraAddress, ASessionId, AProxyEnable != 0,
                                AProxyPort, AProxyVersion, AProxyServer, AAuthDomain, AAuthUserName, AAuthPassword)
                   ? 1
                   : 0;
    });
}

TARSK_EXPORT std::uint8_t StartMirel() {
    return guarded("StartMirel", []() -> std::uint8_t { return im::IMStartMirel() ? 1 : 0; });
}

// An id of 0 means that no manager is assigned and shows a message saying so. With a valid id but
// no IM user, nothing happens.
TARSK_EXPORT void ChatToManagerByID(std::uint32_t AUserId) {
    guarded("ChatToManagerByID", [&] {
        if (AUserId == 0)
            im::TIMFormManager::Instance().ShowMessage("客户经理为空!请与客服联系！");
        else if (im::TIMUser* user = im::GetIMUser())
            user->ChatManager().DoCommonPersonChat(AUserId);
    });
}

// AddinFinalization calls IMFreeMirel as well, so the core's release can run a second time after
// this.
TARSK_EXPORT std::uint8_t FreeMirel() {
    return guarded("FreeMirel", []() -> std::uint8_t { return im::IMFreeMirel() ? 1 : 0; });
}

TARSK_EXPORT std::uint32_t GetApplicationHandle() { return im::IMApplicationHandle(); }

TARSK_EXPORT void DoOnApplicationMessage() {}

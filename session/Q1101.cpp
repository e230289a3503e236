#include "session/include/Q1101.h"

#include <exception>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ISession.h"
#include "core/log/AppLogs.h"
#include "platform/thread/ThreadAffinity.h"
#include "session/ZrSessionAddIn.h"
#include "session/ZrSessionLibrary.h"
#include "session/ui/LoginForm.h"

namespace {

session::TZrSessionLibrary& library() {
    // Never destroyed: at process exit the host's context may already be gone.
    static auto* instance = new session::TZrSessionLibrary;
    return *instance;
}

template <class T>
void handOut(ZrPtr<T> object, T** out) {
    if (out)
        *out = object.detach();
}

}  // namespace

TARSK_EXPORT void Q1101SetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

TARSK_EXPORT void Init(IZrContext* AContext) {
    try {
        library().Init(AContext);
        library().SetPrompter(session::MakeLoginFormPrompter());
    } catch (const std::exception&) {
        // Nothing crosses the boundary; Login reports the failure.
    }
}

TARSK_EXPORT std::uint8_t Login(std::uint8_t AIsAutoLogin) {
    try {
        return library().Login(AIsAutoLogin != 0);
    } catch (const std::exception&) {
        return lsFailed;
    }
}

TARSK_EXPORT void GetUser(IZrUser** AUser) { handOut(library().User(), AUser); }
TARSK_EXPORT void GetPrincipal(IZrPrincipal** APrincipal) { handOut(library().Principal(), APrincipal); }
TARSK_EXPORT void GetSession(IZrSession** ASession) { handOut(library().Session(), ASession); }

TARSK_EXPORT void UnInit() {
    try {
        library().UnInit();
    } catch (const std::exception& e) {
        AppLog::Caught("Q1101 UnInit", e);
    }
}

TARSK_EXPORT void GetAddIn(IZrAddIn** AAddIn) {
    try {
        if (!GlobalAddIn())
            GlobalAddIn() = zrMake<session::TZrSessionAddIn>();
    } catch (const std::exception& e) {
        AppLog::Caught("Q1101 GetAddIn", e);
    }
    ZrGetAddIn(AAddIn);
}

TARSK_EXPORT void AddinFinalization() { GlobalAddIn() = nullptr; }

/*
 * Connects the event and log-in pages' browser to the service session and decides what becomes of
 * each navigation. A page's navigation passes LumoBeforeNavigate, which drops unwanted addresses,
 * and then LumoNavigate, which lets it go or cancels it and issues a replacement. Requests take
 * their session headers from LumoRequestHeaders, which depends on the connection state that
 * NoteDocumentCookie updates after a document completes. The frame class ties these functions to
 * one browser; its navigation filter works only after InitOnBeforeNavigate2.
 */
#include "im/ui/ufrmEventBrowserFrame.h"

#include <QVBoxLayout>

#include "im/common/uZrIMLog.h"
#include "platform/text/Text.h"
#include "shell/uZrConnectionManager.h"
#include "shell/uZrPagr2.h"

namespace im::ui {

// The base is read again on each call, so one that becomes known only later is still added. An
// empty base is skipped, and the known string keeps an unchanged one from being added twice.
TZrConnectionManager& LumoConnectionManager() {
    static TZrConnectionManager manager;
    static std::string known;
    // The base may change once (InitiZelmServerInfo); the manager then knows both.
    const std::string base = LumoBaseAddress();
    if (!base.empty() && base != known) {
        manager.AddZelmServer(base);
        known = base;
    }
    return manager;
}

// The session ID and the connection state are read for each request, so a new log-in or a newly
// noted cookie counts from the next request on.
std::string LumoRequestHeaders(const std::string& AURL, const std::string& AAsker) {
    const std::string base = LumoBaseAddress();
    return LumoSessionHeaders(AURL, AAsker, base, TLumoCenterObj::InitInstance().GetSessionID(),
                              LumoConnectionManager().IsConnected(AURL));
}

void NoteDocumentCookie(TCommonWebBrowser& ABrowser, PagrBrowser* AFrame, const std::string& AURL) {
    // The callback holds its own copy of the address, so it does not depend on the caller's string
    // still being there when the cookie arrives.
    ABrowser.ReadCookie(AFrame, [url = AURL](const std::string& ACookie) {
        // Only at the base: another server's cookie says nothing about the session.
        if (IsAtLumoBase(url, LumoBaseAddress()))
            LumoConnectionManager().Connect(url, ACookie);
    });
}

void LumoNavigate(TCommonWebBrowser& ABrowser, ILumoEventPanel* APanel, PagrBrowser* AFrame,
                  const TLumoNavigation& ANavigation, bool& ACancel) {
    // The last argument says whether a panel exists. The two Post cases use APanel without a null
    // check, so they must not be chosen when it is null.
    TLumoNavDecision d = RewriteLumoNavigation(ANavigation, LumoBaseAddress(), APanel != nullptr);
    switch (d.Action) {
        case TLumoNavAction::Pass:
            return;
        case TLumoNavAction::Cancel:
            break;
        case TLumoNavAction::NavigateNow:
            ABrowser.NavigateLater(AFrame, std::move(d.Data));
            break;
        case TLumoNavAction::PostLeft:
        case TLumoNavAction::PostRight:
            APanel->PostResendNavigate(d.Action, std::make_shared<TPagrFrameRef>(AFrame), std::move(d.Data));
            break;
    }
    // Reached by every action but Pass: the page's own navigation stops, and any replacement has
    // already been handed on with its data.
    ACancel = true;
}

void LumoBeforeNavigate(TCommonWebBrowser& ABrowser, ILumoEventPanel* APanel, PagrBrowser* AFrame,
                        const TLumoNavigation& ANavigation, bool& ACancel) {
    const std::string url(platform::text::trim(ANavigation.URL));
    // The address is upper-cased for the comparison, so window.close() is caught in any spelling
    // of its case. The trimmed copy serves only these checks; LumoNavigate gets the navigation
    // unchanged.
    if (url.empty() || platform::text::asciiUpper(url).find("INDOW.CLOSE()") != std::string::npos) {
        ACancel = true;
        return;
    }
    // The terminal's command links are for pages the host opened, never
    // for the service's.
    if (shell::pagr::IsCommandLink(url)) {
        WriteIMLog("事件页面的命令链接已拒绝: " + shell::pagr::WithoutQuery(url));
        ACancel = true;
        return;
    }
    // A navigation that is already cancelled must not be rewritten, or a replacement would be
    // issued for it.
    if (ACancel)
        return;
    LumoNavigate(ABrowser, APanel, AFrame, ANavigation, ACancel);
}

TfrmEventBrowserFrame::TfrmEventBrowserFrame(QWidget* AParent, ILumoEventPanel* AMainHandle)
    : QFrame(AParent), FMainHandle(AMainHandle) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FwbEvent = new TCommonWebBrowser(this);
    layout->addWidget(FwbEvent);
    FwbEvent->SetOnDocumentComplete(
        [this](PagrBrowser* AFrame, const std::string& AURL) { NoteDocumentCookie(*FwbEvent, AFrame, AURL); });
    FwbEvent->SetOnRequestHeaders(&LumoRequestHeaders);
    // Pages cannot close the panel.
    FwbEvent->SetOnWindowClosing([](bool& ACancel) { ACancel = true; });
}

// Left to Qt, the child browser would be deleted in the base class destructor, when this class's
// members are already gone. Deleting it here also takes it off the parent's child list, so it is
// not deleted twice.
TfrmEventBrowserFrame::~TfrmEventBrowserFrame() {
    // The browser's events reach this frame: the browser goes first.
    delete FwbEvent;
    FwbEvent = nullptr;
}

void TfrmEventBrowserFrame::InitOnBeforeNavigate2() {
    // The filter reads FMainHandle at each navigation, so a panel set later through SetMainHandle
    // takes effect without calling this again.
    FwbEvent->SetOnBeforeNavigate2([this](PagrBrowser* AFrame, const TLumoNavigation& ANavigation, bool& ACancel) {
        EventBeforeNavigate(AFrame, ANavigation, ACancel);
    });
}

void TfrmEventBrowserFrame::EventBeforeNavigate(PagrBrowser* AFrame, const TLumoNavigation& ANavigation,
                                                bool& ACancel) {
    FThread.check();
    LumoBeforeNavigate(*FwbEvent, FMainHandle, AFrame, ANavigation, ACancel);
}

void TfrmEventBrowserFrame::NavigateTo(const std::string& AURL) {
    FThread.check();
    FwbEvent->Navigate(MakeLumoUrl(AURL));
}

void TfrmEventBrowserFrame::DoNewEvent() { NavigateTo(kEventNewEventPage); }

// A null AFrame is passed on as a null browser frame. The browser takes over the navigation data.
void TfrmEventBrowserFrame::ReNavigate(const std::shared_ptr<TPagrFrameRef>& AFrame,
                                       std::unique_ptr<TResendNavigationData> AData) {
    FwbEvent->ReNavigateBrowser(AFrame ? AFrame->get() : nullptr, std::move(AData));
}

}  // namespace im::ui

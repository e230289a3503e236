/*
 * Carries the browser library's events to the handlers the owner has set, and the owner's
 * navigations back to the library. The free callbacks get the widget's address as user data, turn
 * UTF-16 text into UTF-8 and call the matching Do method, which runs the handler if there is one;
 * an exception from a handler is logged there and goes no further. The constructor creates the
 * instance and registers the callbacks, and the destructor takes them back before it frees the
 * instance. NavigateFrame issues the navigations, either at once or from the event loop.
 */
#include "im/ui/uCommonWebBrowser.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QVBoxLayout>

#include <exception>
#include <string>

#include "im/common/uZrIMLog.h"
#include "pagrhost/include/Pagrhost.h"
#include "platform/text/Text.h"
#include "shell/uZrPagr2.h"

namespace im::ui {

namespace {

std::string Utf8(const char16_t* AText) { return AText ? platform::text::utf16ToUtf8(AText) : std::string(); }

// AUser is the address the constructor registered, so the cast holds only until the destructor has
// cleared the callbacks.
TCommonWebBrowser* Browser(intptr_t AUser) { return reinterpret_cast<TCommonWebBrowser*>(AUser); }

void OnBefore(intptr_t AUser, PagrBrowser* AFrame, PagrText* AURL, int32_t* AFlags, PagrText* ATarget, PagrBytes* APost,
              PagrText* AHeaders, int16_t* ACancel, int16_t* ARedo) {
    TLumoNavigation nav;
    nav.URL = Utf8(AURL->text);
    nav.Flags = *AFlags;
    nav.TargetFrameName = Utf8(ATarget->text);
    // Copied by length, not as a C string, so zero bytes inside a posted body survive. With no
    // body, PostData stays as it was constructed.
    if (APost->data && APost->size > 0)
        nav.PostData.assign(reinterpret_cast<const char*>(APost->data), static_cast<std::size_t>(APost->size));
    nav.Headers = Utf8(AHeaders->text);
    // The flag goes both ways: the handler starts from the library's value and, without a handler,
    // that value is written back unchanged.
    bool cancel = *ACancel == PagrTrue;
    // A handler that throws leaves the navigation cancelled.
    try {
        Browser(AUser)->DoBeforeNavigate(AFrame, nav, cancel);
    } catch (...) {
        WriteIMLogException("TCommonWebBrowser.BeforeNavigate2", std::current_exception());
        cancel = true;
    }
    *ACancel = cancel ? PagrTrue : PagrFalse;
    // What is issued again goes through the frame's Navigate, never the library's redo.
    *ARedo = PagrFalse;
}

void OnDocumentComplete(intptr_t AUser, PagrBrowser* AFrame, PagrText* AURL) {
    try {
        Browser(AUser)->DoDocumentComplete(AFrame, Utf8(AURL->text));
    } catch (...) {
        WriteIMLogException("TCommonWebBrowser.DocumentComplete", std::current_exception());
    }
}

void OnWindowClosing(intptr_t AUser, int32_t, int16_t* ACancel) {
    bool cancel = *ACancel == PagrTrue;
    try {
        Browser(AUser)->DoWindowClosing(cancel);
    } catch (...) {
        WriteIMLogException("TCommonWebBrowser.WindowClosing", std::current_exception());
        cancel = true;
    }
    *ACancel = cancel ? PagrTrue : PagrFalse;
}

// Registered on the browser object and not in the event table, hence the untyped user pointer in
// place of an integer.
void OnRequest(void* AUser, const char16_t* AURL, const char16_t* AAsker, PagrText* AHeaders) {
    std::string headers;
    try {
        headers = static_cast<TCommonWebBrowser*>(AUser)->DoRequestHeaders(Utf8(AURL), Utf8(AAsker));
    } catch (...) {
        WriteIMLogException("TCommonWebBrowser.RequestHeaders", std::current_exception());
        headers.clear();
    }
    // Reached after a failed handler too, so the request is then answered with no extra header
    // lines.
    shell::pagr::AnswerRequestHeaders(AHeaders, headers);
}

// Has to name the events the constructor registers: the destructor clears by this list, and one
// left out would keep calling with the address of a destroyed widget.
constexpr int32_t kEvents[] = {PagrBeforeNavigate2, PagrDocumentComplete, PagrWindowClosing};

}  // namespace

TPagrFrameRef::TPagrFrameRef(PagrBrowser* AFrame) : FFrame(AFrame) {
    if (FFrame)
        FFrame->vtbl->AddRef(FFrame);
}

TPagrFrameRef::~TPagrFrameRef() {
    if (FFrame)
        FFrame->vtbl->Release(FFrame);
}

// Two of the three bits are inverted: they are set when the border or the help menu is not wanted.
// HostFlags() passes true, false, false and so gets 0x80 + 0x4 + 0x2 = 0x86.
std::uint32_t HostInfoFlags(bool AFlatScrollBars, bool ABorder3DStyle, bool AHelpMenuStyle) {
    std::uint32_t flags = 0;
    if (AFlatScrollBars)
        flags |= 0x80;
    if (!ABorder3DStyle)
        flags |= 0x4;
    if (!AHelpMenuStyle)
        flags |= 0x2;
    return flags;
}

void NavigateFrame(PagrBrowser* AFrame, const TResendNavigationData& AData) {
    if (!AFrame)
        return;
    // The converted strings are locals because the call takes raw pointers into them; they must
    // live until Navigate returns.
    const std::u16string url = platform::text::utf8ToUtf16(AData.FURL);
    const std::u16string headers = platform::text::utf8ToUtf16(AData.FHeaders);
    const std::string* post = AData.FPostData ? &*AData.FPostData : nullptr;
    AFrame->vtbl->Navigate(AFrame, url.c_str(), headers.empty() ? nullptr : headers.c_str(),
                           post ? reinterpret_cast<const uint8_t*>(post->data()) : nullptr,
                           post ? static_cast<int32_t>(post->size()) : 0);
}

TCommonWebBrowser::TCommonWebBrowser(QWidget* AParent) : QWidget(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // An id of 0 means no instance: FBrowser then stays null, IsValid() is false, and Navigate and
    // ReNavigateBrowser return without doing anything.
    FId = Pagr_CreateInner(static_cast<PagrWindow>(this), 1);
    if (FId == 0)
        return;
    // The library makes its instance hidden; here it is the frame's whole face.
    if (auto* view = static_cast<QWidget*>(Pagr_GetHWnd(FId))) {
        layout->addWidget(view);
        view->show();
        WatchKeys(view);
    }
    const auto user = reinterpret_cast<intptr_t>(this);
    Pagr_SetEventCallBack(FId, PagrBeforeNavigate2, user, reinterpret_cast<PagrCallbackFn>(&OnBefore));
    Pagr_SetEventCallBack(FId, PagrDocumentComplete, user, reinterpret_cast<PagrCallbackFn>(&OnDocumentComplete));
    Pagr_SetEventCallBack(FId, PagrWindowClosing, user, reinterpret_cast<PagrCallbackFn>(&OnWindowClosing));
    if (Pagr_GetWebBrowser(FId, &FBrowser) && FBrowser)
        FBrowser->vtbl->SetRequestHeaders(FBrowser, this, &OnRequest);
}

// findChildren walks the whole subtree, not only direct children. Installing the same filter twice
// on a widget is harmless, as Qt keeps a single entry for it.
void TCommonWebBrowser::WatchKeys(QWidget* AWidget) {
    AWidget->installEventFilter(this);
    for (QWidget* child : AWidget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TCommonWebBrowser::IsPageAccelerator(const QKeyEvent& AEvent) {
    static const QKeySequence::StandardKey kPageKeys[] = {QKeySequence::Copy,  QKeySequence::Cut,
                                                          QKeySequence::Paste, QKeySequence::SelectAll,
                                                          QKeySequence::Undo,  QKeySequence::Redo};
    for (QKeySequence::StandardKey key : kPageKeys)
        if (AEvent.matches(key))
            return true;
    return false;
}

bool TCommonWebBrowser::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The page's parts come later (its view when the engine makes it).
    if (AEvent->type() == QEvent::ChildAdded)
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child()))
            WatchKeys(child);
    // The page's own accelerators (a copy of its selection) are the page's:
    // claimed before any shortcut of the window that holds it.
    if (AEvent->type() == QEvent::ShortcutOverride && AWatched->isWidgetType() &&
        static_cast<QWidget*>(AWatched)->hasFocus() && IsPageAccelerator(*static_cast<QKeyEvent*>(AEvent))) {
        // Qt delivers an accepted ShortcutOverride as an ordinary key press to the focused widget.
        // Not accepted, Ctrl+C could trigger a Copy action of the surrounding window instead.
        AEvent->accept();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

TCommonWebBrowser::~TCommonWebBrowser() {
    // Comes first, so a cookie answer that arrives during or after the teardown finds no browser
    // and is dropped.
    FWeak.invalidate();
    if (FBrowser) {
        // Cleared before the release, because a TPagrFrameRef may keep the browser object alive
        // longer than this widget.
        FBrowser->vtbl->SetRequestHeaders(FBrowser, nullptr, nullptr);
        FBrowser->vtbl->Release(FBrowser);
    }
    if (FId) {
        // The library's callbacks name this object: they go with it.
        for (int32_t e : kEvents)
            Pagr_SetEventCallBack(FId, e, 0, nullptr);
        Pagr_Free(FId);
    }
}

void TCommonWebBrowser::Navigate(const std::string& AURL) {
    FThread.check();
    if (!FBrowser)
        return;
    TResendNavigationData data;
    data.FURL = AURL;
    NavigateFrame(FBrowser, data);
}

void TCommonWebBrowser::NavigateLater(PagrBrowser* AFrame, std::unique_ptr<TResendNavigationData> AData) {
    FThread.check();
    if (!AFrame || !AData)
        return;
    // The event only lends its frame pointer, so a reference of its own keeps the frame valid
    // until the queued call runs. Both captures are shared pointers, which leaves the lambda
    // copyable.
    auto frame = std::make_shared<TPagrFrameRef>(AFrame);
    std::shared_ptr<TResendNavigationData> data(std::move(AData));
    // With this widget as the context object, Qt discards the queued call if the widget is
    // destroyed first; the captures then release the frame and the record.
    QMetaObject::invokeMethod(
        this, [frame, data] { NavigateFrame(frame->get(), *data); }, Qt::QueuedConnection);
}

void TCommonWebBrowser::ReNavigateBrowser(PagrBrowser* ARequestingFrame, std::unique_ptr<TResendNavigationData> AData) {
    FThread.check();
    // The frames are compared by address. The record is consumed either way, and a dropped one is
    // destroyed on return.
    if (!AData || !FBrowser || ARequestingFrame == FBrowser)
        return;
    NavigateFrame(FBrowser, *AData);
}

// ADone runs only while this browser exists, so it may use the browser; whatever else it captures
// has to stay valid by its own means.
void TCommonWebBrowser::ReadCookie(PagrBrowser* AFrame, std::function<void(const std::string& ACookie)> ADone) {
    FThread.check();
    if (!AFrame)
        return;
    // The request holds this browser weakly.
    shell::pagr::ReadDocumentCookie(AFrame, [weak = FWeak.ref(), done = std::move(ADone)](const std::string& ACookie) {
        if (weak.get())
            done(ACookie);
    });
}

void TCommonWebBrowser::DoBeforeNavigate(PagrBrowser* AFrame, const TLumoNavigation& ANavigation, bool& ACancel) {
    FThread.check();
    if (FOnBeforeNavigate2)
        FOnBeforeNavigate2(AFrame, ANavigation, ACancel);
}

void TCommonWebBrowser::DoDocumentComplete(PagrBrowser* AFrame, const std::string& AURL) {
    FThread.check();
    if (FOnDocumentComplete)
        FOnDocumentComplete(AFrame, AURL);
}

void TCommonWebBrowser::DoWindowClosing(bool& ACancel) {
    FThread.check();
    if (FOnWindowClosing)
        FOnWindowClosing(ACancel);
}

std::string TCommonWebBrowser::DoRequestHeaders(const std::string& AURL, const std::string& AAsker) {
    FThread.check();
    return FOnRequestHeaders ? FOnRequestHeaders(AURL, AAsker) : std::string();
}

}  // namespace im::ui

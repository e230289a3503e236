/*
 * Connects a child page to the services of its context: requests go to the publisher, smart input
 * opens through the master page, and the chosen security comes from the cache. The services are
 * looked up through PageContext at each use, and a missing one makes the step do nothing or return
 * null. The destructor ends what others may still hold of the page, its weak handles and its cache
 * entry.
 */
#include "widgets/pages/ufrmChildPageBase.h"

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace widgets {

// The value is 11000, inside Qt's range for user events, which ends at 65535, so it cannot collide
// with a built-in event type.
static_assert(kUserMessageEvent > QEvent::User && kUserMessageEvent <= QEvent::MaxUser);

void PlaceInMasterPage(QWidget* APage, QWidget* AHost) {
    // Changing a window flag can hide a widget that is already visible, so this comes before the
    // show calls.
    APage->setWindowFlag(Qt::FramelessWindowHint);
    if (AHost) {
        // The rectangle starts at 0, 0, which is the host's corner only when the page is a child
        // of the host.
        APage->setGeometry(AHost->rect());
        APage->show();
    } else {
        APage->showMaximized();
    }
}

void ActivateInMasterPage(IZrPage* APages, IZrChildPage* APage) {
    if (!APages)
        return;
    const ZrPtr<IZrChildPage> active = APages->GetActivePage();
    // Pages are matched by window handle, not by interface pointer. With no active page at all,
    // APage is set without a comparison.
    if (!active || active->GetPageHandle() != APage->GetPageHandle())
        APages->SetActivePage(APage);
}

void PostUserMessage(QWidget* APage) {
    // Qt takes ownership of the posted event and frees it.
    if (APage)
        QCoreApplication::postEvent(APage, new QEvent(static_cast<QEvent::Type>(kUserMessageEvent)));
}

TfrmChildPageBase::TfrmChildPageBase(QWidget* parent) : TZrQtChildPage(parent) {}

TfrmChildPageBase::~TfrmChildPageBase() {
    // Before the widgets go: no answer may reach a page that is being freed.
    WithdrawWeakHandles();
    // Compared as the pointer it was kept as: no call reaches the page's
    // interfaces while it goes.
    if (FCache && FCache->GetObject(FCacheKey).get() == static_cast<IZrUnknown*>(static_cast<IZrChildPage*>(this)))
        FCache->SetObject(FCacheKey, nullptr);
}

void TfrmChildPageBase::KeepInCache(const ZrPtr<IZrCache>& ACache, const std::string& AKey) {
    FThread.check();
    if (!ACache)
        return;
    // Holding the cache keeps it alive until the destructor has cleared the entry. One cache and
    // one key are remembered, those of the last call.
    FCache = ACache;
    FCacheKey = AKey;
    ACache->SetObject(AKey, ZrPtr<IZrUnknown>(static_cast<IZrChildPage*>(this)));
}

ZrPtr<IZrContext> TfrmChildPageBase::PageContext() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

bool TfrmChildPageBase::event(QEvent* e) {
    if (e->type() != static_cast<QEvent::Type>(kUserMessageEvent))
        return TZrQtChildPage::event(e);
    // An exception must not travel through Qt's event delivery, so Guarded catches it here; the
    // event counts as handled either way.
    core::Guarded(this, [this] { DoUserMessage(); });
    return true;
}

// Runs only when called as Hide; Qt's own hide() or close() withdraws no subscription. The widget
// is hidden first, so that happens even without a context.
void TfrmChildPageBase::Hide() {
    FThread.check();
    hide();
    const ZrPtr<IZrContext> context = PageContext();
    if (!context)
        return;
    if (const ZrPtr<IZrPublisher> publisher = context->GetPublisher())
        publisher->UnSubscribeData(static_cast<IZrSubscriber*>(this));
    if (const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage())
        master->SetIsCaptureKeyEvent(true);
}

void TfrmChildPageBase::SetToolButtonDownIndex(std::int32_t Value) {
    if (Value == FDownIndex)
        return;
    // Stored before the listener runs, so that it reads the new index.
    FDownIndex = Value;
    if (FOnDownIndexChange)
        FOnDownIndexChange(this);
}

bool TfrmChildPageBase::ReBuildToolBar() {
    if (!FOnReBuildToolBar)
        return false;
    FOnReBuildToolBar(this);
    // Reset only after the listener, which still reads the old index, say 2. Writing the field
    // directly raises no index-change event.
    FDownIndex = -1;
    return true;
}

void TfrmChildPageBase::InternalReqData(std::unique_ptr<TZrDataReq> ADataReq) {
    FThread.check();
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrPublisher> publisher = context ? context->GetPublisher() : nullptr;
    // Without a publisher the request is freed on return, and the caller gets no sign of it.
    if (publisher)
        publisher->SubscribeData(std::move(ADataReq), static_cast<IZrSubscriber*>(this));
}

ZrPtr<IZrSecurity> TfrmChildPageBase::ShowSmartInputAt(QWidget* AControl, const QKeyEvent& AKey) {
    FThread.check();
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr;
    if (!AControl || !master)
        return nullptr;
    // The control's left edge, one pixel below its bottom, on the screen.
    const QPoint local = AControl->mapTo(this, QPoint(0, AControl->height() + 1));
    // A button at 10, 20 with height 25 gives the page point 10, 46, which is then shifted by the
    // page's place on the screen.
    const QPoint screen = mapToGlobal(local);
    // Going through the virtual key makes a typed "a" arrive as 'A'.
    const char32_t ch = core::SmartInputFirstChar(core::VirtualKeyFromQt(AKey));
    TZrCommand* command = master->ShowSmartInputEx(TPoint{screen.x(), screen.y()}, anTopLeft, ch, true);
    if (!command)
        return nullptr;
    const ZrPtr<IZrCache> cache = context->GetCache();
    return cache ? cache->GetSecurity(command->CommandName()) : nullptr;
}

}  // namespace widgets

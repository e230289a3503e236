#include "widgets/hint/PagrRestrictedBrowser.h"

#include "core/ui/QtKeys.h"
#include "pagrhost/include/Pagrhost.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace widgets {

namespace {

constexpr std::uint32_t kWmKeyDown = 256;

class TPagrRestrictedView : public QObject, public IRestrictedBrowserView {
public:
    explicit TPagrRestrictedView(QWidget* AParent) {
        // Not freed by the library on its own: this view frees it.
        FId = Pagr_CreateInner(AParent, 0);
        if (!FId)
            return;
        FWidget = static_cast<QWidget*>(Pagr_GetHWnd(FId));
        const std::uint8_t menusEverywhere = 0;
        Pagr_SetOption(FId, DisableRightButton, &menusEverywhere);
        // No history and no cache (the hint's navigation flags), and the
        // menu over selections and links only: the library's restricted view.
        PagrBrowser* browser = nullptr;
        if (Pagr_GetWebBrowser(FId, &browser) && browser) {
            FRestricted = browser->vtbl->Restrict(browser) == 1;
            browser->vtbl->Release(browser);
        }
        if (FWidget)
            FWidget->setAcceptDrops(false);
        // The engine's own widgets take the keys: F5 is caught before any of them.
        qApp->installEventFilter(this);
    }
    ~TPagrRestrictedView() override {
        if (qApp)
            qApp->removeEventFilter(this);
        if (FId)
            Pagr_Free(FId);
    }
    TPagrRestrictedView(const TPagrRestrictedView&) = delete;
    TPagrRestrictedView& operator=(const TPagrRestrictedView&) = delete;

    // A view that cannot keep the rules is not handed out.
    bool Valid() const { return FId != 0 && FWidget && FRestricted; }

    QWidget* Widget() override { return FWidget.data(); }
    // The restricted view meets the flags for every navigation: nothing it
    // loads is kept in a history or a cache.
    void Navigate(const std::string& AUrl, std::uint32_t) override {
        FThread.check();
        const std::u16string url = platform::text::utf8ToUtf16(AUrl);
        Pagr_Navigate(FId, url.c_str());
    }
    void Stop() override {
        FThread.check();
        PagrBrowser* browser = nullptr;
        if (!Pagr_GetWebBrowser(FId, &browser) || !browser)
            return;
        browser->vtbl->Stop(browser);
        browser->vtbl->Release(browser);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        const QEvent::Type type = AEvent->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        if (!RestrictedBrowserSwallowsKey(kWmKeyDown, core::VirtualKeyFromQt(*static_cast<QKeyEvent*>(AEvent))))
            return false;
        for (QObject* o = AWatched; o; o = o->parent())
            if (o == FWidget.data()) {
                AEvent->accept();
                return true;
            }
        return false;
    }

private:
    std::uint32_t FId = 0;
    QPointer<QWidget> FWidget;
    bool FRestricted = false;
    platform::ThreadAffinity FThread;
};

}  // namespace

std::unique_ptr<IRestrictedBrowserView> MakePagrRestrictedBrowserView(QWidget* AParent) {
    if (!AParent)
        return nullptr;
    auto view = std::make_unique<TPagrRestrictedView>(AParent);
    if (!view->Valid())
        return nullptr;
    return view;
}

void registerStartupRestrictedBrowser() { SetRestrictedBrowserFactory(&MakePagrRestrictedBrowserView); }

}  // namespace widgets

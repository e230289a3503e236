/*
 * Makes a browser page inside a panel and keeps it as large as the panel. Make goes from the
 * context to its browser factory, stores the result in FPage and places it with Fit, which later
 * resizes call again. Both run the parent's layout before they read the panel's size.
 */
#include "widgets/pages/EmbeddedPagrPage.h"

#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"

#include <QLayout>
#include <QWidget>

namespace widgets {

IZrPagrPage* TEmbeddedPagrPage::Make(IZrContext* AContext) {
    FThread.check();
    // Once a page exists the context is not looked at again, so passing another one has no effect
    // until Release.
    if (FPage || !AContext)
        return FPage.get();
    const ZrPtr<IZrPagr> pagr = AContext->GetPagr();
    if (!pagr)
        return nullptr;
    // The panel's size counts only once its parent's layout has placed it.
    if (QWidget* parent = FPanel.parentWidget(); parent && parent->layout())
        parent->layout()->activate();
    const ZrPtr<IZrSession> session = AContext->GetSession();
    const ZrPtr<IZrMasterPage> master = AContext->GetActiveMasterPage();
    // The host handle is the address of the QWidget itself, not a native window id.
    FPage = pagr->GetPagrPageEmbedded(session.get(), master.get(), reinterpret_cast<ZrHandle>(&FPanel));
    if (!FPage)
        return nullptr;
    if (FContent == TPagrContent::FromServer)
        if (auto* content = dynamic_cast<IZrPagrServerContent*>(FPage.get());
            content && !content->ShowServerContent()) {
            FPage->Close();
            FPage = nullptr;
            return nullptr;
        }
    FPage->SetPageLeft(0);
    FPage->SetPageTop(0);
    Fit();
    FPage->SetPageCaption(AContext->GetCaption());
    FPage->Show();
    FPage->BringToFront();
    return FPage.get();
}

void TEmbeddedPagrPage::Fit() {
    FThread.check();
    // Callers may resize before Make has succeeded; there is nothing to fit then.
    if (!FPage)
        return;
    if (QWidget* parent = FPanel.parentWidget(); parent && parent->layout())
        parent->layout()->activate();
    FPage->SetPageWidth(FPanel.width());
    FPage->SetPageHeight(FPanel.height());
}

}  // namespace widgets

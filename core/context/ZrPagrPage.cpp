#include "core/context/ZrPagrPage.h"

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"

namespace core {

ZrPtr<IZrPagrPage> OpenPagrPageOf(IZrContext* AContext, const std::string& AURL, const TZrPagrPageOptions& AOptions) {
    const ZrPtr<IZrPagr> pagr = AContext ? AContext->GetPagr() : nullptr;
    if (!pagr)
        return nullptr;
    const ZrPtr<IZrSession> session = AContext->GetSession();
    const ZrPtr<IZrMasterPage> master = AContext->GetActiveMasterPage();
    ZrPtr<IZrPagrPage> page = pagr->GetPagrPage(session.get(), master.get());
    if (!page)
        return nullptr;
    if (AOptions.AddressBar)
        page->SetAddressBarVisible(true);
    page->SetPageCaption(AContext->GetCaption());
    if (const auto& b = AOptions.Bounds) {
        page->SetPageLeft(b->Left);
        page->SetPageTop(b->Top);
        page->SetPageWidth(b->Width);
        page->SetPageHeight(b->Height);
    }
    if (AOptions.Prepare)
        AOptions.Prepare(*page);
    page->Show();
    if (!AURL.empty())
        page->Navigate(AURL);
    return page;
}

}  // namespace core

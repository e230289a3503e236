/*
 * Walks from the data-cube add-in to its context and on to the active master page, checking each
 * link for null, and sets the page's key-capture flag.
 */
#include "screener/pages/ScreenerKeyCapture.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::pages {

void SetMasterKeyCapture(bool AOn) {
    const ZrPtr<TZrUserAddInBase> addIn = secquery::GetDataCubeAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    if (!context)
        return;
    if (ZrPtr<IZrMasterPage> page = context->GetActiveMasterPage())
        page->SetIsCaptureKeyEvent(AOn);
}

}  // namespace screener::pages

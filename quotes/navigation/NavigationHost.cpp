/*
 * Finds sectors, rights and the stock-list command for a widget by trying sources in a fixed
 * order. A frame that implements INavigationHost is asked first and its answer is final, even a
 * null one. Otherwise the page frame or the application's context answers, depending on the
 * function. The user sector names are built on UserSectorRoot and so follow the same order.
 */
#include "quotes/navigation/NavigationHost.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "platform/text/Text.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::navigation {

namespace {

// A null frame gives null here and in PageFrameOf, so callers may pass one and reach the later
// steps.
INavigationHost* HostOf(widgets::TGraphicsFrame* f) { return dynamic_cast<INavigationHost*>(f); }
widgets::TGraphicsFrameEx* PageFrameOf(widgets::TGraphicsFrame* f) {
    return dynamic_cast<widgets::TGraphicsFrameEx*>(f);
}

ZrPtr<IZrContext> AppContext() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

}  // namespace

ZrPtr<IZrSector> SystemSectorRoot(widgets::TGraphicsFrame* AFrame) {
    if (INavigationHost* h = HostOf(AFrame))
        return h->NavSystemSectorRoot();
    // The look-up is tested before the call: an unset one falls through to the application's
    // cache, while a set one that returns null ends the search.
    if (widgets::TGraphicsFrameEx* f = PageFrameOf(AFrame); f && f->SysSectorRoot)
        return f->SysSectorRoot();
    const ZrPtr<IZrContext> context = AppContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    return cache ? cache->GetSystemSectorRoot() : nullptr;
}

ZrPtr<IZrSector> UserSectorRoot(widgets::TGraphicsFrame* AFrame) {
    if (INavigationHost* h = HostOf(AFrame))
        return h->NavUserSectorRoot();
    if (widgets::TGraphicsFrameEx* f = PageFrameOf(AFrame); f && f->UserSectorRoot)
        return f->UserSectorRoot();
    const ZrPtr<IZrContext> context = AppContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    return cache ? cache->GetUserSectorRoot() : nullptr;
}

ZrPtr<IZrSector> SectorByName(widgets::TGraphicsFrame* AFrame, const std::string& AName) {
    if (INavigationHost* h = HostOf(AFrame))
        return h->NavSectorByName(AName);
    if (widgets::TGraphicsFrameEx* f = PageFrameOf(AFrame))
        return f->GetSectorByName(AName);
    // No fallback to the application here: without a host or page frame the sector is not found.
    return nullptr;
}

void RunStockList(widgets::TGraphicsFrame* AFrame, const std::string& ASectorName) {
    if (INavigationHost* h = HostOf(AFrame))
        return h->NavStockList(ASectorName);
    if (widgets::TGraphicsFrameEx* f = PageFrameOf(AFrame))
        f->DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(ASectorName)});
}

bool IsAuthorized(widgets::TGraphicsFrame* AFrame, const std::string& ARight) {
    if (INavigationHost* h = HostOf(AFrame))
        return h->NavIsAuthorized(ARight);
    // The page frame is not consulted for rights; a missing add-in, context or principal means
    // refusal.
    const ZrPtr<IZrContext> context = AppContext();
    const ZrPtr<IZrPrincipal> principal = context ? context->GetPrincipal() : nullptr;
    return principal && principal->IsAuthorized(ARight);
}

std::vector<std::string> UserSectorNames(widgets::TGraphicsFrame* AFrame) {
    std::vector<std::string> names;
    // Null sub-sectors are skipped, so a position in the result need not equal the sub-sector's
    // index in the root.
    if (ZrPtr<IZrSector> root = UserSectorRoot(AFrame))
        for (std::int32_t i = 0; i < root->GetSubSectorTotal(); ++i)
            if (ZrPtr<IZrSector> s = root->GetSubSector(i))
                names.push_back(s->GetSectorName());
    return names;
}

// Reads the names afresh on each call. "Abc" matches a stored "abc" only when exact is false.
bool IsUserSectorName(widgets::TGraphicsFrame* AFrame, const std::string& AName, bool exact) {
    for (const std::string& n : UserSectorNames(AFrame))
        if (exact ? n == AName : platform::text::asciiEqualNoCase(n, AName))
            return true;
    return false;
}

}  // namespace quotes::navigation

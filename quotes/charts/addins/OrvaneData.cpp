/*
 * Finds the research manager, first at the page frame and then in the cache of the global add-in's
 * context. A missing add-in, context, cache or service yields null, which callers must expect.
 */
#include "quotes/charts/addins/OrvaneData.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::charts::addins {

std::shared_ptr<IOrvaneManager> SharedOrvaneManager(IZrContext* ctx, const ZrPtr<core::IComm>&) {
    const ZrPtr<IZrCache> cache = ctx ? ctx->GetCache() : nullptr;
    if (!cache)
        return nullptr;
    const ZrPtr<quotedata::IZrOrvaneService> held =
        zrCacheGet<quotedata::IZrOrvaneService>(cache.get(), quotedata::kOrvaneCacheKey);
    return held ? held->Manager() : nullptr;
}

std::shared_ptr<IOrvaneManager> SharedOrvaneManager(const ZrPtr<core::IComm>& comm) {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> ctx = addIn ? addIn->GetContext() : nullptr;
    return SharedOrvaneManager(ctx.get(), comm);
}

std::shared_ptr<IOrvaneManager> FrameOrvaneManager(widgets::TGraphicsFrame* frame) {
    // A null frame fails the cast and so falls through to the shared manager, as does a frame
    // whose own manager is still null.
    if (const auto* s = dynamic_cast<const IOrvaneManagerSource*>(frame))
        if (std::shared_ptr<IOrvaneManager> m = s->OrvaneManager())
            return m;
    return SharedOrvaneManager();
}

}  // namespace quotes::charts::addins

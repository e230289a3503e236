#include "shell/uZrCacheImpl.h"

#include "outside/cache/ZrCache.h"

TZrCacheImpl::TZrCacheImpl() : FCache(zrMake<cachelib::TZrCache>()) {}

TZrCacheImpl::~TZrCacheImpl() {
    // Entries may refer back to one another; clearing breaks such rings.
    if (FCache)
        FCache->Clear();
}

ZrPtr<IZrCache> TZrCacheImpl::Cache() const { return ZrPtr<IZrCache>(FCache.get()); }

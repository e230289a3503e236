#pragma once

#include "core/contracts/ICache.h"

namespace cachelib {
class TZrCache;
}  // namespace cachelib

// Owns the shared keyed registry for the application object, which creates
// it first and frees it last (after the session library is gone). At the
// end the registry drops what it holds before its own reference goes.
class TZrCacheImpl {
public:
    TZrCacheImpl();
    ~TZrCacheImpl();
    TZrCacheImpl(const TZrCacheImpl&) = delete;
    TZrCacheImpl& operator=(const TZrCacheImpl&) = delete;

    ZrPtr<IZrCache> Cache() const;
    cachelib::TZrCache* Registry() const { return FCache.get(); }

private:
    ZrPtr<cachelib::TZrCache> FCache;
};

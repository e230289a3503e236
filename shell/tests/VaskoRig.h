#pragma once

#include "core/http/UHttpCommIntf.h"
#include "outside/cache/ZrCache.h"
#include "shell/tests/ShellFakes.h"
#include "shell/uConfiguration.h"
#include "shell/uZrVaskoComm.h"

namespace shelltest {

// A context whose cache holds the outside library's channel ("vasko") and a
// pool over it: what the shell's web callers run on in their tests.
struct VaskoRig {
    ZrPtr<cachelib::TZrCache> cache = zrMake<cachelib::TZrCache>();
    ZrPtr<core::TGlobeCommIntfC> vasko = zrMake<core::TGlobeCommIntfC>();
    TZrConfiguration cfg{nullptr};
    ZrPtr<FakeContext> ctx = zrMake<FakeContext>();
    ZrPtr<TZrVaskoComm> pool = zrMake<TZrVaskoComm>(ctx.get());

    // Puts the session, cache and configuration in the context and hands the
    // session to the channel and the pool.
    void attach(const ZrPtr<FakeSession>& session) {
        ctx->session = session;
        ctx->cache = cache;
        ctx->configuration = ZrPtr<IZrConfiguration>(&cfg);
        cache->SetObject("vasko", vasko);
        ApplySessionToChannel(*vasko, session.get());
        pool->SetSession(session.get());
    }
};

}  // namespace shelltest

/*
 * Looks up the context, server addresses, URL items and shared managers through the hooks in one
 * process-wide TFileDataServices. Nothing looked up is stored here: each call starts again from
 * the hooks, so a hook replaced later takes effect on the next call. A missing link in the chain
 * gives null or nullopt rather than an error.
 */
#include "quotes/filedata/FileDataServices.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/url/UrlMgr.h"
#include "quotes/filedata/StaticDataManager.h"
#include "quotes/filedata/StockRatingManager.h"

namespace quotes::filedata {

TFileDataServices& FileDataServices() {
    static TFileDataServices services;
    return services;
}

ZrPtr<IZrContext> FileDataContext() {
    // The hook is tested first because calling an empty std::function throws
    // std::bad_function_call.
    const auto& source = FileDataServices().Context;
    return source ? source() : nullptr;
}

std::optional<std::string> FileDataServerAddress(const std::string& AAlias) {
    ZrPtr<IZrContext> context = FileDataContext();
    ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
    // Nullopt covers a missing context, session or alias alike; a server found with an empty
    // address still returns a value, so callers must tell the two apart.
    if (!server)
        return std::nullopt;
    return server->FServerAddress;
}

ZrPtr<core::IURLItem> FileDataUrlItem(const std::string& AName) {
    const auto& source = FileDataServices().UrlItem;
    return source ? source(AName) : nullptr;
}

ZrPtr<IStaticDataManager> SharedStaticDataManager() {
    ZrPtr<IZrContext> context = FileDataContext();
    ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return nullptr;
    return TZrStaticDataManager::InitInstance(cache.get(),
                                              FileServerSettingsOf(context.get(), FileDataServices().JobRunner));
}

ZrPtr<IStockRatingManager> SharedStockRatingManager() {
    ZrPtr<IZrContext> context = FileDataContext();
    ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return nullptr;
    return TZrStockRatingManager::InitInstance(cache.get(),
                                               FileServerSettingsOf(context.get(), FileDataServices().JobRunner));
}

}  // namespace quotes::filedata

#include "reportcentre/common/URCServices.h"

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/quote/UHQGlobalCommandIntf.h"

namespace reportcentre {

namespace {

ZrPtr<IZrSecurity> Known(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    return cache ? cache->GetSecurity(ACode) : nullptr;
}

}  // namespace

std::string FindSecurityStockCode(IZrContext* AContext, const std::string& AText) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSecurity> security = cache ? cache->FindSecurity(AText) : nullptr;
    return security ? security->GetZelmCode() : "000001.SH";
}

std::string GetSecurityStockName(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrSecurity> security = Known(AContext, ACode);
    return security ? security->GetStockName() : std::string();
}

std::string GetSecurityStockType(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrSecurity> security = Known(AContext, ACode);
    return security ? security->GetStockType() : std::string();
}

bool RunSecurityF9Command(IZrContext* AContext, const std::string& ACode, bool AForce) {
    if (!AContext || (!AForce && !Known(AContext, ACode)))
        return false;
    const ZrPtr<IZrCommand> commands = AContext->GetCommands();
    if (!commands)
        return false;
    AContext->SetCurrentZelmCode(ACode);
    commands->DoCommand("F9", nullptr);
    return true;
}

bool OpenSecurityKLine(IZrContext* AContext, const std::string& ACode) {
    if (!Known(AContext, ACode))
        return false;
    const ZrPtr<IZrCache> cache = AContext->GetCache();
    const ZrPtr<IHQGlobalCommand> service = zrQuery<IHQGlobalCommand>(cache->GetObject("IHQGlobalCommand"));
    if (!service)
        return false;
    service->CreateHQForm();
    service->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(ACode), ZrVariant(std::string("KLine"))});
    return true;
}

}  // namespace reportcentre

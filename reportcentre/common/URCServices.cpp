/*
 * Looks up securities and sectors in the context's data cache and sends the quote views their
 * commands. The functions fetch the cache from the context on each call and keep nothing between
 * calls. A missing context, cache, sector or service ends in a default value, false or an unfilled
 * list, not in an error.
 */
#include "reportcentre/common/URCServices.h"

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/sector/uZrToolsSector.h"

namespace reportcentre {

namespace {

// Null for a missing context, a missing cache or an unknown code alike, so callers need a single
// test.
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

// AForce skips the cache look-up, so even an unknown code can become the current one; the context
// is still required.
bool RunSecurityF9Command(IZrContext* AContext, const std::string& ACode, bool AForce) {
    if (!AContext || (!AForce && !Known(AContext, ACode)))
        return false;
    const ZrPtr<IZrCommand> commands = AContext->GetCommands();
    if (!commands)
        return false;
    // F9 is run without an argument, so the code has to be set on the context beforehand. The
    // command service is checked first, which leaves the current code unchanged when false is
    // returned.
    AContext->SetCurrentZelmCode(ACode);
    commands->DoCommand("F9", nullptr);
    return true;
}

bool OpenSecurityKLine(IZrContext* AContext, const std::string& ACode) {
    if (!Known(AContext, ACode))
        return false;
    // Known has succeeded, so the context is not null and had a cache.
    const ZrPtr<IZrCache> cache = AContext->GetCache();
    const ZrPtr<IHQGlobalCommand> service = zrQuery<IHQGlobalCommand>(cache->GetObject("IHQGlobalCommand"));
    if (!service)
        return false;
    // The quote form is created before the command that is to show the K-line in it.
    service->CreateHQForm();
    service->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(ACode), ZrVariant(std::string("KLine"))});
    return true;
}

void FillSectorMemberList(IZrContext* AContext, const std::string& ASectorName, core::TZrSectorListTarget& AList) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(ASectorName) : nullptr;
    if (sector)
        TZrSectorTools::FillMembers(cache.get(), sector.get(), AList);
}

bool IsSelectableSector(IZrContext* AContext, const std::string& ASectorName) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(ASectorName) : nullptr;
    if (!sector)
        return false;
    // Both conditions are needed to refuse a sector: a read-only one of level 3 can be selected,
    // and so can a writable one of level 1.
    return !(sector->GetIsReadOnly() && sector->GetLevel() <= 2);
}

namespace {

void FillTree(IZrContext* AContext, core::TZrSectorTreeTarget& ANodes, int AKind, bool AUserSectors) {
    // Clearing comes before the cache test, so without a cache the tree ends up empty instead of
    // keeping its former nodes.
    ANodes.Clear();
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    if (!cache)
        return;
    // Returns before the category mask is built, which is why AUserSectors has no effect on this
    // kind.
    if (AKind == 3) {
        if (const ZrPtr<IZrSector> market = cache->GetSector("商品市场"))
            TZrSectorTools::FillSectorTree(market.get(), nullptr, ANodes, false);
        return;
    }
    // One market category by kind, stocks being the fallback: 1 gives bscFund, 2 bscIndex, and 0
    // or 7 bscEquity. The user's sectors are then added as a further bit.
    TZrBaseSectorCategorySet mask = core::SectorCategoryBit(AKind == 1 ? bscFund : AKind == 2 ? bscIndex : bscEquity);
    if (AUserSectors)
        mask |= core::SectorCategoryBit(bscUserDefined);
    TZrSectorTools::FillSystemSectorTree(cache.get(), ANodes, mask, AKind == 2 && AUserSectors);
}

}  // namespace

void FillSecuritySectorTree(IZrContext* AContext, core::TZrSectorTreeTarget& ANodes, int AKind) {
    FillTree(AContext, ANodes, AKind, true);
}

void FillSectorKindTree(IZrContext* AContext, core::TZrSectorTreeTarget& ANodes, int AKind) {
    FillTree(AContext, ANodes, AKind, false);
}

}  // namespace reportcentre

#include "widgets/pageframe/FrameContextServices.h"

#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISessionServices.h"
#include "core/http/UHttpCommIntf.h"
#include "quotes/data/IZrHQSecurityManager.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace widgets {

void WireContextServices(TGraphicsFrameEx& AFrame, const ZrPtr<IZrContext>& AContext) {
    if (!AContext)
        return;
    const ZrPtr<IZrCache> cache = AContext->GetCache();
    AFrame.UserID = AContext->GetUserID();
    AFrame.OnContextCurrentCode = [AContext](const std::string& c) { AContext->SetCurrentZelmCode(c); };
    AFrame.ContextCurrentCode = [AContext] { return AContext->GetCurrentZelmCode(); };
    AFrame.OnContextSectorName = [AContext](const std::string& s) { AContext->SetCurrentSectorName(s); };
    AFrame.AppCommand = [AContext](std::uint32_t id) {
        const ZrPtr<IZrCommand> commands = AContext->GetCommands();
        if (!commands || !commands->GetCommandByID(id))
            return false;
        commands->DoCommand(id, nullptr);
        return true;
    };
    if (!cache)
        return;
    AFrame.m_icomm = zrCacheGet<core::IComm>(cache.get(), "vasko");
    // Looked up at each use: the session registers some of these after the
    // frames exist.
    AFrame.SecurityInfo = [cache](const std::string& code) -> std::optional<TFrameSecurityInfo> {
        const auto secMgr = zrCacheGet<quotes::data::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
        ZrPtr<quotes::data::IZrHQSecurityInfo> info;
        if (secMgr)
            info = secMgr->GetSecurityInfo(code);
        if (!info)
            return std::nullopt;
        return TFrameSecurityInfo{info->GetHQType(), info->GetStockType(), info->GetdefaultSector()};
    };
    AFrame.SectorByName = [cache](const std::string& name) { return cache->GetSector(name); };
    AFrame.SectorElements = [cache](const std::string& name) -> std::optional<std::vector<std::string>> {
        const ZrPtr<IZrSector> sector = cache->GetSector(name);
        if (!sector)
            return std::nullopt;
        return sector->GetElementAll();
    };
    AFrame.UserSectorRoot = [cache] { return cache->GetUserSectorRoot(); };
    AFrame.OnLocateUserSectorMember = [cache](const std::string& sector, const std::string& code, bool add) {
        const auto sort = zrCacheGet<IUserSectorSort>(cache.get(), "IUserSectorSort");
        if (!sort)
            core::ZrTrace("[PageFrame] the user-sector order is not available");
        else if (add)
            sort->AddToLocateUserSectorMember(sector, code);
        else
            sort->DelFromLocateUserSectorMember(sector, code);
    };
}

}  // namespace widgets

#include "widgets/pageframe/FrameContextServices.h"

#include "core/base/ZrTrace.h"
#include "core/context/ZrPagrPage.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ISessionServices.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/text/Text.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace widgets {

namespace {

// "Alias/path?query", an address that names a server of the session by its
// alias, becomes that server's address with the path; an address with its
// own scheme, or an alias the session does not know, stays as it is.
std::string QualifiedPageUrl(IZrContext* AContext, const std::string& AUrl) {
    const std::string lower = platform::text::asciiLower(AUrl.substr(0, 8));
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return AUrl;
    const std::size_t end = AUrl.find_first_of("/?");
    const std::string alias = AUrl.substr(0, end);
    const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    const std::string server = session && !alias.empty() ? session->GetQualifiedServerByAlias(alias) : std::string();
    if (server.empty())
        return AUrl;
    return server + (end == std::string::npos ? std::string() : AUrl.substr(end));
}

}  // namespace

namespace {

TWindowActivator& WindowActivator() {
    static TWindowActivator activator;
    return activator;
}

}  // namespace

void SetWindowActivator(TWindowActivator AActivator) { WindowActivator() = std::move(AActivator); }

void WireContextServices(TGraphicsFrameEx& AFrame, const ZrPtr<IZrContext>& AContext) {
    if (!AContext)
        return;
    const ZrPtr<IZrCache> cache = AContext->GetCache();
    AFrame.UserID = AContext->GetUserID();
    AFrame.OnContextCurrentCode = [AContext](const std::string& c) { AContext->SetCurrentZelmCode(c); };
    AFrame.ContextCurrentCode = [AContext] { return AContext->GetCurrentZelmCode(); };
    AFrame.OnContextSectorName = [AContext](const std::string& s) { AContext->SetCurrentSectorName(s); };
    // The master page's top-level window takes the focus and comes to the front.
    AFrame.ActivateMainWindow = [AContext] {
        const ZrHandle handle = AContext->GetMasterPageHandle();
        if (!handle || !WindowActivator() || !WindowActivator()(handle))
            core::ZrTrace("[PageFrame] the main window is not available");
    };
    AFrame.ServerAddress = [AContext](const std::string& alias) {
        const ZrPtr<IZrSession> session = AContext->GetSession();
        const TZrServerItem* server = session ? session->GetServerByAlias(alias) : nullptr;
        return server ? server->FServerAddress : std::string();
    };
    AFrame.AppCommand = [AContext](std::uint32_t id) {
        const ZrPtr<IZrCommand> commands = AContext->GetCommands();
        if (!commands || !commands->GetCommandByID(id))
            return false;
        commands->DoCommand(id, nullptr);
        return true;
    };
    // The information page: a free-standing browser page on the monitor of
    // the frame's top-left corner.
    AFrame.OpenInfoPage = [AContext, frame = &AFrame](const std::string& url) {
        core::TZrPagrPageOptions options;
        const ZrPtr<IZrCache> appCache = AContext->GetCache();
        const auto pad = appCache ? zrCacheGet<IPadWorkspace>(appCache.get(), kPadWorkspaceKey) : nullptr;
        if (pad && frame->Host())
            if (const auto area = pad->MonitorWorkArea(pad->MonitorIndexAt(frame->Host()->ClientToScreen({0, 0}))))
                options.Bounds = core::TZrPagrPageBounds{area->left, area->top, area->width(), area->height()};
        if (!core::OpenPagrPageOf(AContext.get(), QualifiedPageUrl(AContext.get(), url), options))
            core::ZrTrace("[PageFrame] the information page is not available: no browser page");
    };
    if (!cache)
        return;
    AFrame.StockTypeVariable = [cache](const std::string& code, const std::string& name) {
        const auto variables = zrCacheGet<quotedata::IZrStockTypeVariable>(cache.get(), "IZrStockTypeVariable");
        return variables ? variables->GetVaiableByStockType(code, name) : std::string();
    };
    AFrame.m_icomm = zrCacheGet<core::IComm>(cache.get(), "vasko");
    // Looked up at each use: the session registers some of these after the
    // frames exist.
    AFrame.SecurityInfo = [cache](const std::string& code) -> std::optional<TFrameSecurityInfo> {
        const auto secMgr = zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
        ZrPtr<quotedata::IZrHQSecurityInfo> info;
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
    AFrame.SysSectorRoot = [cache] { return cache->GetSystemSectorRoot(); };
    AFrame.SectorByID = [cache](const std::string& id) { return cache->GetSectorByID(id); };
    AFrame.SecurityByCode = [cache](const std::string& code) { return cache->GetSecurity(code); };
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

/*
 * Runs the login and owns what a session consists of: the user, its rights, the servers and the
 * stores loaded from them. Init comes first, as it supplies the context and settings the rest
 * relies on. Login reaches TryLogin directly or through the prompter, and a success passes through
 * Accept, which builds the objects, loads the stores and ends in RegisterServices.
 * UnregisterServices undoes that step, both before a new login is taken over and in UnInit.
 */
#include "session/ZrSessionLibrary.h"

#include "core/contracts/ICache.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "session/AutoUpdateHelper.h"
#include "session/ZrSector.h"
#include "session/ZrSecurities.h"
#include "session/ZrSessionServices.h"
#include "session/ZrSystemSectors.h"
#include "session/ZrUserConfig.h"

namespace session {

namespace {

// Stands in when the general configuration gives no title, both for the cached user object and for
// the updater's request.
constexpr const char* kDefaultAppTitle = "Zelm资讯";

// The cache keys of the services this library registers.
constexpr const char* kServiceKeys[] = {"IPlovanUser", "IOEMInfo", "IUserSectorSort", "IBelongSectors",
                                        "ISecurityInfoManager"};

}  // namespace

// These two live as long as the library and are not replaced by a login, so the other methods use
// them without a null check.
TZrSessionLibrary::TZrSessionLibrary()
    : FHostPolicy(std::make_shared<core::THostPolicy>()), FSecurityInfo(zrMake<TZrSecurityInfoManager>()) {}

// Also fine after an explicit UnInit: the stores and the context are null by then, so little is
// left to do.
TZrSessionLibrary::~TZrSessionLibrary() { UnInit(); }

void TZrSessionLibrary::Init(IZrContext* AContext) {
    FContext = AContext;
    FSettings = TZrSessionSettings::Load();
    // The program's CA file, when its communication object names one.
    if (FContext) {
        ZrPtr<IZrCache> cache = FContext->GetCache();
        // Only the CA file is taken over, and an empty one leaves the value from the loaded
        // settings.
        const core::THttpSettings shared = core::SharedHttpSettings(cache.get());
        if (!shared.caFile.empty())
            FSettings.Http.caFile = shared.caFile;
    }
}

// The status stays lsFailed when there is no remembered login or no prompter. The updater's file
// is written on each of these paths.
TZrLoginStatus TZrSessionLibrary::Login(bool AIsAutoLogin) {
    TZrLoginStatus status = lsFailed;
    if (AIsAutoLogin) {
        if (auto remembered = TZrAutoLogin::Load()) {
            TZrLoginRequest request;
            request.UserName = remembered->UserName;
            request.Token = remembered->Token;
            // With false here, Accept would clear the very login that was just used.
            request.Remember = true;
            status = TryLogin(request).Status;
            // A token the service refused is of no further use.
            if (status == lsWrongPassword || status == lsNoSuchUser || status == lsExpired)
                TZrAutoLogin::Clear();
        }
    } else if (FPrompter) {
        // The prompter may call this several times; each call is a full TryLogin, so the services
        // are already registered when it sees lsSuccess.
        status = FPrompter->Run(TZrUserConfig::Load().LastLoginUser,
                                [this](const TZrLoginRequest& r) { return TryLogin(r); });
    }
    // The login form has closed: leave the updater its request.
    WriteUpgradeFile(status == lsSuccess);
    return status;
}

TZrLoginOutcome TZrSessionLibrary::TryLogin(const TZrLoginRequest& ARequest) {
    // The login server's host is an own host from the start.
    if (const TZrServerItem* s = FSettings.Server(FSettings.LoginServerAlias))
        FHostPolicy->AddHost(s->FServerAddress);
    // The policy goes into copies, so FSettings stays as loaded, yet the copies point to the one
    // shared policy object.
    core::THttpSettings http = FSettings.Http;
    http.hostPolicy = FHostPolicy;
    TZrSessionSettings settings = FSettings;
    settings.Http = http;
    // A failed attempt leaves an earlier session as it was, since only Accept replaces its
    // objects.
    TZrLoginOutcome outcome = RunLogin(settings, ARequest);
    if (outcome.Status == lsSuccess)
        Accept(outcome, ARequest);
    return outcome;
}

void TZrSessionLibrary::Accept(const TZrLoginOutcome& AOutcome, const TZrLoginRequest& ARequest) {
    // Must come first: the cached sector service holds a plain pointer to the store in FSectors,
    // which is replaced further down.
    UnregisterServices();
    const TZrLoginResult& r = AOutcome.Result;
    FLoginServer = AOutcome.LoginServer;
    FMinVersion = r.MinVersion;

    // The session's servers: the login's list, then configured ones it lacks.
    TZrLoginResult merged = r;
    // Aliases compare without regard to case and the login's entry wins: "Quote" from the login
    // hides a configured "quote". Since merged grows during the loop, a repeated alias among the
    // configured servers is dropped as well.
    for (const auto& s : FSettings.Servers) {
        bool known = false;
        for (const auto& m : merged.Servers)
            known = known || platform::text::asciiEqualNoCase(m.FServerAlias, s.FServerAlias);
        if (!known)
            merged.Servers.push_back(s);
    }
    auto session = zrMake<TZrSession>(merged, FLoginServer);
    auto user = zrMake<TZrUser>(r);
    // Rights are checked against the server's date carried forward from this moment, not against
    // the computer's clock.
    auto principal =
        zrMake<TZrPrincipal>(r.Rights, ZrPtr<IZrUser>(user.get()),
                             ServerDateSince(ParseServerTime(r.ServerTime), std::chrono::steady_clock::now()));
    FSession = ZrPtr<IZrSession>(session.get());
    FUser = ZrPtr<IZrUser>(user.get());
    FPrincipal = ZrPtr<IZrPrincipal>(principal.get());

    std::vector<std::string> hosts;
    for (const auto& s : merged.Servers)
        hosts.push_back(s.FServerAddress);
    hosts.push_back(FLoginServer);
    // Has to precede the loads below, whose requests carry this same policy.
    FHostPolicy->SetHosts(hosts);

    // Configuration files; failures to write them do not undo the login.
    try {
        TZrUserConfig config = TZrUserConfig::Load();
        config.LastLoginUser = ARequest.UserName;
        config.Save();
        if (!r.OemInfo.empty())
            SaveGeneralConfig(r.OemInfo);
        // Three cases: a wanted login with a new token is saved, a wanted one without a token
        // leaves the stored login alone, and an unwanted one clears it.
        if (ARequest.Remember && !r.AutoLoginToken.empty())
            TZrAutoLogin{ARequest.UserName, r.AutoLoginToken}.Save();
        else if (!ARequest.Remember)
            TZrAutoLogin::Clear();
    } catch (const std::exception& e) {
        AppLog::Caught("login: the OEM settings and automatic login", e);
    }

    // The user's sectors.
    TZrSessionSettings settings = FSettings;
    settings.Http.hostPolicy = FHostPolicy;
    // Empty when the alias is missing or has no address; the login server then takes its place.
    std::string sectorServer = session->GetQualifiedServerByAlias(FSettings.UserSectorServerAlias);
    if (sectorServer.empty())
        sectorServer = FLoginServer;
    FSectors =
        std::make_unique<TZrUserSectorStore>(r.UserID, settings, sectorServer, core::SessionHeaderLine(r.SessionID));
    FSectors->Load();

    // The code file's securities.
    std::string codeServer = session->GetQualifiedServerByAlias(FSettings.CodeFileServerAlias);
    if (codeServer.empty())
        codeServer = FLoginServer;
    // The old store's destructor calls Unpublish, which finds nothing left to withdraw after the
    // call at the top.
    FSecurities =
        std::make_unique<TZrSecurityStore>(r.UserID, settings, codeServer, core::SessionHeaderLine(r.SessionID));
    FSecurities->Load();
    // The system sectors come from the same service as the code file.
    FSystemSectors = std::make_unique<TZrSystemSectorStore>(settings, codeServer, core::SessionHeaderLine(r.SessionID));
    FSystemSectors->Load();

    // Comes last, because publishing hands out what the stores have loaded by now.
    RegisterServices(AOutcome);
}

void TZrSessionLibrary::RegisterServices(const TZrLoginOutcome& AOutcome) {
    if (!FContext)
        return;
    ZrPtr<IZrCache> cache = FContext->GetCache();
    if (!cache)
        return;
    const TZrLoginResult& r = AOutcome.Result;
    std::string title = GeneralConfigAppTitle();
    if (title.empty())
        title = kDefaultAppTitle;
    cache->SetObject("IPlovanUser",
                     zrMake<TZrPlovanUser>(TZrPlovanUser::TData{r.UserID, r.LoginUserType, title, r.ServerID,
                                                                FSettings.LocalVersion, r.OemSessionID, r.Role}));
    cache->SetObject("IOEMInfo", zrMake<TZrOEMInfoCollection>(r.OemInfo));
    // One object serves both keys and does not own the store it points to.
    auto sectors = zrMake<TZrSectorServices>(FSectors.get());
    cache->SetObject("IUserSectorSort", sectors);
    cache->SetObject("IBelongSectors", sectors);
    cache->SetObject("ISecurityInfoManager", FSecurityInfo);
    if (FSecurities)
        FSecurities->Publish(FContext.get(), FSecurityInfo.get());
    if (FSystemSectors)
        FSystemSectors->Publish(FContext.get());
    // The user's sectors ("我的自选股" among them) through the cache's root.
    if (auto data = zrQuery<IZrCacheSessionData>(cache); data && FSectors)
        data->SetUserSectorRoot(ZrPtr<IZrSector>(FSectors->Root().get()));
}

void TZrSessionLibrary::UnregisterServices() {
    if (FSecurities)
        FSecurities->Unpublish();
    if (FSystemSectors)
        FSystemSectors->Unpublish();
    // Unpublish does not take back the records given to this service, so they are cleared here,
    // with or without a context.
    FSecurityInfo->Clear();
    if (!FContext)
        return;
    ZrPtr<IZrCache> cache = FContext->GetCache();
    if (!cache)
        return;
    if (auto data = zrQuery<IZrCacheSessionData>(cache))
        data->SetUserSectorRoot(nullptr);
    for (const char* key : kServiceKeys) {
        // Cuts the service off from the store before the store can be destroyed; someone may still
        // hold the service after it leaves the cache.
        if (auto s = zrCacheGet<TZrSectorServices>(cache.get(), key))
            s->Detach();
        cache->SetObject(key, nullptr);
    }
}

// After a failed login only the failure itself is passed on and the other fields keep their
// defaults.
void TZrSessionLibrary::WriteUpgradeFile(bool ASucceeded) {
    TZrUpgradeInfo info;
    info.LoginSucceeded = ASucceeded;
    if (ASucceeded && FSession) {
        info.LoginServer = FLoginServer;
        if (const TZrServerItem* s = FSession->GetServerByAlias("upgradeserver"))
            info.RemoteUpgradeServer = s->FServerAddress;
        if (const TZrServerItem* s = FSession->GetServerByAlias("onlineservice"))
            info.UpdateStatusServer = s->FServerAddress;
        // An empty minimum version never forces an update, and a local version equal to the
        // minimum does not either.
        info.CompelUpdate = !FMinVersion.empty() && CompareVersions(FSettings.LocalVersion, FMinVersion) < 0;
        info.AppTitle = GeneralConfigAppTitle();
        if (info.AppTitle.empty())
            info.AppTitle = kDefaultAppTitle;
        info.RunimagePath = FSettings.RunimagePath;
    }
    TAutoUpdatehelper(info).DoAutoUpdate();
}

void TZrSessionLibrary::UnInit() {
    // Unsaved sector changes are sent while the store still exists.
    if (FSectors && FSectors->Pending())
        FSectors->SaveToServer();
    // Needs both the stores and FContext, so it runs before any of them is dropped.
    UnregisterServices();
    FSecurities.reset();
    FSystemSectors.reset();
    FSectors.reset();
    FPrincipal = nullptr;
    FUser = nullptr;
    FSession = nullptr;
    FContext = nullptr;
}

}  // namespace session

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/auth/ZrAuthImpl.h"
#include "core/contracts/IContext.h"
#include "core/http/HostPolicy.h"
#include "session/ZrLoginClient.h"
#include "session/ZrSessionObjects.h"

namespace session {

class TZrUserSectorStore;
class TZrSecurityStore;
class TZrSecurityInfoManager;
class TZrSystemSectorStore;

// Asks the user for the login and runs it until it succeeds or the user
// gives up (the login form). `attempt` runs one login; the prompter shows
// its message when it fails. Returns the last attempt's status (lsFailed
// when the user cancelled before any).
class ILoginPrompter {
public:
    using TAttempt = std::function<TZrLoginOutcome(const TZrLoginRequest&)>;
    virtual ~ILoginPrompter() = default;
    virtual TZrLoginStatus Run(const std::string& ALastUser, const TAttempt& AAttempt) = 0;
};

// The session library's state: what Init, Login, GetUser, GetPrincipal,
// GetSession and UnInit work on. One per library; main thread.
class TZrSessionLibrary {
public:
    TZrSessionLibrary();
    ~TZrSessionLibrary();

    // Keeps the context; reads the settings (Session.ini, and the program's
    // host policy and CA file from the communication object in the cache).
    void Init(IZrContext* AContext);
    // Without asking: the remembered login; otherwise the prompter's form.
    TZrLoginStatus Login(bool AIsAutoLogin);
    // One login with the given credentials (what the form runs); on success
    // the objects are made and the services registered.
    TZrLoginOutcome TryLogin(const TZrLoginRequest& ARequest);
    void UnInit();

    ZrPtr<IZrUser> User() const { return FUser; }
    ZrPtr<IZrPrincipal> Principal() const { return FPrincipal; }
    ZrPtr<IZrSession> Session() const { return FSession; }
    IZrContext* Context() const { return FContext.get(); }
    TZrUserSectorStore* Sectors() const { return FSectors.get(); }
    // The securities' information ("ISecurityInfoManager"), filled from the code files.
    TZrSecurityInfoManager* SecurityInfo() const { return FSecurityInfo.get(); }
    TZrSecurityStore* Securities() const { return FSecurities.get(); }
    TZrSystemSectorStore* SystemSectors() const { return FSystemSectors.get(); }

    TZrSessionSettings& Settings() { return FSettings; }
    void SetPrompter(std::unique_ptr<ILoginPrompter> APrompter) { FPrompter = std::move(APrompter); }
    // The host policy the session's requests use (its servers' hosts).
    std::shared_ptr<core::THostPolicy> HostPolicy() const { return FHostPolicy; }

private:
    void Accept(const TZrLoginOutcome& AOutcome, const TZrLoginRequest& ARequest);
    void RegisterServices(const TZrLoginOutcome& AOutcome);
    void UnregisterServices();
    void WriteUpgradeFile(bool ASucceeded);

    ZrPtr<IZrContext> FContext;
    TZrSessionSettings FSettings;
    std::shared_ptr<core::THostPolicy> FHostPolicy;
    std::unique_ptr<ILoginPrompter> FPrompter;
    ZrPtr<IZrUser> FUser;
    ZrPtr<IZrPrincipal> FPrincipal;
    ZrPtr<IZrSession> FSession;
    std::unique_ptr<TZrUserSectorStore> FSectors;
    std::unique_ptr<TZrSecurityStore> FSecurities;
    std::unique_ptr<TZrSystemSectorStore> FSystemSectors;
    ZrPtr<TZrSecurityInfoManager> FSecurityInfo;
    std::string FLoginServer;
    std::string FMinVersion;
};

}  // namespace session

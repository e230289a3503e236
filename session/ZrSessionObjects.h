#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"

// The login's session, user and principal. Made once per successful login
// and read from any thread afterwards (nothing changes them but SetPublisher).
namespace session {

// What a successful login answer holds (PROTOCOL.md).
struct TZrLoginResult {
    std::string SessionID;
    TKey128 Key;
    std::string ServerTime;  // yyyymmddHHMMSS, the server's clock
    std::string UserID;
    std::string UserName;
    std::string Company;
    std::string Phone;
    std::string Email;
    std::string Role;
    std::string LoginUserType;
    std::string ServerID;
    std::string OemSessionID;
    std::string MinVersion;
    std::string AutoLoginToken;
    TZrAgentInfo Agent;
    std::vector<TZrServerItem> Servers;
    std::vector<TZrUserFunction> Rights;
    std::vector<std::pair<std::string, std::string>> OemInfo;
};

// "20260102153000" -> TDateTime; 0 when the text is not such a time.
TDateTime ParseServerTime(const std::string& AText);
// The yyyymmdd date of a TDateTime.
std::int32_t DateOf(TDateTime AValue);
// The host and port of "host", "host:port", "http://host[:port][/...]" or
// "https://..."; port 0 when none is named. `secure` tells https.
struct TZrHostPort {
    std::string Host;
    std::int32_t Port = 0;
    bool Secure = false;
};
TZrHostPort SplitAddress(const std::string& AAddress);

class TZrSession : public TZrRefCounted, public IZrSession {
public:
    TZrSession(const TZrLoginResult& AResult, std::string ALoginServer);

    std::string GetSessionID() override { return FSessionID; }
    TDateTime GetLastUpdateTime() override { return FLastUpdateTime; }
    TKey128 GetKey() override { return FKey; }
    std::string GetLoginServer() override { return FLoginServer; }
    std::int32_t GetServerCount() override { return static_cast<std::int32_t>(FServers.size()); }
    const TZrServerItem* GetServer(std::int32_t AIndex) override;
    const TZrServerItem* GetServerByAlias(const std::string& AServerAlias) override;
    std::string GetQualifiedServerByAlias(const std::string& AServerAlias) override;
    TZrAgentInfo GetAgentInfo() override { return FAgent; }
    void SetPublisher(IZrPublisher* APublisher) override;
    std::string GetMinVersion() override { return FMinVersion; }

    ZrPtr<IZrPublisher> Publisher();

private:
    std::string FSessionID;
    TKey128 FKey;
    TDateTime FLastUpdateTime = 0;
    std::string FLoginServer;
    TZrAgentInfo FAgent;
    std::string FMinVersion;
    std::vector<TZrServerItem> FServers;
    std::mutex FLock;
    ZrPtr<IZrPublisher> FPublisher;
};

class TZrUser : public TZrRefCounted, public IZrUser {
public:
    explicit TZrUser(const TZrLoginResult& AResult);

    std::string GetUserID() override { return FUserID; }
    std::string GetUserName() override { return FUserName; }
    std::string GetUserCompany() override { return FCompany; }
    std::string GetUserPhone() override { return FPhone; }
    std::string GetRole() override { return FRole; }
    std::string GetEmail() override { return FEmail; }
    bool GetIsAnonymous() override { return false; }

private:
    std::string FUserID, FUserName, FCompany, FEmail, FPhone, FRole;
};

class TZrPrincipal : public TZrRefCounted, public IZrPrincipal {
public:
    // The server's date now (yyyymmdd).
    using TServerDate = std::function<std::int32_t()>;

    TZrPrincipal(std::vector<TZrUserFunction> ARights, ZrPtr<IZrUser> AUser, TServerDate AServerDate);

    // True when a right of that code (case ignored) holds on the server's date.
    bool IsAuthorized(const std::string& AFunctionID) override;
    std::int32_t GetUserFunctionCount() override { return static_cast<std::int32_t>(FRights.size()); }
    TZrUserFunction GetUserFunction(std::int32_t AIndex) override;
    ZrPtr<IZrUser> GetUser() override { return FUser; }
    std::int32_t GetServerDate() override { return FServerDate(); }

private:
    std::vector<TZrUserFunction> FRights;
    ZrPtr<IZrUser> FUser;
    TServerDate FServerDate;
};

// The server's date now: the login's server time moved on by the steady
// time passed since `at`.
TZrPrincipal::TServerDate ServerDateSince(TDateTime AServerTime, std::chrono::steady_clock::time_point at);

}  // namespace session

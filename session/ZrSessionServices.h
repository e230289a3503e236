#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ISession.h"
#include "core/contracts/ISessionServices.h"
#include "session/ZrSector.h"

// The services the session library registers in the shared cache after login.
namespace session {

class TZrPlovanUser : public TZrRefCounted, public IPlovanUser {
public:
    struct TData {
        std::string UserID, LoginUserType, ApplicationTitle, Serverid, LocalVersion, OemSessionid, RoleCode;
    };
    explicit TZrPlovanUser(TData AData) : FData(std::move(AData)) {}

    std::string GetUserID() override { return FData.UserID; }
    std::string GetLoginUserType() override { return FData.LoginUserType; }
    std::string GetApplicationTitle() override { return FData.ApplicationTitle; }
    std::string GetServerid() override { return FData.Serverid; }
    void SetPassword(const std::string& AValue) override { FPassword = AValue; }
    std::string GetLocalVersion() override { return FData.LocalVersion; }
    std::string GetOemSessionid() override { return FData.OemSessionid; }
    std::string GetRoleCode() override { return FData.RoleCode; }

private:
    TData FData;
    std::string FPassword;
};

class TZrOEMInfoCollection : public TZrRefCounted, public IZrOEMInfoCollection {
public:
    explicit TZrOEMInfoCollection(const std::vector<std::pair<std::string, std::string>>& AItems);
    std::int32_t GetCount() override { return static_cast<std::int32_t>(FItems.size()); }
    ZrPtr<IZrOEMInfoItem> GetItem(std::int32_t AIndex) override;
    ZrPtr<IZrOEMInfoItem> GetItemByName(const std::string& AName) override;

private:
    std::vector<ZrPtr<IZrOEMInfoItem>> FItems;
};

// IUserSectorSort and IBelongSectors over the user's sector store; they
// answer nothing once the store is gone (after UnInit).
class TZrSectorServices : public TZrRefCounted, public IUserSectorSort, public IBelongSectors {
public:
    explicit TZrSectorServices(TZrUserSectorStore* AStore) : FStore(AStore) {}
    void Detach() { FStore = nullptr; }

    void AddToLocateUserSectorMember(const std::string& ASectorName, const std::string& ACode) override;
    void DelFromLocateUserSectorMember(const std::string& ASectorName, const std::string& ACode) override;
    std::string GetUserSectorOrder(const std::string& ASectorName) override;
    void SetUserSectorOrder(const std::string& ASectorName, const TStringList& ACodes) override;
    void GetParentSectors(const std::string& ACode, TStringList& AList) override;

private:
    TZrUserSectorStore* FStore;
};

// ISecurityInfoManager over a table filled by whoever reads the code files.
struct TZrSecurityRecord;

class TZrSecurityInfoManager : public TZrRefCounted, public ISecurityInfoManager {
public:
    void GetSecurityInfo(const std::string& ACode, ZrPtr<ISecurityInfo>& AInfo) override;
    // AListDate: yyyymmdd or empty; AIssuePrice: 0 when not known.
    void SetSecurityInfo(const std::string& ACode, const std::string& AENName, const std::string& AListDate = {},
                         double AIssuePrice = 0);
    // The code file's records, as if each were set in turn: a code's facts
    // are read where the security store keeps them, not copied (the last
    // record of a code wins; a later SetSecurityInfo wins over it).
    void SetSecurityRecords(std::shared_ptr<const std::vector<TZrSecurityRecord>> ARecords);
    void Clear();

private:
    std::mutex FLock;
    std::map<std::string, ZrPtr<ISecurityInfo>> FInfos;  // by upper-cased code
    std::shared_ptr<const std::vector<TZrSecurityRecord>> FRecords;
    std::vector<std::uint32_t> FByCode;  // FRecords' indexes by code, case ignored; the last of a code only
};

}  // namespace session

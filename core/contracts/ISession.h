#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

// The session library's objects as the core library and the modules see them:
// the login's session, user and rights, sectors and securities. The services
// the session library registers in the cache are in ISessionServices.h.

class IZrPublisher;

// Category of a sector, in this order; a set of them is kept as bits
// (bit i = category i).
enum TZrBaseSectorCategory : std::uint8_t {
    bscEquity,
    bscFund,
    bscFundNetValue,
    bscBond,
    bscHongKong,
    bscIndex,
    bscInterest,
    bscOTC,
    bscOther,
    bscFutures,
    bscFx,
    bscUserDefined,
    bscStaticStock,
    bscConvertibleBond,
    bscWarrant,
    bscNimraFx,
    bscNimraFutures,
    bscNimraGold,
    bscNimraIndexFutures,
    bscHongKongWarrant,
    bscTW
};
using TZrBaseSectorCategorySet = std::uint64_t;

// One server of the session's server list, as the login gave it.
struct TZrServerItem {
    TZrServerItem() = default;
    TZrServerItem(std::string AAlias, std::string AAddress, std::int32_t AID = 0, std::int32_t APort = 0,
                  std::string ADescription = {})
        : FServerAlias(std::move(AAlias)),
          FServerID(AID),
          FServerAddress(std::move(AAddress)),
          FServerPort(APort),
          FDescription(std::move(ADescription)) {}

    std::string FServerAlias;
    std::int32_t FServerID = 0;
    std::string FServerAddress;    // "host[:port]"
    std::int32_t FServerPort = 0;  // 0 when the address names none
    std::string FDescription;
};

// The customer manager of the user.
struct TZrAgentInfo {
    std::string FName;
    std::string FMobile;
    std::string FEmail;
};

// One function right: its code and the dates (yyyymmdd, 0 = open) between
// which it holds, both included.
struct TZrUserFunction {
    std::string FFunctionCode;
    std::int32_t FStartDate = 0;
    std::int32_t FEndDate = 0;
};

class ZR_INTERFACE IZrSession : public virtual IZrUnknown {
public:
    // Empty before the login; sent as the session header.
    virtual std::string GetSessionID() = 0;
    // Server date-time of the login (the server's clock, UTC+8).
    virtual TDateTime GetLastUpdateTime() = 0;
    virtual TKey128 GetKey() = 0;
    // The address the login connected to.
    virtual std::string GetLoginServer() = 0;
    virtual std::int32_t GetServerCount() = 0;
    // Null out of range.
    virtual const TZrServerItem* GetServer(std::int32_t AIndex) = 0;
    // The server held under the alias (case ignored), null when none.
    virtual const TZrServerItem* GetServerByAlias(const std::string& AServerAlias) = 0;
    // "http://" + the address held under the alias (case ignored); empty when none.
    virtual std::string GetQualifiedServerByAlias(const std::string& AServerAlias) = 0;
    virtual TZrAgentInfo GetAgentInfo() = 0;
    virtual void SetPublisher(IZrPublisher* APublisher) = 0;
    // The minimum terminal version the login asked for (empty when none).
    virtual std::string GetMinVersion() = 0;
};

class ZR_INTERFACE IZrUser : public virtual IZrUnknown {
public:
    virtual std::string GetUserID() = 0;
    virtual std::string GetUserName() = 0;
    virtual std::string GetUserCompany() = 0;
    virtual std::string GetUserPhone() = 0;
    virtual std::string GetRole() = 0;
    virtual std::string GetEmail() = 0;
    virtual bool GetIsAnonymous() = 0;
};

class ZR_INTERFACE IZrPrincipal : public virtual IZrUnknown {
public:
    // Whether the user holds the right of that function id.
    virtual bool IsAuthorized(const std::string& AFunctionID) = 0;
    virtual std::int32_t GetUserFunctionCount() = 0;
    // The right at that index; an empty record out of range.
    virtual TZrUserFunction GetUserFunction(std::int32_t AIndex) = 0;
    virtual ZrPtr<IZrUser> GetUser() = 0;
    // The server's date (yyyymmdd) the rights are checked against now.
    virtual std::int32_t GetServerDate() = 0;
};

class ZR_INTERFACE IZrSecurity : public virtual IZrUnknown {
public:
    virtual std::string GetZelmCode() = 0;
    virtual std::string GetStockCode() = 0;
    virtual std::string GetStockName() = 0;
    // The stock-type text: "A", "B", "J", "OF", "S", "Z", "Q", "DQ", "QZ"...
    virtual std::string GetStockType() = 0;
};

// Tells a security command (the session library's TZrSecurityCommand, one per
// security, named by its code) from other commands: the shell and the pad
// test a command for this interface instead of comparing class names.
class ZR_INTERFACE IZrSecurityCommand {
public:
    virtual std::string GetStockType() const = 0;

protected:
    ~IZrSecurityCommand() = default;
};

class ZR_INTERFACE IZrSector : public virtual IZrUnknown {
public:
    virtual std::string GetSectorName() = 0;
    virtual std::string GetSectorID() = 0;
    virtual std::int32_t GetSectorType() = 0;
    // The number of ancestors: 0 for a root, 1 for a top sector.
    virtual std::int32_t GetLevel() = 0;
    // Null for a root.
    virtual ZrPtr<IZrSector> GetParent() = 0;
    virtual bool GetIsReadOnly() = 0;
    virtual std::int32_t GetSubSectorTotal() = 0;
    // Every sector below this one, at any depth.
    virtual std::int32_t GetSubSectorTotalCount() = 0;
    virtual ZrPtr<IZrSector> GetSubSector(std::int32_t AIndex) = 0;
    virtual ZrPtr<IZrSector> GetSubSectorByName(const std::string& AName) = 0;
    virtual std::int32_t GetElementTotal() = 0;
    // The number of own members (as GetElementTotal).
    virtual std::int32_t GetElementCount() = 0;
    // Empty for an index out of range.
    virtual std::string GetElement(std::int32_t AIndex) = 0;
    // New lists of the own members' codes (the caller owns them).
    virtual TStringList GetElements() = 0;
    virtual TStringList GetElementAll() = 0;
    // Whether the code is a member (of a sub-sector too when AIsIncludeSubSectors).
    virtual bool Contains(const std::string& AZelmCode, bool AIsIncludeSubSectors) = 0;
    // Edits of a user sector; false when the sector is read-only or the
    // change could not be committed.
    virtual bool AddElements(const TStringList& ACodes) = 0;
    virtual bool RemoveElements(const TStringList& ACodes) = 0;
    virtual bool RemoveElement(const std::string& ACode) = 0;
    virtual bool AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) = 0;
    virtual bool AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) = 0;
    virtual bool RemoveAllSubSectors() = 0;
};

// The product-line user record the session library publishes as "IPLOVANUSER".
class ZR_INTERFACE IPlovanUser : public virtual IZrUnknown {
public:
    virtual std::string GetUserID() = 0;
    virtual std::string GetLoginUserType() = 0;
    virtual std::string GetApplicationTitle() = 0;
    virtual std::string GetServerid() = 0;
    // Keeps the password in memory for the running session (never stored).
    virtual void SetPassword(const std::string& AValue) = 0;
    virtual std::string GetLocalVersion() = 0;
    virtual std::string GetOemSessionid() = 0;
    virtual std::string GetRoleCode() = 0;
};

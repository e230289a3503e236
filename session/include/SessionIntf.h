#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ISession.h"

// What the session library's objects offer beyond the core contracts
// (core/contracts/ISession.h). Reach them with zrQuery from the core
// interfaces: zrQuery<IZrSessionInfo>(context->GetSession()).

// A server of the session's list with everything the login gave for it.
struct TZrServerEntry : TZrServerItem {
    std::int32_t FServerID = 0;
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

class ZR_INTERFACE IZrSessionInfo : public virtual IZrUnknown {
public:
    // Server date-time of the login (the server's clock, UTC+8).
    virtual TDateTime GetLastUpdateTime() = 0;
    // The address the login connected to.
    virtual std::string GetLoginServer() = 0;
    virtual TZrAgentInfo GetAgentInfo() = 0;
    // As GetServerByAlias, with id, port and description; null when none.
    virtual const TZrServerEntry* GetServerEntryByAlias(const std::string& AServerAlias) = 0;
    // The minimum terminal version the login asked for (empty when none).
    virtual std::string GetMinVersion() = 0;
};

class ZR_INTERFACE IZrPrincipalInfo : public virtual IZrUnknown {
public:
    // The right at that index; an empty record out of range.
    virtual TZrUserFunction GetUserFunctionInfo(std::int32_t AIndex) = 0;
    virtual ZrPtr<IZrUser> GetUser() = 0;
    // The server's date (yyyymmdd) the rights are checked against now.
    virtual std::int32_t GetServerDate() = 0;
};

// The product-line user record, registered in the cache as "IPlovanUser".
class ZR_INTERFACE IPlovanUserInfo : public virtual IZrUnknown {
public:
    virtual std::string GetUserID() = 0;
    virtual std::string GetApplicationTitle() = 0;
    virtual std::string GetServerid() = 0;
    // Keeps the password in memory for the running session (never stored).
    virtual void SetPassword(const std::string& AValue) = 0;
    virtual std::string GetLocalVersion() = 0;
    virtual std::string GetOemSessionid() = 0;
    virtual std::string GetRoleCode() = 0;
};

class ZR_INTERFACE IZrOEMInfoItem : public virtual IZrUnknown {
public:
    virtual std::string GetName() = 0;
    virtual std::string GetValue() = 0;
};

// The OEM items of the login, registered in the cache as "IOEMInfo".
class ZR_INTERFACE IZrOEMInfoCollection : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    // Null out of range.
    virtual ZrPtr<IZrOEMInfoItem> GetItem(std::int32_t AIndex) = 0;
    // Name compared ignoring case; null when absent.
    virtual ZrPtr<IZrOEMInfoItem> GetItemByName(const std::string& AName) = 0;
};

// The sector operations beyond the core contract.
class ZR_INTERFACE IZrSectorInfo : public virtual IZrUnknown {
public:
    virtual std::string GetSectorID() = 0;
    virtual std::int32_t GetSectorType() = 0;
    // Null for a root.
    virtual ZrPtr<IZrSector> GetParent() = 0;
    // Every sector below this one, at any depth.
    virtual std::int32_t GetSubSectorTotalCount() = 0;
    // The number of own members (as GetElementTotal).
    virtual std::int32_t GetElementCount() = 0;
    // A new list of the own members' codes (the caller owns it).
    virtual TStringList GetElements() = 0;
    // Whether the code is a member (of a sub-sector too when AIsIncludeSubSectors).
    virtual bool Contains(const std::string& AZelmCode, bool AIsIncludeSubSectors) = 0;
    // Edits of a user sector; false when the sector is read-only or the
    // change could not be committed.
    virtual bool AddElements(const TStringList& ACodes) = 0;
    virtual bool RemoveElements(const TStringList& ACodes) = 0;
    virtual bool AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) = 0;
    virtual bool AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) = 0;
    virtual bool RemoveAllSubSectors() = 0;
};

// Sector categories, in this order.
enum TZrBaseSectorCategory : std::uint8_t {
    bscEquity, bscFund, bscFundNetValue, bscBond, bscHongKong, bscIndex, bscInterest, bscOTC, bscOther,
    bscFutures, bscFx, bscUserDefined, bscStaticStock, bscConvertibleBond, bscWarrant, bscNimraFx,
    bscNimraFutures, bscNimraGold, bscNimraIndexFutures, bscHongKongWarrant, bscTW,
};

// "IUserSectorSort": the stored member order of the user sectors.
class ZR_INTERFACE IUserSectorSort : public virtual IZrUnknown {
public:
    virtual void AddToLocateUserSectorMember(const std::string& ASectorName, const std::string& ACode) = 0;
    virtual void DelFromLocateUserSectorMember(const std::string& ASectorName, const std::string& ACode) = 0;
    // The order as comma-separated codes; empty when none is stored.
    virtual std::string GetUserSectorOrder(const std::string& ASectorName) = 0;
    virtual void SetUserSectorOrder(const std::string& ASectorName, const TStringList& ACodes) = 0;
};

// "IBelongSectors": the user sectors holding a code.
class ZR_INTERFACE IBelongSectors : public virtual IZrUnknown {
public:
    // Empties the list, then adds the names of the sectors holding the code.
    virtual void GetParentSectors(const std::string& ACode, TStringList& AList) = 0;
};

class ZR_INTERFACE ISecurityInfo : public virtual IZrUnknown {
public:
    virtual std::string GetENName() = 0;
};

// "ISecurityInfoManager": what the library knows of a security by code.
class ZR_INTERFACE ISecurityInfoManager : public virtual IZrUnknown {
public:
    // The code is upper-cased; AInfo stays null when the code is unknown.
    virtual void GetSecurityInfo(const std::string& ACode, ZrPtr<ISecurityInfo>& AInfo) = 0;
};

#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

// The session library's objects as the core library and the modules see them:
// the login's session, user and rights, sectors and securities.

class IZrPublisher;

// Category of a sector; a set of them is kept as bits (bit i = category i).
using TZrBaseSectorCategorySet = std::uint64_t;

// One server of the session's server list.
struct TZrServerItem {
    std::string FServerAlias;
    std::string FServerAddress;
};

class ZR_INTERFACE IZrUser : public virtual IZrUnknown {
public:
    virtual std::string GetUserID() = 0;
    virtual std::string GetUserName() = 0;
    virtual std::string GetCompany() = 0;
    virtual std::string GetEmail() = 0;
    virtual std::string GetPhone() = 0;
    virtual std::string GetRole() = 0;
    virtual bool GetIsAnonymous() = 0;
};

class ZR_INTERFACE IZrPrincipal : public virtual IZrUnknown {
public:
    // Whether the user holds the right of that function id.
    virtual bool IsAuthorized(const std::string& AFunctionID) = 0;
    virtual std::int32_t GetUserFunctionCount() = 0;
    virtual std::string GetUserFunction(std::int32_t AIndex) = 0;
};

class ZR_INTERFACE IZrSession : public virtual IZrUnknown {
public:
    virtual std::string GetSessionID() = 0;
    virtual TKey128 GetKey() = 0;
    // "http://" + the address held under the alias (case ignored); empty when none.
    virtual std::string GetQualifiedServerByAlias(const std::string& AServerAlias) = 0;
    // The server held under the alias, null when none.
    virtual const TZrServerItem* GetServerByAlias(const std::string& AServerAlias) = 0;
    virtual std::int32_t GetServerCount() = 0;
    virtual const TZrServerItem* GetServer(std::int32_t AIndex) = 0;
    virtual void SetPublisher(IZrPublisher* APublisher) = 0;
};

class ZR_INTERFACE IZrSecurity : public virtual IZrUnknown {
public:
    virtual std::string GetZelmCode() = 0;
    virtual std::string GetStockCode() = 0;
    virtual std::string GetStockName() = 0;
    virtual std::int32_t GetStockType() = 0;
};

class ZR_INTERFACE IZrSector : public virtual IZrUnknown {
public:
    virtual std::string GetSectorName() = 0;
    virtual std::int32_t GetLevel() = 0;
    virtual bool GetIsReadOnly() = 0;
    virtual std::int32_t GetElementTotal() = 0;
    // Empty for an index out of range.
    virtual std::string GetElement(std::int32_t AIndex) = 0;
    virtual TStringList GetElementAll() = 0;
    virtual bool RemoveElement(const std::string& ACode) = 0;
    virtual std::int32_t GetSubSectorTotal() = 0;
    virtual ZrPtr<IZrSector> GetSubSector(std::int32_t AIndex) = 0;
    virtual ZrPtr<IZrSector> GetSubSectorByName(const std::string& AName) = 0;
};

// The product-line user record the session library publishes as "IPLOVANUSER".
class ZR_INTERFACE IPlovanUser : public virtual IZrUnknown {
public:
    virtual std::string GetLoginUserType() = 0;
};

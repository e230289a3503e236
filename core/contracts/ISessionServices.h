#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ISession.h"

// The services the session library registers in the cache (keys compared
// ignoring case): "IOEMInfo", "IUserSectorSort", "IBelongSectors" and
// "ISecurityInfoManager".

class ZR_INTERFACE IZrOEMInfoItem : public virtual IZrUnknown {
public:
    virtual std::string GetName() = 0;
    virtual std::string GetValue() = 0;
};

// The OEM items of the login ("IOEMInfo").
class ZR_INTERFACE IZrOEMInfoCollection : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    // Null out of range.
    virtual ZrPtr<IZrOEMInfoItem> GetItem(std::int32_t AIndex) = 0;
    // Name compared ignoring case; null when absent.
    virtual ZrPtr<IZrOEMInfoItem> GetItemByName(const std::string& AName) = 0;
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

// "ISecurityInfoManager": what the session library knows of a security by code.
class ZR_INTERFACE ISecurityInfoManager : public virtual IZrUnknown {
public:
    // The code is upper-cased; AInfo stays null when the code is unknown.
    virtual void GetSecurityInfo(const std::string& ACode, ZrPtr<ISecurityInfo>& AInfo) = 0;
};

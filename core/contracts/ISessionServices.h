#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // The listing date as yyyymmdd text; empty when not known.
    virtual std::string GetListDate() = 0;
    // The issue price; 0 when not known.
    virtual double GetIssuePrice() = 0;
};

// "ISecurityInfoManager": what the session library knows of a security by code.
class ZR_INTERFACE ISecurityInfoManager : public virtual IZrUnknown {
public:
    // The code is upper-cased; AInfo stays null when the code is unknown.
    virtual void GetSecurityInfo(const std::string& ACode, ZrPtr<ISecurityInfo>& AInfo) = 0;
};

// What the session library fills in the shared cache after login and takes
// back at UnInit: the securities of the code file, the system sectors of the
// sector file and the user-sector root.
// The cache implements it beside IZrCache.
class ZR_INTERFACE IZrCacheSessionData : public virtual IZrUnknown {
public:
    // Adds or replaces the security of its code (case ignored).
    virtual void AddSecurity(ZrPtr<IZrSecurity> ASecurity) = 0;
    // Removes each of these securities that the cache still holds under its
    // code (one that replaced it since stays).
    virtual void RemoveSecurities(const std::vector<ZrPtr<IZrSecurity>>& ASecurities) = 0;
    // The root whose sub-sectors are the user's sectors; null removes it.
    virtual void SetUserSectorRoot(ZrPtr<IZrSector> ARoot) = 0;
    // The sub-sectors of ARoot become the first sectors of the system tree,
    // before those the program hangs below the system root itself (the F7
    // sectors), which stay; null removes them.
    virtual void SetSystemSectors(ZrPtr<IZrSector> ARoot) = 0;
};

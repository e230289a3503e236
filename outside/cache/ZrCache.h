#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/contracts/ISessionServices.h"

namespace cachelib {

class TZrSystemSectorRoot;

// Stand-in for the outside cache library: the keyed registry of services and
// reference data that every module reaches through the context. Keys are
// compared ignoring case; values are held by counted references. Safe to use
// from several threads.
class TZrCache : public TZrRefCounted, public IZrCache, public IZrCacheSessionData {
public:
    TZrCache();
    ~TZrCache() override;

    ZrPtr<IZrUnknown> GetObject(const std::string& AKey) override;
    void SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue) override;
    ZrPtr<IZrSecurity> GetSecurity(const std::string& ACode) override;
    // By full code, then by exchange code, then by name; null when none matches.
    ZrPtr<IZrSecurity> FindSecurity(const std::string& AText) override;
    // A sector added by name, else the first of that name under the system
    // root, then under the user-sector root, then under the second user-sector
    // root (depth first; case ignored), so every tree's sectors are found.
    ZrPtr<IZrSector> GetSector(const std::string& AName) override;
    ZrPtr<IZrSector> GetUserSectorRoot() override;
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override;
    // A root from the start, so services can hang their sectors below it
    // before any system sector arrives: the session's system sectors first,
    // then those hung below the root itself.
    ZrPtr<IZrSector> GetSystemSectorRoot() override;
    // The first sector of that ID (exactly) below the system root, then below
    // the user roots, then among the sectors added by name; null for an empty ID.
    ZrPtr<IZrSector> GetSectorByID(const std::string& AID) override;

    // Filled by the session library and the shell at start-up.
    void AddSecurity(ZrPtr<IZrSecurity> ASecurity) override;
    void RemoveSecurities(const std::vector<ZrPtr<IZrSecurity>>& ASecurities) override;
    void AddSector(ZrPtr<IZrSector> ASector);
    void SetUserSectorRoot(ZrPtr<IZrSector> ARoot) override;
    void SetSecondUserSectorRoot(ZrPtr<IZrSector> ARoot);
    // The session's sectors in the root made at the start (a root that
    // SetSystemSectorRoot put in its place does not show them).
    void SetSystemSectors(ZrPtr<IZrSector> ARoot) override;
    // Replaces the whole system sector tree; null leaves none.
    void SetSystemSectorRoot(ZrPtr<IZrSector> ARoot);
    // Drops everything (at exit, before the services go).
    void Clear();

private:
    // The system root, then both user roots, copied under the lock.
    std::array<ZrPtr<IZrSector>, 3> SectorRoots();

    std::mutex FLock;
    std::map<std::string, ZrPtr<IZrUnknown>> FObjects;
    std::map<std::string, ZrPtr<IZrSecurity>> FSecurities;  // by upper-case code
    std::vector<ZrPtr<IZrSecurity>> FSecurityOrder;
    std::map<std::string, ZrPtr<IZrSector>> FSectors;  // by upper-case name
    ZrPtr<IZrSector> FUserSectorRoot;
    ZrPtr<IZrSector> FSecondUserSectorRoot;
    ZrPtr<IZrSector> FSystemSectorRoot;
    ZrPtr<TZrSystemSectorRoot> FSystemTree;  // the root made at the start
};

}  // namespace cachelib

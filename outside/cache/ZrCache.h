#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/contracts/ISessionServices.h"

namespace cachelib {

// Stand-in for the outside cache library: the keyed registry of services and
// reference data that every module reaches through the context. Keys are
// compared ignoring case; values are held by counted references. Safe to use
// from several threads.
class TZrCache : public TZrRefCounted, public IZrCache, public IZrCacheSessionData {
public:
    ZrPtr<IZrUnknown> GetObject(const std::string& AKey) override;
    void SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue) override;
    ZrPtr<IZrSecurity> GetSecurity(const std::string& ACode) override;
    // By full code, then by exchange code, then by name; null when none matches.
    ZrPtr<IZrSecurity> FindSecurity(const std::string& AText) override;
    // A sector added by name, else the first of that name under the user-sector
    // root, then under the second user-sector root (depth first; case ignored),
    // so the user's own sectors are found too.
    ZrPtr<IZrSector> GetSector(const std::string& AName) override;
    ZrPtr<IZrSector> GetUserSectorRoot() override;
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override;

    // Filled by the session library and the shell at start-up.
    void AddSecurity(ZrPtr<IZrSecurity> ASecurity) override;
    void RemoveSecurities(const std::vector<ZrPtr<IZrSecurity>>& ASecurities) override;
    void AddSector(ZrPtr<IZrSector> ASector);
    void SetUserSectorRoot(ZrPtr<IZrSector> ARoot) override;
    void SetSecondUserSectorRoot(ZrPtr<IZrSector> ARoot);
    // Drops everything (at exit, before the services go).
    void Clear();

private:
    std::mutex FLock;
    std::map<std::string, ZrPtr<IZrUnknown>> FObjects;
    std::map<std::string, ZrPtr<IZrSecurity>> FSecurities;  // by upper-case code
    std::vector<ZrPtr<IZrSecurity>> FSecurityOrder;
    std::map<std::string, ZrPtr<IZrSector>> FSectors;  // by upper-case name
    ZrPtr<IZrSector> FUserSectorRoot;
    ZrPtr<IZrSector> FSecondUserSectorRoot;
};

}  // namespace cachelib

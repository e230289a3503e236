#pragma once

#include <string>
#include <utility>

#include "core/contracts/ISession.h"

// The keyed registry of services and reference data that every module reaches
// through the context. Keys are compared ignoring case; a value is held by a
// counted reference. Look-ups give null when nothing is known.
class ZR_INTERFACE IZrCache : public virtual IZrUnknown {
public:
    virtual ZrPtr<IZrUnknown> GetObject(const std::string& AKey) = 0;
    // Registers AValue under AKey, replacing an earlier one; null removes it.
    virtual void SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue) = 0;
    virtual ZrPtr<IZrSecurity> GetSecurity(const std::string& ACode) = 0;
    virtual ZrPtr<IZrSecurity> FindSecurity(const std::string& AText) = 0;
    virtual ZrPtr<IZrSector> GetSector(const std::string& AName) = 0;
    virtual ZrPtr<IZrSector> GetUserSectorRoot() = 0;
    // The root of the second user sector tree; null when there is none.
    virtual ZrPtr<IZrSector> GetSecondUserSectorRoot() = 0;
    // The two below answer null unless overridden: only the application's
    // cache keeps sector trees, and the many hosts and doubles that keep none
    // need not repeat the empty answer.
    // The root of the system sectors; null when there is none.
    virtual ZrPtr<IZrSector> GetSystemSectorRoot() { return nullptr; }
    // The sector of an ID (as GetSectorID gives it); null when unknown.
    virtual ZrPtr<IZrSector> GetSectorByID(const std::string& AID) {
        (void)AID;
        return nullptr;
    }
};

// A text kept in the cache (the key fixes the kind: "OEMType" holds one).
class ZR_INTERFACE IZrTextValue : public virtual IZrUnknown {
public:
    virtual std::string GetText() = 0;
};

class TZrTextValue : public TZrRefCounted, public IZrTextValue {
public:
    explicit TZrTextValue(std::string AText) : FText(std::move(AText)) {}
    std::string GetText() override { return FText; }

private:
    std::string FText;
};

// Looks a service up in the cache as the interface its key fixes.
template <class T>
ZrPtr<T> zrCacheGet(IZrCache* cache, const std::string& key) {
    if (!cache)
        return nullptr;
    return zrQuery<T>(cache->GetObject(key));
}

// The text kept under the key; empty when none.
inline std::string zrCacheGetText(IZrCache* cache, const std::string& key) {
    ZrPtr<IZrTextValue> v = zrCacheGet<IZrTextValue>(cache, key);
    return v ? v->GetText() : std::string();
}

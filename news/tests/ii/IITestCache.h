// The shared cache of the information pages' tests: objects by key, safe
// for the receivers' threads; no securities or sectors.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "core/contracts/ICache.h"

namespace news::ii::iitest {

struct IITestCache : TZrRefCounted, IZrCache {
    std::mutex m;
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    ZrPtr<IZrUnknown> GetObject(const std::string& key) override {
        std::lock_guard lock(m);
        auto it = objects.find(key);
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& key, ZrPtr<IZrUnknown> value) override {
        std::lock_guard lock(m);
        objects[key] = value;
    }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

}  // namespace news::ii::iitest

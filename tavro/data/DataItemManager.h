#pragma once

#include "tavro/data/HQBaseSecurity.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

// The handle table of the data items. Handles start at 1; a handle names
// one item from its creation until it is removed.
namespace tavro {

class CDataItemManager {
public:
    CDataItemManager(CHQIndicaParam* param, CHQIndicaCalc* calc, CLocalStoreManager* store, PeriodsLookup periods);
    // Frees every item still registered.
    ~CDataItemManager();
    CDataItemManager(const CDataItemManager&) = delete;
    CDataItemManager& operator=(const CDataItemManager&) = delete;

    CHQBaseSecurity* CreateSecurity();
    // The item, or nullptr when the handle is not registered.
    CHQBaseSecurity* FindSecurity(int32_t handle) const;
    // Keeps the handle under the code (letter case ignored).
    void AddCode(std::string_view code, int32_t handle);
    // Drops the handle from the items kept under the code; nothing for an
    // empty or unknown code.
    void ReleaseCode(std::string_view code, int32_t handle);
    // The handles kept under a code.
    std::set<int32_t> ItemsOfCode(std::string_view code) const;
    // Deletes the item; false when the handle was not registered.
    bool RemoveSecurity(int32_t handle);
    void SetSecurityInfoInterface(void* info);
    size_t Count() const;

private:
    CHQIndicaParam* param_;
    CHQIndicaCalc* calc_;
    CLocalStoreManager* store_;
    PeriodsLookup periods_;
    mutable std::mutex mutex_;
    void* securityInfo_ = nullptr;
    int32_t lastHandle_ = 0;
    std::map<int32_t, std::unique_ptr<CHQBaseSecurity>> items_;
    std::map<std::string, std::set<int32_t>> codes_;
};

}  // namespace tavro

/*
 * Keeps two tables under one mutex: the items by handle, which own them, and the handles by
 * upper-case code. Creating and removing an item touches only the first table; AddCode and
 * ReleaseCode maintain the second, so the caller has to keep the two in step.
 */
#include "tavro/data/DataItemManager.h"

#include "platform/text/Text.h"

#include <limits>

namespace tavro {

CDataItemManager::CDataItemManager(CHQIndicaParam* param, CHQIndicaCalc* calc, CLocalStoreManager* store,
                                   PeriodsLookup periods)
    : param_(param), calc_(calc), store_(store), periods_(std::move(periods)) {}

CDataItemManager::~CDataItemManager() = default;

CHQBaseSecurity* CDataItemManager::CreateSecurity() {
    std::lock_guard lock(mutex_);
    // Next free handle; after the largest one numbering starts again at 1.
    int32_t handle = lastHandle_;
    do {
        handle = handle == std::numeric_limits<int32_t>::max() ? 1 : handle + 1;
    } while (items_.count(handle) > 0);
    // The search resumes after the last handle given out, so a removed handle is not reused at
    // once and a stale one finds nothing until numbering wraps.
    lastHandle_ = handle;
    auto item = std::make_unique<CHQBaseSecurity>(handle, param_, calc_, securityInfo_, store_, periods_);
    CHQBaseSecurity* raw = item.get();
    items_.emplace(handle, std::move(item));
    return raw;
}

// The lock covers the lookup only; the returned pointer is good until RemoveSecurity is called for
// the handle.
CHQBaseSecurity* CDataItemManager::FindSecurity(int32_t handle) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : it->second.get();
}

void CDataItemManager::AddCode(std::string_view code, int32_t handle) {
    if (code.empty())
        return;
    std::lock_guard lock(mutex_);
    codes_[platform::text::asciiUpper(code)].insert(handle);
}

void CDataItemManager::ReleaseCode(std::string_view code, int32_t handle) {
    if (code.empty())
        return;
    std::lock_guard lock(mutex_);
    auto it = codes_.find(platform::text::asciiUpper(code));
    if (it == codes_.end())
        return;
    it->second.erase(handle);
    if (it->second.empty())
        codes_.erase(it);
}

// Returns a copy, so the caller can walk it without the lock while other calls change the table.
std::set<int32_t> CDataItemManager::ItemsOfCode(std::string_view code) const {
    std::lock_guard lock(mutex_);
    auto it = codes_.find(platform::text::asciiUpper(code));
    return it == codes_.end() ? std::set<int32_t>{} : it->second;
}

bool CDataItemManager::RemoveSecurity(int32_t handle) {
    // Declared outside the locked block so that it outlives the lock guard and the item's
    // destructor runs unlocked.
    std::unique_ptr<CHQBaseSecurity> item;
    {
        std::lock_guard lock(mutex_);
        auto it = items_.find(handle);
        if (it == items_.end())
            return false;
        item = std::move(it->second);
        items_.erase(it);
    }
    return true;  // the item is freed here, outside the lock
}

void CDataItemManager::SetSecurityInfoInterface(void* info) {
    std::lock_guard lock(mutex_);
    securityInfo_ = info;
}

size_t CDataItemManager::Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace tavro

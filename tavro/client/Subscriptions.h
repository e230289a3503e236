#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The observers' subscriptions and the history series fed by real-time
// data. The server holds one subscription per connection; these registries
// work out what it must start and stop sending when one observer changes.
namespace tavro {

struct CSymbolArray;

using SubscriptionPair = std::pair<std::string, uint16_t>;  // code, item id
using PairSet = std::set<SubscriptionPair>;

enum WatchMode : int32_t { kWatchAdd = 16, kWatchRemove = 32 };

struct ObserverEntry {
    intptr_t observer = 0;
    PairSet subscriptions;
    intptr_t parameter = 0;
};

// What one change means for the server and for the observer.
struct SubscriptionChange {
    PairSet added;    // nobody held them before
    PairSet removed;  // nobody holds them any more
    PairSet known;    // already flowing: reported to the observer
};

// Groups pairs by code, ids ascending, into a new array.
std::unique_ptr<CSymbolArray> GroupByCode(const PairSet& pairs);

// Thread-safe: every operation takes the registry lock.
class SubscriptionRegistry {
public:
    // False when the observer is registered already (it keeps its parameter).
    bool Register(intptr_t observer, intptr_t parameter);
    // The change of replacing its pairs by none; the entry is removed.
    SubscriptionChange Unregister(intptr_t observer);
    SubscriptionChange Change(intptr_t observer, const std::vector<SubscriptionPair>& items, int32_t mode);

    std::unique_ptr<CSymbolArray> ObserverList(intptr_t observer) const;
    PairSet AllPairs() const;
    bool IsRegistered(intptr_t observer) const;

private:
    SubscriptionChange changeLocked(intptr_t observer, const std::vector<SubscriptionPair>& items, int32_t mode);

    mutable std::mutex mutex_;
    std::map<intptr_t, ObserverEntry> observers_;
    std::map<SubscriptionPair, std::set<intptr_t>> pairs_;
};

// Code (upper case) -> (kind, value) series of the local store. Dispatch
// thread only.
class HistoryRegistry {
public:
    void Enter(const std::string& code, int32_t kind, int32_t value);
    void RemoveCode(const std::string& code);
    const std::set<std::pair<int32_t, int32_t>>* Find(const std::string& code) const;
    // Removes the given entries; the code goes when none is left.
    void Remove(const std::string& code, const std::set<std::pair<int32_t, int32_t>>& entries);

private:
    std::map<std::string, std::set<std::pair<int32_t, int32_t>>> series_;
};

std::string UpperCode(const std::string& code);

}  // namespace tavro

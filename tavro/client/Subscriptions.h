#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The observers' subscriptions and the history series fed by real-time
// data. The server holds one subscription per connection; these registries
// work out what it must start and stop sending when one observer changes.
namespace tavro {

struct CSymbolArray;

// Code (upper case: the wire knows no letter case), item id.
using SubscriptionPair = std::pair<std::string, uint16_t>;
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

// Thread-safe: every operation takes the registry lock, and none calls out
// while it holds it.
class SubscriptionRegistry {
public:
    // False when the observer is registered already (it keeps its parameter).
    bool Register(intptr_t observer, intptr_t parameter);
    // The change of replacing its pairs by none; the entry is removed.
    SubscriptionChange Unregister(intptr_t observer);
    // The items' codes are upper-cased here, once: two spellings of a code
    // are one subscription, as they are one code on the wire.
    SubscriptionChange Change(intptr_t observer, std::vector<SubscriptionPair> items, int32_t mode);

    std::unique_ptr<CSymbolArray> ObserverList(intptr_t observer) const;
    // Every subscribed code with its ids, grouped in place.
    std::unique_ptr<CSymbolArray> MergedList() const;
    // The next piece of the subscribed set after the pair `after` (from the
    // start when there is none), read in place: at most maxCodes codes, each
    // with all its ids, and no more distinct ids than one message part lists
    // (a code holding more alone is split over pieces). `after` moves to the
    // last pair taken; an empty array once nothing follows.
    std::unique_ptr<CSymbolArray> NextChunk(std::optional<SubscriptionPair>& after, int32_t maxCodes) const;
    bool IsSubscribed(std::string_view upperCode) const;
    bool Empty() const;
    bool IsRegistered(intptr_t observer) const;

private:
    SubscriptionChange changeLocked(intptr_t observer, const std::vector<SubscriptionPair>& items, int32_t mode);

    mutable std::mutex mutex_;
    std::map<intptr_t, ObserverEntry> observers_;
    std::map<SubscriptionPair, std::set<intptr_t>> pairs_;  // pair -> the observers holding it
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

/*
 * Holds one set of facts in two views: the pairs of each observer, and the observers of each pair.
 * A change is worked out against the observer's own set first and against pairs_ second; what is
 * then left in added and removed is what the server must be told. Both views change under one
 * lock, so they agree whenever it is free. The list functions walk the ordered containers and
 * group neighbouring pairs by code. HistoryRegistry stands apart and takes no lock.
 */
#include "tavro/client/Subscriptions.h"

#include "platform/text/Text.h"
#include "tavro/DecodedPacket.h"
#include "tavro/RequestBuilders.h"

#include <bitset>
#include <iterator>

namespace tavro {

namespace {

using PairMap = std::map<SubscriptionPair, std::set<intptr_t>>;

// These two overloads let groupRange walk a set of pairs and the map keyed by pairs with the same
// code.
const SubscriptionPair& pairOf(const SubscriptionPair& p) { return p; }
const SubscriptionPair& pairOf(const PairMap::value_type& entry) { return entry.first; }

// One record per code of [first, last), a range ordered by code then id, so
// a code's ids come together and ascending: no copy of the range is made.
template <class It>
std::unique_ptr<CSymbolArray> groupRange(It first, It last) {
    auto array = std::make_unique<CSymbolArray>();
    int32_t codes = 0;
    // Counted first, so the array is sized once. A code starts where it differs from the pair
    // before: (A,1) (A,5) (B,1) makes two records, with ids 1, 5 and 1.
    for (It it = first; it != last; ++it)
        codes += it == first || pairOf(*it).first != pairOf(*std::prev(it)).first ? 1 : 0;
    if (codes == 0)
        return array;
    if (!array->SetCount(codes))
        throw std::bad_alloc();
    std::vector<uint16_t> ids;
    for (SymbolRecord* r = array->records; first != last; ++r) {
        // Refers into the container's node, so it stays good while first moves on; the container
        // must not change meanwhile.
        const std::string& code = pairOf(*first).first;
        ids.clear();
        for (; first != last && pairOf(*first).first == code; ++first)
            ids.push_back(pairOf(*first).second);
        CopyField(r->code, sizeof r->code, code.c_str());
        if (!r->SetIds(ids.data(), static_cast<int32_t>(ids.size())))
            throw std::bad_alloc();
    }
    return array;
}

}  // namespace

std::unique_ptr<CSymbolArray> GroupByCode(const PairSet& pairs) { return groupRange(pairs.begin(), pairs.end()); }

std::string UpperCode(const std::string& code) { return platform::text::asciiUpper(code); }

bool SubscriptionRegistry::Register(intptr_t observer, intptr_t parameter) {
    std::lock_guard lock(mutex_);
    return observers_.emplace(observer, ObserverEntry{observer, {}, parameter}).second;
}

SubscriptionChange SubscriptionRegistry::Unregister(intptr_t observer) {
    std::lock_guard lock(mutex_);
    if (!observers_.count(observer))
        return {};
    // Mode 0 with no items takes the replacing branch, so all pairs of the observer come out as
    // removed. It reads the entry, which is therefore erased afterwards.
    SubscriptionChange change = changeLocked(observer, {}, 0);
    observers_.erase(observer);
    return change;
}

SubscriptionChange SubscriptionRegistry::Change(intptr_t observer, std::vector<SubscriptionPair> items, int32_t mode) {
    for (auto& [code, id] : items)
        for (char& c : code)
            c = platform::text::asciiUpper(c);
    std::lock_guard lock(mutex_);
    return changeLocked(observer, items, mode);
}

SubscriptionChange SubscriptionRegistry::changeLocked(intptr_t observer, const std::vector<SubscriptionPair>& items,
                                                      int32_t mode) {
    // The caller holds mutex_ and passes upper-case codes; a mode other than add or remove
    // replaces. An observer holding (A,1) (A,2) that is given (A,2) (A,3) gets removed (A,1),
    // known (A,2) and added (A,3). If another observer holds (A,3) already, it moves on to known
    // and the server hears nothing of it.
    SubscriptionChange c;
    auto it = observers_.find(observer);
    if (mode == kWatchRemove) {
        c.removed.insert(items.begin(), items.end());
        if (it != observers_.end())
            for (const auto& p : items)
                it->second.subscriptions.erase(p);
    } else {
        // An observer that never registered gets an entry here, with parameter 0.
        if (it == observers_.end())
            it = observers_.emplace(observer, ObserverEntry{observer, {}, 0}).first;
        PairSet& subs = it->second.subscriptions;
        if (mode == kWatchAdd) {
            for (const auto& p : items)
                (subs.count(p) ? c.known : c.added).insert(p);
        } else {
            c.removed = subs;
            for (const auto& p : items) {
                // A held item given twice is erased the first time and lands in added the second;
                // the pass over pairs_ then moves it back to known.
                if (c.removed.erase(p))
                    c.known.insert(p);
                else
                    c.added.insert(p);
            }
            for (const auto& p : c.removed)
                subs.erase(p);
        }
        subs.insert(c.added.begin(), c.added.end());
    }
    // Against the server's subscription.
    for (auto a = c.added.begin(); a != c.added.end();) {
        auto reg = pairs_.find(*a);
        if (reg != pairs_.end()) {
            reg->second.insert(observer);
            c.known.insert(*a);
            a = c.added.erase(a);
        } else {
            pairs_[*a] = {observer};
            ++a;
        }
    }
    for (auto r = c.removed.begin(); r != c.removed.end();) {
        auto reg = pairs_.find(*r);
        // A pair nobody holds stays in removed, so an explicit removal reaches the server even
        // when it is unknown here.
        if (reg == pairs_.end()) {
            ++r;
        } else if (!reg->second.count(observer)) {
            r = c.removed.erase(r);  // others hold it
        } else if (reg->second.size() == 1) {
            // This observer was the last holder: the pair stays in removed and the server stops
            // sending it.
            pairs_.erase(reg);
            ++r;
        } else {
            reg->second.erase(observer);
            r = c.removed.erase(r);
        }
    }
    return c;
}

std::unique_ptr<CSymbolArray> SubscriptionRegistry::ObserverList(intptr_t observer) const {
    std::lock_guard lock(mutex_);
    auto it = observers_.find(observer);
    return GroupByCode(it == observers_.end() ? PairSet{} : it->second.subscriptions);
}

std::unique_ptr<CSymbolArray> SubscriptionRegistry::MergedList() const {
    std::lock_guard lock(mutex_);
    return groupRange(pairs_.begin(), pairs_.end());
}

std::unique_ptr<CSymbolArray> SubscriptionRegistry::NextChunk(std::optional<SubscriptionPair>& after,
                                                              int32_t maxCodes) const {
    std::lock_guard lock(mutex_);
    // Looked up by value, so the pair in after may have been unsubscribed since the last call.
    const auto first = after ? pairs_.upper_bound(*after) : pairs_.begin();
    // The chunk ends before the code that would pass either bound.
    std::bitset<65536> listed;
    size_t distinct = 0;
    int32_t codes = 0;
    auto end = first;
    while (end != pairs_.end() && codes < maxCodes) {
        const std::string& code = end->first.first;
        size_t added = 0;
        auto next = end;
        for (; next != pairs_.end() && next->first.first == code; ++next)
            added += listed[next->first.second] ? 0 : 1;
        // Ids shared between codes count once: two codes with ids 1, 2, 3 make three distinct ids,
        // not six.
        if (distinct + added > static_cast<size_t>(kMaxSubscriptionIds)) {
            // With no code taken yet, distinct is 0, so this code alone has more pairs than the
            // limit and the step below stays inside it.
            if (codes > 0)
                break;
            // Alone it holds more ids than a part lists: the first of them now.
            next = std::next(end, kMaxSubscriptionIds);
        }
        for (; end != next; ++end)
            if (!listed[end->first.second]) {
                listed[end->first.second] = true;
                ++distinct;
            }
        ++codes;
    }
    if (end != first)
        after = std::prev(end)->first;
    return groupRange(first, end);
}

bool SubscriptionRegistry::IsSubscribed(std::string_view upperCode) const {
    std::lock_guard lock(mutex_);
    // Id 0 is the smallest, so the search lands on the code's first pair if it has one.
    auto it = pairs_.lower_bound(SubscriptionPair{std::string(upperCode), 0});
    return it != pairs_.end() && it->first.first == upperCode;
}

bool SubscriptionRegistry::Empty() const {
    std::lock_guard lock(mutex_);
    return pairs_.empty();
}

bool SubscriptionRegistry::IsRegistered(intptr_t observer) const {
    std::lock_guard lock(mutex_);
    return observers_.count(observer) != 0;
}

void HistoryRegistry::Enter(const std::string& code, int32_t kind, int32_t value) {
    series_[UpperCode(code)].insert({kind, value});
}

void HistoryRegistry::RemoveCode(const std::string& code) { series_.erase(UpperCode(code)); }

// Points into the registry: the set is gone after RemoveCode, or after a Remove that empties it.
const std::set<std::pair<int32_t, int32_t>>* HistoryRegistry::Find(const std::string& code) const {
    auto it = series_.find(UpperCode(code));
    return it == series_.end() ? nullptr : &it->second;
}

void HistoryRegistry::Remove(const std::string& code, const std::set<std::pair<int32_t, int32_t>>& entries) {
    auto it = series_.find(UpperCode(code));
    if (it == series_.end())
        return;
    // entries must be a set of its own; the one Find returned would change while it is walked.
    for (const auto& e : entries)
        it->second.erase(e);
    if (it->second.empty())
        series_.erase(it);
}

}  // namespace tavro

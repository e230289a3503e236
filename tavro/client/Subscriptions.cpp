#include "tavro/client/Subscriptions.h"

#include "platform/text/Text.h"
#include "tavro/DecodedPacket.h"

namespace tavro {

std::unique_ptr<CSymbolArray> GroupByCode(const PairSet& pairs) {
    std::map<std::string, std::vector<uint16_t>> grouped;
    for (const auto& [code, id] : pairs)
        grouped[code].push_back(id);  // the set's order keeps ids ascending
    auto array = std::make_unique<CSymbolArray>();
    if (grouped.empty())
        return array;
    if (!array->SetCount(static_cast<int32_t>(grouped.size())))
        throw std::bad_alloc();
    int32_t i = 0;
    for (const auto& [code, ids] : grouped) {
        SymbolRecord* r = array->GetItem(i++);
        CopyField(r->code, sizeof r->code, code.c_str());
        if (!r->SetIds(ids.data(), static_cast<int32_t>(ids.size())))
            throw std::bad_alloc();
    }
    return array;
}

std::string UpperCode(const std::string& code) { return platform::text::asciiUpper(code); }

bool SubscriptionRegistry::Register(intptr_t observer, intptr_t parameter) {
    std::lock_guard lock(mutex_);
    return observers_.emplace(observer, ObserverEntry{observer, {}, parameter}).second;
}

SubscriptionChange SubscriptionRegistry::Unregister(intptr_t observer) {
    std::lock_guard lock(mutex_);
    if (!observers_.count(observer))
        return {};
    SubscriptionChange change = changeLocked(observer, {}, 0);
    observers_.erase(observer);
    return change;
}

SubscriptionChange SubscriptionRegistry::Change(intptr_t observer, const std::vector<SubscriptionPair>& items,
                                                int32_t mode) {
    std::lock_guard lock(mutex_);
    return changeLocked(observer, items, mode);
}

SubscriptionChange SubscriptionRegistry::changeLocked(intptr_t observer, const std::vector<SubscriptionPair>& items,
                                                      int32_t mode) {
    SubscriptionChange c;
    auto it = observers_.find(observer);
    if (mode == kWatchRemove) {
        c.removed.insert(items.begin(), items.end());
        if (it != observers_.end())
            for (const auto& p : items)
                it->second.subscriptions.erase(p);
    } else {
        if (it == observers_.end())
            it = observers_.emplace(observer, ObserverEntry{observer, {}, 0}).first;
        PairSet& subs = it->second.subscriptions;
        if (mode == kWatchAdd) {
            for (const auto& p : items)
                (subs.count(p) ? c.known : c.added).insert(p);
        } else {
            c.removed = subs;
            for (const auto& p : items) {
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
        if (reg == pairs_.end()) {
            ++r;
        } else if (!reg->second.count(observer)) {
            r = c.removed.erase(r);  // others hold it
        } else if (reg->second.size() == 1) {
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

PairSet SubscriptionRegistry::AllPairs() const {
    std::lock_guard lock(mutex_);
    PairSet all;
    for (const auto& [pair, holders] : pairs_)
        all.insert(pair);
    return all;
}

bool SubscriptionRegistry::IsRegistered(intptr_t observer) const {
    std::lock_guard lock(mutex_);
    return observers_.count(observer) != 0;
}

void HistoryRegistry::Enter(const std::string& code, int32_t kind, int32_t value) {
    series_[UpperCode(code)].insert({kind, value});
}

void HistoryRegistry::RemoveCode(const std::string& code) { series_.erase(UpperCode(code)); }

const std::set<std::pair<int32_t, int32_t>>* HistoryRegistry::Find(const std::string& code) const {
    auto it = series_.find(UpperCode(code));
    return it == series_.end() ? nullptr : &it->second;
}

void HistoryRegistry::Remove(const std::string& code, const std::set<std::pair<int32_t, int32_t>>& entries) {
    auto it = series_.find(UpperCode(code));
    if (it == series_.end())
        return;
    for (const auto& e : entries)
        it->second.erase(e);
    if (it->second.empty())
        series_.erase(it);
}

}  // namespace tavro

/*
 * Keeps objects, securities and named sectors in maps keyed by upper-cased text, beside a list of
 * securities in the order they were added and three sector roots: system, user and second user.
 * One lock guards these members; sector look-ups copy the pointers they need under it and walk the
 * trees without it. The system root joins two sources, the session's sectors and a tree of its
 * own, and has a separate lock for the session's part. Clear empties the cache and detaches the
 * session's sectors from that root.
 */
#include "outside/cache/ZrCache.h"

#include "core/sector/ZrMemorySector.h"

#include "platform/text/Text.h"

#include <unordered_set>
#include <utility>

namespace cachelib {

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

ZrPtr<IZrUnknown> TZrCache::GetObject(const std::string& AKey) {
    std::lock_guard<std::mutex> g(FLock);
    auto it = FObjects.find(asciiUpper(AKey));
    return it == FObjects.end() ? nullptr : it->second;
}

void TZrCache::SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue) {
    // Declared before the guard and so destroyed after it, as locals die in reverse order. With
    // the two lines swapped, the old object could be released under FLock, and a destructor that
    // calls back into the cache would deadlock.
    ZrPtr<IZrUnknown> old;  // released outside the lock
    std::lock_guard<std::mutex> g(FLock);
    // The slot is made even when the value is null and is erased again below, so setting null
    // removes the key instead of storing a null.
    auto& slot = FObjects[asciiUpper(AKey)];
    old = std::move(slot);
    if (AValue)
        slot = std::move(AValue);
    else
        FObjects.erase(asciiUpper(AKey));
}

ZrPtr<IZrSecurity> TZrCache::GetSecurity(const std::string& ACode) {
    std::lock_guard<std::mutex> g(FLock);
    auto it = FSecurities.find(asciiUpper(ACode));
    return it == FSecurities.end() ? nullptr : it->second;
}

ZrPtr<IZrSecurity> TZrCache::FindSecurity(const std::string& AText) {
    // Called before the guard is taken: GetSecurity locks FLock itself, and a std::mutex cannot be
    // locked twice by one thread.
    if (ZrPtr<IZrSecurity> s = GetSecurity(AText))
        return s;
    std::lock_guard<std::mutex> g(FLock);
    // All stock codes are tried before any name, so a code match wins even over a security added
    // earlier whose name matches. Codes ignore ASCII case, names must be equal exactly; among
    // equals the first in list order is taken.
    for (const auto& s : FSecurityOrder)
        if (asciiEqualNoCase(s->GetStockCode(), AText))
            return s;
    for (const auto& s : FSecurityOrder)
        if (s->GetStockName() == AText)
            return s;
    return nullptr;
}

namespace {

// The first sector below the parent (depth first) that the test accepts.
template <class Test>
ZrPtr<IZrSector> findSectorBelow(IZrSector* AParent, const Test& AAccept, int ADepth) {
    // The parent itself is not tested, only what lies below it. A null parent is allowed, so
    // callers can pass an unset root as it is.
    if (!AParent || ADepth > 64)
        return nullptr;  // a cycle never hangs the look-up
    for (std::int32_t i = 0, n = AParent->GetSubSectorTotal(); i < n; ++i) {
        ZrPtr<IZrSector> s = AParent->GetSubSector(i);
        if (!s)
            continue;
        // A sector is tested before its own sub-sectors, and those before its next sibling.
        if (AAccept(*s))
            return s;
        if (ZrPtr<IZrSector> found = findSectorBelow(s.get(), AAccept, ADepth + 1))
            return found;
    }
    return nullptr;
}

}  // namespace

// The system root: the session's sectors (the sub-sectors of the root it
// hands over), then the sectors the program hangs below the root itself.
// Read-only like every system sector; main thread, as every sector tree,
// but the session's root is swapped under a lock of its own.
class TZrSystemSectorRoot : public TZrRefCounted, public IZrSector {
public:
    void SetListed(ZrPtr<IZrSector> ARoot) {
        ZrPtr<IZrSector> old;  // released outside the lock
        std::lock_guard<std::mutex> g(FLock);
        old = std::exchange(FListed, std::move(ARoot));
    }

    std::string GetSectorName() override { return {}; }
    std::string GetSectorID() override { return {}; }
    std::int32_t GetSectorType() override { return 0; }
    std::int32_t GetLevel() override { return 0; }
    ZrPtr<IZrSector> GetParent() override { return nullptr; }
    bool GetIsReadOnly() override { return true; }
    // The pointer is copied once per call, which keeps the session's root alive even if SetListed
    // swaps it meanwhile. Two calls may still see different roots, so a total can be out of date
    // when the sectors are fetched.
    std::int32_t GetSubSectorTotal() override {
        ZrPtr<IZrSector> listed = Listed();
        return (listed ? listed->GetSubSectorTotal() : 0) + FOwn->GetSubSectorTotal();
    }
    std::int32_t GetSubSectorTotalCount() override {
        ZrPtr<IZrSector> listed = Listed();
        return (listed ? listed->GetSubSectorTotalCount() : 0) + FOwn->GetSubSectorTotalCount();
    }
    ZrPtr<IZrSector> GetSubSector(std::int32_t AIndex) override {
        ZrPtr<IZrSector> listed = Listed();
        const std::int32_t n = listed ? listed->GetSubSectorTotal() : 0;
        // The session's sectors come first and the own ones follow. With 3 listed, index 2 is the
        // last listed one and index 4 is number 1 of FOwn. A negative index is always below n and
        // gives null, and listed is used only when n is above 0, so it is not null there.
        return AIndex < n ? (AIndex < 0 ? nullptr : listed->GetSubSector(AIndex)) : FOwn->GetSubSector(AIndex - n);
    }
    ZrPtr<IZrSector> GetSubSectorByName(const std::string& AName) override {
        ZrPtr<IZrSector> listed = Listed();
        // On equal names the session's sector hides the one hung below the root itself.
        ZrPtr<IZrSector> found = listed ? listed->GetSubSectorByName(AName) : nullptr;
        return found ? found : FOwn->GetSubSectorByName(AName);
    }
    std::int32_t GetElementTotal() override { return 0; }
    std::int32_t GetElementCount() override { return 0; }
    std::string GetElement(std::int32_t) override { return {}; }
    TStringList GetElements() override { return {}; }
    TStringList GetElementAll() override { return {}; }
    // The root holds no elements directly, so without the sub-sectors the answer is always false.
    bool Contains(const std::string& ACode, bool AIsIncludeSubSectors) override {
        if (!AIsIncludeSubSectors)
            return false;
        ZrPtr<IZrSector> listed = Listed();
        return (listed && listed->Contains(ACode, true)) || FOwn->Contains(ACode, true);
    }
    bool AddElements(const TStringList&) override { return false; }
    bool RemoveElements(const TStringList&) override { return false; }
    bool RemoveElement(const std::string&) override { return false; }
    // New sub-sectors go into FOwn, so they survive when the session swaps its root.
    bool AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) override {
        return FOwn->AddSubSector(AName, ASector);
    }
    bool AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) override {
        return FOwn->AddSubSector(AName, ASectorType, ASector);
    }
    // The session's sectors are the session's to take back.
    bool RemoveAllSubSectors() override { return FOwn->RemoveAllSubSectors(); }

private:
    ZrPtr<IZrSector> Listed() {
        std::lock_guard<std::mutex> g(FLock);
        return FListed;
    }

    std::mutex FLock;
    ZrPtr<IZrSector> FListed;
    ZrPtr<core::TZrMemorySector> FOwn = zrMake<core::TZrMemorySector>("", "", 0);
};

// One object under two members: FSystemSectorRoot is what look-ups walk and SetSystemSectorRoot
// may replace, while FSystemTree keeps the type whose SetListed is needed by SetSystemSectors.
TZrCache::TZrCache() : FSystemTree(zrMake<TZrSystemSectorRoot>()) { FSystemSectorRoot = FSystemTree; }

TZrCache::~TZrCache() = default;

// A copy in search order: system, user, second user. Entries may be null; the copies keep the
// roots alive while they are walked unlocked.
std::array<ZrPtr<IZrSector>, 3> TZrCache::SectorRoots() {
    std::lock_guard<std::mutex> g(FLock);
    return {FSystemSectorRoot, FUserSectorRoot, FSecondUserSectorRoot};
}

ZrPtr<IZrSector> TZrCache::GetSector(const std::string& AName) {
    {
        std::lock_guard<std::mutex> g(FLock);
        // A sector registered through AddSector wins over one of the same name in the trees.
        auto it = FSectors.find(asciiUpper(AName));
        if (it != FSectors.end())
            return it->second;
    }
    // The sectors are asked outside the lock: they may call back into the cache.
    const auto byName = [&AName](IZrSector& s) { return asciiEqualNoCase(s.GetSectorName(), AName); };
    for (const auto& root : SectorRoots())
        if (ZrPtr<IZrSector> found = findSectorBelow(root.get(), byName, 0))
            return found;
    return nullptr;
}

ZrPtr<IZrSector> TZrCache::GetSectorByID(const std::string& AID) {
    // An empty ID would match the first sector that has none.
    if (AID.empty())
        return nullptr;
    const auto byID = [&AID](IZrSector& s) { return s.GetSectorID() == AID; };
    for (const auto& root : SectorRoots())
        if (ZrPtr<IZrSector> found = findSectorBelow(root.get(), byID, 0))
            return found;
    // The registered sectors are the last resort, tried themselves and then below. They are copied
    // out first, because GetSectorID and the walk must not run under FLock.
    std::vector<ZrPtr<IZrSector>> named;
    {
        std::lock_guard<std::mutex> g(FLock);
        for (const auto& [name, sector] : FSectors)
            named.push_back(sector);
    }
    for (const auto& s : named) {
        if (byID(*s))
            return s;
        if (ZrPtr<IZrSector> found = findSectorBelow(s.get(), byID, 0))
            return found;
    }
    return nullptr;
}

ZrPtr<IZrSector> TZrCache::GetSystemSectorRoot() {
    std::lock_guard<std::mutex> g(FLock);
    return FSystemSectorRoot;
}

void TZrCache::SetSystemSectorRoot(ZrPtr<IZrSector> ARoot) {
    ZrPtr<IZrSector> old;  // released outside the lock
    std::lock_guard<std::mutex> g(FLock);
    old = std::exchange(FSystemSectorRoot, std::move(ARoot));
}

void TZrCache::SetSystemSectors(ZrPtr<IZrSector> ARoot) {
    ZrPtr<TZrSystemSectorRoot> tree;
    {
        std::lock_guard<std::mutex> g(FLock);
        // FSystemTree is null after Clear, and the root handed over is then dropped. If
        // SetSystemSectorRoot has put another root in place, the tree is still updated, but
        // look-ups no longer walk it.
        tree = FSystemTree;
    }
    if (tree)
        tree->SetListed(std::move(ARoot));
}

ZrPtr<IZrSector> TZrCache::GetUserSectorRoot() {
    std::lock_guard<std::mutex> g(FLock);
    return FUserSectorRoot;
}

ZrPtr<IZrSector> TZrCache::GetSecondUserSectorRoot() {
    std::lock_guard<std::mutex> g(FLock);
    return FSecondUserSectorRoot;
}

void TZrCache::AddSecurity(ZrPtr<IZrSecurity> ASecurity) {
    if (!ASecurity)
        return;
    std::string key = asciiUpper(ASecurity->GetZelmCode());
    std::lock_guard<std::mutex> g(FLock);
    if (FSecurities.count(key)) {
        // A known code takes over the old entry's place in the order instead of moving to the end,
        // so the list and the map keep one entry per code.
        for (auto& s : FSecurityOrder)
            if (asciiUpper(s->GetZelmCode()) == key)
                s = ASecurity;
    } else {
        FSecurityOrder.push_back(ASecurity);
    }
    FSecurities[key] = std::move(ASecurity);
}

void TZrCache::RemoveSecurities(const std::vector<ZrPtr<IZrSecurity>>& ASecurities) {
    std::vector<ZrPtr<IZrSecurity>> old;  // released outside the lock
    std::unordered_set<IZrSecurity*> gone;
    std::lock_guard<std::mutex> g(FLock);
    for (const auto& s : ASecurities) {
        if (!s)
            continue;
        auto it = FSecurities.find(asciiUpper(s->GetZelmCode()));
        // Compared by pointer, not by code: if the code has since been given to a new object,
        // removing the old one leaves the new one in place. A security listed twice is skipped the
        // second time, as its entry is gone.
        if (it == FSecurities.end() || it->second.get() != s.get())
            continue;
        gone.insert(s.get());
        old.push_back(std::move(it->second));
        FSecurities.erase(it);
    }
    // One pass over the list for all removals. The raw pointers in gone stay valid because old
    // still holds the references.
    std::erase_if(FSecurityOrder, [&](const ZrPtr<IZrSecurity>& s) { return gone.count(s.get()) > 0; });
}

void TZrCache::AddSector(ZrPtr<IZrSector> ASector) {
    if (!ASector)
        return;
    // The name is asked before locking. Names differing only in ASCII case share a key, so the
    // later sector replaces the earlier.
    std::string key = asciiUpper(ASector->GetSectorName());
    std::lock_guard<std::mutex> g(FLock);
    FSectors[key] = std::move(ASector);
}

void TZrCache::SetUserSectorRoot(ZrPtr<IZrSector> ARoot) {
    ZrPtr<IZrSector> old;  // released outside the lock
    std::lock_guard<std::mutex> g(FLock);
    old = std::exchange(FUserSectorRoot, std::move(ARoot));
}

void TZrCache::SetSecondUserSectorRoot(ZrPtr<IZrSector> ARoot) {
    ZrPtr<IZrSector> old;  // released outside the lock
    std::lock_guard<std::mutex> g(FLock);
    old = std::exchange(FSecondUserSectorRoot, std::move(ARoot));
}

void TZrCache::Clear() {
    // Everything is swapped into these locals under the lock and released when the function
    // returns, long after the inner block has unlocked.
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    std::map<std::string, ZrPtr<IZrSecurity>> securities;
    std::vector<ZrPtr<IZrSecurity>> order;
    std::map<std::string, ZrPtr<IZrSector>> sectors;
    ZrPtr<IZrSector> root, secondRoot, systemRoot;
    ZrPtr<TZrSystemSectorRoot> tree;
    {
        std::lock_guard<std::mutex> g(FLock);
        objects.swap(FObjects);
        securities.swap(FSecurities);
        order.swap(FSecurityOrder);
        sectors.swap(FSectors);
        root.swap(FUserSectorRoot);
        secondRoot.swap(FSecondUserSectorRoot);
        systemRoot.swap(FSystemSectorRoot);
        tree.swap(FSystemTree);
    }
    // Someone may still hold the system root from GetSystemSectorRoot, so the session's sectors
    // are detached explicitly instead of waiting for the tree to be freed.
    if (tree)
        tree->SetListed(nullptr);
}

}  // namespace cachelib

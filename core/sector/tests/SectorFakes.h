/*
 * Replaces the market data cache with maps and vectors filled by hand, so helpers can run on known
 * data. A test registers entries with security() and sector(), hangs further sectors below them
 * with add(), and passes the cache to the helper under test. Containers hold counted pointers, and
 * the raw pointers returned by sector() and add() are borrowed from them. Calls to GetSecurity and
 * FindSecurity leave traces in public fields that a test can read afterwards.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/sector/uZrToolsSector.h"
#include "platform/text/Text.h"

// Small in-memory securities, sectors and cache for the tests of the helpers
// that read them.
namespace fakes {

class Security : public TZrRefCounted, public IZrSecurity {
public:
    Security(std::string code, std::string name, std::string type)
        : code_(std::move(code)), name_(std::move(name)), type_(std::move(type)) {}
    std::string GetZelmCode() override { return code_; }
    // The part before the first dot: "600000.SH" gives "600000". Without a dot, find() returns
    // npos and the whole code comes back.
    std::string GetStockCode() override { return code_.substr(0, code_.find('.')); }
    std::string GetStockName() override { return name_; }
    std::string GetStockType() override { return type_; }

private:
    std::string code_, name_, type_;
};

class Sector : public TZrRefCounted, public IZrSector {
public:
    // The level is whatever the caller states and is not worked out from the tree, so add() leaves
    // a child's level as it was built. Members are taken as given, duplicates included.
    explicit Sector(std::string name, TStringList members = {}, bool readOnly = false, int level = 3)
        : name_(std::move(name)), members_(std::move(members)), readOnly_(readOnly), level_(level) {}
    std::string GetSectorName() override { return name_; }
    std::int32_t GetLevel() override { return level_; }
    bool GetIsReadOnly() override { return readOnly_; }
    std::int32_t GetElementTotal() override { return static_cast<std::int32_t>(members_.size()); }
    std::string GetElement(std::int32_t i) override {
        return i >= 0 && i < GetElementTotal() ? members_[static_cast<std::size_t>(i)] : std::string();
    }
    TStringList GetElementAll() override { return members_; }
    bool RemoveElement(const std::string& code) override {
        auto it = std::find(members_.begin(), members_.end(), code);
        if (it == members_.end())
            return false;
        // Erases the first match only, so a code listed twice in the constructor would still be
        // there once.
        members_.erase(it);
        return true;
    }
    std::int32_t GetSubSectorTotal() override { return static_cast<std::int32_t>(subs_.size()); }
    ZrPtr<IZrSector> GetSubSector(std::int32_t i) override {
        return i >= 0 && i < GetSubSectorTotal() ? subs_[static_cast<std::size_t>(i)] : nullptr;
    }
    ZrPtr<IZrSector> GetSubSectorByName(const std::string& n) override {
        for (auto& s : subs_)
            if (s->GetSectorName() == n)
                return s;
        return nullptr;
    }
    std::string GetSectorID() override { return name_; }
    std::int32_t GetSectorType() override { return 0; }
    // Children carry no link upwards, so a helper cannot climb this tree; it can only walk down
    // from a sector it was given.
    ZrPtr<IZrSector> GetParent() override { return nullptr; }
    std::int32_t GetSubSectorTotalCount() override {
        std::int32_t n = GetSubSectorTotal();
        for (auto& s : subs_)
            n += s->GetSubSectorTotalCount();
        return n;
    }
    std::int32_t GetElementCount() override { return GetElementTotal(); }
    TStringList GetElements() override { return members_; }
    bool Contains(const std::string& code, bool withSubs) override {
        if (std::find(members_.begin(), members_.end(), code) != members_.end())
            return true;
        if (withSubs)
            for (auto& s : subs_)
                if (s->Contains(code, true))
                    return true;
        return false;
    }
    bool AddElements(const TStringList& codes) override {
        // Refused before anything is touched, so a read-only sector keeps its members unchanged.
        if (readOnly_)
            return false;
        for (const auto& c : codes)
            if (std::find(members_.begin(), members_.end(), c) == members_.end())
                members_.push_back(c);
        return true;
    }
    bool RemoveElements(const TStringList& codes) override {
        if (readOnly_)
            return false;
        // std::erase drops each occurrence of a code, and codes that are not members are passed
        // over, still with true as the result.
        for (const auto& c : codes)
            std::erase(members_, c);
        return true;
    }
    bool AddSubSector(const std::string& n, ZrPtr<IZrSector>& out) override { return AddSubSector(n, 0, out); }
    bool AddSubSector(const std::string& n, std::int32_t, ZrPtr<IZrSector>& out) override {
        if (readOnly_)
            return false;
        // The new sector is writable and one level deeper, so a parent at level 3 gets a child at
        // level 4. add() stores a reference first, which keeps the sector alive while out takes
        // its own. The type argument is not kept, and GetSectorType stays 0.
        out = ZrPtr<IZrSector>(add(ZrPtr<Sector>(new Sector(n, {}, false, level_ + 1))));
        return true;
    }
    bool RemoveAllSubSectors() override {
        if (readOnly_)
            return false;
        subs_.clear();
        return true;
    }
    // Returns the child just added and not this sector, so chained calls go one level deeper each
    // time. The pointer holds while the child is in subs_ or referenced elsewhere. The read-only
    // flag is not consulted, so a test can fill a read-only sector.
    Sector* add(ZrPtr<Sector> s) {
        subs_.push_back(s);
        return s.get();
    }

private:
    std::string name_;
    TStringList members_;
    bool readOnly_;
    int level_;
    std::vector<ZrPtr<IZrSector>> subs_;
};

class Cache : public TZrRefCounted, public IZrCache {
public:
    ZrPtr<IZrUnknown> GetObject(const std::string& k) override {
        // Keys are folded to ASCII upper case here and in SetObject alike, so "abc" and "ABC" name
        // one object. Securities and sectors are found by exact text.
        auto it = objects_.find(platform::text::asciiUpper(k));
        return it == objects_.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& k, ZrPtr<IZrUnknown> v) override { objects_[platform::text::asciiUpper(k)] = v; }
    ZrPtr<IZrSecurity> GetSecurity(const std::string& code) override {
        // Counted before the search, so misses count as well.
        ++lookups;
        auto it = securities_.find(code);
        return it == securities_.end() ? nullptr : it->second;
    }
    ZrPtr<IZrSecurity> FindSecurity(const std::string& text) override {
        found.push_back(text);
        // Compares names, not codes. The map is ordered by code, so of two securities with the
        // same name the one with the lower code is returned.
        for (auto& [code, s] : securities_)
            if (s->GetStockName() == text)
                return s;
        return nullptr;
    }
    ZrPtr<IZrSector> GetSector(const std::string& n) override {
        auto it = sectors_.find(n);
        return it == sectors_.end() ? nullptr : it->second;
    }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return userRoot; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }

    void security(const std::string& code, const std::string& name, const std::string& type) {
        securities_[code] = ZrPtr<IZrSecurity>(new Security(code, name, type));
    }
    // Registers the sector by name only and links it to no parent. A second call with the same
    // name replaces the first, and a pointer returned earlier is then valid only if something else
    // holds that sector.
    Sector* sector(const std::string& name, TStringList members = {}, bool readOnly = false, int level = 3) {
        ZrPtr<Sector> s(new Sector(name, std::move(members), readOnly, level));
        sectors_[name] = s;
        return s.get();
    }

    // Null until a test assigns a root.
    ZrPtr<IZrSector> userRoot;
    std::vector<std::string> found;  // texts FindSecurity was asked for
    int lookups = 0;

private:
    std::map<std::string, ZrPtr<IZrUnknown>> objects_;
    std::map<std::string, ZrPtr<IZrSecurity>> securities_;
    std::map<std::string, ZrPtr<IZrSector>> sectors_;
};

}  // namespace fakes

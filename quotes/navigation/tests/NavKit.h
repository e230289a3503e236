/*
 * Stands in for the navigation host during tests: a frame keeps two sector trees in memory and
 * answers lookups from them, while stock-list commands and rights questions are appended to
 * vectors for later checks. A test grows the trees through Add, trims them with RemoveUserSector,
 * and places its widgets on the frame. A right is refused until its name is put in the set.
 * sectorCode builds the code value that names a sector.
 */
#pragma once

// What the navigation tests share: a frame that answers the navigation
// host's questions from sectors in memory and records the stock-list
// commands, and small sector trees.

#include "core/sector/tests/SectorFakes.h"
#include "quotes/navigation/NavigationHost.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/uColorMgrEx.h"

#include <set>
#include <string>
#include <vector>

namespace quotes::navigation::test {

using widgets::test::Probe;
using widgets::test::TestHost;

class TypedSector : public fakes::Sector {
public:
    TypedSector(std::string name, int type = 0, int level = 3, TStringList members = {})
        : fakes::Sector(std::move(name), std::move(members), false, level), type_(type) {}
    std::int32_t GetSectorType() override { return type_; }
    int type_;
};

inline ZrPtr<TypedSector> sector(const std::string& name, int type = 0, int level = 3) {
    return ZrPtr<TypedSector>(new TypedSector(name, type, level));
}

class NavFrame : public widgets::test::PageFrame, public INavigationHost {
public:
    NavFrame() {
        systemRoot = sector("系统", 0, 0);
        userRoot = sector("自选", 0, 0);
    }
    ZrPtr<IZrSector> NavSystemSectorRoot() override { return systemRoot; }
    ZrPtr<IZrSector> NavUserSectorRoot() override { return userRoot; }
    // Depth first, the system tree before the user tree, so a name found in both gives the system
    // sector. The roots themselves are not compared, and an unknown name gives null. The lambda is
    // held in a std::function because it calls itself.
    ZrPtr<IZrSector> NavSectorByName(const std::string& n) override {
        std::function<ZrPtr<IZrSector>(IZrSector*)> find = [&](IZrSector* s) -> ZrPtr<IZrSector> {
            for (std::int32_t i = 0; i < s->GetSubSectorTotal(); ++i) {
                ZrPtr<IZrSector> sub = s->GetSubSector(i);
                if (sub->GetSectorName() == n)
                    return sub;
                if (ZrPtr<IZrSector> deeper = find(sub.get()))
                    return deeper;
            }
            return nullptr;
        };
        if (ZrPtr<IZrSector> s = find(systemRoot.get()))
            return s;
        return find(userRoot.get());
    }
    void NavStockList(const std::string& s) override { stockLists.push_back(s); }
    bool NavIsAuthorized(const std::string& r) override {
        // Recorded before the lookup, so refused rights are listed too, in the order asked and
        // with repeats.
        asked.push_back(r);
        return rights.count(r) > 0;
    }
    widgets::TGraphicsObject* GetCurPage() const override { return curPage; }
    widgets::TColorMgrEx* GetColorMgr() const override { return const_cast<widgets::TColorMgrEx*>(&scheme); }

    // A sector under a root (or under another sector), typed.
    TypedSector* Add(fakes::Sector* parent, const std::string& name, int type = 0, int level = 3) {
        auto s = sector(name, type, level);
        // A second ZrPtr is made from the raw pointer, which relies on the reference count living
        // in the sector itself. The returned pointer holds no reference; the parent keeps the
        // sector alive.
        parent->add(ZrPtr<fakes::Sector>(s.get()));
        return s.get();
    }
    fakes::Sector* System() { return systemRoot.get(); }
    fakes::Sector* User() { return userRoot.get(); }
    void RemoveUserSector(const std::string& name) {
        // The survivors are held here first, or clearing the root could free them. They go back in
        // their old order, and every direct child with the name is dropped.
        std::vector<ZrPtr<IZrSector>> keep;
        for (std::int32_t i = 0; i < userRoot->GetSubSectorTotal(); ++i)
            if (userRoot->GetSubSector(i)->GetSectorName() != name)
                keep.push_back(userRoot->GetSubSector(i));
        userRoot->RemoveAllSubSectors();
        for (auto& k : keep)
            userRoot->add(ZrPtr<fakes::Sector>(dynamic_cast<fakes::Sector*>(k.get())));
    }

    ZrPtr<TypedSector> systemRoot;
    ZrPtr<TypedSector> userRoot;
    std::vector<std::string> stockLists;
    std::vector<std::string> asked;
    std::set<std::string> rights;
    widgets::TGraphicsObject* curPage = nullptr;
    widgets::TColorMgrEx scheme;
};

inline quotedata::CodeData sectorCode(const std::string& name) {
    quotedata::CodeData c;
    // Must come before the fields are set, or it would wipe them.
    c.Clear();
    c.t = 2;
    c.SetSectorName(name);
    return c;
}

}  // namespace quotes::navigation::test

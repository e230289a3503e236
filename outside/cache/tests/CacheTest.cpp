/*
 * Exercises the cache through its public interfaces, with small fakes for securities, services and
 * sectors. Each test makes its own cache, so no state passes between tests. The sector tests build
 * trees in which names or IDs repeat on purpose, so that the sector returned reveals the order of
 * the search. Others check that objects leave the cache when replaced, removed or cleared, while
 * local references keep them alive for comparison.
 */
#include <gtest/gtest.h>

#include "core/sector/ZrMemorySector.h"
#include "outside/cache/ZrCache.h"

#include <vector>

namespace {

using cachelib::TZrCache;

// Returns the three texts it was built with, so a test can choose which of code, stock code or
// name a look-up has to match.
class Sec : public TZrRefCounted, public IZrSecurity {
public:
    Sec(std::string code, std::string stock, std::string name) : code(code), stock(stock), name(name) {}
    std::string GetZelmCode() override { return code; }
    std::string GetStockCode() override { return stock; }
    std::string GetStockName() override { return name; }
    std::string GetStockType() override { return {}; }
    std::string code, stock, name;
};

// Sets the caller's flag when the last counted reference goes, which lets a test see the moment of
// release. The flag is held by reference and must outlive the service.
struct Service : TZrRefCounted {
    explicit Service(bool& gone) : gone(gone) {}
    ~Service() override { gone = true; }
    bool& gone;
};

// A sector with sub-sectors only; the cache asks nothing else of it.
class Sector : public TZrRefCounted, public IZrSector {
public:
    // An omitted or empty id falls back to the name, so tests that search only by name need not
    // invent IDs.
    explicit Sector(std::string name, std::vector<ZrPtr<IZrSector>> subs = {}, std::string id = {})
        : name_(std::move(name)), id_(id.empty() ? name_ : std::move(id)), subs_(std::move(subs)) {}
    // Links a sub-sector after construction, which a sector that contains itself needs, as it must
    // exist before it can be added.
    void add(ZrPtr<IZrSector> sub) { subs_.push_back(std::move(sub)); }
    std::string GetSectorName() override { return name_; }
    std::int32_t GetSubSectorTotal() override { return static_cast<std::int32_t>(subs_.size()); }
    ZrPtr<IZrSector> GetSubSector(std::int32_t i) override {
        return i >= 0 && i < GetSubSectorTotal() ? subs_[static_cast<std::size_t>(i)] : nullptr;
    }
    std::string GetSectorID() override { return id_; }
    std::int32_t GetSectorType() override { return 0; }
    std::int32_t GetLevel() override { return 0; }
    ZrPtr<IZrSector> GetParent() override { return nullptr; }
    bool GetIsReadOnly() override { return false; }
    std::int32_t GetSubSectorTotalCount() override { return GetSubSectorTotal(); }
    ZrPtr<IZrSector> GetSubSectorByName(const std::string&) override { return nullptr; }
    std::int32_t GetElementTotal() override { return 0; }
    std::int32_t GetElementCount() override { return 0; }
    std::string GetElement(std::int32_t) override { return {}; }
    TStringList GetElements() override { return {}; }
    TStringList GetElementAll() override { return {}; }
    bool Contains(const std::string&, bool) override { return false; }
    bool AddElements(const TStringList&) override { return false; }
    bool RemoveElements(const TStringList&) override { return false; }
    bool RemoveElement(const std::string&) override { return false; }
    bool AddSubSector(const std::string&, ZrPtr<IZrSector>&) override { return false; }
    bool AddSubSector(const std::string&, std::int32_t, ZrPtr<IZrSector>&) override { return false; }
    bool RemoveAllSubSectors() override {
        subs_.clear();
        return true;
    }

private:
    // Must stay declared before id_: members are initialised in declaration order, and the
    // constructor may copy name_ into id_.
    std::string name_;
    std::string id_;
    std::vector<ZrPtr<IZrSector>> subs_;
};

TEST(Cache, ObjectsByKeyIgnoringCaseHeldByCount) {
    auto cache = zrMake<TZrCache>();
    bool gone = false;
    // The cache holds the only lasting reference here, so the flag tells directly whether the
    // cache still keeps the service.
    cache->SetObject("IBaseLog", zrMake<Service>(gone));
    EXPECT_TRUE(cache->GetObject("IBASELOG"));
    EXPECT_FALSE(gone);
    EXPECT_FALSE(cache->GetObject("other"));
    cache->SetObject("OEMType", zrMake<TZrTextValue>("PRO"));
    EXPECT_EQ(zrCacheGetText(cache.get(), "oemtype"), "PRO");
    EXPECT_EQ(zrCacheGetText(cache.get(), "none"), "");
    // The key is present, but the service does not offer the text interface, so the typed look-up
    // gives null.
    EXPECT_FALSE(zrCacheGet<IZrTextValue>(cache.get(), "IBaseLog"));
    // Storing null under another spelling of the key must release the service stored as
    // "IBaseLog".
    cache->SetObject("ibaselog", nullptr);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(cache->GetObject("IBaseLog"));
}

TEST(Cache, SecuritiesAndSectors) {
    auto cache = zrMake<TZrCache>();
    cache->AddSecurity(zrMake<Sec>("600000.SH", "600000", "浦发银行"));
    cache->AddSecurity(zrMake<Sec>("000001.SZ", "000001", "平安银行"));
    EXPECT_EQ(cache->GetSecurity("600000.sh")->GetStockName(), "浦发银行");
    // GetSecurity takes the full code only; the bare exchange code is left to FindSecurity.
    EXPECT_FALSE(cache->GetSecurity("600000"));
    EXPECT_EQ(cache->FindSecurity("000001")->GetZelmCode(), "000001.SZ");
    EXPECT_EQ(cache->FindSecurity("浦发银行")->GetZelmCode(), "600000.SH");
    EXPECT_FALSE(cache->FindSecurity("none"));
    EXPECT_FALSE(cache->GetSector("x"));
    EXPECT_FALSE(cache->GetUserSectorRoot());
    EXPECT_FALSE(cache->GetSecondUserSectorRoot());
    cache->Clear();
    EXPECT_FALSE(cache->GetSecurity("600000.SH"));
}

TEST(Cache, SectorsAreFoundByNameThenUnderBothUserRoots) {
    auto cache = zrMake<TZrCache>();
    ZrPtr<IZrSector> system = zrMake<Sector>("Bank");
    ZrPtr<IZrSector> watch = zrMake<Sector>("Watch");
    ZrPtr<IZrSector> firstDup = zrMake<Sector>("Dup");
    ZrPtr<IZrSector> deep = zrMake<Sector>("Deep");
    // Differs from firstDup in case alone, so a search for "dup" matches in both user trees and
    // the result shows which was searched first.
    ZrPtr<IZrSector> secondDup = zrMake<Sector>("DUP");
    ZrPtr<IZrSector> root = zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{watch, firstDup});
    ZrPtr<IZrSector> second =
        zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{secondDup, zrMake<Sector>("Group", std::vector{deep})});
    // This sector hangs below no root, so only the list of sectors added by name can supply it.
    cache->AddSector(system);
    cache->SetUserSectorRoot(root);
    cache->SetSecondUserSectorRoot(second);
    EXPECT_EQ(cache->GetUserSectorRoot(), root);
    EXPECT_EQ(cache->GetSecondUserSectorRoot(), second);
    struct Case {
        const char* name;
        IZrSector* expected;
    } cases[] = {
        {"bank", system.get()}, {"WATCH", watch.get()}, {"dup", firstDup.get()},  // the first tree wins
        {"deep", deep.get()},   {"none", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache->GetSector(c.name).get(), c.expected) << c.name;
    // With the first user tree gone, the same search has to go on to the second and find its
    // "DUP".
    cache->SetUserSectorRoot(nullptr);
    EXPECT_EQ(cache->GetSector("dup"), secondDup);
    cache->Clear();
    EXPECT_FALSE(cache->GetSecondUserSectorRoot());
    EXPECT_FALSE(cache->GetSector("deep"));
}

TEST(Cache, TheSystemRootStartsEmptyAndTakesTheSectorsHungBelowIt) {
    auto cache = zrMake<TZrCache>();
    ZrPtr<IZrSector> root = cache->GetSystemSectorRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetSubSectorTotal(), 0);
    EXPECT_EQ(root->GetParent(), nullptr);
    // A service adds its sector below the root, as the F7 manager does.
    ZrPtr<IZrSector> f7;
    // The new sector comes back through the reference argument; the tests below compare it with
    // what the cache finds.
    ASSERT_TRUE(root->AddSubSector("F7_SECTOR", f7));
    ZrPtr<IZrSector> board;
    ASSERT_TRUE(f7->AddSubSector("Board", 7, board));
    EXPECT_EQ(cache->GetSectorByID("F7_SECTOR"), f7);
    EXPECT_EQ(cache->GetSector("board"), board);  // found by name below the system root too
    EXPECT_EQ(board->GetSectorType(), 7);
    // The root is level 0, f7 level 1 and board level 2.
    EXPECT_EQ(board->GetLevel(), 2);
    EXPECT_EQ(board->GetParent(), f7);
    // Counts f7 and the board below it, not the root itself.
    EXPECT_EQ(root->GetSubSectorTotalCount(), 2);
    // Members: no duplicates; sub-sectors count on request.
    board->AddElements({"600000.SH", "600000.SH", "000001.SZ"});
    // The repeated code is stored once and the order of arrival is kept.
    EXPECT_EQ(board->GetElementAll(), (TStringList{"600000.SH", "000001.SZ"}));
    EXPECT_FALSE(f7->Contains("000001.SZ", false));
    EXPECT_TRUE(f7->Contains("000001.SZ", true));
    board->RemoveElement("600000.SH");
    // Removing the first member moves 000001.SZ from index 1 to index 0, so index 1 is now past
    // the end and gives an empty string.
    EXPECT_EQ(board->GetElement(0), "000001.SZ");
    EXPECT_EQ(board->GetElement(1), "");
    // A sector still held outlives its removal from the tree, as a root.
    f7->RemoveAllSubSectors();
    // The local reference keeps board alive, but its parent pointer was cleared, so its level
    // drops from 2 to 0.
    EXPECT_EQ(board->GetParent(), nullptr);
    EXPECT_EQ(board->GetLevel(), 0);
    EXPECT_EQ(cache->GetSector("board"), nullptr);

    // Null leaves no system root at all, so F7_SECTOR can't be found although f7 is still held
    // here.
    cache->SetSystemSectorRoot(nullptr);
    EXPECT_FALSE(cache->GetSystemSectorRoot());
    EXPECT_FALSE(cache->GetSectorByID("F7_SECTOR"));
    cache->SetSystemSectorRoot(root);
    EXPECT_EQ(cache->GetSystemSectorRoot(), root);
    cache->Clear();
    EXPECT_FALSE(cache->GetSystemSectorRoot());
}

// The session's system sectors come first in the root, the sectors hung
// below the root itself after them, whichever arrived first; replacing or
// taking the session's back leaves those.
TEST(Cache, TheSessionsSystemSectorsStandBeforeTheProgramsOwnInTheSameRoot) {
    auto cache = zrMake<TZrCache>();
    // Both pointers lead to the same object, so what is set through data shows up in look-ups
    // through cache.
    ZrPtr<IZrCacheSessionData> data = zrQuery<IZrCacheSessionData>(ZrPtr<IZrCache>(cache.get()));
    ASSERT_TRUE(data);
    ZrPtr<IZrSector> root = cache->GetSystemSectorRoot();
    ZrPtr<IZrSector> f7;
    // Hung before the session's sectors arrive, to show that position in the root does not depend
    // on the order of arrival.
    ASSERT_TRUE(root->AddSubSector("F7_SECTOR", f7));
    auto shares = zrMake<Sector>(
        "沪深股票", std::vector<ZrPtr<IZrSector>>{zrMake<Sector>("上证A股", std::vector<ZrPtr<IZrSector>>{}, "1001")},
        "1000");
    auto bonds = zrMake<Sector>("债券", std::vector<ZrPtr<IZrSector>>{}, "2000");
    // Only the sub-sectors of the root passed in appear; the cache keeps its own root object, as
    // the next check shows.
    data->SetSystemSectors(zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{shares, bonds}, "0"));
    EXPECT_EQ(cache->GetSystemSectorRoot(), root);
    // Two session sectors and f7 make three.
    ASSERT_EQ(root->GetSubSectorTotal(), 3);
    EXPECT_EQ(root->GetSubSector(0), ZrPtr<IZrSector>(shares));
    EXPECT_EQ(root->GetSubSector(1), ZrPtr<IZrSector>(bonds));
    EXPECT_EQ(root->GetSubSector(2), f7);
    EXPECT_FALSE(root->GetSubSector(3));
    EXPECT_FALSE(root->GetSubSector(-1));
    EXPECT_EQ(root->GetSubSectorByName("F7_SECTOR"), f7);
    // This sector lies below shares, so the ID search has to go deeper than the root's direct
    // sub-sectors.
    EXPECT_EQ(cache->GetSectorByID("1001")->GetSectorName(), "上证A股");
    EXPECT_EQ(cache->GetSector("上证A股")->GetSectorID(), "1001");
    EXPECT_EQ(cache->GetSectorByID("F7_SECTOR"), f7);
    // The root takes no members and stays read-only.
    EXPECT_TRUE(root->GetIsReadOnly());
    EXPECT_FALSE(root->AddElements({"600000.SH"}));
    EXPECT_EQ(root->GetElementTotal(), 0);
    // A sector hung after the session's arrived goes after them too.
    ZrPtr<IZrSector> later;
    ASSERT_TRUE(root->AddSubSector("Later", later));
    EXPECT_EQ(root->GetSubSector(3), later);

    // The new set replaces the old one whole: bonds, f7 and later remain, again three, and the
    // branch below shares is gone.
    data->SetSystemSectors(zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{bonds}, "0"));
    ASSERT_EQ(root->GetSubSectorTotal(), 3);
    EXPECT_FALSE(cache->GetSector("上证A股"));
    // Null takes back only the session's sectors, leaving f7 and later.
    data->SetSystemSectors(nullptr);
    ASSERT_EQ(root->GetSubSectorTotal(), 2);
    EXPECT_EQ(root->GetSubSector(0), f7);
    // The local variable still holds bonds, so this checks its removal from the tree, not its
    // destruction.
    EXPECT_FALSE(cache->GetSectorByID("2000"));
}

TEST(Cache, SectorsAreFoundByIDBelowTheSystemRootThenTheUserRootsThenByName) {
    auto cache = zrMake<TZrCache>();
    auto sysTop = zrMake<Sector>("股票", std::vector<ZrPtr<IZrSector>>{}, "S1");
    auto sysDeep = zrMake<Sector>("上证A股", std::vector<ZrPtr<IZrSector>>{}, "S11");
    sysTop->add(sysDeep);
    auto sysDup = zrMake<Sector>("Dup", std::vector<ZrPtr<IZrSector>>{}, "X");
    cache->SetSystemSectorRoot(zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{sysTop, sysDup}, "S0"));
    auto mine = zrMake<Sector>("Mine", std::vector<ZrPtr<IZrSector>>{}, "U1");
    // Shares both name and ID with sysDup, so either kind of look-up shows that the system tree is
    // searched before the user tree.
    auto userDup = zrMake<Sector>("Dup", std::vector<ZrPtr<IZrSector>>{}, "X");
    cache->SetUserSectorRoot(zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{mine, userDup}, "U0"));
    auto other = zrMake<Sector>("Other", std::vector<ZrPtr<IZrSector>>{}, "V1");
    cache->SetSecondUserSectorRoot(zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{other}, "V0"));
    auto namedChild = zrMake<Sector>("Child", std::vector<ZrPtr<IZrSector>>{}, "N2");
    auto named = zrMake<Sector>("Named", std::vector<ZrPtr<IZrSector>>{namedChild}, "N1");
    cache->AddSector(named);
    // A cycle below a root never hangs the look-up.
    auto loop = zrMake<Sector>("Loop", std::vector<ZrPtr<IZrSector>>{}, "L");
    // The sector now holds a counted reference to itself, so its count can't reach zero until that
    // link is cut.
    loop->add(loop);
    mine->add(loop);

    struct Case {
        const char* id;
        IZrSector* expected;
    } cases[] = {
        {"S11", sysDeep.get()},   {"X", sysDup.get()},  // the system tree wins
        {"U1", mine.get()},       {"V1", other.get()}, {"N1", named.get()},
        {"N2", namedChild.get()}, {"s11", nullptr},  // IDs compare exactly
        {"S0", nullptr},          {"", nullptr},       {"none", nullptr},
    };
    // The loop sits below Mine in the first user tree, so V1, N1, N2 and the unmatched IDs are
    // reached only if the search gets past it. S0 gives null because a root's own ID is not
    // matched.
    for (const auto& c : cases)
        EXPECT_EQ(cache->GetSectorByID(c.id).get(), c.expected) << c.id;
    EXPECT_EQ(cache->GetSector("dup"), ZrPtr<IZrSector>(sysDup));  // by name the system tree wins as well
    // Cuts the self-reference; without this, loop would keep itself alive after the test.
    loop->RemoveAllSubSectors();
}

}  // namespace

namespace {

TEST(Cache, SessionDataRemovesOnlyTheSecuritiesItAdded) {
    auto cache = zrMake<TZrCache>();
    ZrPtr<IZrCacheSessionData> data = zrQuery<IZrCacheSessionData>(ZrPtr<IZrCache>(cache.get()));
    ASSERT_TRUE(data);
    ZrPtr<IZrSecurity> a = zrMake<Sec>("600000.SH", "600000", "A");
    ZrPtr<IZrSecurity> b = zrMake<Sec>("000001.SZ", "000001", "B");
    ZrPtr<IZrSecurity> c = zrMake<Sec>("000002.SZ", "000002", "C");
    for (auto& s : {a, b, c})
        data->AddSecurity(s);
    // Someone else replaced b since: that one stays.
    ZrPtr<IZrSecurity> b2 = zrMake<Sec>("000001.SZ", "000001", "B2");
    // b2 has the same code as b and takes its place, so the removal below must compare objects and
    // not codes.
    cache->AddSecurity(b2);
    // The list also holds a null, which must be skipped without disturbing the other removals.
    data->RemoveSecurities({a, b, nullptr});
    EXPECT_FALSE(cache->GetSecurity("600000.SH"));
    EXPECT_FALSE(cache->FindSecurity("A"));  // gone from the search as well
    EXPECT_EQ(cache->GetSecurity("000001.sz"), b2);
    EXPECT_TRUE(cache->FindSecurity("C"));
}

}  // namespace

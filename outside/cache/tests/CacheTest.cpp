#include <gtest/gtest.h>

#include "outside/cache/ZrCache.h"

#include <vector>

namespace {

using cachelib::TZrCache;

class Sec : public TZrRefCounted, public IZrSecurity {
public:
    Sec(std::string code, std::string stock, std::string name) : code(code), stock(stock), name(name) {}
    std::string GetZelmCode() override { return code; }
    std::string GetStockCode() override { return stock; }
    std::string GetStockName() override { return name; }
    std::string GetStockType() override { return {}; }
    std::string code, stock, name;
};

struct Service : TZrRefCounted {
    explicit Service(bool& gone) : gone(gone) {}
    ~Service() override { gone = true; }
    bool& gone;
};

// A sector with sub-sectors only; the cache asks nothing else of it.
class Sector : public TZrRefCounted, public IZrSector {
public:
    explicit Sector(std::string name, std::vector<ZrPtr<IZrSector>> subs = {})
        : name_(std::move(name)), subs_(std::move(subs)) {}
    std::string GetSectorName() override { return name_; }
    std::int32_t GetSubSectorTotal() override { return static_cast<std::int32_t>(subs_.size()); }
    ZrPtr<IZrSector> GetSubSector(std::int32_t i) override {
        return i >= 0 && i < GetSubSectorTotal() ? subs_[static_cast<std::size_t>(i)] : nullptr;
    }
    std::string GetSectorID() override { return name_; }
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
    bool RemoveAllSubSectors() override { return false; }

private:
    std::string name_;
    std::vector<ZrPtr<IZrSector>> subs_;
};

TEST(Cache, ObjectsByKeyIgnoringCaseHeldByCount) {
    auto cache = zrMake<TZrCache>();
    bool gone = false;
    cache->SetObject("IBaseLog", zrMake<Service>(gone));
    EXPECT_TRUE(cache->GetObject("IBASELOG"));
    EXPECT_FALSE(gone);
    EXPECT_FALSE(cache->GetObject("other"));
    cache->SetObject("OEMType", zrMake<TZrTextValue>("PRO"));
    EXPECT_EQ(zrCacheGetText(cache.get(), "oemtype"), "PRO");
    EXPECT_EQ(zrCacheGetText(cache.get(), "none"), "");
    EXPECT_FALSE(zrCacheGet<IZrTextValue>(cache.get(), "IBaseLog"));
    cache->SetObject("ibaselog", nullptr);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(cache->GetObject("IBaseLog"));
}

TEST(Cache, SecuritiesAndSectors) {
    auto cache = zrMake<TZrCache>();
    cache->AddSecurity(zrMake<Sec>("600000.SH", "600000", "浦发银行"));
    cache->AddSecurity(zrMake<Sec>("000001.SZ", "000001", "平安银行"));
    EXPECT_EQ(cache->GetSecurity("600000.sh")->GetStockName(), "浦发银行");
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
    ZrPtr<IZrSector> secondDup = zrMake<Sector>("DUP");
    ZrPtr<IZrSector> root = zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{watch, firstDup});
    ZrPtr<IZrSector> second =
        zrMake<Sector>("", std::vector<ZrPtr<IZrSector>>{secondDup, zrMake<Sector>("Group", std::vector{deep})});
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
    cache->SetUserSectorRoot(nullptr);
    EXPECT_EQ(cache->GetSector("dup"), secondDup);
    cache->Clear();
    EXPECT_FALSE(cache->GetSecondUserSectorRoot());
    EXPECT_FALSE(cache->GetSector("deep"));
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
    cache->AddSecurity(b2);
    data->RemoveSecurities({a, b, nullptr});
    EXPECT_FALSE(cache->GetSecurity("600000.SH"));
    EXPECT_FALSE(cache->FindSecurity("A"));  // gone from the search as well
    EXPECT_EQ(cache->GetSecurity("000001.sz"), b2);
    EXPECT_TRUE(cache->FindSecurity("C"));
}

}  // namespace

#include <gtest/gtest.h>

#include "outside/cache/ZrCache.h"

namespace {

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
    cache->Clear();
    EXPECT_FALSE(cache->GetSecurity("600000.SH"));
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

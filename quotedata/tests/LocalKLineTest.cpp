#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "hqcalc/LocalQuoteFiles.h"
#include "outside/cache/ZrCache.h"
#include "platform/paths/Paths.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "testkit/Paths.h"

namespace quotedata::test {
namespace {

hqcalc::TZrStockHistoryQuote Bars(std::initializer_list<int32_t> dates) {
    hqcalc::TZrStockHistoryQuote out;
    for (int32_t d : dates)
        out.push_back({static_cast<double>(d), 10, 11, 9, 10.5, 1000, 100, 0, 0});
    return out;
}

// The quote layer keeps a security's day bars in the K-line cache of its
// stock type's history folder; the market-data client's data item of that
// security answers its local K-line dates from the same file.
TEST_F(QuoteDataTest, TheDataItemReadsTheQuoteLayersKLineCache) {
    // The libraries find the user's folder through the environment.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string old = saved ? saved : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    platform::paths::setUserDir(dir / "Tarsk");

    ZrPtr<cachelib::TZrCache> cache(new cachelib::TZrCache);
    ZrPtr<TZrHQStockTypeManagerImpl> types(
        new TZrHQStockTypeManagerImpl(std::make_shared<ManualQuoteClock>(40000, 8), cache));
    types->LoadStockTypeMap(Etc("HQ/StockTypeMap.xml", R"(<m><StockTypeMap>
        <t id="1" StockType="A" Suffix=".SH" HisDir="stock" MarketTimeSep="930,1130,1300,1500">A.SH</t>
        </StockTypeMap></m>)"));
    const auto folder =
        hqcalc::HistoryQuoteFolder(platform::paths::dataDir(), types->GetSecurityInfo("600000.SH")->GetHisDir(), 1120);
    // Stored days, then a save of the chart's bars with today's unfinished one.
    hqcalc::WriteHistoryQuoteFile(folder, "600000.SH", Bars({20100104, 20100105, 20100106}));
    hqcalc::MergeHistoryQuoteFile(folder, "600000.SH", Bars({20100106, 20100107, 20100108}));
    hqcalc::TZrStockHistoryQuote stored;
    hqcalc::ReadHistoryQuoteFileIn(folder, "600000.SH", stored);
    ASSERT_EQ(stored.size(), 4u);  // the 8th, today's, is left out

    void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto* create = reinterpret_cast<int32_t (*)()>(dlsym(lib, "CreateTavroDataItemC"));
    auto* setCode = reinterpret_cast<int32_t (*)(int32_t, const char*)>(dlsym(lib, "SetZelmCodeC"));
    auto* localDate = reinterpret_cast<int32_t (*)(int32_t, uint8_t)>(dlsym(lib, "GetLocalKLineDateC"));
    auto* destroy = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(lib, "DestoryTavroDataItemC"));
    ASSERT_TRUE(create && setCode && localDate && destroy);
    const int32_t item = create();
    setCode(item, "600000.SH");
    EXPECT_EQ(localDate(item, 1), static_cast<int32_t>(stored.front().DateTime));
    EXPECT_EQ(localDate(item, 0), static_cast<int32_t>(stored.back().DateTime));

    // The next save shows at the next question.
    hqcalc::MergeHistoryQuoteFile(folder, "600000.SH", Bars({20091231, 20100104}));
    hqcalc::ReadHistoryQuoteFileIn(folder, "600000.SH", stored);
    EXPECT_EQ(localDate(item, 1), 20091231);
    EXPECT_EQ(localDate(item, 0), static_cast<int32_t>(stored.back().DateTime));
    destroy(item);
    dlclose(lib);

    if (saved)
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quotedata::test

// The universe against the shipped stock-type map, read by the quote data
// layer's own manager: every security finds the entry of its stock type and
// market, whose default sector is a system sector, whose index is a security
// of the universe and whose trading periods are the ones it trades in.
#include "outside/cache/ZrCache.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "testkit/Paths.h"
#include "testkit/standin/Universe.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace testkit::standin;

struct FixedClock : quotedata::IQuoteClock {
    TDateTime Now() override { return 46000; }
    std::int32_t StandardOffsetHours() override { return 8; }
};

TEST(StandinUniverse, EverySecurityFindsItsEntryOfTheShippedStockTypeMap) {
    const auto universe = makeUniverse(1, 202603);
    ZrPtr<cachelib::TZrCache> cache = zrMake<cachelib::TZrCache>();
    std::set<std::string> codes, sectors;
    for (const Security& s : universe) {
        ZrPtr<quotedata::TZrSecurityFake> security(new quotedata::TZrSecurityFake);
        security->SetZelmCode(s.code);
        security->SetStockCode(s.code.substr(0, s.code.find('.')));
        security->SetStockName(s.name);
        security->SetStockType(stockTypeOf(s));
        cache->AddSecurity(ZrPtr<IZrSecurity>(security.get()));
        codes.insert(s.code);
    }
    for (const SectorRow& row : makeSectors(universe))
        sectors.insert(row.name);
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> types(
        new quotedata::TZrHQStockTypeManagerImpl(std::make_shared<FixedClock>(), ZrPtr<IZrCache>(cache.get())));
    types->LoadStockTypeMap(testkit::sourceDir() / "etc/HQ/StockTypeMap.xml");

    std::set<std::string> hqTypes;
    for (const Security& s : universe) {
        SCOPED_TRACE(s.code);
        ZrPtr<quotedata::IZrHQSecurityInfo> info = types->GetSecurityInfo(s.code);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetStockType(), stockTypeOf(s));
        // The entry of its market, not the fallback of Shanghai shares.
        EXPECT_EQ(info->GetExchange(), s.code.substr(s.code.find('.')));
        EXPECT_TRUE(sectors.count(info->GetdefaultSector())) << info->GetdefaultSector();
        if (!info->GetIndexCode().empty()) {
            EXPECT_TRUE(codes.count(info->GetIndexCode())) << info->GetIndexCode();
        }
        hqTypes.insert(info->GetHQType());
        const Kind kind = kindOf(s);
        if (kind == Kind::OpenFund)
            continue;  // no trading: a net value a day
        std::vector<int32_t> periods;
        for (const auto& [from, to] : tradingPeriods(kind))
            periods.insert(periods.end(), {from, to});
        const hqcalc::TArrayMarketTimeSep shipped = info->GetMarketTimeSep();
        EXPECT_EQ(std::vector<int32_t>(shipped.begin(), shipped.end()), periods);
    }
    EXPECT_EQ(hqTypes, (std::set<std::string>{"A.SH", "A.SZ",  "B.SH", "B.SZ",  "F.CFE", "F.DCE", "F.CZC",
                                              "F.SH", "F.SHF", "F.SZ", "FX.FX", "OF",    "Q.SH",  "Q.SZ",
                                              "S.HI", "S.SH",  "S.SZ", "X",     "Z.SH",  "Z.SZ"}));
}

}  // namespace

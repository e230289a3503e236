// Trade widgets on a page read the quote data layer's security object that
// the frame gave them, with no source handed in: the rows come from the
// object's series, the object's pointers into the library are taken again
// after each preparation (the library's series move as they grow), a widget
// re-pointed to another object reads that one, and a source handed in wins.

#include "quotedata/TavroItemApi.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/widgets/SecuritySources.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/report/UGPReportFlash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace quotes::widgets {
namespace {

using quotedata::TTavroItemApi;
using quotedata::TZrHQNewSecurity;

// The market-data library's items as plain functions over series held per
// item handle; a queue row's series is kept per (id, level).
struct Library {
    std::int32_t next = 1;
    std::map<std::int32_t, std::map<std::pair<std::int32_t, std::int32_t>, std::vector<double>>> items;
    std::vector<std::pair<std::int32_t, std::int32_t>> prepared;  // (handle, id)
    std::vector<double>& Series(std::int32_t h, std::int32_t id, std::int32_t level = 0) {
        return items[h][{id, level}];
    }
};
Library lib;

TTavroItemApi Api() {
    TTavroItemApi api;
    api.CreateTavroDataItemC = [] { return lib.next++; };
    api.DestoryTavroDataItemC = [](std::int32_t h) { return static_cast<std::int32_t>(lib.items.erase(h)); };
    api.SetZelmCodeC = [](std::int32_t, const char*) { return 1; };
    api.PrepareC = [](std::int32_t h, std::int32_t id, double, std::int32_t, const std::int32_t*, std::int32_t,
                      double) {
        lib.prepared.emplace_back(h, id);
        return 1;
    };
    api.GetCycleLengthC = [](std::int32_t h, std::int32_t id, double level) {
        return static_cast<std::int32_t>(lib.Series(h, id, static_cast<std::int32_t>(level)).size());
    };
    api.GetCycleArrayPtrC = [](std::int32_t h, std::int32_t id, double) -> const double* {
        const auto& s = lib.Series(h, id);
        return s.empty() ? nullptr : s.data();
    };
    api.GetCycleDataC = [](std::int32_t h, std::int32_t id, std::int32_t i, double* v, double level) {
        const auto& s = lib.Series(h, id, static_cast<std::int32_t>(level));
        *v = i >= 0 && i < static_cast<std::int32_t>(s.size()) ? s[static_cast<std::size_t>(i)] : 0;
    };
    return api;
}

void PushTrade(std::int32_t handle, int time, double price, double volume) {
    const std::pair<std::int32_t, double> values[] = {{kSeriesTime, time},     {kSeriesPrice, price},
                                                      {kSeriesVolume, volume}, {kSeriesAmount, price * volume},
                                                      {kSeriesSide, 1},        {kSeriesPositionChange, 0}};
    for (const auto& [id, v] : values)
        lib.Series(handle, id).push_back(v);
}

struct OnAPage : ::testing::Test {
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{313, 300, true};
    dealkit::SchemeFrame frame{&scheme};
    TGPDealReport* list = new TGPDealReport();
    ZrPtr<TZrHQNewSecurity> first = zrMake<TZrHQNewSecurity>(Api());
    ZrPtr<TZrHQNewSecurity> second = zrMake<TZrHQNewSecurity>(Api());

    void SetUp() override {
        first->SetSecurityID("600000.SH");
        second->SetSecurityID("000001.SZ");
        dealkit::AddToFrame(frame, host, list);
        list->SetDataObject(first.get());
        list->OnInitialize();
        list->OnSizeChange();
    }
    std::string Time(int row) { return list->Report()->GetItem(row, 0)->strText; }
};

TEST_F(OnAPage, ATradeListReadsItsDataObjectAndTakesTheSeriesAgainAfterTheyMove) {
    const std::int32_t h = first->ItemID();
    PushTrade(h, 93005, 10.00, 100);
    PushTrade(h, 93010, 10.01, 200);
    list->OnDataUpdate(false);
    ASSERT_EQ(list->Report()->Count(), 2);
    EXPECT_EQ(Time(1), "09:30:10");
    // The trades are prepared before they are read.
    EXPECT_NE(std::find(lib.prepared.begin(), lib.prepared.end(), std::pair{h, std::int32_t(kSeriesTime)}),
              lib.prepared.end());

    // Enough new trades that the library's series move to new storage.
    for (int i = 0; i < 300; ++i)
        PushTrade(h, 93100 + i % 60, 10.02, 10);
    list->OnDataUpdate(true);
    ASSERT_EQ(list->Report()->Count(), 302);
    EXPECT_EQ(Time(2), "09:31:00");
}

TEST_F(OnAPage, ARepointedWidgetReadsTheNewObjectAndAHandedInSourceWins) {
    PushTrade(first->ItemID(), 93005, 10.00, 100);
    PushTrade(second->ItemID(), 100000, 8.00, 100);
    PushTrade(second->ItemID(), 100001, 8.01, 100);
    list->OnDataUpdate(false);
    ASSERT_EQ(list->Report()->Count(), 1);

    list->SetDataObject(second.get());
    list->OnChangeCode();
    list->OnDataUpdate(false);
    ASSERT_EQ(list->Report()->Count(), 2);
    EXPECT_EQ(Time(0), "10:00:00");

    dealkit::VectorSeries handed;
    handed.data[kSeriesTime] = {140000};
    handed.data[kSeriesPrice] = {9};
    list->SetSeries(&handed);
    list->OnChangeCode();
    list->OnDataUpdate(false);
    ASSERT_EQ(list->Report()->Count(), 1);
    EXPECT_EQ(Time(0), "14:00:00");
}

TEST(SecuritySources, BrokerSeriesAreReadAtTheirLevel) {
    ZrPtr<TZrHQNewSecurity> sec = zrMake<TZrHQNewSecurity>(Api());
    lib.Series(sec->ItemID(), kBidBrokers, 2) = {1234, 5678};
    TSecuritySources sources(*sec);
    IBrokerQueueSource& brokers = sources;
    brokers.Prepare(kBidBrokers);
    EXPECT_EQ(brokers.Length(kBidBrokers, 2), 2);
    EXPECT_EQ(brokers.Length(kBidBrokers, 1), 0);
    EXPECT_EQ(brokers.Value(kBidBrokers, 1, 2), 5678);
    EXPECT_EQ(brokers.Value(kBidBrokers, 2, 2), 0);
}

}  // namespace
}  // namespace quotes::widgets

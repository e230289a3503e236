#include "hqcalc/IntradayQueues.h"

#include <gtest/gtest.h>

namespace hqcalc {
namespace {

TZrTavroData Brokers(const std::string& code, std::vector<double> ask, std::vector<double> bid) {
    TZrTavroData d;
    TTavroHisData h;
    h.FZelmCode = code;
    h.FHisType = 4;
    TTavroLine a{57, {}}, b{58, {}};
    for (double v : ask)
        a.FValueArray.emplace_back(v);
    for (double v : bid)
        b.FValueArray.emplace_back(v);
    h.FLineSet = {a, b};
    d.FHisData.push_back(h);
    return d;
}

TEST(IntradayQueues, BrokerLevelsAndNumbers) {
    TBrokerQueues q;
    DecodeBrokerQueues(Brokers("00700.HK", {1234, 0, 5678, 2, 4321, -5, 1, 99}, {3}), "00700.hk", q);
    // Level 0 keeps what comes before any level number; a lower level number is not a step back.
    ASSERT_EQ(q.Ask.size(), 3u);
    EXPECT_EQ(q.Ask[0], (TDoubleDynArray{1234, 5678}));
    EXPECT_EQ(q.Ask[2], (TDoubleDynArray{4321, -5, 99}));
    ASSERT_EQ(q.Bid.size(), 4u);
    EXPECT_TRUE(q.Bid[3].empty());
    // Another code or history type changes nothing; a new package rebuilds the side.
    DecodeBrokerQueues(Brokers("00005.HK", {1}, {1}), "00700.HK", q);
    EXPECT_EQ(q.Ask.size(), 3u);
    DecodeBrokerQueues(Brokers("00700.HK", {7777}, {}), "00700.HK", q);
    EXPECT_EQ(q.Ask, (TArrayArrayDouble{{7777}}));
}

TL2OrderQueuePriceLevel Level(int op, double price, int orders, std::vector<TL2OrderQueueItem> items) {
    TL2OrderQueuePriceLevel l;
    l.FPriceLevelOperator = op;
    l.FPrice = price;
    l.FNumofOrders = orders;
    l.FNoOrders = static_cast<std::int32_t>(items.size());
    l.FOrders = std::move(items);
    return l;
}

TEST(IntradayQueues, OrderQueueImageAndUpdates) {
    TZrConsignPrice bid, ask;
    TL2OrderQueue q;
    q.FSide = 1;
    q.FImageStatus = 1;
    q.FDateTimeStamp = 93015;
    q.FPriceLevel = {Level(0, 10.004, 3, {{0, 0, 100}, {0, 0, 200}, {0, 0, 300}})};
    q.FNoPriceLevel = 1;
    ApplyL2OrderQueue(q, true, bid, ask);
    ASSERT_EQ(bid.size(), 1u);
    EXPECT_EQ(bid[0].price, 10.0);  // stock type A: two decimals
    EXPECT_EQ(ConsignTotalCount(bid, 10.0), 3);
    EXPECT_EQ(ConsignCountLength(bid, 10.0), 3);
    double t = 0;
    EXPECT_EQ(ConsignCountData(bid, 10.0, 1, t).Count, 200);
    EXPECT_NEAR(t, (9 * 3600 + 30 * 60 + 15) / 86400.0, 1e-12);
    EXPECT_EQ(ConsignCountData(ask, 10.0, 0, t).Count, 0);  // empty side

    // Update: entry 2 partly taken (200 -> 150), entry 3 withdrawn, one new order; a new price level appended.
    q.FImageStatus = 2;
    q.FPriceLevel = {Level(2, 10.0, 3, {{2, 2, 150}, {3, 3, 0}, {1, 0, 50}}), Level(1, 9.99, 1, {{1, 0, 10}})};
    q.FNoPriceLevel = 2;
    ApplyL2OrderQueue(q, true, bid, ask);
    ASSERT_EQ(bid.size(), 2u);
    const auto& rows = bid[0].ConsignList;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ChangeFlag, 2);  // kept before a partly taken row
    EXPECT_EQ(rows[1].ChangeFlag, 3);
    EXPECT_EQ(rows[1].Volume, 50);
    EXPECT_EQ(rows[2].ChangeFlag, -1);  // withdrawn (its place in the update is before the entry number)
    EXPECT_EQ(rows[3].ChangeFlag, 1);
    EXPECT_EQ(ConsignCountLength(bid, 9.99), 1);

    // Entry numbers outside the level and level counts that disagree change nothing.
    q.FPriceLevel = {Level(2, 10.0, 3, {{2, 40, 1}, {3, -3, 0}})};
    q.FNoPriceLevel = 1;
    ApplyL2OrderQueue(q, true, bid, ask);
    // Only the compaction of the last update: the filled row ahead of the
    // partly taken one and the withdrawn row go.
    ASSERT_EQ(bid[0].ConsignList.size(), 2u);
    EXPECT_EQ(bid[0].ConsignList[0].Count, 150);
    q.FNoPriceLevel = 5;
    ApplyL2OrderQueue(q, true, bid, ask);
    q.FNoPriceLevel = 1;
    q.FPriceLevel[0].FNoOrders = 9;
    ApplyL2OrderQueue(q, true, bid, ask);
    EXPECT_EQ(bid[0].ConsignList.size(), 2u);
}

}  // namespace
}  // namespace hqcalc

// The day's trades as the data item serves them: the tick history stored
// from its answer, the trades pushed since appended, and the pushed tables
// and queues kept like the answered ones.
#include "tavro/data/DataGlobals.h"
#include "tavro/data/DataItemApi.h"
#include "tavro/data/LocalStore.h"

#include "PacketFixtures.h"
#include "platform/paths/Paths.h"
#include "platform/time/Clock.h"
#include "tavro/DataArray.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tavro;
using namespace tavro::testing;

namespace {

constexpr const char* kCode = "600000.SH";

class DealRowsTest : public ::testing::Test {
protected:
    testkit::TempDir user;
    void SetUp() override { platform::paths::setUserDir(user.path()); }
    void TearDown() override { platform::paths::setUserDir({}); }

    platform::ManualClock clock{0};
    CLocalStoreManager store{clock};
    CHQIndicaParam param;
    CHQIndicaCalc calc{param};
    DataItemApi api{&param, &calc, &store};

    int32_t MakeItem() {
        int32_t h = api.CreateTavroDataItem();
        EXPECT_EQ(api.SetZelmCode(h, kCode), 0);
        return h;
    }
    // The tick history of kind 3 as the client decodes its answer: date,
    // time, price, volume, side flag.
    void StoreTicks(const std::vector<std::vector<double>>& rows) {
        CDecodedPacket p;
        AddTable(p, kCode, 3, 0, {1, 2, 3, 10, 56}, rows);
        store.StoreMessage(&p, 21);
    }
    // One pushed trade: its values, then the merge the client makes for a
    // push that carries the day's volume.
    // The client names the trades' series as it asked for them, which need
    // not be the period they were answered under (1 here, 0 stored): the
    // trade joins the stored ticks once.
    void PushTrade(int32_t time, double price, double volume, int32_t side, bool withVolume = true) {
        CDecodedPacket p;
        AddQuote(p, kCode, {{1, 20261204}, {2, time}, {3, price}, {10, volume}, {56, side}, {8, 1000}});
        store.StoreMessage(&p, 64);
        CPairList pairs;
        pairs.count = 2;
        pairs.items = static_cast<KindValuePair*>(std::malloc(2 * sizeof(KindValuePair)));
        pairs.items[0] = KindValuePair{3, 1};
        pairs.items[1] = KindValuePair{3, 0};
        EXPECT_TRUE(store.MergeRealTime(kCode, pairs, withVolume));
        pairs.Free();
    }
    std::vector<double> Row(int32_t h, int32_t id) {
        std::vector<double> out;
        const int32_t n = api.Prepare(h, id, 0, 0, nullptr, 0, 0);
        const double* p = api.GetCycleArrayPtr(h, id, 0);
        if (p)
            out.assign(p, p + n);
        return out;
    }
};

TEST_F(DealRowsTest, TheTickHistoryFillsTheLatestTradesAndTheDaysTicks) {
    const int32_t h = MakeItem();
    // Nothing stored: no rows and no counts.
    for (int32_t id : {214, 219, 222, 227})
        EXPECT_EQ(api.GetCycleLength(h, id, 0), 0) << id;
    EXPECT_EQ(api.Prepare(h, 214, 0, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(api.GetCycleArrayPtr(h, 222, 0), nullptr);

    // Three trades in 09:30:00 (stored in their order), one without volume
    // and one seller-initiated at 09:30:01.
    StoreTicks({{20261204, 93000, 10.49, 300, 0},
                {20261204, 93000, 10.50, 100, 1},
                {20261204, 93000, 10.48, 0, 0},
                {20261204, 93001, 10.47, 500, 1}});
    // The latest trades keep every row.
    EXPECT_EQ(Row(h, 214), (std::vector<double>{93000, 93000, 93000, 93001}));
    EXPECT_EQ(Row(h, 215), (std::vector<double>{10.49, 10.50, 10.48, 10.47}));
    EXPECT_EQ(Row(h, 216), (std::vector<double>{300, 100, 0, 500}));
    EXPECT_EQ(Row(h, 217), (std::vector<double>{0, 0, 0, 0}));  // the answer carries no amount
    EXPECT_EQ(Row(h, 218), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(Row(h, 265), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(api.GetCycleLength(h, 219, 0), 4);
    // The day's ticks drop the one without volume.
    EXPECT_EQ(Row(h, 222), (std::vector<double>{93000, 93000, 93001}));
    EXPECT_EQ(Row(h, 223), (std::vector<double>{10.49, 10.50, 10.47}));
    EXPECT_EQ(Row(h, 224), (std::vector<double>{300, 100, 500}));
    EXPECT_EQ(Row(h, 226), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(Row(h, 266), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(api.GetCycleLength(h, 227, 0), 3);
    double v = 0;
    api.GetCycleData(h, 223, 2, &v, 0);
    EXPECT_DOUBLE_EQ(v, 10.47);
    api.GetCycleData(h, 223, 3, &v, 0);  // past the end
    EXPECT_EQ(v, 0);

    // Volume where the answer names it 8, and the futures' position change.
    CDecodedPacket futures;
    AddTable(futures, "IF2603.CFE", 3, 0, {1, 2, 3, 8, 56, 59, 78, 92},
             {{20261204, 93000, 3860.2, 4, 0, 4636000, 2, 3}});
    store.StoreMessage(&futures, 21);
    const int32_t f = api.CreateTavroDataItem();
    api.SetZelmCode(f, "IF2603.CFE");
    EXPECT_EQ(Row(f, 216), (std::vector<double>{4}));
    EXPECT_EQ(Row(f, 217), (std::vector<double>{4636000}));
    EXPECT_EQ(Row(f, 220), (std::vector<double>{3}));
    EXPECT_EQ(Row(f, 265), (std::vector<double>{2}));
    EXPECT_EQ(Row(f, 228), (std::vector<double>{3}));
    EXPECT_EQ(Row(f, 266), (std::vector<double>{2}));
}

TEST_F(DealRowsTest, PushedTradesAppendAndTheRowsFollowThem) {
    const int32_t h = MakeItem();
    // Pushed before any tick history: nothing to join yet.
    PushTrade(92959, 10.40, 100, 0);
    EXPECT_EQ(api.GetCycleLength(h, 219, 0), 0);

    StoreTicks({{20261204, 93000, 10.49, 300, 0}});
    EXPECT_EQ(api.Prepare(h, 222, 0, 0, nullptr, 0, 0), 1);
    // Two trades in one second are two rows; a change without new volume
    // adds none.
    PushTrade(93005, 10.50, 200, 1);
    PushTrade(93005, 10.51, 400, 0);
    PushTrade(93006, 10.52, 400, 0, false);
    EXPECT_EQ(Row(h, 222), (std::vector<double>{93000, 93005, 93005}));
    EXPECT_EQ(Row(h, 223), (std::vector<double>{10.49, 10.50, 10.51}));
    EXPECT_EQ(Row(h, 224), (std::vector<double>{300, 200, 400}));
    EXPECT_EQ(Row(h, 226), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(api.Prepare(h, 219, 0, 0, nullptr, 0, 0), 3);

    // A later answer covering the pushed seconds replaces them.
    StoreTicks({{20261204, 93000, 10.49, 300, 0}, {20261204, 93005, 10.50, 600, 1}});
    EXPECT_EQ(Row(h, 224), (std::vector<double>{300, 600}));

    // Between two preparations a row keeps its length and address, however
    // many trades arrive: a reader holding both never reads past the row.
    EXPECT_EQ(api.Prepare(h, 215, 0, 0, nullptr, 0, 0), 2);
    const double* kept = api.GetCycleArrayPtr(h, 215, 0);
    for (int i = 0; i < 100; ++i)
        PushTrade(93010 + i, 10.60, 100, 0);
    EXPECT_EQ(api.GetCycleLength(h, 215, 0), 2);
    EXPECT_EQ(api.GetCycleArrayPtr(h, 215, 0), kept);
    double v = 0;
    api.GetCycleData(h, 215, 1, &v, 0);
    EXPECT_DOUBLE_EQ(v, 10.50);
    EXPECT_EQ(api.Prepare(h, 215, 0, 0, nullptr, 0, 0), 102);
    EXPECT_EQ(api.GetCycleLength(h, 215, 0), 102);
}

TEST_F(DealRowsTest, PushedTablesQueuesAndSignalsAreKept) {
    const int32_t h = MakeItem();
    CDecodedPacket answer;
    AddTable(answer, kCode, 10, 0, {331, 330}, {{1, 5}, {2, 6}});
    AddTable(answer, kCode, 12, 10, {342, 334, 332, 333, 335, 336, 337, 338, 339, 348},
             {{1, 1, 500, 1000, 11, 500, 12, 800, 1, 0}, {2, 2, 300, 999, 13, 300, 12, 800, 0, 2}});
    store.StoreMessage(&answer, 21);
    EXPECT_EQ(api.GetTransactionLength(h, 240, 0, 100), 2);

    // A push: two new per-order trades (field 90's table), a restore record
    // (field 89's), the bid queue (field 91) and a signal.
    CDecodedPacket push;
    AddQuote(push, kCode, {{3, 10.5}, {90, 2}, {89, 1}, {91, 91}});
    AddTable(push, kCode, 10, 1, {331, 330}, {{3, 7}, {4, 8}});
    AddTable(push, kCode, 12, 0, {342, 334, 332, 333, 335, 336, 337, 338, 339, 348},
             {{3, 1, 500, 1000, 11, 500, 12, 800, 1, 0}});
    AddQueue(push, kCode, 1, {{10.49, 3, {100, 200}}});
    AddSignal(push, kCode, 7, 93000, 1.5);
    store.StoreMessage(&push, 64);

    // The pushed restore record follows the answered ones.
    EXPECT_EQ(api.GetCycleLength(h, 289, 0), 3);
    EXPECT_EQ(api.GetTransactionLength(h, 289, 0, 9), 3);
    ASSERT_NE(api.GetDataRestoreData(h, 2), nullptr);
    EXPECT_EQ(api.GetDataRestoreData(h, 2)->TradeIndex, 3);
    EXPECT_EQ(api.GetDataRestoreData(h, 0)->TradeIndex, 1);
    EXPECT_EQ(api.GetTransactionLength(h, 240, 0, 100), 4);
    EXPECT_EQ(api.GetBABConsignCount(h, 10.49, 1, 1), 2);
    EXPECT_EQ(api.GetCountByID(h, 7), 1);
    auto s = store.Find(kCode);
    ASSERT_NE(s, nullptr);
    CStoreSeries pushed;
    ASSERT_TRUE(s->CopySeries({10, 1}, pushed));
    EXPECT_EQ(pushed.rowCount(), 2);
    EXPECT_DOUBLE_EQ(api.GetRealTimeData(h, 3, 0), 10.5);
}

TEST_F(DealRowsTest, PerOrderTradesAndOrdersComeByRecordWindow) {
    const int32_t h = MakeItem();
    EXPECT_EQ(api.GetCycleLength(h, 240, 0), 0);
    EXPECT_EQ(api.Prepare(h, 235, 0, 5, nullptr, 0, 0), 0);
    // The answer: trades 1001-1003 (time HHMMSSxx, number, price, volume,
    // side); the push adds 1004 and repeats 1003.
    CDecodedPacket answer;
    AddTable(answer, kCode, 10, 10, {102, 331, 332, 333, 334},
             {{9300000, 1001, 10.49, 100, 1}, {9300050, 1002, 10.50, 200, 2}, {9310000, 1003, 10.48, 300, 1}});
    AddTable(answer, kCode, 13, 10, {102, 331, 332, 333, 345},
             {{9250000, 501, 10.48, 200, 1}, {9250050, 502, 10.49, 300, 4}});
    store.StoreMessage(&answer, 21);
    CDecodedPacket push;
    AddTable(push, kCode, 10, 1, {102, 331, 332, 333}, {{9310000, 1003, 10.48, 300}, {9310100, 1004, 10.48, 400}});
    store.StoreMessage(&push, 64);

    EXPECT_EQ(api.GetCycleLength(h, 240, 0), 4);
    EXPECT_EQ(api.GetTransactionLength(h, 240, 2, 100), 2);
    EXPECT_EQ(api.GetTransactionLength(h, 259, 0, 100), 2);
    // Records 1-2 of the trades: time, row number in the minute, price, the
    // move against the trade before (-1 up, 1 down), volume.
    const struct {
        int32_t id;
        std::vector<double> values;
    } window[] = {{235, {9300050, 9310000}}, {236, {2, 1}}, {237, {10.50, 10.48}}, {238, {-1, 1}}, {239, {200, 300}}};
    for (const auto& w : window) {
        EXPECT_EQ(api.Prepare(h, w.id, 1, 2, nullptr, 0, 0), 2) << w.id;
        const double* p = api.GetCycleArrayPtr(h, w.id, 0);
        ASSERT_NE(p, nullptr) << w.id;
        EXPECT_EQ(std::vector<double>(p, p + 2), w.values) << w.id;
    }
    // A window past the end is clipped; one before the first record is empty.
    EXPECT_EQ(api.Prepare(h, 239, 3, 9, nullptr, 0, 0), 1);
    double last = 0;
    api.GetCycleData(h, 239, 0, &last, 0);
    EXPECT_DOUBLE_EQ(last, 400);
    EXPECT_EQ(api.Prepare(h, 235, -5, -1, nullptr, 0, 0), 0);
    // The summary rows hold every trade.
    EXPECT_EQ(Row(h, 233), (std::vector<double>{100, 200, 300, 400}));
    EXPECT_EQ(api.GetCycleLength(h, 234, 0), 4);
    // Orders: time, price, kind, volume, row number.
    api.Prepare(h, 260, 0, 1, nullptr, 0, 0);
    for (const auto& [id, values] : std::vector<std::pair<int32_t, std::vector<double>>>{
             {260, {9250000, 9250050}}, {261, {10.48, 10.49}}, {262, {1, 4}}, {263, {200, 300}}, {264, {1, 2}}}) {
        api.Prepare(h, id, 0, 1, nullptr, 0, 0);
        EXPECT_EQ(api.GetCycleLength(h, id, 0), 2) << id;
        double v = 0;
        api.GetCycleData(h, id, 1, &v, 0);
        EXPECT_DOUBLE_EQ(v, values[1]) << id;
    }
}

// The history answer of the broker queues (asked with the day's minutes)
// carries both sides in one table, under the period its header names: it
// fills both queues until a side's own list is pushed.
TEST_F(DealRowsTest, ABrokerHistoryAnswerFillsBothSidesUntilASidePushesItsList) {
    const int32_t h = api.CreateTavroDataItem();
    api.SetZelmCode(h, "0005.HK");
    CDecodedPacket answer;
    AddTable(answer, "0005.HK", 4, -1, {57, 58}, {{1, 1}, {4041, 1011}, {2, 1012}, {4042, 2}, {0, 2021}});
    store.StoreMessage(&answer, 21);
    const auto brokers = [&](int32_t id, int32_t level) {
        std::vector<double> out(static_cast<size_t>(std::max(0, api.GetCycleLength(h, id, level))));
        for (size_t k = 0; k < out.size(); ++k)
            api.GetCycleData(h, id, static_cast<int32_t>(k), &out[k], level);
        return out;
    };
    EXPECT_EQ(brokers(295, 1), (std::vector<double>{4041}));
    EXPECT_EQ(brokers(295, 2), (std::vector<double>{4042}));
    EXPECT_EQ(brokers(294, 1), (std::vector<double>{1011, 1012}));
    EXPECT_EQ(brokers(294, 2), (std::vector<double>{2021}));
    EXPECT_EQ(api.GetCycleLength(h, 290, 0), 3);
    // The bid side's push wins over the answer once the rows are prepared
    // again; the ask side keeps it.
    CDecodedPacket push;
    AddTable(push, "0005.HK", 4, 0, {58}, {{5051}});
    store.StoreMessage(&push, 64);
    EXPECT_EQ(api.GetCycleLength(h, 290, 0), 3);
    EXPECT_EQ(brokers(294, 1), (std::vector<double>{1011, 1012}));
    EXPECT_EQ(api.Prepare(h, 290, 0, -1, nullptr, 0, 0), 1);
    api.Prepare(h, 294, 0, -1, nullptr, 0, 0);
    EXPECT_EQ(brokers(294, 0), (std::vector<double>{5051}));
    EXPECT_EQ(brokers(294, 1), (std::vector<double>{}));
    EXPECT_EQ(brokers(295, 2), (std::vector<double>{4042}));
}

TEST_F(DealRowsTest, BrokerQueuesByLevelAndTradeSignals) {
    const int32_t h = api.CreateTavroDataItem();
    api.SetZelmCode(h, "0005.HK");
    EXPECT_EQ(api.GetCycleLength(h, 290, 0), 0);
    // The bid list (58): two brokers at level 0, a skipped 0, two at level
    // 1, a stale level number 1 after level 2 (stays at 2); the ask list
    // (57) has one level.
    CDecodedPacket push;
    AddQuote(push, "0005.HK", {{11, 60.10}, {12, 60.05}, {13, 60.00}, {21, 60.15}, {57, 2}, {58, 9}});
    AddTable(push, "0005.HK", 4, 0, {58}, {{1011}, {1012}, {0}, {1}, {2021}, {2022}, {2}, {3031}, {1}, {3032}});
    AddTable(push, "0005.HK", 4, 1, {57}, {{4041}, {4042}});
    store.StoreMessage(&push, 64);

    EXPECT_EQ(api.Prepare(h, 290, 0, -1, nullptr, 0, 0), 3);
    EXPECT_EQ(Row(h, 290), (std::vector<double>{60.10, 60.05, 60.00}));
    EXPECT_EQ(Row(h, 293), (std::vector<double>{60.15}));
    const struct {
        int32_t id, level;
        std::vector<double> brokers;
    } levels[] = {{294, 0, {1011, 1012}}, {294, 1, {2021, 2022}}, {294, 2, {3031, 3032}},
                  {294, 3, {}},           {294, -1, {}},          {295, 0, {4041, 4042}}};
    for (const auto& l : levels) {
        ASSERT_EQ(api.GetCycleLength(h, l.id, l.level), static_cast<int32_t>(l.brokers.size())) << l.level;
        for (size_t k = 0; k < l.brokers.size(); ++k) {
            double v = 0;
            api.GetCycleData(h, l.id, static_cast<int32_t>(k), &v, l.level);
            EXPECT_DOUBLE_EQ(v, l.brokers[k]) << l.id << " " << l.level << " " << k;
        }
    }
    // A new list replaces the side's queue at the next preparation.
    CDecodedPacket next;
    AddTable(next, "0005.HK", 4, 0, {58}, {{5051}});
    store.StoreMessage(&next, 64);
    EXPECT_EQ(api.GetCycleLength(h, 290, 0), 3);
    EXPECT_EQ(api.Prepare(h, 290, 0, -1, nullptr, 0, 0), 1);

    // Trade signals of a futures contract: date, time, price, kind.
    const int32_t f = api.CreateTavroDataItem();
    api.SetZelmCode(f, "IF2603.CFE");
    EXPECT_EQ(api.GetCycleLength(f, 151, 0), 0);
    CDecodedPacket signals;
    AddTable(signals, "IF2603.CFE", 33, 0, {1, 2, 3, 155},
             {{20260303, 140500, 3860.0, 1}, {20260304, 93500, 3872.5, 4}});
    store.StoreMessage(&signals, 21);
    EXPECT_EQ(Row(f, 151), (std::vector<double>{3860.0, 3872.5}));
    EXPECT_EQ(Row(f, 153), (std::vector<double>{20260303, 20260304}));
    EXPECT_EQ(Row(f, 154), (std::vector<double>{140500, 93500}));
    EXPECT_EQ(Row(f, 155), (std::vector<double>{1, 4}));
    EXPECT_EQ(api.GetCycleLength(f, 151, 0), 2);
}

}  // namespace

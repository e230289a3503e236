#include "tavro/data/LocalStore.h"

#include "PacketFixtures.h"
#include "platform/time/Clock.h"
#include "tavro/DataArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>

using namespace tavro;
using namespace tavro::testing;

namespace {

CPairList Pairs(std::vector<KindValuePair> v) {
    CPairList l;
    l.count = static_cast<int32_t>(v.size());
    l.items = static_cast<KindValuePair*>(std::malloc(v.size() * sizeof(KindValuePair) + 1));
    std::memcpy(static_cast<void*>(l.items), v.data(), v.size() * sizeof(KindValuePair));
    return l;
}

struct PairListGuard {
    CPairList& l;
    ~PairListGuard() { l.Free(); }
};

// The subscribed codes as the client tells them: a look-up of upper-case codes.
std::function<bool(std::string_view)> only(std::set<std::string> codes) {
    return [codes = std::move(codes)](std::string_view code) { return codes.count(std::string(code)) > 0; };
}

const std::vector<int32_t> kDayBarIds = {1, 7, 6, 3, 5, 8, 59};  // date, low, high, close, open, volume, amount

class LocalStoreTest : public ::testing::Test {
protected:
    platform::ManualClock clock{1000};
    CLocalStoreManager store{clock, LocalStoreSettings{3, 30000, 60000, 4}};
};

TEST_F(LocalStoreTest, ValueListTypesKeepTheLatestValuesAndOtherTypesAreIgnored) {
    for (int32_t type : {3, 5, 17, 18, 24, 25, 32, 33, 64}) {
        CDecodedPacket p;
        AddQuote(p, "600000.sh", {{3, 10.0 + type}, {8, 500}});
        store.StoreMessage(&p, type);
        ASSERT_NE(store.Find("600000.SH"), nullptr) << type;
        EXPECT_DOUBLE_EQ(store.Find("600000.SH")->RealTime().at(3), 10.0 + type) << type;
    }
    for (int32_t type : {0, 4, 7, 20, 22, 65, 80}) {
        CDecodedPacket p;
        AddQuote(p, "000001.SZ", {{3, 1}});
        store.StoreMessage(&p, type);
    }
    store.StoreMessage(nullptr, 64);
    EXPECT_EQ(store.Find("000001.SZ"), nullptr);
    EXPECT_EQ(store.Count(), 1u);
}

TEST_F(LocalStoreTest, TypeSixNeedsBothTablesAndValueLists) {
    CDecodedPacket onlyLists;
    AddQuote(onlyLists, "A.SH", {{3, 1}});
    store.StoreMessage(&onlyLists, 6);
    EXPECT_EQ(store.Find("A.SH"), nullptr);

    CDecodedPacket both;
    AddQuote(both, "A.SH", {{3, 2}});
    AddTable(both, "A.SH", 7, 0, {1, 2, 3}, {{20261201, 93000, 9.5}}, 20261201);
    store.StoreMessage(&both, 6);
    auto s = store.Find("A.SH");
    ASSERT_NE(s, nullptr);
    CStoreSeries series;
    EXPECT_TRUE(s->CopySeries({7, 20261201}, series));  // kind 7 is keyed by its start
    EXPECT_EQ(series.rowCount(), 1);
    EXPECT_DOUBLE_EQ(s->RealTime().at(3), 2);
}

TEST_F(LocalStoreTest, TablesMergeRowsByKeyInOrder) {
    CDecodedPacket first;
    AddTable(first, "600000.SH", 2, 10, kDayBarIds,
             {{20261201, 9, 11, 10, 9.5, 100, 1000}, {20261203, 9, 11, 10.3, 9.5, 300, 3000}});
    store.StoreMessage(&first, 21);
    CDecodedPacket second;  // one row between, one replacing the last
    AddTable(second, "600000.SH", 2, 10, kDayBarIds,
             {{20261202, 9, 11, 10.2, 9.5, 200, 2000}, {20261203, 9, 12, 10.4, 9.5, 350, 3500}});
    store.StoreMessage(&second, 21);

    CStoreSeries s;
    ASSERT_TRUE(store.Find("600000.SH")->CopySeries({2, 10}, s));
    ASSERT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.GetFirstKey(), DateTimeKey(20261201, 0));
    EXPECT_EQ(s.GetLastKey(), DateTimeKey(20261203, 0));
    EXPECT_EQ(*s.Column(3), (std::vector<double>{10, 10.2, 10.4}));
    EXPECT_EQ(*s.Column(8), (std::vector<double>{100, 200, 350}));
}

TEST_F(LocalStoreTest, AnAnswerReplacesItsKeyRangeAndKeepsRowsOfOneKey) {
    CDecodedPacket first;  // three trades in 09:30:01, one at 09:30:05, one at 09:31:00
    AddTable(first, "600000.SH", 3, 0, {1, 2, 3, 10},
             {{20261201, 93001, 10.0, 1},
              {20261201, 93001, 10.1, 2},
              {20261201, 93001, 10.2, 3},
              {20261201, 93005, 10.3, 4},
              {20261201, 93100, 10.4, 5}});
    store.StoreMessage(&first, 21);
    CStoreSeries s;
    ASSERT_TRUE(store.Find("600000.SH")->CopySeries({3, 0}, s));
    EXPECT_EQ(*s.Column(10), (std::vector<double>{1, 2, 3, 4, 5}));

    CDecodedPacket again;  // 09:30:01-09:30:05 again, now two trades, given out of order
    AddTable(again, "600000.SH", 3, 0, {1, 2, 3, 10}, {{20261201, 93005, 10.3, 7}, {20261201, 93001, 10.0, 6}});
    store.StoreMessage(&again, 21);
    ASSERT_TRUE(store.Find("600000.SH")->CopySeries({3, 0}, s));
    EXPECT_EQ(*s.Column(10), (std::vector<double>{6, 7, 5}));
    EXPECT_EQ(s.GetLastKey(), DateTimeKey(20261201, 93100));
}

TEST_F(LocalStoreTest, QueuesReplaceTheirSideAndSignalsAreCapped) {
    CDecodedPacket p;
    AddQueue(p, "600000.SH", 1, {{10.0, 7, {100, 200}}, {9.99, 3, {50}}});
    AddQueue(p, "600000.SH", 2, {{10.01, 1, {10}}});
    for (uint32_t i = 0; i < 6; ++i)
        AddSignal(p, "600000.SH", 100 + i, 93000 + i, i);
    store.StoreMessage(&p, 21);
    CDecodedPacket again;
    AddQueue(again, "600000.SH", 1, {{10.0, 8, {100, 200, 300}}});
    store.StoreMessage(&again, 21);

    auto s = store.Find("600000.SH");
    auto queues = s->Queues();
    ASSERT_EQ(queues.size(), 2u);  // the new bid side and the old ask side
    int32_t bids = 0;
    for (const auto& q : queues)
        if (q.side == 1) {
            ++bids;
            EXPECT_EQ(q.orders.size(), 3u);
            EXPECT_EQ(q.levelValue, 8);
        }
    EXPECT_EQ(bids, 1);
    auto signals = s->Signals();
    ASSERT_EQ(signals.size(), 4u);  // the cap keeps the newest
    EXPECT_EQ(signals.front().eventId, 102);
    EXPECT_STREQ(signals.front().code, "600000.SH");
}

// The market-wide security 881001.ZL carries the feed: the signals pushed in
// its field 155 and its history answer (kind 30) are its own, whichever
// share each names.
TEST_F(LocalStoreTest, SignalsBelongToTheSecurityThatCarriesThem) {
    CDecodedPacket push;
    AddQuote(push, "600000.SH", {{3, 10.5}});
    AddQuote(push, "881001.zl", {{155, 0}});
    AddSignal(push, "600000.SH", 15, 93500, 10.5);
    AddSignal(push, "000001.SZ", 16, 93600, 8.2);
    store.StoreMessage(&push, 64);
    auto breadth = store.Find("881001.ZL");
    ASSERT_NE(breadth, nullptr);
    auto pushed = breadth->Signals();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_STREQ(pushed[0].code, "600000.SH");
    EXPECT_STREQ(pushed[1].code, "000001.SZ");
    EXPECT_DOUBLE_EQ(pushed[1].values[0], 8.2);
    EXPECT_TRUE(store.Find("600000.SH")->Signals().empty());
    EXPECT_EQ(store.Find("000001.SZ"), nullptr);

    // The day's history: its codes are kept (a text column), and the
    // signal pushed before the answer was made is listed once.
    CDecodedPacket history;
    AddSignalHistory(history, "881001.ZL",
                     {{20261201, 93100, 15, "600004.SH", 7.1, 2.5, 0.9},
                      {20261201, 93500, 15, "600000.SH", 10.5, 1.2, 0.8},
                      {20261201, 93501, 16, "000002.SZ", 20.0, -1.5, -1.1}});
    store.StoreMessage(&history, 21);
    auto answered = breadth->HistorySignals();
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[0].time, 93100);
    EXPECT_EQ(answered[0].eventId, 15);
    EXPECT_STREQ(answered[0].code, "600004.SH");
    EXPECT_DOUBLE_EQ(answered[2].values[0], 20.0);
    EXPECT_DOUBLE_EQ(answered[2].values[1], -1.5);
    EXPECT_DOUBLE_EQ(answered[2].values[2], -1.1);
    pushed = breadth->Signals();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_STREQ(pushed[0].code, "000001.SZ");

    // A history without rows leaves the list as it was; a signal field
    // without a carrier code falls back to the share's own store.
    CDecodedPacket empty;
    AddSignalHistory(empty, "881001.ZL", {});
    store.StoreMessage(&empty, 21);
    EXPECT_EQ(breadth->HistorySignals().size(), 3u);
    CDecodedPacket bare;
    AddSignal(bare, "000003.SZ", 15, 94000, 1);
    store.StoreMessage(&bare, 21);
    ASSERT_NE(store.Find("000003.SZ"), nullptr);
    EXPECT_EQ(store.Find("000003.SZ")->Signals().size(), 1u);
}

TEST_F(LocalStoreTest, MergeRealTimeUpdatesTheNamedSeries) {
    CPairList none{};
    EXPECT_FALSE(store.MergeRealTime("600000.SH", none, false));  // no store
    CDecodedPacket bars;
    AddTable(bars, "600000.SH", 2, 10, kDayBarIds, {{20261201, 9, 11, 10, 9.5, 100, 1000}});
    AddTable(bars, "600000.SH", 1, 0, {1, 2, 3, 8}, {{20261202, 93100, 10.1, 5}});
    store.StoreMessage(&bars, 21);
    CDecodedPacket quote;
    AddQuote(quote, "600000.SH", {{1, 20261202}, {2, 93100}, {3, 10.6}, {6, 10.8}, {8, 900}});
    store.StoreMessage(&quote, 64);
    EXPECT_FALSE(store.MergeRealTime("600000.SH", none, true));  // no pairs

    clock.advance(5000);
    CPairList pairs = Pairs({{2, 10}, {1, 0}});
    PairListGuard g{pairs};
    EXPECT_TRUE(store.MergeRealTime("600000.sh", pairs, true));
    auto s = store.Find("600000.SH");
    EXPECT_EQ(s->GetChangeTime(), 6000);
    CStoreSeries day, minute;
    ASSERT_TRUE(s->CopySeries({2, 10}, day));
    ASSERT_EQ(day.rowCount(), 2);  // a new day bar keyed by the date alone
    EXPECT_EQ(day.GetLastKey(), DateTimeKey(20261202, 0));
    EXPECT_DOUBLE_EQ(day.Column(3)->back(), 10.6);
    EXPECT_DOUBLE_EQ(day.Column(6)->back(), 10.8);
    ASSERT_TRUE(s->CopySeries({1, 0}, minute));
    ASSERT_EQ(minute.rowCount(), 1);  // same minute: replaced
    EXPECT_DOUBLE_EQ(minute.Column(3)->back(), 10.6);
    EXPECT_DOUBLE_EQ(minute.Column(8)->back(), 900);

    store.RemoveSeries("600000.SH", 2, 10);
    EXPECT_FALSE(s->CopySeries({2, 10}, day));
    store.RemoveSeries("NOPE.SH", 2, 10);  // nothing to do
}

TEST_F(LocalStoreTest, PushesAddToTheDaysMinutesWhatTheDayTraded) {
    // The day's minutes hold 100 and 50 shares; the pushes carry the day's
    // running totals, 180 and then 200 shares (1800 and 2000 of money).
    CDecodedPacket minutes;
    AddTable(minutes, "600000.SH", 1, 0, {1, 2, 3, 8, 59},
             {{20261202, 93000, 10.0, 100, 1000}, {20261202, 93100, 10.1, 50, 500}});
    store.StoreMessage(&minutes, 21);
    CPairList pairs = Pairs({{1, 0}});
    PairListGuard g{pairs};
    const struct {
        int time;
        double volume, amount, rowVolume, rowAmount;
    } pushes[] = {{93115, 180, 1800, 30, 300}, {93130, 200, 2000, 20, 200}};
    for (const auto& p : pushes) {
        CDecodedPacket quote;
        AddQuote(quote, "600000.SH", {{1, 20261202}, {2, p.time}, {3, 10.2}, {8, p.volume}, {59, p.amount}});
        store.StoreMessage(&quote, 64);
        ASSERT_TRUE(store.MergeRealTime("600000.SH", pairs, true));
        CStoreSeries minute;
        ASSERT_TRUE(store.Find("600000.SH")->CopySeries({1, 0}, minute));
        EXPECT_EQ(minute.GetLastKey(), DateTimeKey(20261202, p.time));
        EXPECT_DOUBLE_EQ(minute.Column(8)->back(), p.rowVolume) << p.time;
        EXPECT_DOUBLE_EQ(minute.Column(59)->back(), p.rowAmount) << p.time;
        // The rows add up to the day's totals, not to a total per push.
        double sum = 0;
        for (double v : *minute.Column(8))
            sum += v;
        EXPECT_DOUBLE_EQ(sum, p.volume);
    }
}

// The futures basis comes by minute in its history (kind 34) and live in
// the basis security's pushes (473): a push's basis is its minute's, so the
// minute under way has one before the history is asked again.
TEST_F(LocalStoreTest, PushedBasisJoinsTheRowOfItsMinute) {
    CDecodedPacket basis;
    AddTable(basis, "IFJC1.ZL", 34, 2, {1, 2, 473}, {{20261231, 100000, 55.2}, {20261231, 100100, 56.0}});
    store.StoreMessage(&basis, 21);
    CDecodedPacket bare;  // a security whose basis was never asked for
    AddQuote(bare, "IF00.CFE", {{1, 20261231}, {2, 100105}, {473, 1}});
    store.StoreMessage(&bare, 64);
    // The pairs the client picks for such a push: the history was asked
    // for under no period and answered under one.
    CPairList entries = Pairs({{34, 0}}), pairs;
    PairListGuard g{entries};
    CIntArray ids;
    ids.SetSize(4);
    const int32_t pushed[] = {1, 2, 3, 473};
    std::copy(std::begin(pushed), std::end(pushed), ids.items);
    FilterItemPairs(ids, entries, pairs, false, true);
    ids.Clear();
    ASSERT_EQ(pairs.count, 1);
    PairListGuard picked{pairs};

    const struct {
        int32_t time;
        double basis;
        std::vector<std::pair<int32_t, double>> rows;  // time, basis
    } pushes[] = {
        {100137, 56.5, {{100000, 55.2}, {100100, 56.5}}},                  // the last minute's row updated
        {100205, 57.1, {{100000, 55.2}, {100100, 56.5}, {100200, 57.1}}},  // a row of the new minute
        {100259, 57.4, {{100000, 55.2}, {100100, 56.5}, {100200, 57.4}}},
    };
    for (const auto& p : pushes) {
        CDecodedPacket quote;
        AddQuote(quote, "IFJC1.ZL", {{1, 20261231}, {2, p.time}, {3, 2000}, {473, p.basis}});
        store.StoreMessage(&quote, 64);
        ASSERT_TRUE(store.MergeRealTime("IFJC1.ZL", pairs, true));
        CStoreSeries table;
        ASSERT_TRUE(store.Find("IFJC1.ZL")->CopySeries({34, 2}, table));
        std::vector<std::pair<int32_t, double>> rows;
        for (int32_t r = 0; r < table.rowCount(); ++r)
            rows.emplace_back(static_cast<int32_t>(table.keys()[static_cast<size_t>(r)] & 0xFFFFFFFF),
                              table.Column(473)->at(static_cast<size_t>(r)));
        EXPECT_EQ(rows, p.rows) << p.time;
    }
    CStoreSeries none;
    EXPECT_TRUE(store.MergeRealTime("IF00.CFE", pairs, true));
    EXPECT_FALSE(store.Find("IF00.CFE")->CopySeries({34, 2}, none));
}

TEST_F(LocalStoreTest, TrimDeletesOnlyIdleUnsubscribedStoresAtTheLimit) {
    auto add = [&](const char* code) {
        CDecodedPacket p;
        AddQuote(p, code, {{3, 1}});
        store.StoreMessage(&p, 64);
    };
    add("A.SH");
    add("B.SH");
    clock.advance(61000);
    store.Trim();  // below the limit of 3
    EXPECT_EQ(store.Count(), 2u);

    add("C.SH");  // changed just now
    store.MarkSubscribed(only({"A.SH"}));
    store.Trim();
    EXPECT_NE(store.Find("A.SH"), nullptr);  // subscribed
    EXPECT_EQ(store.Find("B.SH"), nullptr);  // idle for 61 s
    EXPECT_NE(store.Find("C.SH"), nullptr);  // changed 0 s ago

    add("D.SH");
    add("E.SH");
    clock.advance(61000);
    store.Trim();  // 30 s since the last trim, stores are idle: only A stays
    EXPECT_EQ(store.Count(), 1u);

    add("F.SH");
    add("G.SH");
    clock.advance(61000);
    store.MarkSubscribed(only({}));
    store.Trim();
    EXPECT_EQ(store.Count(), 0u);
}

TEST_F(LocalStoreTest, TrimWaitsThirtySecondsBetweenRuns) {
    for (const char* code : {"A.SH", "B.SH", "C.SH"}) {
        CDecodedPacket p;
        AddQuote(p, code, {{3, 1}});
        store.StoreMessage(&p, 64);
    }
    store.MarkSubscribed(only({"A.SH", "B.SH", "C.SH"}));
    store.Trim();  // runs, keeps all
    store.MarkSubscribed(only({}));
    clock.advance(29999);
    store.Trim();  // too soon after the last run
    EXPECT_EQ(store.Count(), 3u);
    clock.advance(31002);
    store.Trim();
    EXPECT_EQ(store.Count(), 0u);
}

TEST(FilterItemPairsTest, PicksTheKindsTheIdsConcern) {
    struct Case {
        std::vector<int32_t> ids;
        bool removal;
        bool type64;
        std::vector<KindValuePair> expected;
    } cases[] = {
        // Update: kind 2 on any one of its ids, other kinds only for type 64.
        {{3}, false, false, {{2, 10}}},
        {{3}, false, true, {{2, 10}, {1, 0}, {3, 0}}},
        {{150}, false, true, {{8, 0}}},
        {{1}, false, true, {}},  // ids below 2 do not count
        // Removal: every needed id of the kind.
        {{3, 5, 6, 7, 8}, true, false, {}},
        {{3, 5, 6, 7, 8, 59}, true, false, {{2, 10}}},
        {{150}, true, false, {{8, 0}}},
        {{2, 3, 8, 59, 10, 56}, true, false, {{1, 0}, {3, 0}}},  // kind 2 lacks 5, 6, 7
        {{}, false, true, {}},
    };
    CPairList pairs = Pairs({{2, 10}, {1, 0}, {3, 0}, {8, 0}, {99, 0}});
    PairListGuard g{pairs};
    for (const auto& c : cases) {
        CIntArray ids;
        ids.SetSize(static_cast<int32_t>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i)
            ids.items[i] = c.ids[i];
        CPairList out = Pairs({{5, 5}});  // replaced by the result
        FilterItemPairs(ids, pairs, out, c.removal, c.type64);
        std::vector<std::pair<int, int>> got, want;
        for (int32_t i = 0; i < out.count; ++i)
            got.emplace_back(out.items[i].kind, out.items[i].value);
        for (const auto& p : c.expected)
            want.emplace_back(p.kind, p.value);
        EXPECT_EQ(got, want) << "ids " << c.ids.size() << " removal " << c.removal << " type64 " << c.type64;
        out.Free();
        ids.Clear();
    }
}

}  // namespace

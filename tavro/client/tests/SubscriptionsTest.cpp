#include "tavro/client/Subscriptions.h"

#include "tavro/DecodedPacket.h"
#include "tavro/RequestBuilders.h"
#include "tavro/client/tests/EventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro {
namespace {

using test::describe;

const SubscriptionPair A{"600000.SH", 3}, B{"600000.SH", 7}, C{"000001.SZ", 3};

std::string listed(const SubscriptionRegistry& r) { return describe(r.MergedList().get()); }

TEST(Subscriptions, SecondObserverOfAPairCausesNoRequestButIsTold) {
    SubscriptionRegistry r;
    auto first = r.Change(1, {A}, kWatchAdd);
    EXPECT_EQ(first.added, PairSet{A});
    EXPECT_TRUE(first.known.empty());
    auto second = r.Change(2, {A}, kWatchAdd);
    EXPECT_TRUE(second.added.empty());
    EXPECT_TRUE(second.removed.empty());
    EXPECT_EQ(second.known, PairSet{A});

    // The first to drop it sends nothing; the last one withdraws it.
    EXPECT_TRUE(r.Change(1, {A}, kWatchRemove).removed.empty());
    EXPECT_EQ(r.Change(2, {A}, kWatchRemove).removed, PairSet{A});
}

TEST(Subscriptions, RemovingAPairHeldOnlyByOthersSendsNothing) {
    SubscriptionRegistry r;
    r.Change(1, {A}, kWatchAdd);
    auto c = r.Change(2, {A}, kWatchRemove);
    EXPECT_TRUE(c.removed.empty());
    EXPECT_EQ(listed(r), "600000.SH:3;");
}

TEST(Subscriptions, ReplaceRemovesAddsAndReportsTheKept) {
    SubscriptionRegistry r;
    r.Change(1, {A, B}, 0);
    auto c = r.Change(1, {B, C}, 0);
    EXPECT_EQ(c.removed, PairSet{A});
    EXPECT_EQ(c.added, PairSet{C});
    EXPECT_EQ(c.known, PairSet{B});
    EXPECT_EQ(listed(r), "000001.SZ:3;600000.SH:7;");
}

TEST(Subscriptions, UnregisterWithdrawsWhatOnlyItHeld) {
    SubscriptionRegistry r;
    r.Change(1, {A, B, C}, kWatchAdd);
    r.Change(2, {C}, kWatchAdd);
    auto c = r.Unregister(1);
    EXPECT_EQ(c.removed, (PairSet{A, B}));
    EXPECT_FALSE(r.IsRegistered(1));
    EXPECT_EQ(listed(r), "000001.SZ:3;");
}

TEST(Subscriptions, RegisterKeepsTheFirstParameterAndListsGroupByCode) {
    SubscriptionRegistry r;
    EXPECT_TRUE(r.Register(1, 5));
    EXPECT_FALSE(r.Register(1, 6));
    EXPECT_EQ(r.ObserverList(9)->count, 0);  // never subscribed

    r.Change(1, {B, C, A}, kWatchAdd);
    auto list = r.ObserverList(1);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->records[0].code, "000001.SZ");
    EXPECT_STREQ(list->records[1].code, "600000.SH");
    ASSERT_EQ(list->records[1].idCount, 2);
    EXPECT_EQ(list->records[1].ids[0], 3);
    EXPECT_EQ(list->records[1].ids[1], 7);
}

// The wire knows no letter case: two spellings of a code are one
// subscription, so one observer's removal cannot stop another's data.
TEST(Subscriptions, CodesAreOneWhateverTheirLetterCase) {
    SubscriptionRegistry r;
    EXPECT_EQ(r.Change(1, {{"600000.sh", 3}}, kWatchAdd).added, PairSet{A});
    auto second = r.Change(2, {{"600000.SH", 3}}, kWatchAdd);
    EXPECT_TRUE(second.added.empty());
    EXPECT_EQ(second.known, PairSet{A});
    EXPECT_TRUE(r.Change(1, {{"600000.Sh", 3}}, kWatchRemove).removed.empty());
    EXPECT_EQ(listed(r), "600000.SH:3;");
    EXPECT_EQ(describe(r.ObserverList(2).get()), "600000.SH:3;");
    EXPECT_TRUE(r.IsSubscribed("600000.SH"));
    EXPECT_FALSE(r.IsSubscribed("600000"));
    EXPECT_EQ(r.Change(2, {{"600000.sH", 3}}, kWatchRemove).removed, PairSet{A});
    EXPECT_FALSE(r.IsSubscribed("600000.SH"));
    EXPECT_TRUE(r.Empty());
}

// Every chunk size, exact multiples of the set among them: the chunks hold
// each code once with all its ids, in order, none empty, and add up to the
// whole set.
TEST(Subscriptions, ChunksAddUpToTheWholeSet) {
    SubscriptionRegistry r;
    r.Change(1, {{"A.SH", 3}, {"A.SH", 7}, {"B.SH", 3}, {"C.SH", 9}, {"D.SH", 3}}, kWatchAdd);
    r.Change(2, {{"C.SH", 2}, {"E.SH", 3}, {"F.SH", 4}, {"F.SH", 3}}, kWatchAdd);
    const std::string whole = listed(r);
    ASSERT_EQ(whole, "A.SH:3,7;B.SH:3;C.SH:2,9;D.SH:3;E.SH:3;F.SH:3,4;");
    for (int32_t size : {1, 2, 3, 4, 5, 6, 7, 4096}) {
        std::optional<SubscriptionPair> after;
        std::string joined;
        int32_t chunks = 0;
        for (auto chunk = r.NextChunk(after, size); chunk->count > 0; chunk = r.NextChunk(after, size)) {
            EXPECT_LE(chunk->count, size);
            joined += describe(chunk.get());
            ++chunks;
        }
        EXPECT_EQ(joined, whole) << size;
        EXPECT_EQ(chunks, (6 + size - 1) / size) << size;
        EXPECT_EQ(r.NextChunk(after, size)->count, 0) << size;  // and stays done
    }
}

// The chunks still to come read the registry as it is then: a code added
// behind the cursor (its own message carried it) is not sent again, one
// added or removed ahead is sent or left out.
TEST(Subscriptions, ChunksReadChangesMadeBetweenThem) {
    SubscriptionRegistry r;
    r.Change(1, {{"B.SH", 3}, {"D.SH", 3}, {"F.SH", 3}}, kWatchAdd);
    std::optional<SubscriptionPair> after;
    EXPECT_EQ(describe(r.NextChunk(after, 1).get()), "B.SH:3;");
    r.Change(1, {{"A.SH", 3}, {"E.SH", 3}}, kWatchAdd);
    r.Change(1, {{"D.SH", 3}}, kWatchRemove);
    EXPECT_EQ(describe(r.NextChunk(after, 2).get()), "E.SH:3;F.SH:3;");
    EXPECT_EQ(r.NextChunk(after, 2)->count, 0);
}

// A part of a message lists at most 256 ids: a chunk ends before the code
// that would pass that, and a code that holds more alone is split.
TEST(Subscriptions, AChunkListsNoMoreIdsThanAMessagePartHolds) {
    SubscriptionRegistry r;
    std::vector<SubscriptionPair> items;
    auto add = [&](const char* code, uint16_t from, uint16_t to) {
        for (uint16_t id = from; id <= to; ++id)
            items.emplace_back(code, id);
    };
    add("A.SH", 1, 200);
    add("B.SH", 201, 300);    // with A's 300 ids
    add("C.SH", 1000, 1299);  // 300 ids alone
    add("D.SH", 1, 3);
    r.Change(1, items, kWatchAdd);
    std::optional<SubscriptionPair> after;
    std::vector<std::string> chunks;
    for (auto chunk = r.NextChunk(after, 4096); chunk->count > 0; chunk = r.NextChunk(after, 4096)) {
        std::string s;
        for (int32_t i = 0; i < chunk->count; ++i)
            s += std::string(chunk->records[i].code) + ":" + std::to_string(chunk->records[i].idCount) + ";";
        chunks.push_back(s);
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"A.SH:200;", "B.SH:100;", "C.SH:256;", "C.SH:44;D.SH:3;"}));
}

TEST(Subscriptions, HistoryRegistryDropsACodeWithItsLastEntry) {
    HistoryRegistry h;
    h.Enter("600000.sh", 8, 0);
    h.Enter("600000.SH", 3, 20);
    ASSERT_NE(h.Find("600000.SH"), nullptr);
    EXPECT_EQ(h.Find("600000.SH")->size(), 2u);
    h.Remove("600000.SH", {{8, 0}});
    EXPECT_EQ(h.Find("600000.SH")->size(), 1u);
    h.Remove("600000.SH", {{3, 20}});
    EXPECT_EQ(h.Find("600000.SH"), nullptr);
}

}  // namespace
}  // namespace tavro

#include "tavro/client/Subscriptions.h"

#include "tavro/DecodedPacket.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

const SubscriptionPair A{"600000.SH", 3}, B{"600000.SH", 7}, C{"000001.SZ", 3};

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
    EXPECT_EQ(r.AllPairs(), PairSet{A});
}

TEST(Subscriptions, ReplaceRemovesAddsAndReportsTheKept) {
    SubscriptionRegistry r;
    r.Change(1, {A, B}, 0);
    auto c = r.Change(1, {B, C}, 0);
    EXPECT_EQ(c.removed, PairSet{A});
    EXPECT_EQ(c.added, PairSet{C});
    EXPECT_EQ(c.known, PairSet{B});
    EXPECT_EQ(r.AllPairs(), (PairSet{B, C}));
}

TEST(Subscriptions, UnregisterWithdrawsWhatOnlyItHeld) {
    SubscriptionRegistry r;
    r.Change(1, {A, B, C}, kWatchAdd);
    r.Change(2, {C}, kWatchAdd);
    auto c = r.Unregister(1);
    EXPECT_EQ(c.removed, (PairSet{A, B}));
    EXPECT_FALSE(r.IsRegistered(1));
    EXPECT_EQ(r.AllPairs(), PairSet{C});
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

/*
 * Publishes records as one user and checks what reaches another user's subscriptions. A record
 * travels from publish through the server to the subscriber's topic callback and to
 * OnSubInfoAvailable; only matching kinds and conditions get through, and only the requested
 * items. The callbacks write to a Received under its mutex while the test polls the counts. A
 * changed subscription is awaited on the server before the next publish, which could otherwise
 * overtake it.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "nimraclient/NimraProtocol.h"
#include "nimraclient/tests/NimraTestSupport.h"
#include "testkit/WaitFor.h"

using testkit::waitFor;

namespace {

// Take m before touching records or events directly; the two count methods take it themselves.
struct Received {
    std::mutex m;
    std::vector<std::string> records;                      // topic callbacks
    std::vector<std::pair<uint16_t, std::string>> events;  // OnSubInfoAvailable

    size_t recordCount() {
        std::lock_guard<std::mutex> lock(m);
        return records.size();
    }
    size_t eventCount() {
        std::lock_guard<std::mutex> lock(m);
        return events.size();
    }
};

void publish(IBaseNimraClient& client, uint8_t kind, nimra::TTopicItems topic, nimra::TTopicItems items) {
    nimra::TPublishRequest req;
    req.MakeEmptyRequest();
    req.Kind = kind;
    req.Topic = std::move(topic);
    req.Record = nimra::BuildPublishRecord(items);
    // Synchronous: the server has fanned the publish out when it answers.
    msgframe::TBaseNimraMessage answer;
    // ASSERT_EQ leaves only this helper, so after a failed publish the calling test still runs on.
    ASSERT_EQ(client.SendMessage(req, 2000, answer), 0);
}

}  // namespace

TEST(NimraSubscription, PublishReachesTheMatchingSubscriberWithItsValues) {
    NimraFixture f;
    f.server->addUser("alice", "s-a", 1);
    f.server->addUser("bob", "s-b", 2);
    auto alice = f.connected("alice", "s-a");
    auto bob = f.connected("bob", "s-b");
    Received got;
    bob->SetOnSubInfoAvailable([&](IBaseNimraClient*, msgframe::TMemoryStream& content, uint16_t subNo) {
        std::lock_guard<std::mutex> lock(got.m);
        got.events.emplace_back(subNo, std::string(content.Bytes()));
    });

    // The argument is the kind, matched against the Kind of a publish; the result is the index
    // that GetSubscriber takes.
    const int32_t s = bob->CreateSubscriber(2);
    ASSERT_EQ(s, 0);
    ISubscriber* sub = bob->GetSubscriber(s);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(bob->GetSubscriber(1), nullptr);
    const int32_t item = sub->AddItem();
    EXPECT_EQ(sub->GetCount(), 1);
    EXPECT_EQ(sub->GetTopic(5), nullptr);
    ISubscribeTopic* topic = sub->GetTopic(item);
    // Either value satisfies the condition on indicator 1: the publishes with 600001 and later
    // 600000 get through, the one with 000001 does not.
    topic->SetValues(1, "600000,600001", ',');
    EXPECT_EQ(topic->GetIndicatorValueList(0), (std::vector<std::string>{"600000", "600001"}));
    // Only indicators 1 and 2 are asked for, so item 3 of the publish below must not turn up in
    // the record.
    sub->GetContent(item)->Add(1);
    sub->GetContent(item)->Add(2);
    int data = 0;
    topic->SetCallback(
        [&](void* d, msgframe::TMemoryStream& stream) {
            EXPECT_EQ(d, &data);
            std::lock_guard<std::mutex> lock(got.m);
            got.records.emplace_back(stream.Bytes());
        },
        &data);
    sub->Subscribe(item);
    ASSERT_TRUE(waitFor([&] { return f.server->subscriptionsOf(2) == std::vector<uint16_t>{1}; }));

    // Another value of the condition: not for bob. Then a matching one.
    publish(*alice, 2, {{1, {"000001"}}}, {{1, {"000001"}}});
    publish(*alice, 3, {{1, {"600000"}}}, {{1, {"600000"}}});  // another kind
    // Indicator 9 in the topic has no condition on bob's side and does not prevent the match.
    publish(*alice, 2, {{1, {"600001"}}, {9, {"x"}}}, {{1, {"600001"}}, {2, {"涨停", ""}}, {3, {"not asked for"}}});
    ASSERT_TRUE(waitFor([&] { return got.recordCount() == 1 && got.eventCount() == 1; }));

    std::string record;
    {
        std::lock_guard<std::mutex> lock(got.m);
        record = got.records[0];
        // The event carries the subscription number 1 that the server lists, not the subscriber
        // index 0.
        EXPECT_EQ(got.events[0].first, 1);
        EXPECT_EQ(got.events[0].second, record);
    }
    IPublisher* p = bob->CreatePublisher();
    msgframe::TMemoryStream stream(record);
    ASSERT_TRUE(p->LoadFromStream(stream));
    ASSERT_EQ(p->GetCount(), 2);
    EXPECT_EQ(p->GetIndicatorId(0), 1);
    EXPECT_EQ(p->GetIndicatorValueList(0), std::vector<std::string>{"600001"});
    EXPECT_EQ(p->GetIndicatorId(1), 2);
    EXPECT_EQ(p->GetIndicatorValue(1, 0), "涨停");
    // An empty value that was sent and an index past the end both read as an empty string.
    EXPECT_EQ(p->GetIndicatorValue(1, 1), "");
    EXPECT_EQ(p->GetIndicatorValue(1, 2), "");
    EXPECT_EQ(p->GetIndicatorId(2), 0);
    // A malformed record is an error, the complete items stay.
    msgframe::TMemoryStream broken(record.substr(0, record.size() - 1));
    EXPECT_FALSE(p->LoadFromStream(broken));
    EXPECT_EQ(p->GetCount(), 1);
    p->Free();

    // Cancelling the topic stops the pushes.
    sub->UnsubscribeTopic(item);
    ASSERT_TRUE(waitFor([&] { return f.server->subscriptionsOf(2).empty(); }));
    publish(*alice, 2, {{1, {"600001"}}}, {{1, {"600001"}}});
    // Subscribing again brings them back; the earlier publish never arrives.
    sub->Subscribe(item);
    ASSERT_TRUE(waitFor([&] { return f.server->subscriptionsOf(2) == std::vector<uint16_t>{1}; }));
    publish(*alice, 2, {{1, {"600000"}}}, {{2, {"again"}}});
    // Had the publish sent while unsubscribed been kept, it would be records[1] in place of
    // "again".
    ASSERT_TRUE(waitFor([&] { return got.recordCount() == 2; }));
    {
        std::lock_guard<std::mutex> lock(got.m);
        EXPECT_EQ(got.records[1], nimra::BuildPublishRecord({{2, {"again"}}}));
    }
    sub->UnsubscribeContent(item);
    ASSERT_TRUE(waitFor([&] { return f.server->subscriptionsOf(2).empty(); }));
    alice->Free();
    bob->Free();
}

// Bob creates no subscriber here: the server holds subscription 10001 for user 2 on kind 3,
// without conditions and with item 5 as its content. Item 6 is cut away before the event.
TEST(NimraSubscription, PersistentSubscriptionsGoToTheEventOnly) {
    NimraFixture f;
    f.server->addUser("alice", "s-a", 1);
    f.server->addUser("bob", "s-b", 2);
    f.server->addPersistentSubscription(2, 10001, 3, {}, {5});
    auto alice = f.connected("alice", "s-a");
    auto bob = f.connected("bob", "s-b");
    Received got;
    bob->SetOnSubInfoAvailable([&](IBaseNimraClient*, msgframe::TMemoryStream& content, uint16_t subNo) {
        std::lock_guard<std::mutex> lock(got.m);
        got.events.emplace_back(subNo, std::string(content.Bytes()));
    });
    publish(*alice, 3, {}, {{5, {"online"}}, {6, {"x"}}});
    ASSERT_TRUE(waitFor([&] { return got.eventCount() == 1; }));
    {
        std::lock_guard<std::mutex> lock(got.m);
        EXPECT_EQ(got.events[0].first, 10001);
        EXPECT_EQ(got.events[0].second, nimra::BuildPublishRecord({{5, {"online"}}}));
    }
    alice->Free();
    bob->Free();
}

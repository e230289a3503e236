/*
 * Exercises the client wrapper against an in-memory cache and a scripted messaging client, with no
 * network and no threads of its own. A test sends through the wrapper, the fake numbers and stores
 * the post, and the test then calls deliver to play the answer back through the listener the
 * wrapper registered. Synchronous sends are answered at once from the fake's script fields. A
 * fixed clock and a captured log make whole log lines comparable.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/nimra/tests/NimraClientStub.h"
#include "core/nimra/uZrNimraClientWrapper.h"

using namespace core;
using namespace msgframe;

namespace {

// Just the object table works; the security and sector lookups return null because the wrapper
// needs nothing but the client from the cache.
struct Cache : TZrRefCounted, IZrCache {
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    ZrPtr<IZrUnknown> GetObject(const std::string& key) override {
        // Uses find rather than operator[], so asking for an unknown key gives null without adding
        // an entry. A key stored with null reads the same way, which lets a test withdraw the
        // client.
        auto it = objects.find(key);
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& key, ZrPtr<IZrUnknown> value) override { objects[key] = value; }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

// The messaging client as the wrapper sees it: numbers and keeps posts,
// delivers answers to its listeners, answers synchronous sends from a script.
struct FakeClient : NimraClientStub {
    struct Posted {
        std::uint16_t serial;
        std::uint32_t tag;
        std::string body;
    };
    std::mutex m;          // posts
    std::mutex listenerM;  // the listener lock, held while listeners run
    std::vector<std::pair<void*, TNimraMessageHandler>> listeners;
    std::vector<Posted> posted;
    // Start of the asynchronous serial range, so the first post of each test gets 4096, the next
    // 4097, and so on.
    std::uint16_t nextSerial = 4096;
    bool accept = true;
    // SendMessage's script.
    std::int32_t sendResult = 0;
    std::uint32_t answerTag = 0;
    std::string answerBody;
    bool failingDecoder = false;

    bool PostMessage(TBaseNimraRequestMessage& r) override {
        // The wrapper calls this while it holds its own list lock, and deliver takes the locks the
        // other way round: listenerM, then the wrapper's. Posts have a separate mutex so that this
        // function never waits for listenerM.
        std::lock_guard lock(m);
        if (!accept)
            return false;
        // The serial goes into the caller's request, where the wrapper reads it after the call. A
        // refused post returns earlier and uses up no number.
        r.SetNimraSerialNum(nextSerial++);
        if (!r.Serialize())
            return false;
        posted.push_back({r.NimraSerialNum(), r.CommandTag(), std::string(r.MessageBody().Bytes())});
        return true;
    }
    void AddMessageListener(TNimraMessageHandler h, void* key) override {
        std::lock_guard lock(listenerM);
        listeners.emplace_back(key, std::move(h));
    }
    void RemoveMessageListener(void* key) override {
        std::lock_guard lock(listenerM);
        // Removes every registration made under the key, and does nothing when there is none.
        std::erase_if(listeners, [key](const auto& l) { return l.first == key; });
    }
    std::int32_t SendMessage(TBaseNimraRequestMessage& r, std::int32_t, TBaseNimraMessage& response) override {
        // Set before the error return, so a failed send still has a serial to log. The value 7
        // lies in the synchronous range 0 to 4095 and cannot be mistaken for a posted serial.
        r.SetNimraSerialNum(7);
        if (sendResult != 0)
            return sendResult;
        response.SetMessageProp(mpResponse);
        response.SetCommandTag(answerTag);
        response.SetNimraSerialNum(7);
        response.MessageBody().Assign(answerBody);
        if (failingDecoder) {
            response.SetEncoderId(1);
            // A decoding function that reports failure makes the wrapper's Deserialize call fail,
            // which is the way to reach the unreadable-body result.
            response.SetEncodeFunc([](bool, const TEncoderKey&, TMemoryStream&) { return false; });
        }
        return 0;
    }
    // An answer arriving on the client's processing thread.
    void deliver(std::uint16_t serial, std::uint32_t tag, const std::string& body) {
        TBaseNimraMessage msg;
        msg.SetMessageProp(mpResponse);
        msg.SetCommandTag(tag);
        msg.SetNimraSerialNum(serial);
        msg.MessageBody().Assign(body);
        std::lock_guard lock(listenerM);
        for (auto& [key, handler] : listeners)
            handler(key, msg);
    }
};

// Members are destroyed in reverse order, so the wrapper goes before the client and cache that its
// destructor uses. The log vector goes earlier still, so that destructor must not write log lines.
struct NimraWrapperFixture : ::testing::Test {
    ZrPtr<Cache> cache = zrMake<Cache>();
    ZrPtr<FakeClient> client = zrMake<FakeClient>();
    std::unique_ptr<TZrNimraClientWrapper> w;
    std::vector<std::string> log;
    // Only the addresses matter: they serve as two distinct sender identities.
    int sender1 = 0, sender2 = 0;
    void SetUp() override {
        cache->SetObject("INimraClient", ZrPtr<IZrUnknown>(client.get()));
        w = std::make_unique<TZrNimraClientWrapper>(ZrPtr<IZrCache>(cache));
        w->ModuleName = "News";
        w->SetOnLog([this](const std::string& s) { log.push_back(s); });
        // 2024-01-31 16:30:05.007 UTC
        w->Now = [] {
            return std::chrono::sys_days{std::chrono::year{2024} / 1 / 31} + std::chrono::hours(16) +
                   std::chrono::minutes(30) + std::chrono::seconds(5) + std::chrono::milliseconds(7);
        };
    }
    TZrSCRequestInfo info(const std::string& command, std::uint32_t tag) {
        TZrSCRequestInfo i;
        TZrNimraClientWrapper::InitRequestInfo(&i);
        i.FCommand = command;
        i.FCommandTag = tag;
        return i;
    }
};

}  // namespace

TEST_F(NimraWrapperFixture, PostsTheCommandAsALengthPrefixedText) {
    TZrSCRequestInfo i = info("abc", 77);
    EXPECT_EQ(i.FCommandVersion, 16);
    EXPECT_EQ(i.FExtHeaderTag, 10);
    EXPECT_EQ(i.FTimeOut, 60000);
    EXPECT_EQ(w->SendMessage(&sender1, &i, [](void*, TMemoryStream&) {}), 1);
    EXPECT_EQ(i.FSerNo, 4096);
    ASSERT_EQ(client->posted.size(), 1u);
    // The literal is split because a hex escape takes every hex digit that follows, so "abc" would
    // be read as part of it. The explicit length 5 is needed because the text starts with a zero
    // byte, where the plain constructor would stop.
    EXPECT_EQ(client->posted[0].body, std::string("\x00\x03"
                                                  "abc",
                                                  5));
    EXPECT_EQ(client->posted[0].tag, 77u);
    ASSERT_EQ(log.size(), 1u);
    // UTC 16:30 is the next day at 0:30 on the servers' clock.
    EXPECT_EQ(log[0], "2024-2-1 0:30:05 007 News Post: SerNo:4096 CMD:(3 bytes) APPClass:77");

    TMemoryStream post(std::string("\x01\x02", 2));
    TZrSCRequestInfo j = info("ignored", 78);
    // A post stream takes precedence over the command text and is sent as it is, without the two
    // length bytes.
    j.FPostStream = &post;
    EXPECT_EQ(w->SendMessage(&sender1, &j, [](void*, TMemoryStream&) {}), 1);
    EXPECT_EQ(client->posted[1].body, std::string("\x01\x02", 2));
    for (const std::string& line : log)
        EXPECT_EQ(line.find("ignored"), std::string::npos);  // command texts stay out of the log
}

TEST_F(NimraWrapperFixture, AnswersArePairedBySerialAndTag) {
    std::vector<std::pair<void*, std::string>> streams;
    std::vector<std::uint32_t> messages;
    TZrSCRequestInfo a = info("a", 1), b = info("b", 2), c = info("c", 3);
    w->SendMessage(&sender1, &a, [&](void* s, TMemoryStream& st) { streams.emplace_back(s, std::string(st.Bytes())); });
    w->SendMessage2(&sender2, &b, [&](void*, const TBaseNimraMessage& m) { messages.push_back(m.CommandTag()); });
    w->SendMessage(&sender1, &c, [&](void* s, TMemoryStream& st) { streams.emplace_back(s, std::string(st.Bytes())); });
    EXPECT_EQ(w->PendingCount(), 3u);

    // Answers arrive in a different order from the posts, so a match by position would fail here.
    client->deliver(static_cast<std::uint16_t>(b.FSerNo), 2, "B");
    client->deliver(static_cast<std::uint16_t>(a.FSerNo), 1, "A-answer");
    // No record has serial 999, so the wrapper ignores the message although tag 1 was in use.
    client->deliver(999, 1, "not ours");
    client->deliver(static_cast<std::uint16_t>(c.FSerNo), 99, "wrong tag");
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].first, &sender1);
    EXPECT_EQ(streams[0].second, "A-answer");
    EXPECT_EQ(messages, std::vector<std::uint32_t>{2});
    EXPECT_EQ(w->PendingCount(), 0u);  // the wrong tag dropped its record
    EXPECT_NE(log.back().find("Err: DiffCMDTag. SerNo:" + std::to_string(c.FSerNo) + " RequestTag:3 ResponseTag:99"),
              std::string::npos);
    // Even the right tag comes too late: the record went with the wrong answer, so the count stays
    // at 1.
    client->deliver(static_cast<std::uint16_t>(c.FSerNo), 3, "late");
    EXPECT_EQ(streams.size(), 1u);
}

TEST_F(NimraWrapperFixture, RemoveMessageAndThrowingCallbacks) {
    int calls = 0;
    TZrSCRequestInfo a = info("a", 1), b = info("b", 1), c = info("c", 1), d = info("d", 1);
    w->SendMessage(&sender1, &a, [&](void*, TMemoryStream&) { ++calls; });
    w->SendMessage(&sender1, &b, [&](void*, TMemoryStream&) { ++calls; });
    // Takes out both records of this sender, so the answer to the first one then finds nothing to
    // call.
    w->RemoveMessage(&sender1);
    EXPECT_EQ(w->PendingCount(), 0u);
    client->deliver(static_cast<std::uint16_t>(a.FSerNo), 1, "x");
    EXPECT_EQ(calls, 0);

    w->SendMessage2(&sender2, &c, [](void*, const TBaseNimraMessage&) { throw Exception("boom"); });
    w->SendMessage(&sender2, &d, [&](void*, TMemoryStream&) { ++calls; });
    // The exception has to stay inside the wrapper. If it escaped, it would pass through deliver
    // and end the test before the next answer.
    client->deliver(static_cast<std::uint16_t>(c.FSerNo), 1, "x");
    client->deliver(static_cast<std::uint16_t>(d.FSerNo), 1, "y");
    EXPECT_EQ(calls, 1);
    bool logged = false;
    for (const auto& l : log)
        logged = logged || l.find("Msg CallBack Err: boomSerNo:" + std::to_string(c.FSerNo)) != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(NimraWrapperFixture, OwnMessagesRefusalsAndMissingClient) {
    TZrNimraWrapperMessage msg;
    msg.MakeEmptyRequest();
    EXPECT_EQ(msg.CommandVersion(), 16);
    EXPECT_EQ(msg.ExtHeaderTag(), 10);
    EXPECT_EQ(msg.MessageBound(), mbBus);
    // Set after MakeEmptyRequest, which resets the tag to 0.
    msg.SetCommandTag(5);
    msg.MessageBody().Assign("raw");
    std::string got;
    EXPECT_EQ(w->SendNimraMessage(&sender1, msg, [&](void*, TMemoryStream& s) { got = s.Bytes(); }), 1);
    client->deliver(msg.NimraSerialNum(), 5, "reply");
    EXPECT_EQ(got, "reply");
    EXPECT_NE(log.front().find("Post: SerNo:4096 CommandTag:5"), std::string::npos);

    // A refusal returns 0 and must leave no record behind, since no answer can come for it.
    client->accept = false;
    TZrSCRequestInfo i = info("x", 1);
    EXPECT_EQ(w->SendMessage(&sender1, &i, [](void*, TMemoryStream&) {}), 0);
    EXPECT_EQ(w->PendingCount(), 0u);

    // The wrapper asks the cache on each send, so withdrawing the client takes effect at once,
    // even though an earlier send succeeded.
    cache->SetObject("INimraClient", nullptr);
    EXPECT_EQ(w->SendMessage(&sender1, &i, [](void*, TMemoryStream&) {}), 10001);
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, nullptr), 10001);
    EXPECT_NE(log.back().find("Empty NimraClient"), std::string::npos);
}

TEST_F(NimraWrapperFixture, SynchronousResultCodes) {
    TZrSCRequestInfo i = info("q", 40);
    TMemoryStream out;
    client->answerTag = 40;
    client->answerBody = "payload";
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, &out), 0);
    EXPECT_EQ(out.Bytes(), "payload");
    out.Clear();
    // A null stream is allowed: the answer is checked as usual and its body is discarded.
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, nullptr), 0);

    // The checks run in a fixed order: send result, tag, then body. Each step below breaks an
    // earlier check than the last one did or repairs the tag first, so the expected code belongs
    // to one cause.
    client->answerTag = 41;
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, &out), 10002);
    client->answerTag = 40;
    client->failingDecoder = true;
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, &out), 10003);
    // Non-zero send results are passed through unchanged, and the failing decoder, still switched
    // on, is not reached.
    client->sendResult = -1;
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, &out), -1);
    client->sendResult = 1234;
    EXPECT_EQ(w->SendMessageAndWaitFor(&i, &out), 1234);
    EXPECT_NE(log.back().find("Send failed. SN:7 ERRCODE:1234"), std::string::npos);
}

TEST_F(NimraWrapperFixture, DestroyRemovesTheListener) {
    TZrSCRequestInfo i = info("a", 1);
    w->SendMessage(&sender1, &i, [](void*, TMemoryStream&) {});
    EXPECT_EQ(client->listeners.size(), 1u);
    // The record is still pending here, so this also covers destruction with an answer
    // outstanding.
    w.reset();
    EXPECT_TRUE(client->listeners.empty());
    client->deliver(static_cast<std::uint16_t>(i.FSerNo), 1, "x");  // nobody left: nothing happens
}

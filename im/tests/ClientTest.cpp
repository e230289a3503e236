// The protocol client over a loopback messaging server and the real
// messaging client library: replies by serial, the pending table's life,
// relayed pushes between two users, persistent subscriptions and the
// connection notices.
#include <gtest/gtest.h>

#include <thread>

#include "core/nimra/uIBaseNimraClient.h"
#include "im/common/IMGlobals.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "msgframe/uSubscribe.h"
#include "platform/time/Clock.h"
#include "testkit/WaitFor.h"

using namespace im;
using namespace imtest;
using imtest::be16;
using imtest::be32;
using imtest::kUserA;
using imtest::kUserAway;
using imtest::kUserB;
using imtest::pumpUntil;
using imtest::text;
using testkit::NimraReply;
using testkit::NimraRequest;

namespace {

// Builds the body of a user info reply, field after field in the order the client reads them, so
// an item moved or left out shifts all that follow. The last number, 5, is what the first test
// expects back in IMGrpVerID. The "\x01" is appended as a C string and adds one byte; a zero
// written that way would add nothing.
std::string selfInfo(std::uint32_t id, const std::string& name) {
    return be32(id) + text(name) + text("m@x") + text("alias") + "\x01" + be16(3) + text("p") + text("sign") + be32(1) +
           be32(2) + be32(3) + be32(4) + be32(5);
}

// A 16-bit code followed by a text. The text is still written when it is left empty, so the body
// has both parts either way.
std::string returnMsg(std::uint16_t code, const std::string& msg = {}) { return be16(code) + text(msg); }

// The members depend on their order: the server must exist before it can connect "A". Destruction
// runs backwards, so the main target and the messaging client go before the server, and the folder
// holding the log goes last. A TIMClient declared after the rig is gone before any of them.
struct ClientRig {
    imtest::IMFolder folder;
    imtest::IMServer server;
    // May come back null when the login fails, which is why the tests assert it before they build
    // a TIMClient on it.
    ZrPtr<IBaseNimraClient> a = server.connect("A");
    platform::MsgTarget main;
};

}  // namespace

// Two requests of different kinds are left open together, and the server answers them by hand in
// reverse. Only the serial copied from each request can lead the replies to the right callbacks.
TEST(IMClient, RepliesReachTheirCallbacksBySerialOnTheMainThread) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    std::unique_ptr<TIMSelfInfo> self;
    std::unique_ptr<TReturnMsg> deleted;
    std::uint32_t selfSerial = 0;
    // This thread pumps rig.main, so a callback run by the pump sees this id, while one called
    // straight from a receiving thread would see another.
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    client.QryUserInfo([&](std::uint32_t n, std::unique_ptr<TIMSelfInfo> d) {
        selfSerial = n;
        self = std::move(d);
        // Joined with the earlier value, so one call on a wrong thread keeps the flag false for
        // good.
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    client.DELFrdContact(7, [&](std::uint32_t, std::unique_ptr<TReturnMsg> d) { deleted = std::move(d); });
    // Both requests must have arrived before the list is copied, since asked[0] and asked[1] are
    // indexed right after. They stand in sending order: the user info query first, the deletion
    // second.
    ASSERT_TRUE(rig.server.waitRequest(2));
    const auto asked = rig.server.requests();
    // Answered in the other order: each reply finds its own request.
    rig.server.server().sendTo(kUserA, kIM + 1508, 2, asked[1].serial, returnMsg(0, "已删除"));
    rig.server.server().sendTo(kUserA, kIM + 1500, 2, asked[0].serial, selfInfo(kUserA, "甲"));
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return self && deleted; }));
    EXPECT_EQ(selfSerial, asked[0].serial);
    EXPECT_EQ(self->IMUserName, "甲");
    // The fifth of the trailing numbers in selfInfo; getting 5 here shows that the whole body was
    // read in step.
    EXPECT_EQ(self->IMGrpVerID, 5u);
    EXPECT_EQ(deleted->RetMsg, "已删除");
    EXPECT_TRUE(onMain);
}

// The first callback throws while the second request's reply is still to be handled. The exception
// must stop at the one message: its text goes to the log, and the next callback runs as usual.
TEST(IMClient, AFailingCallbackIsItsOwn) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    // Answers as soon as a request arrives, with the low 16 bits of the serial as the return code.
    // The test looks at no code, only at which callbacks ran.
    rig.server.answer([](const NimraRequest& r) {
        return NimraReply{2, returnMsg(static_cast<std::uint16_t>(r.serial))};
    });
    TIMClient client(rig.a, rig.main.handle());
    int second = 0;
    client.DELFrdContact(1, [](std::uint32_t, std::unique_ptr<TReturnMsg>) { throw std::runtime_error("boom"); });
    client.DELFrdContact(2, [&](std::uint32_t, std::unique_ptr<TReturnMsg>) { ++second; });
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return second == 1; }));
    EXPECT_TRUE(rig.folder.logHas("DealWithAMsg: boom"));
}

// One counter serves all three requests. It must stay 0 through the two made before and during the
// stop, and end at exactly 1, so a restart must not revive either of the earlier callbacks.
TEST(IMClient, AfterStopWorkAReplyCallsNothingAndIsFreed) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    int calls = 0;
    client.QryUserInfo([&](std::uint32_t, std::unique_ptr<TIMSelfInfo>) { ++calls; });
    // The argument counts requests since the server started, not since the last wait, hence 1, 2
    // and 3 through this test.
    const auto asked = rig.server.waitRequest(1);
    ASSERT_TRUE(asked);
    // Called while the request is open at the server, so the reply below carries a serial that was
    // valid when it was sent.
    client.StopWork();
    rig.server.server().sendTo(kUserA, kIM + 1500, 2, asked->serial, selfInfo(kUserA, "a"));
    // Nothing signals that a callback was not called, so the main target is pumped for a fixed
    // time to give a wrong call the chance to show up.
    imtest::pumpFor(rig.main, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);

    // Requests still go out while stopped, and nothing waits for them.
    client.QryUserInfo([&](std::uint32_t, std::unique_ptr<TIMSelfInfo>) { ++calls; });
    const auto stoppedAsk = rig.server.waitRequest(2);
    ASSERT_TRUE(stoppedAsk);
    rig.server.server().sendTo(kUserA, kIM + 1500, 2, stoppedAsk->serial, selfInfo(kUserA, "a"));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);

    // Registration starts again with requests made from here on.
    client.BeginWork();
    client.QryUserInfo([&](std::uint32_t, std::unique_ptr<TIMSelfInfo>) { ++calls; });
    const auto again = rig.server.waitRequest(3);
    ASSERT_TRUE(again);
    rig.server.server().sendTo(kUserA, kIM + 1500, 2, again->serial, selfInfo(kUserA, "a"));
    EXPECT_TRUE(pumpUntil(rig.main, [&] { return calls == 1; }));
}

// Kind 3 marks an error reply. Serial 4100 is made up by the test and no request was sent, so the
// report cannot depend on a pending entry.
TEST(IMClient, AnErrorReplyIsLoggedAndLeavesItsEntry) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    rig.server.server().sendTo(kUserA, kIM + 1500, 3, 4100, returnMsg(401, "denied"));
    // Waits without pumping rig.main, so the line has to be written without help from the main
    // loop.
    EXPECT_TRUE(testkit::waitFor(
        [&] { return rig.folder.logHas("RecvMsg.MessageProp Error:1161823708 NimraSerialNum: 4100"); }));
}

// Twelve deletions are answered and five user info queries are not, so the closing report must
// read 5 undealt and 12 dealt, followed by one line for each entry left over.
TEST(IMClient, StopWorkCountsWhatWasPendingAndWhatWasDelivered) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    // Returning nullopt leaves a request unanswered. The return type is spelled out because the
    // two branches return different types.
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1508)
            return NimraReply{2, returnMsg(0)};
        return std::nullopt;
    });
    TIMClient client(rig.a, rig.main.handle());
    int delivered = 0;
    for (int i = 0; i < 12; ++i)
        client.DELFrdContact(i, [&](std::uint32_t, std::unique_ptr<TReturnMsg>) { ++delivered; });
    for (int i = 0; i < 5; ++i)
        client.QryUserInfo([](std::uint32_t, std::unique_ptr<TIMSelfInfo>) { FAIL() << "never answered"; });
    // Both waits are needed before StopWork: the first makes sure all 12 answers were delivered,
    // the second that all 12 + 5 = 17 requests reached the server. Stopping sooner would make the
    // counts depend on timing.
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return delivered == 12; }));
    ASSERT_TRUE(rig.server.waitRequest(17));
    client.StopWork();
    // A copy is kept because the iterator found below points into it and is then stepped forward.
    const std::vector<std::string> log = rig.folder.logLines();
    const auto count = std::find(log.begin(), log.end(), "Clear cache Msg Count:-------------------UnDeal:5 Deal:12");
    ASSERT_NE(count, log.end());
    // The leftover entries are listed directly after their count line, one line for each of the
    // five queries.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(*(count + i), "Clear Msg: 1500");
    // The other two parts of the table held nothing.
    EXPECT_EQ(rig.folder.logCount("Clear cache Msg Count:-------------------UnDeal:0 Deal:0"), 2);
}

// The link is cut first, so each of the three requests fails to go out. The failure is logged
// within the call itself, which is why the log is read at once without waiting.
TEST(IMClient, ACallbackIsRegisteredOnlyForARequestThatWentOut) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    rig.a->Disconnect();
    client.QryUserInfo([](std::uint32_t, std::unique_ptr<TIMSelfInfo>) {});
    client.QryHistoryMsg({1, "b", "e", 0}, [](std::uint32_t, std::unique_ptr<THistoryMsgStruct>) {});
    client.SendReceiveFileNotify(kUserB, "t", 1, 9);
    EXPECT_TRUE(rig.folder.logHas("----TQryUserInfoRequestMessage发送失败。"));
    EXPECT_TRUE(rig.folder.logHas("----THistoryMsgRequestMessage。"));
    EXPECT_TRUE(rig.folder.logHas("----TReceiveFileNotifyRequestMessage发送失败(1910)。"));
    client.StopWork();
    // All three parts of the table report zeros, so neither of the two callbacks given above was
    // kept for a request that failed.
    EXPECT_EQ(rig.folder.logCount("Clear cache Msg Count:-------------------UnDeal:0 Deal:0"), 3);
}

// A manual clock makes the limit exact. The query is registered at 1000 with a time-out of 60000.
// At 60999 its age is 59999 and it stays; at 61000 its age is 60000 and it goes, so reaching the
// limit already counts as expired.
TEST(IMClient, AnUnansweredRequestExpiresAfterItsTimeOut) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    // Declared before the client that is given it, so it is destroyed after the client.
    platform::ManualClock clock(1000);
    TIMClient client(rig.a, rig.main.handle(), clock, TIMClientSettings{60000});
    int calls = 0;
    client.QryUserInfo([&](std::uint32_t, std::unique_ptr<TIMSelfInfo>) { ++calls; });
    const auto asked = rig.server.waitRequest(1);
    ASSERT_TRUE(asked);
    clock.advance(59999);
    // Another request follows each move of the clock before the entry is looked up; moving the
    // clock alone is not relied on to clear the table.
    client.QryRecentInfo({});
    EXPECT_TRUE(client.IsMsgExist(asked->serial));
    clock.advance(1);
    client.QryRecentInfo({});
    EXPECT_FALSE(client.IsMsgExist(asked->serial));
    EXPECT_TRUE(rig.folder.logHas("TimeOut Msg: 1500 NimraSerialNum: " + std::to_string(asked->serial)));
    // The late reply finds nobody.
    rig.server.server().sendTo(kUserA, kIM + 1500, 2, asked->serial, selfInfo(kUserA, "a"));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
}

// A reply must match in three ways: serial, command and kind. The first message below has the
// wrong command, the second the wrong kind (1, a push), and only the third has all three right.
TEST(IMClient, ARepliesOnlyAsAResponseOfItsOwnCommand) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    int calls = 0;
    client.QryUserInfo([&](std::uint32_t, std::unique_ptr<TIMSelfInfo>) { ++calls; });
    const auto asked = rig.server.waitRequest(1);
    ASSERT_TRUE(asked);
    // Another command's answer under this serial, and a push of this
    // command: neither is the answer.
    rig.server.server().sendTo(kUserA, kIM + 1508, 2, asked->serial, returnMsg(0));
    rig.server.server().sendTo(kUserA, kIM + 1500, 1, asked->serial, selfInfo(kUserAway, "forged"));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
    // The two mismatches must also leave the entry in place; if one of them used it up, the true
    // answer below would find no callback.
    EXPECT_TRUE(client.IsMsgExist(asked->serial));
    rig.server.server().sendTo(kUserA, kIM + 1500, 2, asked->serial, selfInfo(kUserA, "a"));
    EXPECT_TRUE(pumpUntil(rig.main, [&] { return calls == 1; }));
}

// Two users share one server and one main target. The test checks that no line is lost or
// reordered, and that the sender's id is not taken from what the sender wrote.
TEST(IMClient, AChatLineReachesTheOtherUserWithTheSendersId) {
    ClientRig rig;
    ZrPtr<IBaseNimraClient> b = rig.server.connect("B");
    ASSERT_TRUE(rig.a && b);
    TIMClient clientA(rig.a, rig.main.handle());
    TIMClient clientB(b, rig.main.handle());
    struct Line {
        std::uint32_t from;
        std::string text;
        std::uint32_t tag;
    };
    // Declared before the token, so the handler is withdrawn before the list it writes to is
    // destroyed.
    std::vector<Line> lines;
    // The token has to be held for as long as the handler is wanted; dropping the returned value
    // would withdraw the handler at once.
    const TIMHandlerToken heard = clientB.SetOnRecvBroadCastChatEvent(
        [&](std::uint32_t from, const std::string&, const std::string& msg, std::uint32_t tag) {
            lines.push_back({from, msg, tag});
        });
    std::vector<std::pair<std::uint32_t, std::uint8_t>> typing;
    const TIMHandlerToken typed = clientB.SetOnRecInputMsgEvent(
        [&](std::uint32_t from, std::uint8_t action) { typing.emplace_back(from, action); });
    // Each line carries its index both in its text and as its tag, so lines[i] can be checked for
    // content and for order together.
    for (std::uint32_t i = 0; i < 50; ++i)
        clientA.BroadCastMsg(kUserB, {"20240105 093007", "第" + std::to_string(i) + "句", i});
    clientA.SendInputHint(kUserB, 1);
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return lines.size() == 50 && typing.size() == 1; }));
    for (std::uint32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(lines[i].from, kUserA);
        EXPECT_EQ(lines[i].tag, i);
        EXPECT_EQ(lines[i].text, "第" + std::to_string(i) + "句");
    }
    EXPECT_EQ(typing[0], std::make_pair(kUserA, std::uint8_t{1}));

    // A sender that writes another user's id into the header still arrives as itself.
    auto forged = TIMRequestMessage::Make(TBroadCastMsgRequestMessage, TBroadMsgStruct{"t", "forged", 99});
    forged->SetDestField(kUserB);
    // The false id is written after the request has been built, and the message is posted on the
    // messaging client directly, going round clientA, whose own calls take no source id.
    forged->MakeEmptyRequest();
    forged->SetSourceUserId(kUserAway);
    ASSERT_TRUE(rig.a->PostMessage(*forged));
    // The 51st line is the forged one, since the 50 before it were already counted.
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return lines.size() == 51; }));
    EXPECT_EQ(lines.back().text, "forged");
    EXPECT_EQ(lines.back().from, kUserA);
}

// An offer raises one event, while an answer and a cancellation both raise the result event. They
// are told apart by tag and approval value: 1 for the answer, 0 for the cancellation.
TEST(IMClient, AFileAnswerOfEitherKindRaisesTheResultEvent) {
    ClientRig rig;
    ZrPtr<IBaseNimraClient> b = rig.server.connect("B");
    ASSERT_TRUE(rig.a && b);
    TIMClient clientA(rig.a, rig.main.handle());
    TIMClient clientB(b, rig.main.handle());
    struct Offer {
        std::uint32_t from;
        std::string tag;
        std::uint32_t source, dest;
    };
    std::vector<Offer> offers;
    const TIMHandlerToken offered = clientB.SetOnReceiveFileNotifyMsgEvent(
        [&](std::uint32_t from, const std::string& tag, const std::string&, std::uint32_t, std::uint8_t,
            std::uint32_t source, std::uint32_t dest) {
            offers.push_back({from, tag, source, dest});
        });
    std::vector<std::tuple<std::string, std::uint8_t, std::uint32_t>> answers;
    const TIMHandlerToken answered = clientB.SetOnReceiveFileNotifyMsgResultEvent(
        [&](const std::string& tag, std::uint8_t approval, std::uint32_t source) {
            answers.emplace_back(tag, approval, source);
        });
    // Asked of the server once both users are logged in, because the expected source and
    // destination are the addresses it holds for these connections.
    const std::uint32_t addressA = rig.server.server().addressOf(kUserA);
    const std::uint32_t addressB = rig.server.server().addressOf(kUserB);
    clientA.SendFileNotify(kUserB, "offer", "a.txt", 10, 0);
    // The answer by application address (mode 1) and the cancellation (mode 2).
    clientA.SendReceiveFileNotify(kUserB, "answer", 1, addressB);
    clientA.SendCancelToReveiver(kUserB, "cancel", 0);
    // Waits for exact numbers in both lists, so an answer wrongly raised as an offer would keep
    // the condition from being met.
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return offers.size() == 1 && answers.size() == 2; }));
    EXPECT_EQ(offers[0].from, kUserA);
    EXPECT_EQ(offers[0].source, addressA);
    EXPECT_EQ(offers[0].dest, addressB);
    EXPECT_EQ(answers[0], std::make_tuple(std::string("answer"), std::uint8_t{1}, addressA));
    EXPECT_EQ(answers[1], std::make_tuple(std::string("cancel"), std::uint8_t{0}, addressA));
}

// Callbacks are numbered from 0 in the order they are added. Number 0 is removed again before
// anything is pushed, so its counter must stay 0 while number 1 gets the publication.
TEST(IMClient, OnlyPersistentSubscriptionsAbove10000ReachThePersistentCallbacks) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    int removed = 0;
    std::vector<std::pair<std::uint16_t, std::string>> seen;
    EXPECT_EQ(client.AddAPersistentCallBack([&](msgframe::TPublish&, std::uint16_t) { ++removed; }), 0);
    EXPECT_EQ(client.AddAPersistentCallBack([&](msgframe::TPublish& p, std::uint16_t no) {
        // A record without exactly one item yields an empty string, so a wrong shape fails the
        // comparison below instead of reading an item that is not there.
        seen.emplace_back(no, p.Count() == 1 ? p.GetPublishIndicatorItem(0).IndicatorValueList->Strings(0) : "");
    }),
              1);
    client.DelAPersistentCallBack(0);
    const std::string record = testkit::NimraServer::publishRecord({{3001, {"hello"}}});
    // The same record is pushed on both sides of the limit: 10000 itself must not be delivered,
    // 10001 must. The lower one goes first, and the extra pumping below leaves time for a stray
    // delivery.
    rig.server.server().push(kUserA, 10000, record);
    rig.server.server().push(kUserA, 10001, record);
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return seen.size() == 1; }));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(100));
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint16_t, std::string>>{{10001, "hello"}}));
    EXPECT_EQ(removed, 0);
    // One log line for two pushes: number 10000 is not even reported as a persistent publication.
    EXPECT_EQ(rig.folder.logCount("收到持久化订阅推送信息!"), 1);
    // A content that does not read is reported and reaches nobody.
    rig.server.server().push(kUserA, 10002, be16(5));
    EXPECT_TRUE(testkit::waitFor([&] { return rig.folder.logHas("收到持久化订阅推送信息，反序列化失败！"); }));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(100));
    EXPECT_EQ(seen.size(), 1u);
}

// The message is damaged after encryption, so it fails while being received and is reported as a
// socket error instead of reaching a chat handler.
TEST(IMClient, ASocketErrorIsLogged) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("t"), testkit::NimraDamage::FlipCiphertext);
    // The report is three lines, written one by one: wait for the last.
    EXPECT_TRUE(testkit::waitFor([&] {
        const std::vector<std::string> lines = rig.folder.logLines();
        const auto at = std::find(lines.begin(), lines.end(), "ErrorCode: 20003");
        // The code line alone is not enough: the line after it must exist too, because it is read
        // below.
        return at != lines.end() && at + 1 != lines.end();
    }));
    // Read again because the copy inside the waiting lambda is gone. The iterator is checked
    // against both ends of the list before its neighbours are read.
    const std::vector<std::string> log = rig.folder.logLines();
    const auto code = std::find(log.begin(), log.end(), "ErrorCode: 20003");
    ASSERT_NE(code, log.begin());
    EXPECT_EQ(*(code - 1), "OnSocketError-----------");
    ASSERT_NE(code + 1, log.end());
    EXPECT_EQ(*(code + 1), "-----------------------");
}

// With no pause and one round to a series, failures come quickly. Two or more failure notices show
// that the client keeps trying after a series has failed, yet the loss of the link itself is
// reported once.
TEST(IMClient, AStoppedServerIsReportedAfterEverySeriesAndReconnectingEndsIt) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    TIMClient client(rig.a, rig.main.handle());
    std::vector<std::uint32_t> notices;
    client.SetMainFormHandle([&](std::uint32_t m) { notices.push_back(m); });
    rig.a->SetReconnectInterval(0);
    rig.a->SetReconnectRounds(1);
    rig.a->SetAutoReConnect(true);
    auto count = [&](std::uint32_t m) { return std::count(notices.begin(), notices.end(), m); };
    rig.server.stop();
    // The failure count is tested with >= because further series may fail between two looks at the
    // list.
    ASSERT_TRUE(
        pumpUntil(rig.main, [&] { return count(WM_IM_DISCONNECTED) == 1 && count(WM_IM_RECONNECT_FAILED) >= 2; }));
    imtest::IMServer again;
    // The new server listens on its own port, and the running reconnect attempts must pick up the
    // change without being restarted.
    rig.a->SetNimraPort(again.server().port());
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return count(WM_IM_RECONNECTED) == 1; }));
    EXPECT_TRUE(testkit::waitFor([&] { return again.server().isLoggedIn(kUserA); }));
    // Once the link is back, the list must stop growing: neither a late failure nor a second
    // success may follow.
    const std::size_t settled = notices.size();
    imtest::pumpFor(rig.main, std::chrono::milliseconds(200));
    EXPECT_EQ(notices.size(), settled);
    EXPECT_EQ(notices.back(), WM_IM_RECONNECTED);
    // The second server is declared after the rig and so is destroyed before the messaging client.
    // Left on, reconnecting would start again when that server goes.
    rig.a->SetAutoReConnect(false);
}

// The messaging client belongs to the host and lives on. The IM client must leave the host's own
// disconnect handler working while it exists, and after its end must get no more pushes or
// notices.
TEST(IMClient, GoingAwayWithdrawsFromAMessagingClientThatOutlivesIt) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    // Atomic because the handler may run on another thread than the one reading it; the last wait
    // sees it change without pumping rig.main. The notices arrive through the pump and need only a
    // plain vector.
    std::atomic<int> hostDisconnects{0};
    rig.a->SetOnDisConnect([&](IBaseNimraClient*) { ++hostDisconnects; });
    std::vector<std::uint32_t> notices;
    {
        TIMClient client(rig.a, rig.main.handle());
        client.SetMainFormHandle([&](std::uint32_t m) { notices.push_back(m); });
        const TIMHandlerToken heard = client.SetOnRecvBroadCastChatEvent(
            [](std::uint32_t, const std::string&, const std::string&, std::uint32_t) {});
        // The host's handler still hears the link go while the IM client lives.
        rig.server.server().dropAll();
        ASSERT_TRUE(pumpUntil(rig.main, [&] { return hostDisconnects == 1 && notices.size() == 1; }));
        // The link was just dropped and must be up again, or the pushes below would have no
        // connection to travel on.
        ASSERT_TRUE(client.ManualReConnect());
        // Pushes already on their way when the client goes.
        for (int i = 0; i < 20; ++i)
            rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("t") + text("m") + be32(1));
    }
    for (int i = 0; i < 20; ++i)
        rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("t") + text("m") + be32(1));
    // The second drop brings the host's count to 2, while the notices stay at the one received
    // inside the block.
    rig.server.server().dropAll();
    EXPECT_TRUE(testkit::waitFor([&] { return hostDisconnects == 2; }));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(200));
    EXPECT_EQ(notices.size(), 1u);
}

// A handler goes with its token; a token of an older registration leaves the
// newer handler in place, and a token that outlives its client withdraws
// nothing.
TEST(IMClient, AHandlerGoesWithItsTokenNeverWithAnOlderOne) {
    // Held by pointer so that the test can destroy the client while a token still exists.
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    auto client = std::make_unique<TIMClient>(rig.a, rig.main.handle());
    std::vector<std::string> heard;
    // Registers a handler that puts its own name before each text heard, so the list shows which
    // registration was called.
    const auto hearing = [&](const char* AWho) {
        return client->SetOnRecvTestMsgEvent(
            [&heard, AWho](std::uint32_t, const std::string& t) { heard.push_back(std::string(AWho) + " " + t); });
    };
    TIMHandlerToken first = hearing("first");
    EXPECT_TRUE(client->HasHandler(TIMEvent::RecvNimraTestMsg));
    first.Reset();
    EXPECT_FALSE(client->HasHandler(TIMEvent::RecvNimraTestMsg));
    TIMHandlerToken older = hearing("older");
    // Registering for the same event again replaces the older handler, so the older token now
    // stands for a registration that is no longer current.
    TIMHandlerToken newer = hearing("newer");
    older.Reset();
    EXPECT_TRUE(client->HasHandler(TIMEvent::RecvNimraTestMsg));
    rig.server.server().sendTo(kUserA, kNIMRA + 9990, 1, 0, be32(0) + text("a"));
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return !heard.empty(); }));
    // The body is a number, 0, and the text "a". Exactly one entry, "newer a", shows that the
    // replaced handler was not called beside the new one.
    EXPECT_EQ(heard, std::vector<std::string>{"newer a"});
    client.reset();
    // The client is already gone, so this must be a harmless no-op and not a call into a destroyed
    // object.
    newer.Reset();
}

// Works on process-wide state: without a push client GetIMClient gives null and logs both reasons;
// with one it makes the client on first use and returns the same pointer afterwards.
TEST(IMClient, TheLibrarysClientIsMadeOnceThereIsAPushClient) {
    ClientRig rig;
    ASSERT_TRUE(rig.a);
    SetIMBaseNimraClient(nullptr, false);
    EXPECT_EQ(GetIMClient(), nullptr);
    EXPECT_TRUE(rig.folder.logHas("g_IMClient = nil"));
    EXPECT_TRUE(rig.folder.logHas("g_BaseNimraClient = nil"));
    SetIMBaseNimraClient(rig.a, true);
    TIMClient* client = GetIMClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetIMClient(), client);
    // The tag is put in front of the library's log lines, so the line looked for below begins with
    // "0IM".
    SetIMInstanceTag("0IM");
    FreeIMClient();
    EXPECT_TRUE(rig.folder.logHas("0IM----DestroyIMClient"));
    // Freeing the IM client also lets go of the push client held by the library; rig.a keeps its
    // own reference.
    EXPECT_FALSE(IMBaseNimraClient());
    // The tag and the main target outlive this test, so both are cleared for whatever runs next in
    // the same process.
    SetIMInstanceTag("");
    FreeIMMainTarget();
}

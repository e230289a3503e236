// The state topics over the loopback server and the real messaging client:
// counts per (id, kind), slot reuse, pushed contents and their events; and
// the person records they update.
#include <gtest/gtest.h>

#include "core/nimra/uIBaseNimraClient.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/data/uIMPerson.h"
#include "im/tests/IMTestSupport.h"
#include "msgframe/MemoryStream.h"
#include "testkit/WaitFor.h"

using namespace im;
using imtest::kUserB;
using imtest::pumpUntil;
using testkit::NimraServer;

namespace {

// Both publish helpers push under this one kind. What tells a user's push from a group's is the
// filter key, kSubUserId or kSubGroupId.
constexpr std::uint8_t kKind = 3;

// Members are built in the order written and destroyed in reverse, so the subscription manager
// goes before the message target, client and server it works with. When B cannot connect, subs
// stays null, which is why the tests assert it before anything else.
struct SubscribeRig {
    imtest::IMFolder folder;
    imtest::IMServer server;
    ZrPtr<IBaseNimraClient> b = server.connect("B");
    platform::MsgTarget main;
    std::unique_ptr<TIMSubscribeManagement> subs =
        b ? std::make_unique<TIMSubscribeManagement>(b, main.handle()) : nullptr;

    // Waits until the server holds that many active subscriptions of B.
    bool subscribed(std::size_t n) {
        // The count must match exactly, so the same wait serves for withdrawals: subscribed(0)
        // returns once the last one has left the server. The manager's own counts change within
        // the call, but the server hears of it later.
        return testkit::waitFor([&] { return server.server().subscriptionsOf(kUserB).size() == n; });
    }
    void publishUser(std::uint32_t id, std::vector<std::pair<std::uint16_t, std::vector<std::string>>> items) {
        // The id given here addresses the push and nothing more. The record is separate, so
        // callers repeat the id as a kSubUserId item when the receiver should read it.
        server.server().publishToSubscribers(kKind, {{kSubUserId, {std::to_string(id)}}},
                                             NimraServer::publishRecord(items));
    }
    void publishGroup(std::uint32_t id, std::vector<std::pair<std::uint16_t, std::vector<std::string>>> items) {
        server.server().publishToSubscribers(kKind, {{kSubGroupId, {std::to_string(id)}}},
                                             NimraServer::publishRecord(items));
    }
};

}  // namespace

// Counts follow the calls and topics follow the ids: two calls for 20001 and one for 20002 give a
// count of 2 for the former, yet two topics, hence two subscriptions at the server rather than
// three.
TEST(IMSubscribe, ATopicLivesUntilItsLastSubscriptionGoesAndItsSlotIsReusedFirst) {
    SubscribeRig rig;
    ASSERT_TRUE(rig.subs);
    TIMSubscribeManagement& m = *rig.subs;
    m.SubscribeItems({20001}, SUBTYPE_FRD);
    m.SubscribeItems({20001}, SUBTYPE_FRD);
    m.SubscribeItems({20002}, SUBTYPE_FRD);
    EXPECT_EQ(m.CountOf(20001, SUBTYPE_FRD), 2);
    ASSERT_TRUE(rig.subscribed(2));
    const std::optional<int> slot = m.TopicIndexOf(20001, SUBTYPE_FRD);
    ASSERT_TRUE(slot);

    // The first withdrawal takes the count from 2 to 1 and must leave the slot where it is. The
    // second brings it to 0, and only then does the index move to the free list.
    m.UnSubscribeItems({20001}, SUBTYPE_FRD);
    EXPECT_EQ(m.CountOf(20001, SUBTYPE_FRD), 1);
    EXPECT_EQ(m.TopicIndexOf(20001, SUBTYPE_FRD), slot);
    m.UnSubscribeItems({20001}, SUBTYPE_FRD);
    EXPECT_EQ(m.CountOf(20001, SUBTYPE_FRD), 0);
    EXPECT_FALSE(m.TopicIndexOf(20001, SUBTYPE_FRD));
    EXPECT_EQ(m.FreeTopicIndexes(), std::vector<int>{*slot});
    ASSERT_TRUE(rig.subscribed(1));

    m.SubscribeItems({20003}, SUBTYPE_FRD);
    EXPECT_EQ(m.TopicIndexOf(20003, SUBTYPE_FRD), slot);
    EXPECT_TRUE(m.FreeTopicIndexes().empty());
    ASSERT_TRUE(rig.subscribed(2));

    // The reused slot asks for its new user only.
    std::vector<std::uint32_t> changed;
    // The token is a named local declared after the vector, so it is destroyed before the vector
    // its handler writes to.
    const TIMHandlerToken states =
        m.SetOnSubUserStateChgEvent([&](std::uint32_t id, const TSubPersonStateValue&) { changed.push_back(id); });
    // The former user's push goes out first. Had the slot kept its old filter, 20001 would stand
    // ahead of 20003 in the list.
    rig.publishUser(20001, {{kSubUserId, {"20001"}}, {kSubState, {"2"}}});
    rig.publishUser(20003, {{kSubUserId, {"20003"}}, {kSubState, {"2"}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return !changed.empty(); }));
    // pumpUntil returns at the first change, so this further pumping gives a wrong second event
    // the time to show itself before the exact comparison.
    imtest::pumpFor(rig.main, std::chrono::milliseconds(100));
    EXPECT_EQ(changed, std::vector<std::uint32_t>{20003});
}

TEST(IMSubscribe, AnIdTwiceInOneArrayCountsOnce) {
    SubscribeRig rig;
    ASSERT_TRUE(rig.subs);
    // Within one call duplicates collapse: {5, 5, 6} gives 5 a count of 1, whereas two separate
    // calls would give 2. A single withdrawal of 5 therefore removes its topic and leaves the one
    // of 6.
    rig.subs->SubscribeItems({5, 5, 6}, SUBTYPE_FRD);
    EXPECT_EQ(rig.subs->CountOf(5, SUBTYPE_FRD), 1);
    EXPECT_EQ(rig.subs->TopicCount(), 2u);
    rig.subs->UnSubscribeItems({5}, SUBTYPE_FRD);
    EXPECT_EQ(rig.subs->TopicCount(), 1u);
}

TEST(IMSubscribe, AGroupWithAUsersIdGetsATopicOfItsOwn) {
    SubscribeRig rig;
    ASSERT_TRUE(rig.subs);
    TIMSubscribeManagement& m = *rig.subs;
    m.SubscribeItems({5}, SUBTYPE_FRD);
    m.SubscribeItems({5}, SUBTYPE_GRP);
    EXPECT_EQ(m.TopicCount(), 2u);
    // The slot belongs to the pair of id and kind, so user 5 and group 5 hold different indexes
    // and neither's count touches the other's.
    EXPECT_NE(m.TopicIndexOf(5, SUBTYPE_FRD), m.TopicIndexOf(5, SUBTYPE_GRP));
    ASSERT_TRUE(rig.subscribed(2));
    std::vector<std::string> groupMessages;
    const TIMHandlerToken chats = m.SetOnSubGrpChatMsgEvent(
        [&](std::uint32_t grp, std::uint32_t user, const std::string& time, const std::string& text) {
            groupMessages.push_back(std::to_string(grp) + "/" + std::to_string(user) + " " + time + " " + text);
        });
    rig.publishGroup(5, {{kSubUserId, {"20001"}},
                         {kSubGroupId, {"5"}},
                         {kSubGroupChat, {"大家好"}},
                         {kSubGroupTime, {"20240105 093007"}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return groupMessages.size() == 1; }));
    EXPECT_EQ(groupMessages[0], "5/20001 20240105 093007 大家好");

    // Withdrawing the group leaves the user's topic alone.
    m.UnSubscribeItems({5}, SUBTYPE_GRP);
    EXPECT_EQ(m.CountOf(5, SUBTYPE_FRD), 1);
    EXPECT_TRUE(m.TopicIndexOf(5, SUBTYPE_FRD));
    EXPECT_TRUE(rig.subscribed(1));
}

TEST(IMSubscribe, APushedStateOutsideTheKnownOnesMakesThePersonUnknownAndUnavailable) {
    SubscribeRig rig;
    ASSERT_TRUE(rig.subs);
    TIMFriendMember friend_(20001, ptFrd);
    // The friend starts online so that the fall to unknown is a visible change. The event does not
    // touch this record by itself; the handler below filters by id and applies the value with
    // UpdateState.
    friend_.SetState(STONLINE);
    std::vector<std::uint32_t> idChanges;
    const TIMHandlerToken states =
        rig.subs->SetOnSubUserStateChgEvent([&](std::uint32_t id, const TSubPersonStateValue& v) {
            if (id == 20001)
                friend_.UpdateState(v);
        });
    const TIMHandlerToken ids = rig.subs->SetOnSubUserIdChgEvent([&](std::uint32_t old, std::uint32_t now) {
        idChanges = {old, now};
    });
    rig.subs->SubscribeItems({20001}, SUBTYPE_FRD);
    ASSERT_TRUE(rig.subscribed(1));
    // 7 is the first number past the known states 0 to 6. State and signature travel in one record
    // and reach the friend in one UpdateState call, so waiting for the signature is enough before
    // checking the state.
    rig.publishUser(20001, {{kSubUserId, {"20001"}}, {kSubState, {"7"}}, {kSubSignature, {"新签名"}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return friend_.PersonStateInfo().Signature == "新签名"; }));
    EXPECT_EQ(friend_.State(), STUNKNOWN);
    EXPECT_FALSE(friend_.IsPersonAvailable());
    // A pushed signature is held to the 100 characters its editor takes.
    std::string longSign;
    for (int i = 0; i < 300; ++i)
        longSign += "长";
    // Each of the 300 characters takes three bytes in UTF-8, 900 in all. The 100 characters kept
    // are the first 300 bytes, so the cut falls between characters and not inside one.
    rig.publishUser(20001, {{kSubUserId, {"20001"}}, {kSubSignature, {longSign}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return friend_.PersonStateInfo().Signature != "新签名"; }));
    EXPECT_EQ(friend_.PersonStateInfo().Signature, longSign.substr(0, 300));
    rig.publishUser(20001, {{kSubUserId, {"20001"}}, {kSubNewUserId, {"30001"}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return !idChanges.empty(); }));
    EXPECT_EQ(idChanges, (std::vector<std::uint32_t>{20001, 30001}));
}

TEST(IMSubscribe, AGroupPushWithoutAUserIdIsDropped) {
    SubscribeRig rig;
    ASSERT_TRUE(rig.subs);
    std::vector<std::string> messages;
    const TIMHandlerToken chats = rig.subs->SetOnSubGrpChatMsgEvent(
        [&](std::uint32_t, std::uint32_t, const std::string&, const std::string& text) { messages.push_back(text); });
    rig.subs->SubscribeItems({77}, SUBTYPE_GRP);
    ASSERT_TRUE(rig.subscribed(1));
    // The push without a user goes first, so if it were not dropped, "nobody" would be in the list
    // before "somebody" ends the wait.
    rig.publishGroup(77, {{kSubGroupId, {"77"}}, {kSubGroupChat, {"nobody"}}});
    rig.publishGroup(77, {{kSubUserId, {"20001"}}, {kSubGroupId, {"77"}}, {kSubGroupChat, {"somebody"}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return !messages.empty(); }));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(100));
    EXPECT_EQ(messages, std::vector<std::string>{"somebody"});
}

TEST(IMSubscribe, WithdrawingEverythingEmptiesTheSlotsForTheirNextUsers) {
    SubscribeRig rig;
    ASSERT_TRUE(rig.subs);
    TIMSubscribeManagement& m = *rig.subs;
    m.SubscribeItems({20001, 20002}, SUBTYPE_FRD);
    ASSERT_TRUE(rig.subscribed(2));
    // The manager's own bookkeeping is done when the call returns: no topics, and both slots on
    // the free list. The server's side still has to be waited for.
    m.UnSubscribeAllItems();
    EXPECT_EQ(m.TopicCount(), 0u);
    EXPECT_EQ(m.FreeTopicIndexes().size(), 2u);
    ASSERT_TRUE(rig.subscribed(0));
    m.SubscribeItems({20003}, SUBTYPE_FRD);
    ASSERT_TRUE(rig.subscribed(1));
    std::vector<std::uint32_t> changed;
    const TIMHandlerToken states =
        m.SetOnSubUserStateChgEvent([&](std::uint32_t id, const TSubPersonStateValue&) { changed.push_back(id); });
    rig.publishUser(20001, {{kSubUserId, {"20001"}}, {kSubState, {"1"}}});
    rig.publishUser(20003, {{kSubUserId, {"20003"}}, {kSubState, {"1"}}});
    ASSERT_TRUE(pumpUntil(rig.main, [&] { return !changed.empty(); }));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(100));
    EXPECT_EQ(changed, std::vector<std::uint32_t>{20003});
    EXPECT_TRUE(rig.folder.logHas("----UnSubscribeItems 反订阅所有。"));
}

TEST(IMSubscribe, ContentsDecodeWhatTheyCanAndReportTheRest) {
    imtest::IMFolder folder;
    // Two items here fail, and each is logged once: the id "x" is no number, and portrait 65536 is
    // one more than 16 bits hold. The unknown key 9999 is passed over without a log line, which is
    // why the count below is 2 and not 3.
    const std::string record = NimraServer::publishRecord({{kSubUserId, {"1", "x", "2"}},
                                                           {kSubPortrait, {"65536"}},
                                                           {kSubState, {"6"}},
                                                           {kSubGroupPortrait, {"12"}},
                                                           {kSubGroupBulletin, {"公告"}},
                                                           {9999, {"ignored"}}});
    const std::optional<TIMSubscribeContent> c = DecodeSubscribeContent(msgframe::TMemoryStream(record));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Value.Value_UserId, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(c->Value.Value_State.IsPicChange);
    EXPECT_EQ(c->Value.Value_State.UserState, STHIDE);
    EXPECT_TRUE(c->PersonChange);
    EXPECT_TRUE(c->GrpInfoChange);
    EXPECT_EQ(c->Value.Value_GrpInfo.GrpPicId, 12);
    EXPECT_EQ(c->Value.Value_GrpInfo.GrpBullence, "公告");
    EXPECT_EQ(folder.logCount("处理订阅推送信息失败！"), 2);

    // A record cut by a single byte is a different failure from a bad item: nothing of it is used,
    // the result is empty, and another message is logged.
    EXPECT_FALSE(DecodeSubscribeContent(msgframe::TMemoryStream(record.substr(0, record.size() - 1))));
    EXPECT_TRUE(folder.logHas("收到订阅推送信息，反序列化失败！"));
}

TEST(IMPerson, StatesKindsAndFlags) {
    struct StateCase {
        int stored;
        TIMUserState state;
        bool available;
    };
    // Stored numbers 0 to 6 map to states, and higher ones read as unknown, with 7 and 200 as
    // samples. Of these only 1 to 4 count as available; a hidden person (6) has a known state but
    // is still not available.
    for (const StateCase& c :
         {StateCase{0, STUNKNOWN, false}, StateCase{1, STONLINE, true}, StateCase{2, STBUSY, true},
          StateCase{3, STINTERRUPT, true}, StateCase{4, STAWAY, true}, StateCase{5, STOFFLINE, false},
          StateCase{6, STHIDE, false}, StateCase{7, STUNKNOWN, false}, StateCase{200, STUNKNOWN, false}}) {
        TIMPerson p(1, ptFrd);
        p.PersonStateInfo().UserStatus = static_cast<std::uint8_t>(c.stored);
        EXPECT_EQ(p.State(), c.state) << c.stored;
        EXPECT_EQ(p.IsPersonAvailable(), c.available) << c.stored;
    }
    TIMPerson p(1, ptFrd);
    // Logged out has no stored number of its own. It is kept as 0, which by the table above reads
    // back as STUNKNOWN.
    p.SetState(STLOGOUT);
    EXPECT_EQ(p.PersonStateInfo().UserStatus, 0);

    // The default depends on the kind of person: one on the black list starts as not received, a
    // friend starts with 0. Allowing messages from the former stores 2 rather than going back to
    // 0.
    TIMFriendMember black(2, ptBlack);
    EXPECT_EQ(black.RecMsgSet(), trfNotRec);
    black.SetRecMsgSet(trfRec);
    EXPECT_EQ(black.GetMsgSetData(), 2);
    TIMFriendMember friend_(3, ptFrd);
    EXPECT_EQ(friend_.GetMsgSetData(), 0);

    TIMGroupMember member(4, ptGrpMember);
    member.SetGrpMemberStateInfo({4, "成员", "a", 1, 7, "sig", 2, 9, 0, "d", "t"});
    EXPECT_EQ(member.MemberType(), gmChair);
    EXPECT_EQ(member.GetMemberFlag(), "群主");
    EXPECT_EQ(member.PersonBaseInfo().IMUserName, "成员");
    EXPECT_EQ(member.PersonStateInfo().HeadPicID, 7);
    member.UpdateMemberType(gmAdmin);
    EXPECT_EQ(member.GetMemberFlag(), "管理员");
    // An ordinary member is stored as 255, not 0, and has an empty flag text, so code that reads
    // the raw number must expect that value.
    member.UpdateMemberType(gmNormal);
    EXPECT_EQ(member.GrpMemberStateInfo().MemberType, 255);
    EXPECT_EQ(member.GetMemberFlag(), "");

    TIMRecentMember recent(5, ptRecent);
    // The id inside the info replaces the one from the constructor: 5 becomes 6 in the base
    // record.
    recent.SetRecentInfo({6, "最近", 8, 1, "t", "s"});
    EXPECT_EQ(recent.PersonBaseInfo().CRMUserID, 6u);
    EXPECT_EQ(recent.PersonStateInfo().Signature, "s");
    EXPECT_EQ(recent.Wage(), 0);

    TIMPerson detailed(9, ptNone);
    TFRDDetail d;
    d.CRMUserID = 10;
    d.IMUserName = "详";
    d.UserStatus = 2;
    d.HeadPicId = 3;
    detailed.SetPersonDetailInfo(d);
    // The id is held in several records at once. It starts as 9, the detail brings 10, and
    // UpdateUserId must put 11 into the detail and the state record alike, or they would speak of
    // different people.
    detailed.UpdateUserId(11);
    EXPECT_EQ(detailed.PersonBaseInfo().IMUserName, "详");
    EXPECT_EQ(detailed.State(), STBUSY);
    EXPECT_EQ(detailed.PersonDetailInfo().CRMUserID, 11u);
    EXPECT_EQ(detailed.PersonStateInfo().CRMUserID, 11u);
}

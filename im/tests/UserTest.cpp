// The logged-on user against a loopback IM server: the log-on's steps and
// what the rights leave out, the first status, the own-state re-publication
// limit, the offline messages, friends, teams and the black list, groups
// and their pushes, recent contacts, the queues and the chat routing.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/nimra/uIBaseNimraClient.h"
#include "im/addin/IMForms.h"
#include "im/addin/uIMAddin.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/data/IMLocalData.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "im/user/uIMMainDispatch.h"
#include "im/user/uIMUser.h"
#include "platform/time/Clock.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ImServer.h"

#include <fstream>

using namespace im;
using imtest::be16;
using imtest::be32;
using imtest::kIM;
using imtest::kLOG;
using imtest::kNIMRA;
using imtest::kSTATE;
using imtest::kUserA;
using imtest::pumpUntil;
using imtest::text;
using testkit::NimraReply;
using testkit::NimraRequest;

// Named: the test files build as one unit.
namespace usertest {

constexpr std::uint32_t kB = 20002, kC = 20003, kD = 20004, kBlack = 20005, kStranger = 20009;

// --- the server's bodies, written here from the wire layouts -------------------------------

std::string selfInfo(std::uint32_t id, const std::string& name) {
    return be32(id) + text(name) + text("m@x") + text("alias") + "\x01" + be16(3) + text("p") + text("sign") + be32(1) +
           be32(2) + be32(3) + be32(4) + be32(5);
}
std::string member(std::uint32_t id, const std::string& name) {
    return be32(id) + text(name) + text(name + "@im") + std::string(1, '\0');
}
std::string plainMember(std::uint32_t id, const std::string& name) {
    return be32(id) + text(name) + text(name + "@im");
}
// Team 0 holds B and C; team 2 holds B again (skipped) and D.
std::string friendList() {
    return be16(2) + std::string(1, '\0') + text("我的好友") + be16(2) + member(kB, "李静") + member(kC, "张伟") +
           std::string(1, '\2') + text("同事") + be16(2) + member(kB, "李静") + member(kD, "王芳");
}
std::string states() {
    return be16(2) + be32(kB) + std::string(1, '\1') + be16(7) + text("在线") + be32(kD) + std::string(1, '\4') +
           be16(8) + text("离开");
}
std::string blackList() { return be16(1) + plainMember(kBlack, "黑客"); }
std::string group(std::uint32_t creator, std::uint32_t id, const std::string& name, std::uint8_t type) {
    return be32(creator) + text("20240101 090000") + be32(id) + text(name) + std::string(1, static_cast<char>(type)) +
           text("desc") + be16(1) + text("公告");
}
std::string groups() { return be16(2) + group(kUserA, 300, "投资交流", 1) + group(1, 301, "系统群", 0); }
std::string offline(std::uint32_t grp, std::uint32_t from, const std::string& msg) {
    return be32(grp) + be32(from) + text("20240102 101010") + text(msg);
}
std::string offlineList() {
    return be16(4) + offline(300, kB, "群里好") + offline(999, kB, "x") + offline(0, kB, "你好") +
           offline(0, kStranger, "y");
}
std::string returnMsg(std::uint16_t code, const std::string& m = {}) { return be16(code) + text(m); }

// The main window's part in the log-on, as the windows will do it: it shows
// the own details, builds the friend and group trees and subscribes them.
struct Window {
    std::vector<std::pair<std::uint32_t, std::int64_t>> seen;
    std::vector<TIMWindowMessage> kept;
    TIMUser* user = nullptr;
    std::unique_ptr<TIMMainDispatcher> dispatcher;
    int count(std::uint32_t m) const {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == m; }));
    }
    const TIMWindowMessage* last(std::uint32_t m) const {
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->Msg == m)
                return &*it;
        return nullptr;
    }
    void handle(TIMWindowMessage& m) {
        seen.emplace_back(m.Msg, m.WParam);
        if (dispatcher && m.Msg != WM_IM_PERSON_CHAT) {
            // The chat lines are kept for the test to look at, then dispatched.
            dispatcher->Handle(m);
        } else if (dispatcher) {
            TIMWindowMessage copy = MakeIMMessage(m.Msg, m.WParam, m.LParam, *m.DataAs<TIMSendMsgInfoRec>());
            dispatcher->Handle(copy);
        }
        if (user && !dispatcher) {
            if (m.Msg == WM_IM_SELFINFO)
                user->DoLogStepEvent(SUpdateSelfInfo, true);
            else if (m.Msg == WM_IM_FRIENDLIST)
                user->FriendManager().SubscribeFriendList();
            else if (m.Msg == WM_IM_GROUPLIST)
                user->GroupManager().SubscribeGroupInfo();
        }
        kept.push_back(std::move(m));
    }
};

struct ChatFormRecord {
    std::vector<TIMWindowMessage> posted;
    std::vector<std::string> pending;
    std::uint32_t chatId = 0;
    int shown = 0;
    int histories = 0;
    TChatWndMode mode = twSingle;
    std::function<void(std::uint32_t)> memberChat;
    std::function<void()> close, flash, clearPop;
};

class RecordingChatForm : public IIMChatForm {
public:
    explicit RecordingChatForm(std::shared_ptr<ChatFormRecord> r) : r_(std::move(r)) {}
    void PostMessage(TIMWindowMessage m) override { r_->posted.push_back(std::move(m)); }
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> m) override { r_->pending.push_back(m->MsgInfo); }
    void DealAllCommonMsg() override {}
    void UpdateChatId(std::uint32_t id) override { r_->chatId = id; }
    void SetIsConnect(bool) override {}
    void ShowFront() override { ++r_->shown; }
    void SetSendEvent(TSendEvent) override {}
    void SetCloseEvent(std::function<void()> e) override { r_->close = std::move(e); }
    void SetMemberChatEvent(std::function<void(std::uint32_t)> e) override { r_->memberChat = std::move(e); }
    void DisplayHistoryMsg() override { ++r_->histories; }
    void SetFlashEvent(std::function<void()> e) override { r_->flash = std::move(e); }
    void SetClearPopEvent(std::function<void()> e) override { r_->clearPop = std::move(e); }

private:
    std::shared_ptr<ChatFormRecord> r_;
};

// The IM core of user A over a loopback server that answers the log-on,
// and a window on the core's target.
struct UserRig {
    imtest::IMFolder folder;
    imtest::IMServer server;
    platform::ManualClock clock{100000};
    ZrPtr<IBaseNimraClient> a;
    Window window;
    std::map<std::uint32_t, std::shared_ptr<ChatFormRecord>> forms;
    std::unique_ptr<TIMUser> user;

    explicit UserRig(const std::string& rights = "F_IM,F_IM_GROUP_QUERY,F_IM_BLACKLIST_MANAGE",
                     TIMUserSettings settings = {}) {
        SetIMClock(&clock);
        server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
            switch (r.commandTag) {
                case kIM + 1500:
                    return NimraReply{2, selfInfo(kUserA, "王明")};
                case kIM + 1504:
                    return NimraReply{2, friendList()};
                case kIM + 1505:
                    return NimraReply{2, states()};
                case kIM + 1510:
                    return NimraReply{2, blackList()};
                case kIM + 1502:
                    return NimraReply{2, groups()};
                case kIM + 1501:
                    return NimraReply{2, be16(0)};
                case kLOG + 1806:
                    return NimraReply{2, be16(0)};
                case kLOG + 1801:
                    return NimraReply{2, offlineList()};
                case kIM + 1513:
                    return NimraReply{2, std::string(1, '\7') + text("客户") + returnMsg(r.body.size() > 20 ? 1 : 0)};
                case kIM + 1506:
                    return NimraReply{2, be32(kStranger) + text("陌生") + text("s@im") + std::string(1, '\1') +
                                             be16(0) + text("") + text("") + text("") + std::string(2, '\0') +
                                             std::string(13 * 2, '\0')};
                default:
                    return std::nullopt;
            }
        });
        a = server.connect("A");
        SetIMBaseNimraClient(a, false);
        SetRightFlag({}, false);
        IMInitPrincipals(true, rights);
        TIMFormManager::Instance().SetChatFormFactory([this](const TIMChatFormInfo& info) {
            auto r = std::make_shared<ChatFormRecord>();
            r->chatId = info.ChatId;
            r->mode = info.ChatMode;
            forms[info.ChatId] = r;
            return std::make_unique<RecordingChatForm>(r);
        });
        user = std::make_unique<TIMUser>(
            MakeTargetSink(IMMainTarget().handle(), [this](TIMWindowMessage& m) { window.handle(m); }), settings);
        window.user = user.get();
    }
    ~UserRig() {
        window.user = nullptr;
        user.reset();
        TIMFormManager::Instance().Clear();
        FreeIMSubscribeManagement();
        FreeIMClient();
        SetIMBaseNimraClient(nullptr, false);
        IMMainTarget().pump();
        FreeIMMainTarget();
        TIMSetOption::FreeIMSetOption();
        SetIMClock(nullptr);
        SetRightFlag({}, false);
        SetIMRightsInitialized(false);
    }
    std::vector<NimraRequest> asked(std::uint32_t command) { return server.requestsOf(command); }
    bool logOn() {
        if (!a || !user->Start())
            return false;
        return pumpUntil(IMMainTarget(), [&] { return window.count(WM_IM_LOGGED_ON) == 1; });
    }
    bool pumpFor(const std::function<bool()>& c) { return pumpUntil(IMMainTarget(), c); }
};

std::string statusBody(const std::string& value) { return be16(1) + be16(1) + text(value); }

}  // namespace usertest

using namespace usertest;

TEST(IMUser, LogOnRunsItsStepsAndPublishesTheFirstStatusOnce) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    EXPECT_EQ(rig.user->CurrentStep(), SLogOn);
    EXPECT_EQ(rig.user->CRMUserId(), kUserA);
    EXPECT_EQ(rig.user->UserState(), STONLINE);
    // The recent contacts, the system messages and the offline messages are
    // asked, and the first status sent: 1651 (1, "1"), 3024 with the state.
    // The status goes after the questions, and each is awaited.
    ASSERT_TRUE(rig.pumpFor([&] {
        return !rig.asked(kLOG + 1801).empty() && !rig.asked(kLOG + 1806).empty() &&
               !rig.asked(kSTATE + 1651).empty() && !rig.asked(kIM + 1501).empty();
    }));
    ASSERT_EQ(rig.asked(kSTATE + 1651).size(), 1u);
    EXPECT_EQ(rig.asked(kSTATE + 1651)[0].body, statusBody("1"));
    EXPECT_EQ(rig.window.count(WM_IM_OWNSTATE), 1);
    EXPECT_EQ(rig.asked(kIM + 1501).size(), 1u);
    EXPECT_TRUE(rig.folder.logHas("启动成功"));
    // A step report after completion changes nothing.
    rig.user->DoLogStepEvent(SUpdateSelfInfo, true);
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(50));
    EXPECT_EQ(rig.window.count(WM_IM_LOGGED_ON), 1);
    EXPECT_EQ(rig.asked(kSTATE + 1651).size(), 1u);

    // Friends: B once (the second team's copy skipped), C, D; B's state; the black list.
    TIMFriendManager& f = rig.user->FriendManager();
    EXPECT_TRUE(rig.folder.logHas("加载好友列表重复:" + std::to_string(kB) + "分组:2"));
    ASSERT_TRUE(f.SearchFriend(kB));
    EXPECT_EQ(f.SearchFriend(kB)->TeamPos(), 0);
    EXPECT_EQ(f.SearchFriend(kB)->PersonStateInfo().Signature, "在线");
    EXPECT_EQ(f.SearchFriend(kD)->TeamPos(), 2);
    EXPECT_FALSE(f.SearchFriend(kBlack));
    ASSERT_TRUE(f.SearchPerson(kBlack));
    EXPECT_EQ(f.SearchPerson(kBlack)->RecMsgSet(), trfNotRec);
    EXPECT_EQ(f.GetFriendIDList(), (std::vector<std::uint32_t>{kB, kC, kD}));
    EXPECT_EQ(rig.window.count(WM_IM_BLACKLIST), 1);
    // Groups: type 0 is a system group, the own group a fixed one made by A.
    TIMGroupManager& g = rig.user->GroupManager();
    ASSERT_TRUE(g.SearchGroup(300) && g.SearchGroup(301));
    EXPECT_EQ(g.SearchGroup(300)->GrpType().GrpClass, GTFIX);
    EXPECT_EQ(g.SearchGroup(300)->GrpInfo().GrpType, 1);
    EXPECT_EQ(g.SearchGroup(301)->GrpType().GrpClass, GTSYS);
    EXPECT_EQ(g.SearchGroup(301)->GrpInfo().GrpType, 0);
    // Subscribed: the friends, the groups and the own user's topic.
    TIMSubscribeManagement* subs = GetIMSubscribeManagement();
    ASSERT_TRUE(subs);
    EXPECT_EQ(subs->CountOf(kB, SUBTYPE_FRD), 1);
    EXPECT_EQ(subs->CountOf(kUserA, SUBTYPE_FRD), 1);
    EXPECT_EQ(subs->CountOf(300, SUBTYPE_GRP), 1);

    // Offline messages: a known group's and a friend's come as 2674 and 2541
    // marked 2057; the unknown group and the stranger are logged and dropped.
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_PERSON_CHAT) == 1; }));
    EXPECT_TRUE(rig.folder.logHas("group not exist!---999"));
    EXPECT_TRUE(rig.folder.logHas("Person not exist!---" + std::to_string(kStranger)));
    const TIMWindowMessage* person = rig.window.last(WM_IM_PERSON_CHAT);
    ASSERT_TRUE(person && person->DataAs<TIMSendMsgInfoRec>());
    EXPECT_EQ(person->WParam, kB);
    EXPECT_EQ(person->DataAs<TIMSendMsgInfoRec>()->MsgInfo, "你好");
    EXPECT_EQ(person->DataAs<TIMSendMsgInfoRec>()->MsgAtraInfo, MARK_OFFLINE);
    EXPECT_EQ(rig.window.count(WM_IM_GROUP_CHAT), 1);
    // The window fetches B's: the cache, empty then, goes; a later batch makes it again.
    TIMChatManager& chats = rig.user->ChatManager();
    EXPECT_EQ(chats.FetchOfflineMsgs(kB).size(), 1u);
    EXPECT_EQ(chats.FetchOfflineMsgs(300).size(), 1u);
    EXPECT_FALSE(chats.HasChatMsgDic());
    chats.ChatMsgDic().AddAPersonMsg(kB, std::make_unique<TIMSendMsgInfoRec>());
    EXPECT_EQ(chats.FetchOfflineMsgs(kB).size(), 1u);

    // LogOut: (1, "5"), 3024 with offline, the work stopped.
    rig.user->LogOut();
    ASSERT_TRUE(rig.pumpFor([&] { return rig.asked(kSTATE + 1651).size() == 2; }));
    EXPECT_EQ(rig.asked(kSTATE + 1651)[1].body, statusBody("5"));
    EXPECT_EQ(TIMSetOption::CreateIMSetOption().GetIntOption("LASTSTATUS"), STONLINE);
    rig.pumpFor([&] { return rig.window.seen.back() == std::make_pair(std::uint32_t{3024}, std::int64_t{5}); });
    EXPECT_EQ(rig.window.seen.back(), std::make_pair(std::uint32_t{3024}, std::int64_t{5}));
}

// The stand-in IM server with two users on loopback: A logs on against its
// lists; B (A's friend 李静) changes its state, signature and portrait as
// its client sends them; A's friend list shows them through the state
// topic's publication, and the store gives them to A's next log-on.
TEST(IMFriends, AFriendsStateChangeReachesTheFriendListThroughTheStandIn) {
    UserRig rig;
    testkit::standin::ImServer standin({kUserA, "wangming", "王明", "standin"}, rig.folder.dir().path() / "im.txt",
                                       &rig.server.server(), rig.folder.dir().path() / "im" / "im.db");
    rig.server.answer([&](const NimraRequest& r) { return standin.answer(r); });
    ASSERT_TRUE(rig.logOn());
    // The main window's routing of the pushes.
    rig.window.dispatcher = std::make_unique<TIMMainDispatcher>(*rig.user);
    TIMFriendManager& f = rig.user->FriendManager();
    ASSERT_TRUE(f.SearchFriend(kB));
    EXPECT_EQ(f.SearchFriend(kB)->State(), STONLINE);  // 李静 is online at first
    ASSERT_TRUE(testkit::waitFor([&] { return rig.server.server().subscriptionsOf(kUserA).size() >= 20; }));

    ZrPtr<IBaseNimraClient> b = rig.server.connect("B");
    ASSERT_TRUE(b);
    platform::MsgTarget bMain;
    TIMClient clientB(b, bMain.handle());
    clientB.SendStatusChange({{1, "2"}, {2, "开会中，稍后回复"}, {3, "7"}});
    const auto journal = [&] {
        std::ifstream in(rig.folder.dir().path() / "im.txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    ASSERT_TRUE(rig.pumpFor([&] { return f.SearchFriend(kB)->State() == STBUSY; })) << journal();
    EXPECT_EQ(f.SearchFriend(kB)->PersonStateInfo().Signature, "开会中，稍后回复");
    EXPECT_EQ(f.SearchFriend(kB)->PersonStateInfo().HeadPicID, 7);
    // Another friend's state stays as it was; B's change is kept.
    EXPECT_EQ(standin.storedState(kB).state, std::optional<std::uint8_t>(2));
    EXPECT_FALSE(standin.storedState(kC).state);
    // A value that is no state is refused and publishes nothing.
    clientB.SendStatusChange({{1, "online"}});
    clientB.SendStatusChange({{1, "1"}});
    ASSERT_TRUE(rig.pumpFor([&] { return f.SearchFriend(kB)->State() == STONLINE; }));
    EXPECT_EQ(standin.storedState(kB).signature, std::optional<std::string>("开会中，稍后回复"));

    // The next log-on's states come from the store.
    clientB.SendStatusChange({{1, "4"}});
    ASSERT_TRUE(testkit::waitFor([&] { return standin.storedState(kB).state == std::optional<std::uint8_t>(4); }));
    NimraRequest ask;
    ask.userId = kUserA;
    ask.commandTag = kIM + 1505;
    const std::optional<NimraReply> states = standin.answer(ask);
    ASSERT_TRUE(states);
    // The first friend's entry follows the count: id, state, portrait, signature.
    EXPECT_EQ(states->body.substr(2, 9), be32(kB) + std::string(1, '\4') + be16(7) + be16(24));
    const std::string lines = journal();
    EXPECT_NE(lines.find("1651 " + std::to_string(kB) + " types=1,2,3\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("1651 " + std::to_string(kB) + " types=\n"), std::string::npos) << lines;
}

TEST(IMUser, TheRightsLeaveStepsOut) {
    struct Case {
        std::string rights;
        bool groups, black;
    };
    for (const Case& c : {Case{"F_IM,F_IM_BLACKLIST_MANAGE", false, true}, Case{"F_IM,F_IM_GROUP_QUERY", true, false},
                          Case{"F_IM", false, false}}) {
        UserRig rig(c.rights);
        ASSERT_TRUE(rig.logOn()) << c.rights;
        EXPECT_EQ(rig.asked(kIM + 1502).size(), c.groups ? 1u : 0u) << c.rights;
        EXPECT_EQ(rig.asked(kIM + 1510).size(), c.black ? 1u : 0u) << c.rights;
    }
}

TEST(IMUser, TheFirstStatusFollowsTheLastOneWhenAsked) {
    struct Case {
        bool cur;
        int last;
        std::string sent;
    };
    for (const Case& c : {Case{true, 5, "1"}, Case{true, 6, "6"}, Case{true, 2, "2"}, Case{false, 6, "1"}}) {
        UserRig rig;
        TIMSetOption::CreateIMSetOption().SetBooleanOption("CurStatus", c.cur);
        TIMSetOption::CreateIMSetOption().SetIntOption("LASTSTATUS", c.last);
        ASSERT_TRUE(rig.logOn());
        ASSERT_TRUE(rig.pumpFor([&] { return !rig.asked(kSTATE + 1651).empty(); }));
        EXPECT_EQ(rig.asked(kSTATE + 1651)[0].body, statusBody(c.sent)) << c.cur << " " << c.last;
    }
}

TEST(IMUser, DisagreeingOwnStatePushesRepublishSixTimesAWindow) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TSubPersonStateValue pushed;
    pushed.IsUserStateChange = true;
    pushed.UserState = STBUSY;
    for (int i = 0; i < 7; ++i)
        rig.user->CheckUserState(pushed);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.asked(kSTATE + 1651).size() == 7; }));
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(100));
    EXPECT_EQ(rig.asked(kSTATE + 1651).size(), 7u);  // the first status and six
    EXPECT_EQ(rig.folder.logCount("发布状态值超出最大频率"), 1);
    // A push that agrees changes nothing; a new window allows again.
    pushed.UserState = STONLINE;
    rig.user->CheckUserState(pushed);
    EXPECT_TRUE(rig.folder.logHas("用户状态同步!"));
    rig.clock.advance(30001);
    pushed.UserState = STBUSY;
    rig.user->CheckUserState(pushed);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.asked(kSTATE + 1651).size() == 8; }));
}

TEST(IMFriends, RequestsTeamsAndTheBlackList) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMFriendManager& f = rig.user->FriendManager();
    // A black-listed user cannot be added: "分组不存在".
    f.AddAFriend(kBlack, 0);
    EXPECT_TRUE(rig.folder.logHas("分组不存在0"));
    // A black-list reply for a list already there adds nothing.
    const std::size_t members = f.SearchATeam(kBlackTeam)->UserList().size();
    f.GetBlackList(false);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.folder.logCount("查询黑名单列表返回处理(1510)") == 2; }));
    EXPECT_EQ(f.SearchATeam(kBlackTeam)->UserList().size(), members);
    // A refused team (the stand-in refuses long names) posts 2537 with 1 and makes none.
    f.AddATeam("客户");
    f.AddATeam("一个很长的分组名字");
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_TEAM_CREATED) == 2; }));
    EXPECT_TRUE(f.SearchATeam(7));
    const TIMWindowMessage* refused = rig.window.last(WM_IM_TEAM_CREATED);
    EXPECT_EQ(refused->LParam, 1);
    // B's friend request reaches A as a pop-up and a system message.
    rig.server.server().sendTo(kUserA, kNIMRA + 1532, 1, 0,
                               be32(77) + text("20240102 101010") + be32(kB) + text("B") + text("b@im") + text("你好"));
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_SYSMSG) == 1; }));
    const TIMWindowMessage* pop = rig.window.last(WM_IM_POPUP);
    ASSERT_TRUE(pop && pop->DataAs<TSysRiserStruct>());
    EXPECT_EQ(pop->DataAs<TSysRiserStruct>()->Text, "B请求加你为好友");
    EXPECT_EQ(pop->LParam, 3);
    EXPECT_EQ(rig.window.last(WM_IM_SYSMSG)->WParam, SYS_ADDFRIEND_ASK);
    // An id change swaps two friends' ids.
    f.CheckIdChange(kC, kD);
    EXPECT_EQ(f.SearchFriend(kC)->TeamPos(), 2);
    EXPECT_EQ(f.SearchFriend(kD)->TeamPos(), 0);
}

TEST(IMGroups, RolesAndPushedActions) {
    struct Rule {
        TGroupMemberType own, other;
        bool remove;
    };
    for (const Rule& r :
         {Rule{gmAdmin, gmNormal, true}, Rule{gmAdmin, gmAdmin, false}, Rule{gmChair, gmAdmin, true},
          Rule{gmChair, gmChair, false}, Rule{gmNormal, gmNormal, false}, Rule{gmNormal, gmAdmin, false}})
        EXPECT_EQ(TIMGroup::CanRemoveAMember(r.own, r.other), r.remove) << r.own << " " << r.other;
    EXPECT_TRUE(TIMGroup::CanAddAdmin(gmChair, gmNormal));
    EXPECT_FALSE(TIMGroup::CanAddAdmin(gmAdmin, gmNormal));
    EXPECT_TRUE(TIMGroup::CanModifyGroupInfo(gmAdmin));
    EXPECT_FALSE(TIMGroup::CanModifyGroupInfo(gmNormal));
    // In a temporary group everybody counts as a normal member.
    TGrpDetailInfo info;
    info.GrpID = 900;
    TIMGroup temp(info, GTTEMP, true);
    TGrpMemberItemList members{900, {}};
    members.MemberList.push_back({});
    members.MemberList.back().CRMUserID = kB;
    members.MemberList.back().MemberType = 0;
    temp.InitMembers(members);
    EXPECT_EQ(temp.GetAMemberType(kB), gmNormal);
    EXPECT_EQ(temp.GetAMemberType(kC), gmNone);

    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    // The offline batch's group line comes first, so the counts below are the pushes'.
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_GROUP_CHAT) == 1; }));
    TIMGroupManager& g = rig.user->GroupManager();
    // Removing the creator or oneself sends nothing.
    EXPECT_FALSE(g.FireAMember(300, kUserA));
    EXPECT_FALSE(g.FireAMember(301, 1));
    EXPECT_TRUE(g.FireAMember(300, kB));
    ASSERT_TRUE(rig.pumpFor([&] { return rig.asked(kIM + 1539).size() == 1; }));
    // Action 4 on oneself: the group is gone (2039); on another: the notice.
    g.DoGroupAction(300, kUserA, "4");
    g.DoGroupAction(300, kB, "4");
    g.DoGroupAction(300, kB, "x4");
    g.DoGroupAction(300, kUserA, "1");
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_GROUP_CHAT) >= 2; }));
    EXPECT_EQ(rig.window.count(WM_IM_GROUP_GONE), 1);
    EXPECT_TRUE(rig.folder.logHas("订阅群动作转化失败"));
    const TIMWindowMessage* notice = rig.window.last(WM_IM_GROUP_CHAT);
    ASSERT_TRUE(notice->DataAs<TIMSendMsgInfoRec>());
    EXPECT_EQ(notice->DataAs<TIMSendMsgInfoRec>()->MsgAtraInfo, MARK_REMOVED);
    // One's own chat push and pushes for unknown groups are ignored.
    const int before = rig.window.count(WM_IM_GROUP_CHAT);
    g.DoGroupChat(300, kUserA, "mine");
    g.DoGroupChat(12345, kB, "unknown");
    g.DoGroupAction(12345, kB, "1");
    g.DoGroupChat(300, kB, "theirs");
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_GROUP_CHAT) == before + 1; }));
    EXPECT_EQ(rig.window.last(WM_IM_GROUP_CHAT)->DataAs<TIMSendMsgInfoRec>()->MsgInfo, "theirs");
}

TEST(IMGroups, MembersSubscribedRemovedAndAskedFromTheServer) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMGroupManager& g = rig.user->GroupManager();
    TIMGroup* grp = g.SearchGroup(300);
    ASSERT_TRUE(grp);
    TGrpMemberItemList members{300, {}};
    for (std::uint32_t id : {kB, kStranger}) {
        members.MemberList.push_back({});
        members.MemberList.back().CRMUserID = id;
    }
    grp->InitMembers(members);
    TIMSubscribeManagement* subs = GetIMSubscribeManagement();
    ASSERT_TRUE(subs);
    // Subscribing twice counts once; B, also a friend, keeps the friend's count.
    grp->SubcribeMembers();
    grp->SubcribeMembers();
    EXPECT_TRUE(grp->IsMemberSub());
    EXPECT_EQ(subs->CountOf(kStranger, SUBTYPE_FRD), 1);
    EXPECT_EQ(subs->CountOf(kB, SUBTYPE_FRD), 2);
    grp->UnSubcribeMembers();
    EXPECT_FALSE(grp->IsMemberSub());
    EXPECT_EQ(subs->CountOf(kStranger, SUBTYPE_FRD), 0);
    EXPECT_EQ(subs->CountOf(kB, SUBTYPE_FRD), 1);
    // Deleting a member drops its state topic; an unknown id changes nothing.
    grp->SubcribeMembers();
    std::unique_ptr<TIMGroupMember> gone = grp->DelGrpMember(kStranger);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->PersonBaseInfo().CRMUserID, kStranger);
    EXPECT_FALSE(grp->SearchGroupMember(kStranger));
    EXPECT_EQ(subs->CountOf(kStranger, SUBTYPE_FRD), 0);
    EXPECT_FALSE(grp->DelGrpMember(kStranger));
    EXPECT_FALSE(grp->RemoveMember(12345));
    EXPECT_EQ(grp->GetGrpMemberIDList(), (std::vector<std::uint32_t>{kB}));

    // A member's details from the server reach the group's event.
    std::vector<std::string> names;
    grp->SetFearchMemberEvent([&](const TFRDDetail& d) { names.push_back(d.IMUserName); });
    grp->FearchMemberInfoFromServer(kStranger);
    ASSERT_TRUE(rig.pumpFor([&] { return names.size() == 1; }));
    EXPECT_EQ(names[0], "陌生");
    EXPECT_TRUE(rig.folder.logHas("群列表查询成员信息返回"));
    // A group freed before the answer comes is not reached.
    grp->FearchMemberInfoFromServer(kStranger);
    g.RemoveAGroup(300).reset();
    ASSERT_TRUE(rig.pumpFor([&] { return rig.asked(kIM + 1506).size() == 2; }));
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(100));
    EXPECT_EQ(names.size(), 1u);
}

TEST(IMChats, StrangersMembersHistoryAndTheTrayTip) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMChatManager& chats = rig.user->ChatManager();
    TIMGroup* grp = rig.user->GroupManager().SearchGroup(300);
    ASSERT_TRUE(grp);
    constexpr std::uint32_t kMember = 777;
    TGrpMemberItemList members{300, {}};
    members.MemberList.push_back({});
    members.MemberList.back().CRMUserID = kMember;
    members.MemberList.back().IMUserName = "群友";
    grp->InitMembers(members);

    // A stranger's details are asked and reach the main window as 2049; a
    // group member's state is subscribed instead.
    chats.DoCommonPersonChat(kStranger);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_STRANGER_DETAIL) == 1; }));
    EXPECT_EQ(rig.window.last(WM_IM_STRANGER_DETAIL)->DataAs<TFRDDetail>()->IMUserName, "陌生");
    EXPECT_TRUE(rig.folder.logHas("查询陌生人详细信息返回(1506)"));
    chats.DoCommonPersonChat(kMember);
    EXPECT_TRUE(chats.SearchAChat(kMember));
    EXPECT_EQ(GetIMSubscribeManagement()->CountOf(kMember, SUBTYPE_FRD), 1);
    EXPECT_EQ(rig.asked(kIM + 1506).size(), 1u);

    // A group window's member chat goes to the main window as 2050.
    ASSERT_TRUE(chats.CreateChatForm(ctGroup, 300));
    ASSERT_TRUE(rig.forms[300]->memberChat);
    rig.forms[300]->memberChat(kMember);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_MEMBER_CHAT) == 1; }));
    EXPECT_EQ(rig.window.last(WM_IM_MEMBER_CHAT)->WParam, kMember);
    EXPECT_FALSE(rig.forms[kMember]->memberChat);

    // History opens the chat and shows it.
    chats.LookHistory(ctPerson, kB);
    ASSERT_TRUE(rig.forms.count(kB));
    EXPECT_EQ(rig.forms[kB]->histories, 1);

    // The tray tip follows the newest queued chat.
    struct Tip {
        std::uint32_t id;
        TIMChatType type;
        std::optional<std::string> name;
    };
    EXPECT_FALSE(chats.GetLastChatIcon());
    for (const Tip& t : {Tip{kB, ctPerson, "李静"}, Tip{4242, ctPerson, std::nullopt}, Tip{kMember, ctNone, "群友"},
                         Tip{4242, ctNone, "iZelm"}, Tip{300, ctGroup, "投资交流"}, Tip{999, ctGroup, std::nullopt}}) {
        chats.AddAFlashTrayChat(t.id, t.type);
        const std::optional<TIMTrayTip> tip = chats.GetLastChatIcon();
        EXPECT_EQ(tip ? std::optional<std::string>(tip->Name) : std::nullopt, t.name) << t.id;
    }
}

// Where the windows show, as the manager drives it: what was shown, flashed,
// closed and re-keyed, and what a flash answers.
struct DisplayerRecord {
    std::vector<std::uint32_t> shown;
    std::vector<std::unique_ptr<IIMChatForm>> closed;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> idChanges;
    TIMFlashResult flash;
    std::uint32_t front = 0;
    int flashes = 0;
};

class RecordingDisplayer : public IIMChatDisplayManager {
public:
    explicit RecordingDisplayer(DisplayerRecord& r) : r_(r) {}
    void ShowFront(IIMChatForm& f) override {
        f.ShowFront();
        r_.shown.push_back(r_.front = idOf(f));
    }
    TIMFlashResult FlashInBar(IIMChatForm&) override { return ++r_.flashes, r_.flash; }
    void Close(std::unique_ptr<IIMChatForm> f) override { r_.closed.push_back(std::move(f)); }
    void ChangeCaption(IIMChatForm&) override {}
    std::uint32_t GetFrontChatId() const override { return r_.front; }
    void CheckIdChange(std::uint32_t a, std::uint32_t b) override { r_.idChanges.emplace_back(a, b); }
    TChatWndMode ChatMode() const override { return twInplace; }

private:
    std::uint32_t idOf(IIMChatForm& f) {
        for (std::uint32_t id : {kB, kC, kD})
            if (FindChatForm && FindChatForm(id) == &f)
                return id;
        return 0;
    }
    DisplayerRecord& r_;
};

TEST(IMChats, InPlaceTheDisplayerShowsFlashesTheTrayAndTakesTheClosedWindow) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMChatManager& chats = rig.user->ChatManager();
    EXPECT_EQ(chats.ChatMode(), twSingle);
    DisplayerRecord d;
    chats.AssociateDiplay(std::make_unique<RecordingDisplayer>(d));
    EXPECT_EQ(chats.ChatMode(), twInplace);
    // The windows are made for the displayer's mode and shown through it.
    ASSERT_TRUE(chats.CreateChatForm(ctPerson, kB));
    ASSERT_TRUE(chats.CreateChatForm(ctPerson, kC));
    EXPECT_EQ(rig.forms[kB]->mode, twInplace);
    EXPECT_EQ(d.shown, (std::vector<std::uint32_t>{kB, kC}));
    chats.CreateChatForm(ctPerson, kB);
    EXPECT_EQ(d.shown.back(), kB);

    // A chat behind another tab flashes its tab: the tray keeps a notice of it.
    const std::size_t queued = rig.user->MsgManager().ChatCount();
    d.flash = {true, false};
    rig.forms[kC]->flash();
    EXPECT_EQ(rig.user->MsgManager().ChatCount(), queued + 1);
    EXPECT_EQ(rig.user->MsgManager().GetRecentChatMsg()->ChatId, kC);
    EXPECT_EQ(rig.user->MsgManager().GetRecentChatMsg()->Msg->MsgAtraInfo, MARK_TRAYFLASH);
    // The front chat's flash goes to the main window (2074: chat id, type).
    d.flash = {false, true};
    rig.forms[kB]->flash();
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_FRONT_CHAT_MSG) == 1; }));
    EXPECT_EQ(rig.window.last(WM_IM_FRONT_CHAT_MSG)->WParam, kB);
    EXPECT_EQ(rig.window.last(WM_IM_FRONT_CHAT_MSG)->LParam, ctPerson);
    EXPECT_EQ(rig.user->MsgManager().ChatCount(), queued + 1);

    // The front chat's tray notices go (2075), and its page's (2073).
    d.front = kC;
    const int trays = rig.window.count(WM_IM_TRAY);
    chats.ClearFrontPopTrayMsg();
    EXPECT_EQ(rig.user->MsgManager().ChatCount(), queued);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_TRAY) == trays + 1; }));
    chats.AddAFlashTrayChat(kB, ctPerson);
    rig.forms[kB]->clearPop();
    EXPECT_EQ(rig.user->MsgManager().ChatCount(), queued);

    // An id change reaches the pages in any case; the windows swap.
    chats.CheckIdChange(kB, kC);
    chats.CheckIdChange(4242, 4343);
    EXPECT_EQ(d.idChanges, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{kB, kC}, {4242, 4343}}));
    EXPECT_EQ(rig.forms[kB]->chatId, kC);
    // The closed window goes to the displayer, found by itself under its new id.
    rig.forms[kB]->close();
    ASSERT_EQ(d.closed.size(), 1u);
    EXPECT_FALSE(chats.SearchAChat(kC));
    EXPECT_TRUE(chats.SearchAChat(kB));
    // Freed before the manager: the displayer goes after the windows.
    d.closed.clear();
}

TEST(IMRecentAndQueues, ThirtyRecentAndCappedQueuesOldestFirst) {
    UserRig rig;
    TIMRecentManager& recent = rig.user->RecentManager();
    for (std::uint32_t i = 0; i < 31; ++i) {
        TIMFriendMember p(30000 + i, ptFrd);
        p.PersonBaseInfo().CRMUserID = 30000 + i;
        recent.AddRecent(&p);
    }
    EXPECT_EQ(recent.RecentList().size(), 30u);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_RECENT_DROPPED) == 1; }));
    const auto dropped = std::find_if(rig.window.seen.begin(), rig.window.seen.end(),
                                      [](const auto& s) { return s.first == WM_IM_RECENT_DROPPED; });
    EXPECT_EQ(dropped->second, 1);  // the first one's weight
    for (const auto& m : recent.RecentList())
        EXPECT_NE(m->PersonBaseInfo().CRMUserID, 30000u);
    // Chatting again moves one to the top, with lParam 1.
    TIMFriendMember again(30005, ptFrd);
    again.PersonBaseInfo().CRMUserID = 30005;
    recent.AddRecent(&again);
    EXPECT_EQ(recent.RecentList().size(), 30u);
    const auto top = std::max_element(recent.RecentList().begin(), recent.RecentList().end(),
                                      [](const auto& x, const auto& y) { return x->Wage() < y->Wage(); });
    EXPECT_EQ((*top)->PersonBaseInfo().CRMUserID, 30005u);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.kept.back().Msg == WM_IM_RECENT_ADDED; }));
    EXPECT_EQ(rig.window.kept.back().LParam, 1);

    // The chat queue: oldest first; past the cap the oldest goes.
    TIMQueueSettings small;
    small.MaxChatMsgsPerChat = 3;
    small.MaxSysMsgs = 2;
    TIMMessageManager q({}, small);
    for (const char* m : {"1", "2", "3", "4"}) {
        auto rec = std::make_unique<TIMSendMsgInfoRec>();
        rec->MsgInfo = m;
        q.StoreAChatMsg({kB, std::move(rec), ctPerson});
        q.StoreAChatMsg({kC, std::make_unique<TIMSendMsgInfoRec>(), ctPerson});
    }
    std::vector<std::string> out;
    int pos = -1;
    while (auto e = q.AttainAChatMsg(kB, pos))
        out.push_back(e->Msg->MsgInfo);
    EXPECT_EQ(out, (std::vector<std::string>{"2", "3", "4"}));
    for (std::uint32_t tag : {1u, 2u, 3u})
        q.StoreASysMsg({tag, nullptr});
    EXPECT_EQ(q.SysCount(), 2u);
    EXPECT_EQ(q.AttainASysMsg()->Tag, 3u);
    EXPECT_TRUE(rig.folder.logHas("聊天消息超出上限,丢弃最早一条:" + std::to_string(kB)));
}

TEST(IMChats, RoutingToWindowsAndTheTray) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMChatManager& chats = rig.user->ChatManager();
    auto msg = [](const std::string& text, std::uint16_t setting = 0) {
        auto m = std::make_unique<TIMSendMsgInfoRec>();
        m->MsgInfo = text;
        m->MsgSetInfo = setting;
        return m;
    };
    // A closed chat with "AutoMsg" off: queued, the tray told.
    TIMSetOption::CreateIMSetOption().SetBooleanOption("AutoMsg", false);
    chats.DispatchChat(kB, msg("one"), ctPerson);
    EXPECT_TRUE(chats.IsHasMessageInTray());
    EXPECT_FALSE(chats.SearchAChat(kB));
    // No notice or not received: a closed chat drops them.
    chats.DispatchChat(kC, msg("quiet", trfNoHint), ctPerson);
    chats.DispatchChat(kC, msg("refused", trfNotRec), ctPerson);
    EXPECT_EQ(rig.user->MsgManager().ChatCount(), 1u);
    // Opening B's chat shows what was queued.
    ASSERT_TRUE(chats.CreateChatForm(ctPerson, kB));
    EXPECT_EQ(rig.forms[kB]->pending, std::vector<std::string>{"one"});
    EXPECT_FALSE(chats.IsHasMessageInTray());
    // An open chat gets 2035; a do-not-receive message not even then.
    chats.DispatchChat(kB, msg("two"), ctPerson);
    chats.DispatchChat(kB, msg("no", trfNotRec), ctPerson);
    ASSERT_EQ(rig.forms[kB]->posted.size(), 1u);
    EXPECT_EQ(rig.forms[kB]->posted[0].Msg, WM_IM_CHAT_SHOW);
    EXPECT_EQ(rig.forms[kB]->posted[0].DataAs<TIMSendMsgInfoRec>()->MsgInfo, "two");
    // "AutoMsg" on: the message opens its chat.
    TIMSetOption::CreateIMSetOption().SetBooleanOption("AutoMsg", true);
    chats.DispatchChat(kD, msg("auto"), ctPerson);
    ASSERT_TRUE(chats.SearchAChat(kD));
    EXPECT_EQ(rig.forms[kD]->pending, std::vector<std::string>{"auto"});
    // A group message before the member list stays pending in the window.
    ASSERT_TRUE(chats.CreateChatForm(ctGroup, 300));
    chats.DispatchChat(300, msg("early"), ctGroup);
    EXPECT_EQ(rig.forms[300]->pending, std::vector<std::string>{"early"});
    // An id change swaps the two open windows.
    chats.CheckIdChange(kB, kD);
    EXPECT_EQ(rig.forms[kB]->chatId, kD);
    EXPECT_EQ(rig.forms[kD]->chatId, kB);
    // A history reply for a closed window is logged.
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kLOG + 1804)
            return NimraReply{2, be32(55) + be16(0)};
        return std::nullopt;
    });
    chats.QueryHistory(55, 0, "20240101 000000", "20240101 235959");
    ASSERT_TRUE(rig.pumpFor([&] { return rig.folder.logHas("找不到已经打开的聊天窗体，ID：55"); }));
}

TEST(IMChats, APeersMessageArrivesAndSendingGoesOut) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMSetOption::CreateIMSetOption().SetBooleanOption("AutoResponse", true);
    TIMChatManager& chats = rig.user->ChatManager();
    // B's line, relayed by the server: 2541 with our stamp, then 2044 to answer;
    // an automatic answer (tag 1) is never answered.
    testkit::NimraHeader from;
    from.mode = 2;
    from.sourceUser = kB;
    rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("20000101 000000") + text("在吗") + be32(0), from);
    rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("20000101 000000") + text("自动") + be32(1), from);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_PERSON_CHAT) == 3; }));  // one offline, two now
    EXPECT_EQ(rig.window.count(WM_IM_AUTOANSWER), 1);
    const TIMWindowMessage* got = rig.window.last(WM_IM_PERSON_CHAT);
    EXPECT_EQ(got->WParam, kB);
    EXPECT_NE(got->DataAs<TIMSendMsgInfoRec>()->MsgSendTime, "20000101 000000");
    // Sending: the log copy (1800) and the line (1517) to the receiver.
    chats.SendPersonMsgEvent(kStranger, "20240102 101010", "<DIV>hi</DIV>", 0);
    ASSERT_TRUE(rig.pumpFor([&] { return !rig.asked(kNIMRA + 1517).empty() && !rig.asked(kLOG + 1800).empty(); }));
    EXPECT_EQ(rig.asked(kNIMRA + 1517)[0].destUserId, kStranger);
    // Disconnected: nothing is sent.
    chats.SetIsConnect(false);
    chats.SendPersonMsgEvent(kStranger, "20240102 101011", "x", 0);
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(100));
    EXPECT_EQ(rig.asked(kNIMRA + 1517).size(), 1u);
    EXPECT_TRUE(rig.folder.logHas("提示: 与服务器断开连接。"));
}

TEST(IMMainDispatch, AwayTheUserAnswersByItselfAndOfflineLinesWaitInTheTray) {
    UserRig rig;
    rig.window.dispatcher = std::make_unique<TIMMainDispatcher>(*rig.user);
    TIMSetOption::CreateIMSetOption().SetBooleanOption("AutoMsg", false);
    TIMSetOption::CreateIMSetOption().SetBooleanOption("AutoResponse", true);
    ASSERT_TRUE(rig.a && rig.user->Start());
    // The window's part of the log-on that the dispatcher leaves to it.
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_FRIENDLIST) == 1; }));
    rig.user->FriendManager().SubscribeFriendList();
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_GROUPLIST) == 1; }));
    rig.user->GroupManager().SubscribeGroupInfo();
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_LOGGED_ON) == 1; }));
    // B's offline line and the group's came marked 2057 and wait in the tray queue.
    ASSERT_TRUE(rig.pumpFor([&] { return rig.user->MsgManager().ChatCount() == 2; }));
    int pos = -1;
    std::optional<TIMChatQueueEntry> offline = rig.user->MsgManager().AttainAChatMsg(kB, pos);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->Msg->MsgAtraInfo, MARK_OFFLINE);
    EXPECT_EQ(offline->Msg->MsgInfo, "你好");

    rig.user->BroadcastState(stState, {STAWAY, {}, 0});
    testkit::NimraHeader from;
    from.mode = 2;
    from.sourceUser = kB;
    rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("t") + text("在吗") + be32(0), from);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.asked(kNIMRA + 1517).size() == 1; }));
    const NimraRequest answer = rig.asked(kNIMRA + 1517)[0];
    EXPECT_EQ(answer.destUserId, kB);
    EXPECT_NE(answer.body.find("你好，我暂时不在，请留言[自动回复]"), std::string::npos);
    EXPECT_NE(answer.body.find("#02D1EF"), std::string::npos);
    EXPECT_EQ(answer.body.substr(answer.body.size() - 4), be32(1));
    // B's automatic answer back (tag 1) is not answered; online, nothing is.
    rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("t") + text("auto") + be32(1), from);
    rig.user->BroadcastState(stState, {STONLINE, {}, 0});
    rig.server.server().sendTo(kUserA, kNIMRA + 1517, 1, 0, text("t") + text("again") + be32(0), from);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.user->MsgManager().ChatCount() == 4; }));
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(100));
    EXPECT_EQ(rig.asked(kNIMRA + 1517).size(), 1u);
}

TEST(IMGroups, CreatedJoinedAndLeftGroups) {
    UserRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMGroupManager& g = rig.user->GroupManager();
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1525)  // the group as created, code 0
            return NimraReply{2, be32(400) + text("新群") + text("d") + be16(2) + text("b") + be16(0) + text("")};
        if (r.commandTag == kIM + 1519)
            return NimraReply{2, be32(401) + text("加入的群") + be32(kB) + text("李静") + text("b@im") + be32(1) +
                                     text("20240101 000000") + text("d") + be16(5) + text("b") + std::string(1, '\1')};
        if (r.commandTag == kSTATE + 1656)
            return NimraReply{2, usertest::returnMsg(0, "ok")};
        return std::nullopt;
    });
    // Created by the user: a fixed group with the user as its creator.
    TCreateGrpInfo create;
    create.GrpName = "新群";
    g.SendFixGrpRequest(create);
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(2549) == 1; }));
    ASSERT_TRUE(g.SearchGroup(400));
    EXPECT_TRUE(g.SearchGroup(400)->GrpType().IsCreater);
    EXPECT_EQ(g.SearchGroup(400)->GrpInfo().CreateUser, kUserA);
    EXPECT_EQ(rig.window.count(WM_IM_GROUPNODE), 1);
    // A join agreed by B: the group joins, its details are asked and shown.
    rig.server.server().sendTo(kUserA, kNIMRA + 1526, 1, 0,
                               be32(9) + text("t") + be32(kB) + text("李静") + text("b@im") + std::string(1, '\0') +
                                   be32(401) + text("加入的群") + text("欢迎"));
    ASSERT_TRUE(rig.pumpFor([&] { return rig.window.count(WM_IM_GROUPNODE) == 2; }));
    ASSERT_TRUE(g.SearchGroup(401));
    EXPECT_FALSE(g.SearchGroup(401)->GrpType().IsCreater);
    EXPECT_EQ(g.SearchGroup(401)->GrpInfo().HeadPicID, 5);
    EXPECT_EQ(rig.window.last(WM_IM_POPUP)->DataAs<TSysRiserStruct>()->Text, "李静同意了你加入群-加入的群");
    // Leaving: 1656 with the group's type, and the group is gone.
    g.ExitAGrp(401);
    EXPECT_FALSE(g.SearchGroup(401));
    ASSERT_TRUE(rig.pumpFor([&] { return rig.folder.logHas("退出群返回处理(1656)ok"); }));
    EXPECT_EQ(rig.asked(kSTATE + 1656)[0].body, be32(401) + std::string(1, '\1'));
}

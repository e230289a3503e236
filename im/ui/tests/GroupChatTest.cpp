// The group chat windows over a user logged on through the stand-in IM
// server (the real messaging client and IM core), offscreen: what unknown
// senders said held until their name is known, a join notice waiting for
// the member's details, the exit or dismiss button, leaving, a temporary
// chat's tools and texts, the side pane's widths, the group's portrait and
// bulletin, pictures refused, a second real client's line and the stand-in
// members' posts reaching the window, and notices before the group is known.
#include <QImage>
#include <QKeyEvent>

#include <filesystem>

#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/uIMChatListFrame.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMGroupChat.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMInvit.h"
#include "im/user/uIMMainDispatch.h"
#include "testkit/standin/ImServerGroupScenario.h"

using namespace dialogstest;
using imtest::kSTATE;

namespace {

constexpr std::uint32_t kGroup = 300001;  // the user chairs it
constexpr std::uint32_t kOther = 300002;  // 李静's; the user a member
constexpr std::uint32_t kLiJing = kUserA + 1;
constexpr std::uint8_t kTopicKind = 3;

// A logged-on user whose main window routes as the IM main window does:
// group notices back to the chat windows, and what the windows tell it kept.
struct GroupRig {
    DialogRig rig;
    platform::ManualClock clock{1'000'000};
    std::unique_ptr<TIMMainDispatcher> dispatcher;
    std::vector<std::pair<std::uint32_t, std::int64_t>> told;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool ok = false;

    GroupRig() {
        rig.scenarioClock = &clock;
        // Logged on, with every topic of the log-on installed on the server
        // (the client subscribes on a thread of its own).
        ok = rig.logOn() && pump([&] {
                 return rig.server->server().subscriptionsOf(kUserA).size() == GetIMSubscribeManagement()->TopicCount();
             });
        if (!ok)
            return;
        dispatcher = std::make_unique<TIMMainDispatcher>(*rig.user);
        rig.onMessage = [this, a = alive](TIMWindowMessage& m) {
            if (*a)
                dispatcher->Handle(m);
        };
        RegisterGroupChatForms(MakeTargetSink(IMMainTarget().handle(), [this, a = alive](TIMWindowMessage& m) {
            if (!*a)
                return;
            told.emplace_back(m.Msg, m.WParam);
            dispatcher->Handle(m);
        }));
    }
    ~GroupRig() {
        *alive = false;
        rig.onMessage = nullptr;
    }
    TfrmIMFixGroupChat* open(std::uint32_t AId, TIMChatType AType = ctGroup) {
        return ChatWindowOf<TfrmIMFixGroupChat>(rig.user->ChatManager().CreateChatForm(AType, AId));
    }
    // A push on a group's topic, as the IM service sends it.
    void publish(std::uint32_t AGroup, std::vector<std::pair<std::uint16_t, std::vector<std::string>>> AItems) {
        AItems.insert(AItems.begin(), {kSubGroupId, {std::to_string(AGroup)}});
        rig.server->server().publishToSubscribers(kTopicKind, {{kSubGroupId, {std::to_string(AGroup)}}},
                                                  testkit::NimraServer::publishRecord(AItems));
    }
    void say(std::uint32_t AGroup, std::uint32_t AFrom, const std::string& AText) {
        publish(AGroup, {{kSubUserId, {std::to_string(AFrom)}}, {kSubGroupChat, {AText}}});
    }
    void act(std::uint32_t AGroup, std::uint32_t AUser, const std::string& ACode) {
        publish(AGroup, {{kSubUserId, {std::to_string(AUser)}}, {kSubGroupAction, {ACode}}});
    }
    bool pump(const std::function<bool()>& c, std::chrono::milliseconds t = std::chrono::seconds(10)) {
        return rig.pump(c, t);
    }
    bool membersIn(TfrmIMFixGroupChat* w, std::size_t n) {
        return pump([&] { return w->MemberListFrame() && w->MemberListFrame()->NodeCount() == n; });
    }
    // The group's chat window opened, once its AMembers members are listed.
    ::testing::AssertionResult openWithMembers(std::uint32_t AGroup, std::size_t AMembers, TfrmIMFixGroupChat*& w) {
        w = open(AGroup);
        if (!w)
            return ::testing::AssertionFailure() << "no chat window for group " << AGroup;
        if (!membersIn(w, AMembers))
            return ::testing::AssertionFailure() << "group " << AGroup << " never listed " << AMembers << " members";
        return ::testing::AssertionSuccess();
    }
    // How often the windows told the main window AMsg about AId.
    std::ptrdiff_t toldCount(std::uint32_t AMsg, std::int64_t AId) const {
        return std::count(told.begin(), told.end(), std::pair<std::uint32_t, std::int64_t>{AMsg, AId});
    }
    std::size_t sent(std::uint32_t ACommand) { return rig.server->requestsOf(ACommand).size(); }
};

std::string body(TfrmIMFixGroupChat* w) { return w->HtmlSender().BodyHtml(); }
bool shows(TfrmIMFixGroupChat* w, const std::string& t) { return body(w).find(t) != std::string::npos; }

std::vector<std::string> headerHints(TfrmIMFixGroupChat* w) {
    std::vector<std::string> out;
    for (int i = 0; i < w->Header().ToolStrip().ButtonCount(); ++i)
        out.push_back(w->Header().ToolStrip().Button(i).Info.Hint);
    return out;
}

std::vector<std::string> stripHints(TfrmIMFixGroupChat* w) {
    std::vector<std::string> out;
    for (int i = 0; i < w->ToolStrip().ButtonCount(); ++i)
        out.push_back(w->ToolStrip().Button(i).Info.Hint);
    return out;
}

int stripIndex(TfrmIMFixGroupChat* w, const std::string& AHint) {
    const std::vector<std::string> hints = stripHints(w);
    return int(std::find(hints.begin(), hints.end(), AHint) - hints.begin());
}

// The confirmation dialog answered in the user's place; the questions kept.
struct Answer {
    decltype(TIMDialogService::Confirm) before = TIMDialogService::Instance().Confirm;
    std::vector<std::string> asked;
    explicit Answer(bool AYes) {
        TIMDialogService::Instance().Confirm = [this, AYes](const std::string& q) {
            asked.push_back(q);
            return AYes;
        };
    }
    ~Answer() { TIMDialogService::Instance().Confirm = before; }
};

}  // namespace

TEST(IMGroupChat, AnUnknownSendersLinesWaitUntilHisNameIsKnownThenShowNewestFirst) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = g.open(kGroup);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "价值投资交流群");
    ASSERT_TRUE(g.membersIn(w, 8));
    EXPECT_EQ(w->MemberListFrame()->mmoGrpBullet()->toPlainText(), "  每周五收盘后复盘");

    // 张伟 of the strangers is no member: his lines are held.
    const std::uint32_t stranger = kUserA + 500;
    g.say(kGroup, stranger, "第一句");
    g.say(kGroup, stranger, "第二句");
    ASSERT_TRUE(g.pump([&] { return w->HeldCount() == 2; }));
    // A member's line shows at once, under her name.
    g.say(kGroup, kLiJing, "李静的话");
    ASSERT_TRUE(g.pump([&] { return shows(w, "李静的话"); }));
    EXPECT_TRUE(shows(w, "李静"));
    EXPECT_FALSE(shows(w, "第一句"));
    EXPECT_FALSE(shows(w, "第二句"));

    // Once he is a member his next line brings the held ones, newest first, then itself.
    TIMGroup* group = g.rig.user->GroupManager().SearchGroup(kGroup);
    ASSERT_TRUE(group);
    TGrpMemberItem item;
    item.CRMUserID = stranger;
    item.IMUserName = "张伟";
    auto member = std::make_unique<TIMGroupMember>(stranger, ptGrpMember);
    member->SetGrpMemberStateInfo(item);
    group->AddGrpMember(std::move(member));
    g.say(kGroup, stranger, "第三句");
    ASSERT_TRUE(g.pump([&] { return shows(w, "第三句"); }));
    const std::string html = body(w);
    EXPECT_LT(html.find("第二句"), html.find("第一句"));
    EXPECT_LT(html.find("第一句"), html.find("第三句"));
    EXPECT_EQ(w->HeldCount(), 0u);
    // What is logged of a message is its stamp, never an address (0: no join notice).
    EXPECT_TRUE(g.rig.folder.logHas("NORMAL--0"));
}

TEST(IMGroupChat, AJoinNoticeWaitingForTheDetailsTakesTheTimeOfTheNewcomersFirstLine) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = nullptr;
    ASSERT_TRUE(g.openWithMembers(kGroup, 8, w));

    // Someone the server has no details for (yet) joins: the notice waits and they are asked.
    const std::uint32_t newcomer = 777777;
    const std::size_t asked = g.sent(imtest::kIM + 1506);
    g.act(kGroup, newcomer, "1");
    ASSERT_TRUE(g.pump([&] { return w->HeldCount() == 1 && w->JoinQueueSize() == 1; }));
    ASSERT_TRUE(g.pump([&] { return g.sent(imtest::kIM + 1506) == asked + 1; }));

    // The newcomer's first line comes before the details: held, and its time goes to the notice.
    TIMSendMsgInfoRec line;
    line.MsgSendId = newcomer;
    line.MsgSendTime = "20240105 093007";
    line.MsgInfo = "大家好，初来乍到";
    w->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, line));
    ASSERT_TRUE(g.pump([&] { return w->HeldCount() == 2; }));
    EXPECT_FALSE(shows(w, "大家好"));

    // The details arrive (the group's fetch reply): the member joins the
    // list, the notice shows at the line's time, then the line.
    TFRDDetail detail;
    detail.CRMUserID = newcomer;
    detail.IMUserName = "新人";
    detail.UserStatus = STONLINE;
    w->MemberInfoArrived(detail);
    ASSERT_TRUE(g.pump([&] { return shows(w, "大家好"); }));
    const std::string html = body(w);
    const std::size_t notice = html.find("加入了该群");
    ASSERT_NE(notice, std::string::npos);
    EXPECT_NE(html.rfind("09:30:07", notice), std::string::npos);
    EXPECT_LT(notice, html.find("大家好"));
    EXPECT_EQ(w->HeldCount(), 0u);
    EXPECT_EQ(w->JoinQueueSize(), 0u);
    EXPECT_EQ(w->MemberListFrame()->NodeCount(), 9u);
    ASSERT_TRUE(g.rig.user->GroupManager().SearchGroup(kGroup)->SearchGroupMember(newcomer));
    EXPECT_EQ(GetIMSubscribeManagement()->CountOf(newcomer, SUBTYPE_FRD), 1);
    // The notice went through the main window (2674) and is logged by its stamp.
    EXPECT_EQ(g.toldCount(2674, kGroup), 1);
    EXPECT_TRUE(g.rig.folder.logHas("NORMAL--1"));
}

TEST(IMGroupChat, TheCreatorDismissesOthersLeaveAfterTheQuestion) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* mine = g.open(kGroup);
    TfrmIMFixGroupChat* other = g.open(kOther);
    ASSERT_TRUE(mine && other);
    EXPECT_EQ(headerHints(mine), (std::vector<std::string>{"查看资料", "解散该群", "邀请多人聊天"}));
    EXPECT_EQ(headerHints(other), (std::vector<std::string>{"查看资料", "退出该群", "邀请多人聊天"}));
    ASSERT_TRUE(g.membersIn(other, 3));
    ASSERT_TRUE(g.membersIn(mine, 8));
    // 张伟 is a friend and a member of both groups: three subscriptions of his state.
    const int subscribed = GetIMSubscribeManagement()->CountOf(kUserA + 2, SUBTYPE_FRD);
    EXPECT_EQ(subscribed, 3);

    // No: nothing goes.
    {
        Answer no(false);
        other->Header().ToolStrip().ClickButton(other->ExitButtonIndex());
        EXPECT_EQ(no.asked, std::vector<std::string>{"确定要退出该群？"});
    }
    g.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(g.sent(kSTATE + 1656), 0u);

    // OK: 1656 to the server, the group gone, 2039 with the chat to the main window.
    {
        Answer yes(true);
        other->Header().ToolStrip().ClickButton(other->ExitButtonIndex());
    }
    // Sent, and journalled by the server (which writes it on its own thread).
    ASSERT_TRUE(g.pump([&] {
        return g.sent(kSTATE + 1656) == 1 && g.rig.journalText().find("1656 20001 group=300002") != std::string::npos;
    }));
    EXPECT_FALSE(g.rig.user->GroupManager().SearchGroup(kOther));
    ASSERT_TRUE(g.pump([&] { return g.toldCount(2039, kOther) == 1; }));
    // The members' state topics went before the group did.
    EXPECT_EQ(GetIMSubscribeManagement()->CountOf(kUserA + 2, SUBTYPE_FRD), subscribed - 1);

    // The chair dismisses (1661) after its own question.
    {
        Answer yes(true);
        mine->Header().ToolStrip().ClickButton(mine->ExitButtonIndex());
        EXPECT_EQ(yes.asked, std::vector<std::string>{"确定要解散该群?"});
    }
    ASSERT_TRUE(g.pump([&] { return g.sent(kSTATE + 1661) == 1; }));
    EXPECT_FALSE(g.rig.user->GroupManager().SearchGroup(kGroup));
}

TEST(IMGroupChat, ANewChairRecomputesTheExitButton) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* other = nullptr;
    ASSERT_TRUE(g.openWithMembers(kOther, 3, other));
    EXPECT_EQ(headerHints(other)[std::size_t(other->ExitButtonIndex())], "退出该群");
    // 李静 hands 港股研究 to the user (3132, the previous chair with it).
    g.act(kOther, kUserA, "7");
    ASSERT_TRUE(g.pump([&] { return shows(other, "被邀请为群主"); }));
    EXPECT_EQ(headerHints(other)[std::size_t(other->ExitButtonIndex())], "解散该群");
    EXPECT_EQ(other->MemberListFrame()->Member(kUserA)->MemberType(), gmChair);
    EXPECT_EQ(other->MemberListFrame()->Member(kLiJing)->MemberType(), gmNormal);
    // An administrator made and revoked: notices with their texts.
    g.act(kOther, kUserA + 2, "5");
    ASSERT_TRUE(g.pump([&] { return shows(other, "被任命为管理员"); }));
    EXPECT_EQ(other->MemberListFrame()->Member(kUserA + 2)->MemberType(), gmAdmin);
    g.act(kOther, kUserA + 2, "6");
    ASSERT_TRUE(g.pump([&] { return shows(other, "管理员的身份被撤销"); }));
    // A member removed leaves the list.
    g.act(kOther, kUserA + 2, "4");
    ASSERT_TRUE(g.pump([&] { return shows(other, "被踢出该群"); }));
    EXPECT_EQ(other->MemberListFrame()->NodeCount(), 2u);
}

TEST(IMGroupChat, ATemporaryChatHasNoHistoryNorInformationAndItsOwnTexts) {
    const struct {
        std::uint32_t code;
        const char *fixed, *temporary;
    } texts[] = {{3124, "加入了该群", "加入了该讨论组"},
                 {3125, "退出了该群", "退出了该讨论组"},
                 {3126, "解散了该群", "解散了该讨论组"},
                 {3129, "被踢出该群", "被踢出该讨论组"},
                 {3130, "被任命为管理员", ""},
                 {3131, "管理员的身份被撤销", ""},
                 {3132, "被邀请为群主", ""},
                 {2038, "", ""}};
    for (const auto& t : texts) {
        EXPECT_EQ(GetGroupActionText(t.code, false), t.fixed) << t.code;
        EXPECT_EQ(GetGroupActionText(t.code, true), t.temporary) << t.code;
    }

    GroupRig g;
    ASSERT_TRUE(g.ok);
    constexpr std::uint32_t kTemp = 900001;
    TGrpDetailInfo info;
    info.CreateUser = kUserA;
    info.GrpID = kTemp;
    info.GrpName = "临时聊天组";
    g.rig.user->GroupManager().AddGrp(std::make_unique<TIMGroup>(info, GTTEMP, true));
    auto* t = dynamic_cast<TIMTempChatFrom*>(g.open(kTemp, ctTemp));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Title(), "临时聊天组");
    EXPECT_EQ(headerHints(t), (std::vector<std::string>{"退出该群", "邀请多人聊天"}));
    EXPECT_EQ(stripHints(t), (std::vector<std::string>{"字体", "表情", "清屏"}));

    // Its members (as the 1503 answer would bring them): everyone counts as normal.
    TGrpMemberItemList list;
    list.GrpId = kTemp;
    for (auto [id, name] : {std::pair{kUserA, "王明"}, std::pair{kLiJing, "李静"}}) {
        TGrpMemberItem m;
        m.CRMUserID = id;
        m.IMUserName = name;
        m.MemberType = id == kUserA ? 0 : 1;
        list.MemberList.push_back(m);
    }
    g.rig.user->GroupManager().SearchGroup(kTemp)->InitMembers(list);
    t->PostMessage(MakeIMMessage(2034));
    ASSERT_TRUE(g.membersIn(t, 2));
    EXPECT_EQ(t->MemberListFrame()->Member(kLiJing)->MemberType(), gmNormal);

    // Notices travel through the main window as 2045 and show the discussion's texts.
    for (std::uint32_t code : {MARK_JOINED, MARK_ADMIN}) {
        TIMSendMsgInfoRec r;
        r.MsgSendId = kLiJing;
        r.MsgAtraInfo = code;
        t->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, r));
    }
    ASSERT_TRUE(g.pump([&] { return g.toldCount(2045, kTemp) == 2 && shows(t, "加入了该讨论组"); }));
    g.pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(body(t).find("管理员"), std::string::npos);

    // "退出该群" closes it, and its end leaves the group on the server.
    t->Header().ToolStrip().ClickButton(t->ExitButtonIndex());
    ASSERT_TRUE(g.pump([&] { return !g.rig.user->ChatManager().SearchAChat(kTemp) && g.sent(kSTATE + 1656) == 1; }));
    EXPECT_FALSE(g.rig.user->GroupManager().SearchGroup(kTemp));
}

TEST(IMGroupChat, InvitingTwoFriendsOpensATemporaryChatTheyJoinOnTheServer) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    // The group's topic is subscribed on the messaging client's own thread,
    // which a join published at once may overtake: here it is in place first.
    constexpr std::uint32_t kTemp = testkit::standin::ImGroupScenario::kFirstTempGroup;
    TIMSubscribeManagement& subs = *GetIMSubscribeManagement();
    subs.SubscribeItems({kTemp}, SUBTYPE_GRP);
    ASSERT_TRUE(g.pump([&] { return g.rig.server->server().subscriptionsOf(kUserA).size() == subs.TopicCount(); }));
    // As a person chat's "邀请多人聊天" does: 1654 makes the group, 1655 invites.
    g.rig.user->ChatManager().InvitToChat({kLiJing, kUserA + 2}, 0);
    TIMTempChatFrom* t = nullptr;
    ASSERT_TRUE(g.pump([&] {
        t = ChatWindowOf<TIMTempChatFrom>(g.rig.user->ChatManager().SearchAChat(kTemp));
        return t && t->MemberListFrame()->NodeCount() == 3 && shows(t, "张伟") && shows(t, "李静");
    }));
    const std::string html = body(t);
    const std::size_t first = html.find("加入了该讨论组");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(html.find("加入了该讨论组", first + 1), std::string::npos);
    EXPECT_NE(html.find("李静"), std::string::npos);
    EXPECT_NE(g.rig.journalText().find("1655 20001 group=900001 users=20002,20003"), std::string::npos);
    EXPECT_EQ(t->MemberListFrame()->lblMemCount()->text(), " 群成员(3 / 3)");
}

TEST(IMGroupChat, ThePaneIs200WideWithTheMembersAnd275WithTheHistory) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = g.open(kGroup);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->SidePages().count(), 1);
    EXPECT_EQ(w->SidePages().tabText(0), "群信息");
    EXPECT_EQ(stripHints(w), (std::vector<std::string>{"字体", "表情", "消息记录", "清屏"}));
    EXPECT_EQ(w->SidePane().maximumWidth(), 200);
    EXPECT_EQ(w->width(), 630 + 200);
    const int history = stripIndex(w, "消息记录");
    w->ToolStrip().ClickButton(history);
    EXPECT_EQ(w->SidePane().maximumWidth(), 275);
    EXPECT_EQ(w->width(), 630 + 275);
    // The history asks the group's log (kind 2) for today.
    ASSERT_TRUE(g.pump([&] { return g.sent(imtest::kLOG + 1804) == 1; }));
    w->ToolStrip().ClickButton(history);
    EXPECT_EQ(w->SidePane().maximumWidth(), 200);
    EXPECT_EQ(w->width(), 630 + 200);
}

TEST(IMGroupChat, ABulletinOnlyChangeKeepsTheIconAPortraitChangeReplacesIt) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = nullptr;
    ASSERT_TRUE(g.openWithMembers(kGroup, 8, w));
    const qint64 icon = w->windowIcon().cacheKey();
    EXPECT_FALSE(w->windowIcon().isNull());

    g.publish(kGroup, {{kSubUserId, {std::to_string(kUserA)}}, {kSubGroupBulletin, {"本周五停更一次"}}});
    ASSERT_TRUE(g.pump([&] { return w->Header().ChatInfo().Sign == "本周五停更一次"; }));
    EXPECT_EQ(w->MemberListFrame()->mmoGrpBullet()->toPlainText(), "  本周五停更一次");
    EXPECT_EQ(w->windowIcon().cacheKey(), icon);

    g.publish(kGroup, {{kSubUserId, {std::to_string(kUserA)}}, {kSubGroupPortrait, {"5"}}});
    ASSERT_TRUE(g.pump([&] { return w->windowIcon().cacheKey() != icon; }));
    EXPECT_EQ(w->Header().ChatInfo().Sign, "本周五停更一次");

    // "查看资料" opens the group's information window, one per group.
    w->Header().ToolStrip().ClickButton(0);
    TIMGroupInfoForm* info = TIMGroupInfoForm::FindGroupInfoForm(kGroup);
    ASSERT_TRUE(info);
    w->ShowGroupInfo();
    EXPECT_EQ(TIMGroupInfoForm::FindGroupInfoForm(kGroup), info);
}

TEST(IMGroupChat, PicturesDoNotTravelTypedLinesDo) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = nullptr;
    ASSERT_TRUE(g.openWithMembers(kGroup, 8, w));
    w->show();

    // A message made only of a picture is refused, and nothing goes.
    const std::filesystem::path png = g.rig.folder.dir().path() / "chart.png";
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(png.string())));
    ASSERT_TRUE(w->HtmlWriter().InsertImage(QString::fromStdString(png.string())));
    w->DoSendMsg();
    EXPECT_TRUE(shows(w, "[请谅解，群图片功能暂未开放！]"));
    w->SelectPicture();
    const std::string html = body(w);
    EXPECT_NE(html.find("[请谅解，群图片功能暂未开放！]", html.find("[请谅解，群图片功能暂未开放！]") + 1),
              std::string::npos);

    // A typed line with Enter goes to the group (1650) with the text.
    w->HtmlWriter().setFocus();
    TypeText(&w->HtmlWriter(), QString::fromUtf8("周五复盘几点开始？"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&w->HtmlWriter(), &enter);
    ASSERT_TRUE(g.pump([&] { return g.rig.journalText().find("周五复盘几点开始？") != std::string::npos; }));
    EXPECT_NE(g.rig.journalText().find("1650 20001 group=300001"), std::string::npos);
    EXPECT_EQ(g.sent(kSTATE + 1650), 1u);
}

TEST(IMGroupChat, ASecondClientsLineAndTheMembersPostsReachTheWindowThroughTheServer) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = nullptr;
    ASSERT_TRUE(g.openWithMembers(kGroup, 8, w));

    // 李静 on a client of her own sends a line to the group.
    ZrPtr<IBaseNimraClient> b = g.rig.server->connect("B");
    ASSERT_TRUE(b);
    platform::MsgTarget bMain;
    TIMClient her(b, bMain.handle());
    bool answered = false;
    her.SendGrpMsg({kGroup, "20240105 100000", testkit::standin::ImGroupScenario::lineHtml("我这边看好券商")},
                   [&](std::uint32_t, std::unique_ptr<TReturnMsg> r) { answered = r && r->RetCode == 0; });
    ASSERT_TRUE(g.pump([&] {
        bMain.pump();
        return answered && shows(w, "我这边看好券商");
    }));
    EXPECT_NE(body(w).find("李静"), std::string::npos);

    // Three minutes after the log-on a member posts on his own.
    g.clock.advance(180000);
    g.rig.standin->stepScenario();
    ASSERT_TRUE(g.pump([&] { return shows(w, "今天成交量明显放大"); }));
}

TEST(IMGroupChat, InPlaceTheMembersPopUpFromTheHeaderAndTheInvitationIsMadeOnce) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat w({kGroup, 0, ctGroup, "价值投资交流群", "每周五收盘后复盘"}, {}, twInplace);
    w.SetGroupData(kGroup);
    w.InitGrpChat();
    TIMGroup* group = g.rig.user->GroupManager().SearchGroup(kGroup);
    ASSERT_TRUE(group);
    TGrpMemberItemList list;
    list.GrpId = kGroup;
    TGrpMemberItem own;
    own.CRMUserID = kUserA;
    own.IMUserName = "王明";
    list.MemberList.push_back(own);
    group->InitMembers(list);
    w.PostMessage(MakeIMMessage(2034));
    ASSERT_TRUE(g.membersIn(&w, 1));
    w.show();
    EXPECT_EQ(w.SidePages().count(), 0);
    EXPECT_EQ(headerHints(&w), (std::vector<std::string>{"查看资料", "退出该群", "邀请多人聊天", "群成员"}));
    auto* pop = dynamic_cast<TGroupListPopDisplayer*>(w.GroupListDisplayer());
    ASSERT_TRUE(pop);
    EXPECT_TRUE(w.MemberListFrame()->mmoGrpBullet()->isHidden());
    w.Header().ToolStrip().ClickButton(3);
    EXPECT_TRUE(pop->IsPop());
    EXPECT_TRUE(pop->Panel()->isVisible());
    EXPECT_EQ(w.MemberListFrame()->size(), QSize(180, 300));
    w.Header().ToolStrip().ClickButton(3);
    EXPECT_FALSE(pop->Panel()->isVisible());

    // "邀请多人聊天": the form that starts a temporary chat, made once.
    auto& service = TIMDialogService::Instance();
    const auto run = service.RunModal;
    int runs = 0;
    service.RunModal = [&](TIMDialogBaseForm&) { return ++runs, false; };
    w.Header().ToolStrip().ClickButton(2);
    TIMInvitForm* first = w.InvitForm();
    w.InviteToChat();
    service.RunModal = run;
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(dynamic_cast<TIMInvCreateTmpForm*>(first));
    EXPECT_EQ(w.InvitForm(), first);
    w.SetIsConnect(false);
    EXPECT_FALSE(first->btnOK()->isEnabled());
}

// The invitation runs a loop, in which the chat can go: its group left or
// dismissed, the main window closes it and the chat manager frees it from a
// posted task. The form goes with the chat, once, and neither is touched
// after.
TEST(IMGroupChat, AChatFreedWhileItsInvitationIsUpTakesTheFormAlong) {
    GroupRig g;
    ASSERT_TRUE(g.ok);
    TfrmIMFixGroupChat* w = nullptr;
    ASSERT_TRUE(g.openWithMembers(kOther, 3, w));
    const QPointer<TfrmIMFixGroupChat> chat = w;
    QPointer<QWidget> form;
    imtest::WhenModalUp up([&](QWidget* AModal) {
        form = AModal;
        chat->CloseChat();
        IMMainTarget().pump();
        if (form)
            form->close();  // not freed: end the loop all the same
    });
    w->InviteToChat();
    g.pump([&] { return up.Ran() && !chat; });
    EXPECT_NE(up.Shown().find("TIMInvCreateTmpForm"), std::string::npos) << up.Shown();
    EXPECT_FALSE(chat);
    EXPECT_FALSE(form);
}

TEST(IMGroupChat, NoticesBeforeTheGroupIsKnownBreakNothing) {
    DialogRig rig;
    TfrmIMFixGroupChat w({kGroup, 0, ctGroup, "价值投资交流群", ""}, {});
    w.Groups = [] { return static_cast<TIMGroupManager*>(nullptr); };
    // Every kind of record, records missing, numbers nobody handles.
    for (std::uint32_t code : {0u, 2038u, 2057u, 3124u, 3125u, 3126u, 3129u, 3130u, 3131u, 3132u, 9999u}) {
        TIMSendMsgInfoRec r;
        r.MsgSendId = 4242;
        r.MsgAtraInfo = code;
        w.PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, r));
        w.PostMessage(MakeIMMessage(code, 0, 0, r));
        w.PostMessage(MakeIMMessage(code));
    }
    for (std::uint32_t msg : {2034u, 2035u, 2061u, 2828u, 3128u})
        w.PostMessage(MakeIMMessage(msg, -1, -1));
    w.AddACommonMsg(std::make_unique<TIMSendMsgInfoRec>());
    w.DealAllCommonMsg();
    QApplication::processEvents();
    w.PumpMessages();
    w.InitGrpChat();
    w.InitExitGrpButton();
    {
        Answer yes(true);
        w.ExitGroup();
        w.DismissGroup();
    }
    w.MemberInfoArrived(TFRDDetail{});
    w.UpdatePersonState(kGroup, 4242);
    EXPECT_EQ(w.PendingCount(), 1u);
    EXPECT_FALSE(w.MemberListFrame()->lblMemCount()->text().contains("("));

    // What a server keeps sending for senders it never names stays bounded.
    for (int i = 0; i < 600; ++i) {
        TIMSendMsgInfoRec r;
        r.MsgSendId = 5000 + std::uint32_t(i);
        r.MsgInfo = "x";
        w.PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, r));
    }
    w.PumpMessages();
    QApplication::processEvents();
    EXPECT_EQ(w.HeldCount(), 500u);
}

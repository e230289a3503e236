// The group and recent pages over a user logged on at the stand-in IM
// server: which groups are listed, the group menu by class and role, the
// message settings and the group topic, opening chats by double clicks,
// leaving and dismissing, ranks of the recent list, and unknown ids.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "im/ui/IMTimers.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMGroupListFrame.h"
#include "im/ui/uIMTree.h"

using namespace dialogstest;

namespace {

constexpr std::uint32_t kGlValue = 300001;   // 价值投资交流群, the user chairs it
constexpr std::uint32_t kGlHk = 300002;      // 港股研究, a friend chairs it
constexpr std::uint32_t kGlSystem = 300003;  // 系统公告
constexpr std::uint32_t kGlTemp = 700001;

// A chat window that only counts; the chat manager keeps it open.
struct GroupListChat : IIMChatForm {
    void PostMessage(TIMWindowMessage) override {}
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec>) override {}
    void DealAllCommonMsg() override {}
    void UpdateChatId(std::uint32_t) override {}
    void SetIsConnect(bool) override {}
    void ShowFront() override {}
    void SetSendEvent(TSendEvent) override {}
    void SetCloseEvent(std::function<void()>) override {}
    void SetMemberChatEvent(std::function<void(std::uint32_t)>) override {}
    void DisplayHistoryMsg() override {}
};

// A logged-on user, the frames in a shown window, the notices they post.
struct GroupListRig : DialogRig {
    std::vector<std::pair<std::uint32_t, std::int64_t>> posted;
    QWidget window;
    std::unique_ptr<TIMGroupListFrame> groups;
    std::unique_ptr<TIMRecentListFrame> recent;

    explicit GroupListRig(const std::string& rights = kAllRights) : DialogRig(rights) {}
    bool start() {
        if (!logOn())
            return false;
        const auto sink = [this](TIMWindowMessage m) { posted.emplace_back(m.Msg, m.WParam); };
        groups = std::make_unique<TIMGroupListFrame>(sink, &window);
        recent = std::make_unique<TIMRecentListFrame>(sink, &window);
        groups->setGeometry(0, 0, 260, 400);
        recent->setGeometry(260, 0, 260, 500);
        window.resize(520, 500);
        window.show();
        return pump([&] { return !user->RecentManager().RecentList().empty(); });
    }
    ~GroupListRig() {
        groups.reset();
        recent.reset();
    }
    TIMGroup& group(std::uint32_t id) { return *user->GroupManager().SearchGroup(id); }
    std::vector<std::pair<std::uint32_t, std::int64_t>> take() { return std::exchange(posted, {}); }
    // A double click on the node of that row, as the mouse gives it.
    static void doubleClick(TIMBaseTreeView& tree, std::size_t row) {
        const std::vector<TIMTreeNode*> nodes = tree.VisibleNodes();
        ASSERT_LT(row, nodes.size());
        const gfx::Rect r = tree.GetNodeRect(nodes[row]);
        tree.MouseDown(TIMMouseButton::Left, {r.left + 40, r.top + 5}, false);
        tree.MouseDown(TIMMouseButton::Left, {r.left + 40, r.top + 5}, true);
    }
    std::size_t rowOf(std::uint32_t id) const {
        const std::vector<std::uint32_t> ids = groups->GroupIds();
        return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }
};

void AddGroupListTemp(TIMUser& AUser) {
    TGrpDetailInfo info;
    info.GrpID = kGlTemp;
    info.GrpName = "临时聊天组";
    AUser.GroupManager().AddGrp(std::make_unique<TIMGroup>(info, GTTEMP, true));
}

}  // namespace

TEST(IMGroupListFrame, ListsPermanentAndSystemGroupsByNameButNoTemporaryOne) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    AddGroupListTemp(*rig.user);
    rig.groups->InitGroups();
    // By the pinyin of their names: 港股研究 (G), 价值投资交流群 (J), 系统公告 (X).
    EXPECT_EQ(rig.groups->GroupIds(), (std::vector<std::uint32_t>{kGlHk, kGlValue, kGlSystem}));
    EXPECT_TRUE(rig.group(kGlValue).IsAddToUI());
    EXPECT_FALSE(rig.group(kGlTemp).IsAddToUI());
    // A second list from the server builds the list anew, not twice.
    rig.groups->InitGroups();
    EXPECT_EQ(rig.groups->GroupIds().size(), 3u);
    EXPECT_TRUE(rig.groups->PnlGroupTool()->isHidden());
    // Nor when its notice (2030) comes: a temporary group lives in its chat.
    rig.groups->AddAGroup(kGlTemp);
    EXPECT_EQ(rig.groups->GroupIds(), (std::vector<std::uint32_t>{kGlHk, kGlValue, kGlSystem}));
    EXPECT_FALSE(rig.group(kGlTemp).IsAddToUI());
    // Both pages side by side go into the build folder.
    rig.recent->InitRecent();
    QApplication::processEvents();
    const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "group-recent-lists.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(rig.window.grab().save(QString::fromStdString(shot.string())));
}

TEST(IMGroupListFrame, TheGroupMenuFollowsClassRoleAndRights) {
    struct Case {
        const char* rights;
        std::uint32_t group;
        bool leaveShown;
        const char* leaveText;
    };
    const Case cases[] = {
        {kAllRights, kGlValue, true, "解散该群"},
        {kAllRights, kGlHk, true, "退出该群"},
        {kAllRights, kGlSystem, false, nullptr},
        {"F_IM,F_IM_GROUP_QUERY", kGlHk, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " " + c.rights);
        GroupListRig rig(c.rights);
        ASSERT_TRUE(rig.start());
        rig.groups->InitGroups();
        rig.group(c.group).SetMsgSet(trfNoHint);
        // A right click on the node selects it and opens the menu prepared for it.
        ASSERT_TRUE(rig.groups->SelectGroup(c.group));
        QMenu* menu = rig.groups->PrepareGroupMenu();
        ASSERT_NE(menu, nullptr);
        QAction* leave = rig.groups->MenuItem("N5");
        EXPECT_EQ(leave->isVisible(), c.leaveShown);
        if (c.leaveText) {
            EXPECT_EQ(leave->text().toStdString(), c.leaveText);
        }
        EXPECT_FALSE(rig.groups->MenuItem("N6")->isChecked());
        EXPECT_TRUE(rig.groups->MenuItem("N7")->isChecked());
        EXPECT_FALSE(rig.groups->MenuItem("N8")->isChecked());
        // The blank menu offers creating and finding groups only to those who manage them.
        rig.groups->PrepareBlankMenu();
        EXPECT_EQ(rig.groups->MenuItem("N9")->isVisible(), c.rights == std::string(kAllRights));
        EXPECT_TRUE(rig.groups->MenuItem("N11")->isVisible());
    }
}

TEST(IMGroupListFrame, RefusingMessagesUnsubscribesTheTopicAndTheOtherSettingsSubscribeIt) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.groups->InitGroups();
    ASSERT_TRUE(rig.groups->SelectGroup(kGlHk));
    TIMGroup& g = rig.group(kGlHk);
    ASSERT_TRUE(g.IsSubsribe());
    struct Step {
        int tag;
        TFriendMsgRecSet set;
        bool subscribed;
    };
    for (const Step s : {Step{2, trfNotRec, false}, Step{1, trfNoHint, true}, Step{2, trfNotRec, false},
                         Step{0, trfRec, true}, Step{7, trfRec, true}}) {
        SCOPED_TRACE(s.tag);
        rig.groups->SetMsgFlag(s.tag);
        EXPECT_EQ(g.MsgSet(), s.set);
        EXPECT_EQ(g.IsSubsribe(), s.subscribed);
    }
    // The menu's radio items run the same handler.
    rig.groups->PrepareGroupMenu();
    rig.groups->MenuItem("N8")->trigger();
    EXPECT_EQ(g.MsgSet(), trfNotRec);
    EXPECT_FALSE(g.IsSubsribe());
    // The setting is kept with the user's local settings for the next log-on.
    EXPECT_EQ(TIMLocalData::CreateInstance().GetGrpMsgSet(kGlHk), trfNotRec);
}

TEST(IMGroupListFrame, ADoubleClickAsksForTheChatTwiceWhenClosedOnceWhenOpen) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    TIMFormManager::Instance().SetChatFormFactory(
        [](const TIMChatFormInfo&) { return std::make_unique<GroupListChat>(); });
    rig.groups->InitGroups();
    rig.take();

    GroupListRig::doubleClick(rig.groups->GroupTree(), rig.rowOf(kGlHk));
    using Posts = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    EXPECT_EQ(rig.take(), (Posts{{WM_IM_OPEN_GROUP_CHAT, kGlHk}, {WM_IM_OPEN_GROUP_CHAT, kGlHk}}));
    ASSERT_NE(rig.user->ChatManager().CreateChatForm(ctGroup, kGlHk), nullptr);
    rig.take();
    GroupListRig::doubleClick(rig.groups->GroupTree(), rig.rowOf(kGlHk));
    EXPECT_EQ(rig.take(), (Posts{{WM_IM_OPEN_GROUP_CHAT, kGlHk}}));
    // "发送群消息" does the same; without a current node nothing is posted.
    rig.groups->SelectGroup(kGlValue);
    rig.groups->MenuItem("N1")->trigger();
    EXPECT_EQ(rig.take(), (Posts{{WM_IM_OPEN_GROUP_CHAT, kGlValue}, {WM_IM_OPEN_GROUP_CHAT, kGlValue}}));
    rig.groups->GroupTree().SetCurrentNode(nullptr);
    rig.groups->SendGroupMsg();
    rig.groups->LookHistory();
    rig.groups->SetMsgFlag(2);
    rig.groups->ExitGroup();
    EXPECT_TRUE(rig.take().empty());
    EXPECT_EQ(rig.groups->PrepareGroupMenu(), nullptr);
    TIMFormManager::Instance().SetChatFormFactory({});
}

// The question before leaving runs a loop, in which the user (and his group
// manager) can go while the list stays: then nothing is asked of them.
TEST(IMGroupListFrame, AUserGoneDuringTheQuestionBeforeLeavingIsNotAskedAgain) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.groups->InitGroups();
    TIMDialogService& service = TIMDialogService::Instance();
    const auto confirm = service.Confirm;
    service.Confirm = [&](const std::string&) {
        rig.user.reset();
        return true;
    };
    rig.groups->SelectGroup(kGlHk);
    rig.groups->ExitGroup();
    service.Confirm = confirm;
    EXPECT_EQ(rig.user, nullptr);
    EXPECT_TRUE(rig.take().empty());
}

TEST(IMGroupListFrame, LeavingOrDismissingAsksFirstThenTellsTheServerAndTheMainWindow) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.groups->InitGroups();
    TIMDialogService& service = TIMDialogService::Instance();
    const auto confirm = service.Confirm;
    std::vector<std::string> asked;
    bool answer = false;
    service.Confirm = [&](const std::string& q) {
        asked.push_back(q);
        return answer;
    };
    // No: nothing happens.
    rig.groups->SelectGroup(kGlHk);
    rig.groups->ExitGroup();
    EXPECT_EQ(rig.groups->GroupIds().size(), 3u);
    EXPECT_TRUE(rig.take().empty());
    answer = true;
    rig.groups->SelectGroup(kGlHk);
    rig.groups->ExitGroup();
    rig.groups->SelectGroup(kGlValue);
    rig.groups->PrepareGroupMenu();
    rig.groups->MenuItem("N5")->trigger();
    service.Confirm = confirm;
    EXPECT_EQ(asked, (std::vector<std::string>{"确定要退出该群？", "确定要退出该群？", "确定要解散该群?"}));
    EXPECT_EQ(rig.groups->GroupIds(), std::vector<std::uint32_t>{kGlSystem});
    using Posts = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    EXPECT_EQ(rig.take(), (Posts{{WM_IM_GROUP_GONE, kGlHk}, {WM_IM_GROUP_GONE, kGlValue}}));
    EXPECT_FALSE(rig.user->GroupManager().GroupExist(kGlHk));
    ASSERT_TRUE(rig.pump([&] {
        const std::string j = rig.journalText();
        return j.find("1656") != std::string::npos && j.find("1661") != std::string::npos;
    }));
    // The main window's 2039 then finds no node: nothing changes.
    rig.groups->DelAGrp(kGlHk);
    EXPECT_EQ(rig.groups->GroupIds(), std::vector<std::uint32_t>{kGlSystem});
}

TEST(IMGroupListFrame, AGroupTheManagerFreedElsewhereLosesItsNodeBeforeItIsPainted) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.groups->InitGroups();
    rig.groups->TreeView()->Host().PaintNow();
    // Leaving from the group's chat window frees the group before 2039 arrives.
    rig.user->GroupManager().ExitAGrp(kGlHk);
    rig.groups->GroupTree().InvalidateAll();
    rig.groups->TreeView()->Host().PaintNow();
    EXPECT_EQ(rig.groups->GroupIds(), (std::vector<std::uint32_t>{kGlValue, kGlSystem}));
    rig.groups->UpdateInfo(kGlHk);
    rig.groups->RefreshList();
    EXPECT_EQ(rig.groups->GroupIds().size(), 2u);
}

TEST(IMGroupListFrame, UnknownGroupIdsChangeNothing) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.groups->InitGroups();
    const std::vector<std::uint32_t> before = rig.groups->GroupIds();
    rig.groups->AddAGroup(999999);
    rig.groups->DelAGrp(999999);
    rig.groups->UpdateInfo(999999);
    rig.groups->AddAGroup(kGlHk);  // already listed
    EXPECT_EQ(rig.groups->GroupIds(), before);
    EXPECT_FALSE(rig.groups->SelectGroup(999999));
    // A group the manager learns of later is added with its topic.
    TGrpDetailInfo info;
    info.GrpID = 300009;
    info.GrpName = "A股策略";
    rig.user->GroupManager().AddGrp(std::make_unique<TIMGroup>(info, GTFIX, false));
    rig.groups->AddAGroup(300009);
    EXPECT_EQ(rig.groups->GroupIds().front(), 300009u);
    EXPECT_TRUE(rig.group(300009).IsSubsribe());
}

TEST(IMGroupListFrame, DisconnectedMenusAndLinkAreDisabled) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.groups->InitGroups();
    rig.groups->SetIsConnect(false);
    EXPECT_FALSE(rig.groups->UrlCreateGroup()->isEnabled());
    EXPECT_FALSE(rig.groups->GroupTree().IsConnect());
    for (const char* n : {"N1", "N2", "N3", "N5", "N6", "N9", "N11"})
        EXPECT_FALSE(rig.groups->MenuItem(n)->isEnabled()) << n;
    rig.groups->SetIsConnect(true);
    EXPECT_TRUE(rig.groups->MenuItem("N5")->isEnabled());
    rig.recent->SetIsConnect(false);
    EXPECT_FALSE(rig.recent->MenuItem("N1")->isEnabled());
    EXPECT_FALSE(rig.recent->MenuItem("N2")->isEnabled());
}

TEST(IMRecentListFrame, ListsTheEntriesNewestFirstAndDropsEveryNodeOfARank) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.recent->InitRecent();
    const auto& list = rig.user->RecentManager().RecentList();
    ASSERT_EQ(list.size(), 10u);
    std::vector<std::uint32_t> newestFirst;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        newestFirst.push_back((*it)->PersonBaseInfo().CRMUserID);
    EXPECT_EQ(rig.recent->MemberIds(), newestFirst);

    // A contact talked to again moves to the top (2048 with not 0).
    const std::uint32_t oldest = newestFirst.back();
    rig.user->RecentManager().AddRecent(rig.user->FriendManager().SearchPerson(oldest));
    rig.recent->UpdateMembers();
    EXPECT_EQ(rig.recent->MemberIds().front(), oldest);

    // 2047 by rank: the entry of that rank goes, an unknown rank changes nothing.
    const int rankOfSecond = list[1]->Wage();
    const std::uint32_t second = list[1]->PersonBaseInfo().CRMUserID;
    rig.recent->DelAMember(rankOfSecond);
    std::vector<std::uint32_t> ids = rig.recent->MemberIds();
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), second), 0);
    rig.recent->DelAMember(-5);
    rig.recent->DelAMember(rankOfSecond);
    EXPECT_EQ(rig.recent->MemberIds(), ids);
}

TEST(IMRecentListFrame, ANewContactIsAddedAndUnknownUsersChangeNothing) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    rig.recent->InitRecent();
    // A stranger the user chats with: a new entry at the top (2048 with 0).
    TIMPerson stranger(kUserA + 555, ptNone);
    stranger.PersonBaseInfo().IMUserName = "孙悦";
    rig.user->RecentManager().AddRecent(&stranger);
    rig.recent->AddAMember();
    EXPECT_EQ(rig.recent->MemberIds().front(), kUserA + 555);
    EXPECT_EQ(rig.recent->MemberIds().size(), 11u);
    // His details (2049) and a state push (3127) for an unknown user change nothing.
    const std::vector<std::uint32_t> before = rig.recent->MemberIds();
    TFRDDetail detail;
    detail.CRMUserID = 1;
    rig.recent->UpdateFriendDetail(detail);
    rig.recent->UpdateFriendPersonInfo(1);
    EXPECT_EQ(rig.recent->MemberIds(), before);
    detail.CRMUserID = kUserA + 555;
    detail.IMUserName = "孙悦";
    detail.Signature = "<b>看好港股</b>";
    rig.recent->UpdateFriendDetail(detail);
    rig.recent->TreeView()->Host().PaintNow();
    EXPECT_EQ(rig.recent->MemberIds(), before);
}

TEST(IMRecentListFrame, ADoubleClickAsksForTheChatTwiceWhenClosedOnceWhenOpen) {
    GroupListRig rig;
    ASSERT_TRUE(rig.start());
    TIMFormManager::Instance().SetChatFormFactory(
        [](const TIMChatFormInfo&) { return std::make_unique<GroupListChat>(); });
    rig.recent->InitRecent();
    const std::uint32_t top = rig.recent->MemberIds().front();
    rig.take();
    GroupListRig::doubleClick(rig.recent->RecentTree(), 0);
    using Posts = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    EXPECT_EQ(rig.take(), (Posts{{WM_IM_MEMBER_CHAT, top}, {WM_IM_MEMBER_CHAT, top}}));
    ASSERT_NE(rig.user->ChatManager().CreateChatForm(ctPerson, top), nullptr);
    rig.take();
    rig.recent->MenuItem("N1")->trigger();
    EXPECT_EQ(rig.take(), (Posts{{WM_IM_MEMBER_CHAT, top}}));
    EXPECT_NE(rig.recent->PrepareRecentMenu(), nullptr);
    rig.recent->RecentTree().SetCurrentNode(nullptr);
    EXPECT_EQ(rig.recent->PrepareRecentMenu(), nullptr);
    rig.recent->SendMsg();
    EXPECT_TRUE(rig.take().empty());
    TIMFormManager::Instance().SetChatFormFactory({});
}

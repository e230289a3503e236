// The friend list: teams and friends by team or by availability, the
// captions' counts, the menus each node offers by its team, rights and
// mode, the commands they send to the friend manager, bad ids and menus
// without a current node, and the list over the real IM core and the
// stand-in server.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <deque>
#include <set>

#include "im/addin/uIMAddin.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/data/IMLocalData.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMRiser.h"
#include "im/ui/uIMTree.h"
#include "im/user/uIMFriendManager.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"
#include "testkit/standin/ImWire.h"

using namespace im;
using namespace im::ui;

namespace friendlisttest {

// The rights a ListRig gets by default and the ones CoreRig's dialog rig is built with. A test
// that wants a menu without some of its items passes a shorter comma-separated string instead.
constexpr const char* kAllRights =
    "F_IM,F_IM_FRIEND_MANAGE,F_IM_FRIEND_GROUP,F_IM_BLACKLIST_MANAGE,F_IM_USER_QUERY,F_IM_GROUP_QUERY";

// Load turns each entry into a member whose login name is "u" plus the id, so 101 becomes "u101".
// The state is not part of the local list and is applied to the loaded member afterwards.
struct FriendSpec {
    std::uint32_t id;
    const char* name;
    TIMUserState state;
};
// Ids 0 and 255 are special in these tests: 0 is the default team, which takes in the friends of a
// deleted team, and 255 is the fixed team, which is never a move target and is never deleted.
struct TeamSpec {
    std::uint8_t id;
    const char* name;
    std::vector<FriendSpec> friends;
};

// 我的好友: 2 of 3 on line; 同事: 1 of 2; 客户: 0 of 1; 固定 (255): 1 of 1;
// the black list: 1. By availability the on-line team holds 3 (李静, 王芳,
// 刘洋), the off-line team 3 (张伟, 赵磊, 孙强).
std::vector<TeamSpec> Roster() {
    // Busy and away both count as on line, which is why 王芳 and 刘洋 are in the left figures. Many
    // expected captions below are worked out from these entries, so a changed state or an added
    // friend shifts counts in several tests.
    return {{0, "我的好友", {{101, "李静", STONLINE}, {102, "张伟", STOFFLINE}, {103, "王芳", STBUSY}}},
            {1, "同事", {{111, "刘洋", STAWAY}, {112, "赵磊", STOFFLINE}}},
            {2, "客户", {{121, "孙强", STOFFLINE}}},
            {255, "固定", {{201, "客服", STONLINE}}}};
}

// A notice of the IM core as the main window hands it to the friend list.
void DeliverToList(TIMFrdListManager& l, const TIMWindowMessage& m) {
    // A notice without a case here is dropped, so a test that depends on another message of the
    // core has to add it first.
    switch (m.Msg) {
        case WM_IM_FRIENDLIST:
            l.InitFrdList();
            break;
        case WM_IM_FRIENDNODE:
            // The friend's id travels in WParam and the team in the low 16 bits of LParam. An
            // LParam of 0x10002 therefore names team 2; the mask drops the upper half.
            l.AddFriend(static_cast<std::uint32_t>(m.WParam), static_cast<std::int32_t>(m.LParam & 0xFFFF));
            break;
        case WM_IM_BLACKLIST:
            l.InitBlackList();
            break;
        case WM_IM_FRIENDSTATES:
            l.UpdateAllTeam();
            break;
        case WM_IM_FRIENDDETAIL:
            l.UpdateFriendState(static_cast<std::uint32_t>(m.WParam));
            break;
        default:
            break;
    }
}

// A friend manager filled from the local lists (no server), the frame
// over it, and the core's notices delivered as the main window would.
class ListRig {
public:
    explicit ListRig(const std::string& ARights = kAllRights) {
        // The rights are set through free functions and belong to no rig, so what an earlier rig
        // left is cleared before this rig's string is set. The destructor clears them again.
        SetRightFlag({}, false);
        IMInitPrincipals(true, ARights);
        // The confirm handler is replaced in a shared service with a lambda that captures this
        // rig, so the old one must be put back before the rig dies. When a test holds two rigs,
        // the second saves the first one's handler; they are destroyed in reverse order, so each
        // restore fits.
        FOldConfirm = TIMDialogService::Instance().Confirm;
        TIMDialogService::Instance().Confirm = [this](const std::string& q) {
            questions.push_back(q);
            // The hook runs after the question is recorded and before the answer is read, in the
            // middle of the command that asked. It stands for whatever happens while the user is
            // still looking at the question.
            if (duringQuestion)
                duringQuestion();
            return answer;
        };
    }
    ~ListRig() {
        // The frame goes first because its environment reaches the manager through fm. Both go
        // before the shared instances below are freed, so nothing of this rig is still alive when
        // the local data and the options disappear.
        frame.reset();
        fm.reset();
        TIMDialogService::Instance().Confirm = FOldConfirm;
        TIMRiserManager::FreeRiserManager();
        // No event loop runs between tests, so objects handed to deleteLater would otherwise
        // linger into a later test. Passing a null receiver handles the deferred deletes of all
        // objects at once.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TIMHintWindow::FreeHintWindow();
        TIMLocalData::FreeInstance();
        TIMSetOption::FreeIMSetOption();
        SetRightFlag({}, false);
        SetIMRightsInitialized(false);
    }

    // Fills the local lists, builds the manager from them, sets the states, and only then builds
    // the frame and delivers the queued notices. ASortMode 0 lists by team and 1 by availability;
    // it is stored as an option before the frame exists, so the list comes up in that mode.
    void Load(const std::vector<TeamSpec>& ATeams = Roster(), bool ABlack = true, int ASortMode = 0) {
        TIMSetOption::CreateIMSetOption().SetIntOption("SortMode", ASortMode);
        TIMLocalData& local = TIMLocalData::CreateInstance();
        // The local data is one shared instance, so it is emptied first. Otherwise the second rig
        // of a test would load the first one's teams along with its own.
        local.FrdListInfo().clear();
        for (const TeamSpec& t : ATeams) {
            TGrpInfo g;
            g.GrpID = t.id;
            g.GrpName = t.name;
            for (const FriendSpec& f : t.friends)
                g.GrpMemberlist.push_back({f.id, f.name, "u" + std::to_string(f.id), 1});
            local.FrdListInfo().push_back(g);
        }
        local.BlackListInfo().clear();
        if (ABlack)
            local.BlackListInfo().push_back({900, "推销员", "u900", 1});
        // The manager's notices are queued, not handled on the spot. While the lists load there is
        // no frame to take them, and later a test can look at the tree between a command and the
        // notice that follows it.
        fm = std::make_unique<TIMFriendManager>([this](TIMWindowMessage m) { core.push_back(std::move(m)); });
        fm->GetFriendList(true);
        // Without a server no state list answers, whose answer posts 2027.
        core.push_back(MakeIMMessage(WM_IM_FRIENDLIST));
        fm->GetBlackList(true);
        // The states are written straight to the members before the frame exists, so the first
        // fill in Deliver already counts them and no state notice is needed.
        for (const TeamSpec& t : ATeams)
            for (const FriendSpec& f : t.friends)
                fm->SearchPerson(f.id)->SetState(f.state);
        // The manager is fetched through a lambda, so the list sees whatever fm holds at the time
        // of the call. There is no chat manager, and of a message to the main window only its
        // number and WParam are kept, which is what the tests compare with posted.
        frame = std::make_unique<TIMFriendListFrame>(
            TIMFrdListEnv{[this] { return fm.get(); }, [] { return static_cast<TIMChatManager*>(nullptr); },
                          [this](TIMWindowMessage m) { posted.emplace_back(m.Msg, m.WParam); }});
        // The rig never shows the frame, so the tree gets its size by hand. The right-click test
        // needs a node rectangle to aim at.
        frame->FriendTree().SetBounds(300, 2000);
        Deliver();
    }

    // The core's notices as the main window hands them to the list.
    void Deliver() {
        // Each notice is moved out and popped before it is handled, because handling it may queue
        // another. The loop looks at the queue again every time, so such a follow-up is delivered
        // in the same call.
        while (!core.empty()) {
            TIMWindowMessage m = std::move(core.front());
            core.pop_front();
            DeliverToList(frame->ListManager(), m);
        }
    }

    TIMFriendTree& Tree() const { return frame->FriendTree(); }
    TIMFrdListManager& List() const { return frame->ListManager(); }

    std::string Caption(const TIMTreeNode* ATeamNode) const {
        // Only for root nodes: their Data is read as a team, while a child's Data is a person. The
        // node must not be null, so a name that Root may not find has to be checked before it is
        // passed on.
        return Tree().TeamCaption(*static_cast<const TIMFriendTeam*>(ATeamNode->Data));
    }
    // The root captions in the tree's order.
    std::vector<std::string> Roots() const {
        std::vector<std::string> out;
        for (const auto& n : Tree().Items())
            out.push_back(Caption(n.get()));
        return out;
    }
    // The friends' names under the team node of that caption prefix.
    std::vector<std::string> Under(const std::string& ATeamName) const {
        std::vector<std::string> out;
        // The prefix includes the blank and the bracket, so a name does not match a longer one
        // that starts with it: "同事 (" does not fit "同事们 (1/2)".
        for (const auto& n : Tree().Items())
            if (Caption(n.get()).rfind(ATeamName + " (", 0) == 0)
                for (const auto& c : n->Children)
                    out.push_back(static_cast<TIMPerson*>(c->Data)->PersonBaseInfo().IMUserName);
        // Sorted by the bytes of the names, so a test does not depend on the order in the tree.
        // Expected lists must be written in that order: 刘洋, 张伟, 李静, 王芳, 赵磊, with a name beginning
        // with "<" ahead of them all.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Answers null when no root has that name, which the tests also use to show that a team is
    // gone. The pointer belongs to the tree.
    const TIMTreeNode* Root(const std::string& ATeamName) const {
        for (const auto& n : Tree().Items())
            if (Caption(n.get()).rfind(ATeamName + " (", 0) == 0)
                return n.get();
        return nullptr;
    }
    // Everything the tree shows, to see that nothing changed.
    std::string Dump() const {
        // Holds captions, open or closed, and the friends in the tree's order; a closed team
        // without friends reads "空 (0/0)-:;". The current node and the arrow's state index are not
        // in it, so a test about those has to check them itself.
        std::string out;
        for (const auto& n : Tree().Items()) {
            out += Caption(n.get()) + (n->Expanded ? "+" : "-") + ":";
            for (const auto& c : n->Children)
                out += static_cast<TIMPerson*>(c->Data)->PersonBaseInfo().IMUserName + ",";
            out += ";";
        }
        return out;
    }
    // Makes the friend current and answers its menu (false: none).
    bool FriendMenu(std::uint32_t AId) {
        // The id is compared after the selection, since an unknown id may leave another node
        // current and its menu would then be taken for the wanted one. BuildFrdMenu fills the
        // frame's list menu, the one MenuTexts and Item read by default.
        List().SetCurrentNode(AId);
        TIMTeam* t = List().TeamOfNode(Tree().CurrentNode());
        return t && List().GetCurrentNodeId() == AId && t->BuildFrdMenu();
    }
    QStringList MenuTexts(const QMenu* AMenu = nullptr) const {
        QStringList out;
        for (QAction* a : (AMenu ? AMenu : frame->ListMenu())->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }
    // Null when the menu has no such text. Texts are compared as the action stores them, so an
    // ampersand in a name has to be written doubled.
    QAction* Item(const QString& AText, const QMenu* AMenu = nullptr) const {
        for (QAction* a : (AMenu ? AMenu : frame->ListMenu())->actions())
            if (a->text() == AText)
                return a;
        return nullptr;
    }

    // Declared first, so it is set up before any core object of the rig and removed after all of
    // them. Tests read the log through it.
    imtest::IMFolder folder;
    std::deque<TIMWindowMessage> core;
    std::vector<std::pair<std::uint32_t, std::int64_t>> posted;
    std::vector<std::string> questions;
    // The user says yes unless a test sets this to false, so a command that asks first is carried
    // out by default.
    bool answer = true;
    std::function<void()> duringQuestion;
    std::unique_ptr<TIMFriendManager> fm;
    std::unique_ptr<TIMFriendListFrame> frame;

private:
    std::function<bool(const std::string&)> FOldConfirm;
};

TEST(FriendList, ByTeamEachTeamWithItsCountsTeamZeroExpandedTheBlackListLast) {
    ListRig rig;
    rig.Load();
    // The fixed team first, the default team, the user's teams by name, the black list.
    EXPECT_EQ(rig.Roots(),
              (std::vector<std::string>{"固定 (1/1)", "我的好友 (2/3)", "客户 (0/1)", "同事 (1/2)", "黑名单 (0/1)"}));
    EXPECT_TRUE(rig.Root("我的好友")->Expanded);
    EXPECT_FALSE(rig.Root("同事")->Expanded);
    EXPECT_FALSE(rig.Root("黑名单")->Expanded);
    EXPECT_EQ(rig.Under("同事"), (std::vector<std::string>{"刘洋", "赵磊"}));
    EXPECT_TRUE(rig.List().HasInitBlack());
    EXPECT_TRUE(rig.fm->SearchPerson(101)->IsAddToUI());
    EXPECT_EQ(rig.List().SortMode(), sortTeam);
}

TEST(FriendList, ByStateTheTwoStateTeamsTheFixedTeamAndTheBlackList) {
    ListRig rig;
    rig.Load(Roster(), true, 1);
    ASSERT_EQ(rig.List().SortMode(), sortState);
    EXPECT_EQ(rig.Roots(),
              (std::vector<std::string>{"固定 (1/1)", "在线联系人 (3/3)", "离线联系人 (0/3)", "黑名单 (0/1)"}));
    // 客服 is on line too but belongs to the fixed team, which keeps its own node in this mode. That
    // leaves three of the four friends on line here.
    EXPECT_EQ(rig.Under("在线联系人"), (std::vector<std::string>{"刘洋", "李静", "王芳"}));
    EXPECT_EQ(rig.Under("离线联系人"), (std::vector<std::string>{"孙强", "张伟", "赵磊"}));
    EXPECT_EQ(rig.Under("固定"), (std::vector<std::string>{"客服"}));
    EXPECT_TRUE(rig.Root("在线联系人")->Expanded);
    // The state teams point at the members; the real teams keep them.
    EXPECT_EQ(rig.fm->SearchATeam(1)->UserList().size(), 2u);
}

TEST(FriendList, AFriendGoingOffLineMovesToTheOffLineTeamAndBothCaptionsChange) {
    ListRig rig;
    // Two on line, as the edge case says: (2/2) becomes (1/1).
    rig.Load(
        {{0, "我的好友", {{101, "李静", STONLINE}, {102, "张伟", STOFFLINE}}}, {1, "同事", {{111, "刘洋", STBUSY}}}},
        false, 1);
    // An empty black list keeps its node.
    EXPECT_EQ(rig.Roots(), (std::vector<std::string>{"在线联系人 (2/2)", "离线联系人 (0/1)", "黑名单 (0/0)"}));
    // The member's state is set first and the list told second. UpdateFriendState gets only an id,
    // so the new state has to be readable from the manager by then.
    rig.fm->SearchFriend(111)->SetState(STOFFLINE);
    rig.List().UpdateFriendState(111);
    EXPECT_EQ(rig.Roots(), (std::vector<std::string>{"在线联系人 (1/1)", "离线联系人 (0/2)", "黑名单 (0/0)"}));
    EXPECT_EQ(rig.Under("离线联系人"), (std::vector<std::string>{"刘洋", "张伟"}));
    // And back.
    rig.fm->SearchFriend(111)->SetState(STONLINE);
    rig.List().UpdateFriendState(111);
    EXPECT_EQ(rig.Roots(), (std::vector<std::string>{"在线联系人 (2/2)", "离线联系人 (0/1)", "黑名单 (0/0)"}));
    // By team the friend's own team recounts.
    ListRig byTeam;
    // From here on the first rig is no longer used: this Load refills the local lists and the sort
    // option that both rigs share.
    byTeam.Load();
    // 王芳 was busy and so counted as on line; going off line takes the default team from 2/3 to
    // 1/3.
    byTeam.fm->SearchFriend(103)->SetState(STOFFLINE);
    byTeam.List().UpdateFriendState(103);
    EXPECT_EQ(byTeam.Caption(byTeam.Root("我的好友")), "我的好友 (1/3)");
}

TEST(FriendList, DisconnectedCaptionsCountNoneOnLineAndEveryMenuItemIsDisabled) {
    ListRig rig;
    rig.Load();
    // The menu is built before the connection drops, because the first loop checks that items
    // already on offer become disabled.
    ASSERT_TRUE(rig.FriendMenu(101));
    rig.frame->SetIsConnect(false);
    EXPECT_EQ(rig.Roots(),
              (std::vector<std::string>{"固定 (0/1)", "我的好友 (0/3)", "客户 (0/1)", "同事 (0/2)", "黑名单 (0/1)"}));
    for (QAction* a : rig.frame->ListMenu()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // A menu opened while disconnected has every item disabled.
    ASSERT_TRUE(rig.FriendMenu(111));
    // Without this an empty menu would pass the loop below with nothing checked.
    ASSERT_FALSE(rig.frame->ListMenu()->actions().isEmpty());
    for (QAction* a : rig.frame->ListMenu()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    rig.frame->SetIsConnect(true);
    // The members kept their states while disconnected and only the captions counted nobody, so
    // 2/3 is back without any new state notice.
    EXPECT_EQ(rig.Caption(rig.Root("我的好友")), "我的好友 (2/3)");
}

TEST(FriendList, TheFriendMenuByTeamRightsAndMode) {
    struct Case {
        const char* rights;
        std::uint32_t friendId;
        int mode;
        QStringList items;
    };
    const QStringList full = {"发送即时消息", "发送文件", "移动联系人至", "移至黑名单",
                              "删除联系人",   "消息设置", "查看对话记录", "查看联系人资料"};
    const Case cases[] = {
        {kAllRights, 111, 0, full},
        // The fixed team's friends are neither moved, black-listed nor deleted.
        {kAllRights, 201, 0, {"发送即时消息", "发送文件", "消息设置", "查看对话记录", "查看联系人资料"}},
        // By availability nobody moves between teams.
        {kAllRights,
         111,
         1,
         {"发送即时消息", "发送文件", "移至黑名单", "删除联系人", "消息设置", "查看对话记录", "查看联系人资料"}},
        {"F_IM", 111, 0, {"发送即时消息", "发送文件", "消息设置", "查看对话记录"}},
        {kAllRights, 900, 0, {"发送即时消息", "查看联系人资料", "移至我的好友"}},
    };
    // Each case needs its own rig because the rights are set when it is built and the sort mode
    // when it loads. The rig of one turn is gone before the next one starts.
    for (const Case& c : cases) {
        ListRig rig(c.rights);
        rig.Load(Roster(), true, c.mode);
        ASSERT_TRUE(rig.FriendMenu(c.friendId)) << c.rights << " " << c.friendId;
        EXPECT_EQ(rig.MenuTexts(), c.items) << c.rights << " " << c.friendId << " mode " << c.mode;
    }
}

TEST(FriendList, WithoutTheBlackListRightABlackListedFriendHasNoMenu) {
    // The usual rights without F_IM_BLACKLIST_MANAGE. F_IM_GROUP_QUERY is left out as well, but
    // nothing below depends on it.
    ListRig rig("F_IM,F_IM_FRIEND_MANAGE,F_IM_FRIEND_GROUP,F_IM_USER_QUERY");
    rig.Load();
    EXPECT_FALSE(rig.FriendMenu(900));
    // A right click on it opens nothing.
    rig.List().SetCurrentNode(900);
    const gfx::Rect r = rig.Tree().GetNodeRect(rig.Tree().CurrentNode());
    // The point is taken from the node's own rectangle, 40 to the right and 5 down, so the click
    // goes to the row of the black-listed friend and not to the blank area.
    rig.Tree().MouseDown(TIMMouseButton::Right, {r.left + 40, r.top + 5}, false);
    EXPECT_FALSE(rig.frame->ListMenu()->isVisible());
    // Other friends still have theirs, without "移至黑名单".
    ASSERT_TRUE(rig.FriendMenu(111));
    EXPECT_FALSE(rig.MenuTexts().contains("移至黑名单"));
}

TEST(FriendList, MoveTargetsListTeamZeroFirstAndNeverTheOwnTeamFixedTeamOrBlackList) {
    ListRig rig;
    // Team 3 has no friends but must still be offered as a target, while the fixed team must not.
    // Its name shows the escaping: Qt reads a single "&" in an action's text as a shortcut mark,
    // so the item has to say "A&&B" to show "A&B".
    rig.Load({{0, "我的好友", {{101, "李静", STONLINE}}},
              {1, "同事", {{111, "刘洋", STAWAY}}},
              {2, "客户", {{121, "孙强", STOFFLINE}}},
              {3, "A&B", {}},
              {255, "固定", {}}});
    const struct {
        std::uint32_t friendId;
        QStringList targets;
    } cases[] = {
        {101, {"A&&B", "客户", "同事"}},
        {111, {"我的好友", "A&&B", "客户"}},
        {121, {"我的好友", "A&&B", "同事"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rig.FriendMenu(c.friendId));
        QAction* move = rig.Item("移动联系人至");
        ASSERT_TRUE(move && move->menu());
        // The comparison includes the order. Friend 111 sees team 0 ahead of the names; friend 101
        // is in team 0 itself, so the list starts with the names.
        EXPECT_EQ(rig.MenuTexts(move->menu()), c.targets) << c.friendId;
        // Each item carries its team id.
        for (QAction* a : move->menu()->actions())
            EXPECT_NE(a->data().toInt(), rig.fm->SearchFriend(c.friendId)->TeamPos());
    }
    // A friend whose team is the only one has no sub-menu.
    ListRig alone;
    alone.Load({{0, "我的好友", {{101, "李静", STONLINE}}}}, false);
    ASSERT_TRUE(alone.FriendMenu(101));
    EXPECT_EQ(alone.Item("移动联系人至"), nullptr);
}

TEST(FriendList, MovingAFriendTakesItOutOfItsTeamAndTheCoresNoticePutsItInTheTarget) {
    ListRig rig;
    rig.Load();
    ASSERT_TRUE(rig.FriendMenu(112));
    QMenu* sub = rig.Item("移动联系人至")->menu();
    rig.Item("客户", sub)->trigger();
    // The notice is still queued, so this is the state in between: the friend has left the old
    // node and the manager already gives the new team, but 客户 does not show it yet. 赵磊 is off
    // line, so only the right figure drops, from 1/2 to 1/1.
    EXPECT_EQ(rig.Caption(rig.Root("同事")), "同事 (1/1)");
    EXPECT_EQ(rig.fm->SearchFriend(112)->TeamPos(), 2);
    rig.Deliver();
    EXPECT_EQ(rig.Caption(rig.Root("客户")), "客户 (0/2)");
    EXPECT_EQ(rig.Under("客户"), (std::vector<std::string>{"孙强", "赵磊"}));
    // To its own team, or to a team the manager does not know: nothing.
    rig.List().SetCurrentNode(112);
    const std::string before = rig.Dump();
    // The friend is in team 2 by now, so the command is given on that team. Moving it to its own
    // team must not take its node out, as no notice would put it back.
    rig.List().TeamOf(2)->MoveToTeamEvent(2);
    rig.List().TeamOf(2)->MoveToTeamEvent(77);
    rig.Deliver();
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_NE(rig.fm->SearchFriend(112), nullptr);
}

TEST(FriendList, BlackListingAsksWithTheNameAsPlainTextAndMovesTheFriend) {
    ListRig rig;
    rig.Load({{0, "我的好友", {{101, "<b>李&静</b>", STONLINE}, {102, "张伟", STOFFLINE}}}});
    ASSERT_TRUE(rig.FriendMenu(101));
    // A "no" still records the question, so its wording can be checked while both friends stay
    // where they are.
    rig.answer = false;
    rig.Item("移至黑名单")->trigger();
    ASSERT_EQ(rig.questions.size(), 1u);
    EXPECT_EQ(rig.questions[0], "是否确认将好友[<b>李&静</b>]移至黑名单？");
    EXPECT_EQ(rig.Under("我的好友").size(), 2u);
    // The question's window shows it as it stands.
    TIMConfirmForm form(rig.questions[0]);
    EXPECT_EQ(form.lblInfo()->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.lblInfo()->text().toStdString(), rig.questions[0]);

    rig.answer = true;
    ASSERT_TRUE(rig.FriendMenu(101));
    rig.Item("移至黑名单")->trigger();
    rig.Deliver();
    EXPECT_EQ(rig.Caption(rig.Root("我的好友")), "我的好友 (0/1)");
    EXPECT_EQ(rig.Under("黑名单"), (std::vector<std::string>{"<b>李&静</b>", "推销员"}));
    TIMFriendMember* m = rig.fm->SearchPerson(101);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TeamPos(), kBlackTeam);
    // The friend was on line when it was moved. In the black list it reads as off line, which fits
    // that team's left figure of 0.
    EXPECT_EQ(m->State(), STOFFLINE);
    EXPECT_EQ(m->RecMsgSet(), trfNotRec);
    // SearchPerson also finds black-listed people, SearchFriend does not. The pair of checks shows
    // that 101 changed lists and was not lost.
    EXPECT_EQ(rig.fm->SearchFriend(101), nullptr);
    EXPECT_TRUE(rig.folder.logHas("MoveFriendTo"));

    // "移至我的好友" brings it back, receiving again.
    ASSERT_TRUE(rig.FriendMenu(101));
    rig.Item("移至我的好友")->trigger();
    rig.Deliver();
    EXPECT_EQ(rig.Under("黑名单"), (std::vector<std::string>{"推销员"}));
    ASSERT_NE(rig.fm->SearchFriend(101), nullptr);
    EXPECT_EQ(rig.fm->SearchFriend(101)->RecMsgSet(), trfRec);
    // So does one the server listed as black-listed.
    ASSERT_TRUE(rig.FriendMenu(900));
    EXPECT_EQ(rig.fm->SearchPerson(900)->RecMsgSet(), trfNotRec);
    rig.Item("移至我的好友")->trigger();
    rig.Deliver();
    ASSERT_NE(rig.fm->SearchFriend(900), nullptr);
    EXPECT_EQ(rig.fm->SearchFriend(900)->RecMsgSet(), trfRec);
    EXPECT_EQ(rig.Under("我的好友"), (std::vector<std::string>{"<b>李&静</b>", "张伟", "推销员"}));
}

TEST(FriendList, AReloadWhileTheQuestionIsOpenLeavesTheCommandUndone) {
    // The list is rebuilt (all friends set off line) while the user reads
    // the question: the answer finds the team gone and does nothing.
    ListRig rig;
    rig.Load();
    // The reload runs inside the command, so the team whose method is still running is freed
    // before the question returns. The answer stays "yes", so the command is left undone because
    // of the reload and not because of a refusal.
    rig.duringQuestion = [&] { rig.List().UpdateAllTeam(); };
    for (const char* item : {"移至黑名单", "删除联系人"}) {
        // The menu is built anew in each turn, because the reload of the turn before freed the
        // team the old menu belonged to.
        ASSERT_TRUE(rig.FriendMenu(111));
        rig.Item(item)->trigger();
        rig.Deliver();
        EXPECT_NE(rig.fm->SearchFriend(111), nullptr) << item;
        EXPECT_EQ(rig.Under("同事"), (std::vector<std::string>{"刘洋", "赵磊"})) << item;
    }
    // And a menu item of a list rebuilt since it opened does nothing.
    rig.duringQuestion = nullptr;
    ASSERT_TRUE(rig.FriendMenu(111));
    // The action is kept across the reload and triggered afterwards, as a user would do with a
    // menu that was open when the list changed. It must not reach the team it was built for.
    QAction* stale = rig.Item("删除联系人");
    rig.List().UpdateAllTeam();
    stale->trigger();
    EXPECT_NE(rig.fm->SearchFriend(111), nullptr);
}

TEST(FriendList, DeletingAFriendAsksRemovesItAndTellsTheMainWindow) {
    for (int mode : {0, 1}) {
        ListRig rig;
        rig.Load(Roster(), true, mode);
        ASSERT_TRUE(rig.FriendMenu(112));
        rig.Item("删除联系人")->trigger();
        EXPECT_EQ(rig.questions, std::vector<std::string>{"确定要删除该联系人吗？"});
        EXPECT_EQ(rig.fm->SearchPerson(112), nullptr) << mode;
        EXPECT_EQ(rig.posted, (std::vector<std::pair<std::uint32_t, std::int64_t>>{{WM_FRDLIST_FRIEND_DELETED, 112}}));
        // 赵磊 is off line, so only the totals change: 0/3 becomes 0/2 by availability and 1/2
        // becomes 1/1 by team.
        EXPECT_EQ(rig.Caption(rig.Root(mode ? "离线联系人" : "同事")), mode ? "离线联系人 (0/2)" : "同事 (1/1)");
    }
}

TEST(FriendList, TheMessageSettingIsCheckedAndSet) {
    ListRig rig;
    rig.Load();
    // Set before the menu is built, so that the check mark has a value to show that the test
    // chose.
    rig.fm->SearchFriend(111)->SetRecMsgSet(trfNoHint);
    ASSERT_TRUE(rig.FriendMenu(111));
    QMenu* set = rig.Item("消息设置")->menu();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(rig.MenuTexts(set), (QStringList{"接收并提示", "接收不提示", "不接收不提示"}));
    EXPECT_TRUE(rig.Item("接收不提示", set)->isChecked());
    rig.Item("不接收不提示", set)->trigger();
    EXPECT_EQ(rig.fm->SearchFriend(111)->RecMsgSet(), trfNotRec);
    // 7 is none of the three settings on offer, so the call leaves the last valid one in place.
    rig.List().TeamOf(1)->SetMsgFlag(7);
    EXPECT_EQ(rig.fm->SearchFriend(111)->RecMsgSet(), trfNotRec);
}

TEST(FriendList, TheTeamMenuByClassRightAndMode) {
    const struct {
        const char* rights;
        int mode;
        std::uint16_t team;
        QStringList items;
    } cases[] = {
        {kAllRights, 0, 1, {"重命名分组", "新建分组", "删除分组"}},
        {kAllRights, 0, 0, {"新建分组"}},
        {kAllRights, 0, 255, {"新建分组"}},
        {kAllRights, 0, kBlackTeam, {"新建分组"}},
        {kAllRights, 1, kOnlineTeam, {}},
        {kAllRights, 1, 255, {}},
        {"F_IM,F_IM_FRIEND_MANAGE", 0, 1, {}},
    };
    for (const auto& c : cases) {
        ListRig rig(c.rights);
        rig.Load(Roster(), true, c.mode);
        TIMTeam* team = rig.List().TeamOf(c.team);
        ASSERT_NE(team, nullptr) << c.team;
        // The return value and the menu must agree: false goes with an empty menu, which the next
        // line checks. In the last case it is the lack of F_IM_FRIEND_GROUP that leaves team 1
        // without items.
        EXPECT_EQ(team->BuildTeamMenu(), !c.items.isEmpty()) << c.team;
        EXPECT_EQ(rig.MenuTexts(), c.items) << c.rights << " team " << c.team;
    }
}

TEST(FriendList, RenamingATeamThroughItsDialogAndCreatingOneWithAName) {
    ListRig rig;
    rig.Load();
    // The dialogs run modally: the user's answer comes from the loop.
    const auto answer = [](TIMTeamNameForm& AForm, const QString& AName, bool AOK) {
        // The timer is set before the item is triggered and fires in the dialog's own event loop,
        // while trigger has not yet returned. The name is captured by value because this helper
        // has ended by then, and with the form as context the call is dropped should the form go
        // away.
        QTimer::singleShot(0, &AForm, [&AForm, AName, AOK] {
            AForm.edtTeamName()->setText(AName);
            if (AOK)
                AForm.btnOKClick();
            else
                AForm.btnCancelClick();
        });
    };
    TIMTeam* team = rig.List().TeamOf(1);
    ASSERT_TRUE(team->BuildTeamMenu());
    answer(TIMRenameTeamForm::CreateIMRenameTeamForm(), "<b>同事们</b>", true);
    rig.Item("重命名分组")->trigger();
    EXPECT_EQ(rig.fm->SearchATeam(1)->TeamInfo().TeamName, "<b>同事们</b>");
    EXPECT_EQ(rig.Caption(rig.Root("<b>同事们</b>")), "<b>同事们</b> (1/2)");
    ASSERT_TRUE(team->BuildTeamMenu());
    answer(TIMRenameTeamForm::CreateIMRenameTeamForm(), "别的", false);
    rig.Item("重命名分组")->trigger();
    // The text was typed before Cancel was pressed, so this shows that the typed name is
    // discarded.
    EXPECT_EQ(rig.fm->SearchATeam(1)->TeamInfo().TeamName, "<b>同事们</b>");
    // An empty name asks the server for nothing (no client here: the log says what was sent).
    ASSERT_TRUE(team->BuildTeamMenu());
    answer(TIMCreateTeamForm::CreateTeamForm(), "", true);
    rig.Item("新建分组")->trigger();
    // The text searched for ends at the colon, so it would match a request with any name. It has
    // to be checked before the next dialog creates 基金, since the log keeps what was written.
    EXPECT_FALSE(rig.folder.logHas("新建分组:"));
    ASSERT_TRUE(team->BuildTeamMenu());
    answer(TIMCreateTeamForm::CreateTeamForm(), "基金", true);
    rig.Item("新建分组")->trigger();
    EXPECT_TRUE(rig.folder.logHas("新建分组:基金"));
    // The dialogs are shared instances that the rig's destructor does not free, so the test frees
    // them itself.
    FreeIMDialogs();
}

TEST(FriendList, DeletingATeamIsAskedByTheMainWindowAndMovesItsFriendsToTeamZero) {
    ListRig rig;
    rig.Load();
    TIMTeam* team = rig.List().TeamOf(1);
    ASSERT_TRUE(team->BuildTeamMenu());
    // The menu item only posts the request with the team's id. Nothing is deleted until DeleteTeam
    // is called on the list, which the test does in the main window's place.
    rig.Item("删除分组")->trigger();
    ASSERT_EQ(rig.posted, (std::vector<std::pair<std::uint32_t, std::int64_t>>{{WM_FRDLIST_DELETE_TEAM, 1}}));
    // The main window confirmed.
    rig.List().DeleteTeam(1);
    rig.Deliver();
    EXPECT_EQ(rig.fm->SearchATeam(1), nullptr);
    EXPECT_EQ(rig.List().TeamOf(1), nullptr);
    EXPECT_EQ(rig.Root("同事"), nullptr);
    EXPECT_EQ(rig.Under("我的好友"), (std::vector<std::string>{"刘洋", "张伟", "李静", "王芳", "赵磊"}));
    // The default team had 2 of 3 on line and takes in 刘洋, who is away, and 赵磊, who is off line,
    // which makes 3 of 5.
    EXPECT_EQ(rig.Caption(rig.Root("我的好友")), "我的好友 (3/5)");
    // Teams that are never deleted, also by a low byte they share.
    const std::string before = rig.Dump();
    for (std::uint8_t id : {0, 255})
        rig.List().DeleteTeam(id);
    rig.List().TeamOf(0)->DeleteTeam();
    EXPECT_EQ(rig.Dump(), before);
    // The one message is still the request for team 1 from above; the team's own DeleteTeam for
    // team 0 posted nothing.
    EXPECT_EQ(rig.posted.size(), 1u);
    // By availability nothing is deleted.
    ListRig state;
    state.Load(Roster(), true, 1);
    state.List().DeleteTeam(1);
    EXPECT_NE(state.fm->SearchATeam(1), nullptr);
}

TEST(FriendList, DeletingATeamWithoutTeamZeroChangesNothing) {
    // Nowhere to move the friends to: the team stays in the core, the list and the tree.
    ListRig rig;
    rig.Load({{1, "同事", {{111, "刘洋", STAWAY}}}, {2, "客户", {{121, "孙强", STOFFLINE}}}}, false);
    // Makes sure the roster really has no team 0, on which the whole case rests.
    ASSERT_EQ(rig.fm->SearchATeam(kMyFriendTeam), nullptr);
    const std::string before = rig.Dump();
    rig.List().DeleteTeam(1);
    rig.Deliver();
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_NE(rig.fm->SearchATeam(1), nullptr);
    ASSERT_NE(rig.List().TeamOf(1), nullptr);
    // The list's team and the tree must still share one node. A node taken out and added again
    // could give the same dump, so the pointer is compared as well.
    EXPECT_EQ(rig.List().TeamOf(1)->Node(), rig.Root("同事"));
    EXPECT_EQ(rig.Under("同事"), std::vector<std::string>{"刘洋"});
}

TEST(FriendList, AReloadWhileATeamDialogRunsLeavesTheFreedTeamAlone) {
    // The list reloads while the dialog is up (a state list arrives): the
    // team whose menu opened it is freed, and the answer does nothing.
    ListRig rig;
    rig.Load();
    const auto reloadThenAnswer = [&](TIMTeamNameForm& AForm, const QString& AName) {
        QTimer::singleShot(0, &AForm, [&rig, &AForm, AName] {
            // The reload comes before OK, so by the time the dialog closes the team that opened it
            // is already freed. The form is not part of the list and can still be answered.
            rig.List().UpdateAllTeam();
            AForm.edtTeamName()->setText(AName);
            AForm.btnOKClick();
        });
    };
    ASSERT_TRUE(rig.List().TeamOf(1)->BuildTeamMenu());
    reloadThenAnswer(TIMRenameTeamForm::CreateIMRenameTeamForm(), "改名");
    rig.Item("重命名分组")->trigger();
    EXPECT_EQ(rig.fm->SearchATeam(1)->TeamInfo().TeamName, "同事");
    EXPECT_NE(rig.Root("同事"), nullptr);
    // The team is looked up again because the first dialog's reload freed the earlier object; a
    // pointer kept from before would dangle.
    ASSERT_TRUE(rig.List().TeamOf(1)->BuildTeamMenu());
    reloadThenAnswer(TIMCreateTeamForm::CreateTeamForm(), "基金");
    rig.Item("新建分组")->trigger();
    EXPECT_FALSE(rig.folder.logHas("新建分组:基金"));
    FreeIMDialogs();
}

TEST(FriendList, TwoModeSwitchesRestoreTheTeamsWithTeamZeroExpanded) {
    ListRig rig;
    rig.Load();
    const std::string byTeam = rig.Dump();
    // -1 is neither mode, so the checks for 1 and 0 pass only if the handler was really called.
    int changed = -1;
    rig.frame->onListModeChange = [&](QObject* s, std::int32_t m) {
        EXPECT_EQ(s, rig.frame.get());
        changed = m;
    };
    ASSERT_TRUE(rig.frame->BuildBlankMenu());
    QMenu* sort = rig.Item("排序模式")->menu();
    EXPECT_TRUE(rig.Item("按分组排序", sort)->isChecked());
    rig.Item("按状态排序", sort)->trigger();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TIMSetOption::CreateIMSetOption().GetIntOption("SortMode"), 1);
    EXPECT_EQ(rig.Roots(),
              (std::vector<std::string>{"固定 (1/1)", "在线联系人 (3/3)", "离线联系人 (0/3)", "黑名单 (0/1)"}));
    EXPECT_TRUE(rig.folder.logHas("ChangeSortMode!"));
    ASSERT_TRUE(rig.frame->BuildBlankMenu());
    // The blank menu was just built again, so its sub-menu is fetched anew and the old pointer is
    // not used any further.
    sort = rig.Item("排序模式")->menu();
    EXPECT_TRUE(rig.Item("按状态排序", sort)->isChecked());
    rig.Item("按分组排序", sort)->trigger();
    EXPECT_EQ(changed, 0);
    // The dump includes which teams are open, so this also shows that the other teams come back
    // closed.
    EXPECT_EQ(rig.Dump(), byTeam);
    EXPECT_TRUE(rig.Root("我的好友")->Expanded);
}

TEST(FriendList, TheBlankMenuByRightsAndMode) {
    const struct {
        const char* rights;
        int mode;
        bool search;
        QStringList items;
    } cases[] = {
        {kAllRights, 0, true, {"排序模式", "新建分组", "添加联系人", "刷新列表"}},
        {kAllRights, 0, false, {"排序模式", "新建分组", "刷新列表"}},
        {kAllRights, 1, true, {"排序模式", "添加联系人", "刷新列表"}},
        {"F_IM", 0, true, {"排序模式", "刷新列表"}},
    };
    for (const auto& c : cases) {
        ListRig rig(c.rights);
        rig.Load(Roster(), true, c.mode);
        int searched = 0;
        // The item for adding a contact is on offer only when a handler is set, so the handler is
        // left empty in the case that expects it to be missing.
        if (c.search)
            rig.frame->OnSearchPerson = [&](QObject*) { ++searched; };
        ASSERT_TRUE(rig.frame->BuildBlankMenu());
        EXPECT_EQ(rig.MenuTexts(), c.items) << c.rights << " mode " << c.mode;
        if (QAction* add = rig.Item("添加联系人")) {
            add->trigger();
            EXPECT_EQ(searched, 1);
        }
    }
}

TEST(FriendList, BadIdsAndMenusWithoutACurrentNodeChangeNothing) {
    ListRig rig;
    rig.Load();
    const std::string before = rig.Dump();
    TIMFrdListManager& l = rig.List();
    // 77 is a possible id that the manager does not know. -1 and 70000 do not fit in 16 bits: cut
    // down they would read as 65535 and 4464, and must not become teams that way.
    l.AddTeam(77);
    l.AddTeam(-1);
    l.AddTeam(70000);
    l.AddFriend(999, 0);
    l.AddFriend(112, 2);  // a 2028 for a team the friend is not in
    l.AddFriend(112, 77);
    l.UpdateFriendState(999);
    l.UpdateFriendState(900);  // the black list is no friend's
    l.UpdateFriendPersonInfo(999);
    l.DeleteTeam(77);
    l.SetCurrentNode(999);
    rig.frame->Perform(WM_FRDLIST_SELECT, -5);
    rig.frame->Perform(WM_FRDLIST_ONLINE_HINT, 999);
    rig.frame->Perform(4242, 1);
    EXPECT_EQ(rig.Dump(), before);
    // No current node: every command does nothing.
    rig.Tree().SetCurrentNode(nullptr);
    EXPECT_EQ(l.GetCurrentNodeId(), 0u);
    // Goes through the list's own map of teams while calling commands on them. That works because
    // each command does nothing here; one that reloaded the list would change the map during the
    // loop.
    for (auto& [id, team] : l.GetTeamDic()) {
        EXPECT_FALSE(team->BuildFrdMenu());
        team->CreateChat();
        team->SendFile();
        team->MoveToTeamEvent(2);
        team->MoveToBlackEvent();
        team->DeleteFrd();
        team->SetMsgFlag(2);
        team->CreateChatHistroy();
        team->DeleteBlack();
    }
    rig.frame->PopUpMenu();
    // A team node current: friend commands still do nothing.
    rig.Tree().SetCurrentNode(const_cast<TIMTreeNode*>(rig.Root("同事")));
    // 0 stands for no friend: the answer is the same without a current node and with a team node
    // current.
    EXPECT_EQ(l.GetCurrentNodeId(), 0u);
    l.TeamOf(1)->DeleteFrd();
    l.TeamOf(1)->MoveToTeamEvent(2);
    // Delivers whatever the commands may have queued, so a change that would only show after its
    // notice is seen by the comparison as well.
    rig.Deliver();
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_TRUE(rig.posted.empty());
    EXPECT_TRUE(rig.questions.empty());
}

TEST(FriendList, SelectingClickingAndDoubleClicking) {
    ListRig rig;
    rig.Load();
    // 2058: the friend of a closed team becomes current, its team opens.
    rig.frame->Perform(WM_FRDLIST_SELECT, 121);
    EXPECT_EQ(rig.List().GetCurrentNodeId(), 121u);
    EXPECT_TRUE(rig.Root("客户")->Expanded);
    rig.frame->NodeDblClick(rig.Tree().CurrentNode());
    // A double click only posts the friend's id for the main window to open the chat. The list
    // opens none itself.
    EXPECT_EQ(rig.posted, (std::vector<std::pair<std::uint32_t, std::int64_t>>{{WM_FRDLIST_OPEN_CHAT, 121}}));
    // A click on a team opens or closes it; a team without friends has nothing to open.
    auto* colleagues = const_cast<TIMTreeNode*>(rig.Root("同事"));
    rig.frame->NodeClick(colleagues);
    EXPECT_TRUE(colleagues->Expanded);
    EXPECT_EQ(colleagues->StateIndex, 1);
    rig.frame->NodeClick(colleagues);
    EXPECT_FALSE(colleagues->Expanded);
    ListRig empty;
    empty.Load({{0, "我的好友", {{101, "李静", STONLINE}}}, {4, "空", {}}}, false);
    // Its arrow (the state index) turns at each click; it stays closed.
    EXPECT_EQ(colleagues->StateIndex, 0);
    TIMTeam* t = empty.List().TeamOf(4);
    ASSERT_EQ(t->Node()->StateIndex, 0);
    empty.frame->NodeClick(t->Node());
    EXPECT_FALSE(t->Node()->Expanded);
    EXPECT_EQ(t->Node()->StateIndex, 1);
    empty.frame->NodeClick(t->Node());
    EXPECT_EQ(t->Node()->StateIndex, 0);
    // Posted: handled later, and not at all once the frame is gone.
    empty.frame->PostMessage(WM_FRDLIST_SELECT, 101);
    // Still 0, which shows that PostMessage only queued the message; it takes effect once the
    // events are processed.
    EXPECT_EQ(empty.List().GetCurrentNodeId(), 0u);
    QApplication::processEvents();
    EXPECT_EQ(empty.List().GetCurrentNodeId(), 101u);
    rig.frame->PostMessage(WM_FRDLIST_SELECT, 101);
    // Only the frame goes, with its message still queued. Processing the events afterwards must
    // not call into the destroyed frame.
    rig.frame.reset();
    QApplication::processEvents();
}

TEST(FriendList, AnOnLineNoticeNamesTheFriendThatCameOnLine) {
    ListRig rig;
    rig.Load();
    // Two fixed rectangles make up a 1024 by 800 screen: a strip 40 high at the bottom and the 760
    // above it. The notice then does not depend on the screen of the machine that runs the test.
    TIMRiserManager::Instance().SetScreenAreas(std::make_pair(QRect(0, 760, 1024, 40), QRect(0, 0, 1024, 760)));
    rig.frame->Perform(WM_FRDLIST_ONLINE_HINT, 102);  // off line: no notice
    EXPECT_EQ(TIMRiserManager::Instance().Shown(102), nullptr);
    // The notice is given only for a friend whose state is already on line when the message
    // arrives, so the state is set first. The same message did nothing just before.
    rig.fm->SearchFriend(102)->SetState(STONLINE);
    rig.fm->SearchFriend(102)->PersonStateInfo().Signature = "<i>签名</i>";
    rig.frame->Perform(WM_FRDLIST_ONLINE_HINT, 102);
    TfrmRiser* riser = TIMRiserManager::Instance().Shown(102);
    ASSERT_NE(riser, nullptr);
    EXPECT_EQ(riser->RiserType(), rtOnline);
    // The texts of all labels are joined, so the test finds the name whichever label shows it.
    QStringList texts;
    for (QLabel* l : riser->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.join("|").contains("张伟")) << texts.join("|").toStdString();
}

// --- over the real IM core and the stand-in server ------------------------------------------------

// The list as the main window drives it: the core's notices reach it.
struct CoreRig {
    // Declared before the frame, so the core is up before the frame is built and goes down after
    // it.
    dialogstest::DialogRig rig{kAllRights};
    std::unique_ptr<TIMFriendListFrame> frame;
    CoreRig() {
        frame = std::make_unique<TIMFriendListFrame>(TIMWindowSink{});
        frame->FriendTree().SetBounds(300, 2000);
        rig.onMessage = [this](TIMWindowMessage& m) { DeliverToList(frame->ListManager(), m); };
    }
    ~CoreRig() {
        // The handler captures this rig and uses the frame, so it is taken away first. A notice
        // that arrives during the shutdown then finds no handler instead of a destroyed list.
        rig.onMessage = nullptr;
        frame.reset();
    }
    // An empty string means that no root has that name. The tests wait on it for a team to appear
    // and use it to show that one is gone.
    std::string Caption(const std::string& ATeam) const {
        for (const auto& n : frame->FriendTree().Items()) {
            const std::string c = frame->FriendTree().TeamCaption(*static_cast<const TIMFriendTeam*>(n->Data));
            if (c.rfind(ATeam + " (", 0) == 0)
                return c;
        }
        return {};
    }
    // The friend-move requests' bodies: ids, from, to.
    struct Move {
        std::vector<std::uint32_t> ids;
        int from = -1, to = -1;
    };
    // Reads a 16-bit count, that many 32-bit ids, then one byte each for the source and the target
    // team. The loop also stops when the reader reports failure, so a short body with a large
    // count does not run on to the end.
    static Move MoveOf(const testkit::NimraRequest& r) {
        testkit::standin::imwire::Reader in{r.body};
        Move m;
        for (std::uint16_t n = in.u16(); n > 0 && in.ok; --n)
            m.ids.push_back(in.u32());
        m.from = in.u8();
        m.to = in.u8();
        return m;
    }
};

TEST(FriendListOverTheCore, TheStandInsTeamsAMoveAndATeamDeletedWithItsFriends) {
    CoreRig c;
    ASSERT_TRUE(c.rig.logOn());
    const std::uint32_t u = imtest::kUserA;
    // The friend teams and the black list reach the list through separate notices, so the test
    // waits until both show.
    ASSERT_TRUE(c.rig.pump([&] { return !c.Caption("黑名单").empty() && c.Caption("同事") != ""; }));
    EXPECT_NE(c.Caption("我的好友"), "");
    EXPECT_NE(c.Caption("客户"), "");
    // Only the total after the slash is checked. The left figure depends on which friends have
    // their states by now.
    EXPECT_TRUE(c.Caption("同事").find("/7)") != std::string::npos) << c.Caption("同事");
    EXPECT_TRUE(c.Caption("客户").find("/6)") != std::string::npos) << c.Caption("客户");

    // What the friend page paints, and a picture of it in build/im.
    const auto paintedTexts = [&] {
        // The text layer is a static switch, so it is turned on just for this painting and off
        // again afterwards. The canvas lives in its own block and is finished before the texts are
        // read.
        gfx::Bitmap::setTextLayerEnabled(true);
        gfx::Bitmap painted(300, 2000);
        {
            gfx::ImageCanvas canvas(painted);
            c.frame->FriendTree().Paint(canvas);
        }
        std::set<std::string> texts;
        for (const gfx::PaintedText& t : painted.paintedTexts())
            texts.insert(t.text);
        gfx::Bitmap::setTextLayerEnabled(false);
        return texts;
    };
    const auto picture = [&](const char* AName) {
        c.frame->resize(250, 520);
        c.frame->show();
        QApplication::processEvents();
        const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / AName;
        std::filesystem::create_directories(shot.parent_path());
        EXPECT_TRUE(c.frame->grab().save(QString::fromStdString(shot.string())));
        c.frame->hide();
        // Showing the frame at the smaller size may lay the tree out again, so the tall bounds are
        // put back for the next painting to cover the whole list.
        c.frame->FriendTree().SetBounds(300, 2000);
    };
    // The three teams with their counts and the black list.
    std::set<std::string> texts = paintedTexts();
    for (const char* team : {"我的好友", "同事", "客户", "黑名单"})
        EXPECT_TRUE(texts.count(c.Caption(team))) << team;
    EXPECT_TRUE(texts.count("李静"));
    picture("friend-list.png");
    // The blank menu's "排序模式", "按状态排序": on line and off line.
    const auto sortBy = [&](const char* AItem) {
        ASSERT_TRUE(c.frame->BuildBlankMenu());
        for (QAction* a : c.frame->ListMenu()->actions())
            if (a->text() == "排序模式")
                for (QAction* m : a->menu()->actions())
                    if (m->text() == AItem)
                        m->trigger();
    };
    sortBy("按状态排序");
    texts = paintedTexts();
    EXPECT_TRUE(texts.count(c.Caption("在线联系人"))) << c.Caption("在线联系人");
    EXPECT_TRUE(texts.count(c.Caption("离线联系人"))) << c.Caption("离线联系人");
    // By availability the ordinary teams have no root node of their own, so the name is not found.
    EXPECT_EQ(c.Caption("同事"), "");
    picture("friend-list-by-state.png");
    sortBy("按分组排序");
    EXPECT_TRUE(c.Caption("同事").find("/7)") != std::string::npos) << c.Caption("同事");

    // A friend of 同事 (the second friend, 张伟) to 客户 through the menu.
    const std::uint32_t zhang = u + 2;
    TIMFrdListManager& l = c.frame->ListManager();
    l.SetCurrentNode(zhang);
    TIMTeam* team = l.TeamOfNode(c.frame->FriendTree().CurrentNode());
    ASSERT_TRUE(team && team->BuildFrdMenu());
    QAction* move = nullptr;
    for (QAction* a : c.frame->ListMenu()->actions())
        if (a->text() == "移动联系人至")
            move = a;
    ASSERT_TRUE(move && move->menu());
    for (QAction* a : move->menu()->actions())
        if (a->text() == "客户")
            a->trigger();
    ASSERT_TRUE(c.rig.pump([&] { return c.Caption("客户").find("/7)") != std::string::npos; }));
    EXPECT_TRUE(c.Caption("同事").find("/6)") != std::string::npos) << c.Caption("同事");
    // The tree changes without waiting for the server, so the request needs its own wait before it
    // is counted.
    ASSERT_TRUE(c.rig.pump([&] { return !c.rig.server->requestsOf(imtest::kIM + 1516).empty(); }));
    auto moves = c.rig.server->requestsOf(imtest::kIM + 1516);
    ASSERT_EQ(moves.size(), 1u);
    const CoreRig::Move m = CoreRig::MoveOf(moves[0]);
    EXPECT_EQ(m.ids, std::vector<std::uint32_t>{zhang});
    EXPECT_EQ(m.from, 1);
    EXPECT_EQ(m.to, 2);
    // The stand-in keeps the move: its journal holds it.
    ASSERT_TRUE(c.rig.pump([&] {
        return c.rig.journalText().find("1516 " + std::to_string(u) + " ids=" + std::to_string(zhang) +
                                        " from=1 to=2") != std::string::npos;
    })) << c.rig.journalText();

    // Deleting 客户: one move of all seven to team 0, then the delete.
    l.DeleteTeam(2);
    // 客户 has seven friends by now, its own six and the one moved before. Together with the default
    // team's seven that makes 14.
    ASSERT_TRUE(c.rig.pump([&] { return c.Caption("我的好友").find("/14)") != std::string::npos; }))
        << c.Caption("我的好友");
    EXPECT_EQ(c.Caption("客户"), "");
    ASSERT_TRUE(c.rig.pump([&] { return !c.rig.server->requestsOf(imtest::kIM + 1515).empty(); }));
    const auto all = c.rig.server->requests();
    std::vector<std::uint32_t> order;
    // The log on makes requests too, so only moves and team deletions are picked out, in the order
    // they arrived.
    for (const auto& r : all)
        if (r.commandTag == imtest::kIM + 1516 || r.commandTag == imtest::kIM + 1515)
            order.push_back(r.commandTag - imtest::kIM);
    // The first 1516 is the single move through the menu, the second the move of the whole team.
    // The 1515 must come last, so that no friend is still in the team when the server deletes it.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1516, 1516, 1515}));
    moves = c.rig.server->requestsOf(imtest::kIM + 1516);
    ASSERT_EQ(moves.size(), 2u);
    const CoreRig::Move d = CoreRig::MoveOf(moves[1]);
    EXPECT_EQ(d.ids.size(), 7u);
    EXPECT_EQ(d.from, 2);
    EXPECT_EQ(d.to, 0);
    ASSERT_TRUE(c.rig.pump([&] {
        // The request having arrived does not yet show that it was carried out, so the test also
        // waits for the journal's entry.
        return c.rig.journalText().find("1515 " + std::to_string(u) + " team=2") != std::string::npos;
    })) << c.rig.journalText();
}

}  // namespace friendlisttest

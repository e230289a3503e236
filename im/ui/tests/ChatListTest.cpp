// The group member list: the role menu as a table, the count line, the
// member messages, the own node and a temporary group, disconnected menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMChatListFrame.h"
#include "im/ui/uIMTree.h"

using namespace dialogstest;

namespace {

// Builds a member as the server's data would fill it. ARole is the number behind TGroupMemberType:
// 0 is the chair, 1 an administrator, 2 a normal member.
std::unique_ptr<TIMGroupMember> MakeMember(std::uint32_t AId, const std::string& AName, TIMUserState AState,
                                           int ARole) {
    auto m = std::make_unique<TIMGroupMember>(AId, ptGrpMember);
    TGrpMemberItem item;
    item.CRMUserID = AId;
    item.IMUserName = AName;
    item.IMUserMailAlias = "m" + std::to_string(AId);
    item.UserStatus = AState;
    item.MemberType = static_cast<std::uint8_t>(ARole);
    m->SetGrpMemberStateInfo(item);
    return m;
}

// Separators become "-", so one comparison checks the items, their order and where the line
// stands.
std::vector<std::string> Captions(const QMenu* AMenu) {
    std::vector<std::string> out;
    for (const QAction* a : AMenu->actions())
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

// Ten members, three on line, none a friend; the own user (kUserA) in the given role.
std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>> TenMembers(int AOwnRole) {
    std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>> m;
    m[kUserA] = MakeMember(kUserA, "王明", STONLINE, AOwnRole);
    // Keeps one chair in the group: if the own user has role 0, this member is an administrator,
    // otherwise the chair.
    m[kUserA + 101] = MakeMember(kUserA + 101, "李静", STONLINE, AOwnRole == 0 ? 1 : 0);
    // Busy counts as on line: with the two members above it makes the 3 in "3 / 10".
    m[kUserA + 102] = MakeMember(kUserA + 102, "张三", STBUSY, 1);
    // Runs from 3 to 9, seven members off line, which fills the three above up to ten.
    for (std::uint32_t i = 3; i < 10; ++i)
        m[kUserA + 100 + i] = MakeMember(kUserA + 100 + i, "成员" + std::to_string(i), STOFFLINE, 2);
    return m;
}

// Searches the nodes visible in the tree by the member behind each node's Data, and gives null if
// the id has none.
TIMTreeNode* NodeFor(TIMChatListFrame& AFrame, std::uint32_t AId) {
    for (TIMTreeNode* n : AFrame.MemberTree().VisibleNodes())
        if (static_cast<const TIMGroupMember*>(n->Data)->PersonBaseInfo().CRMUserID == AId)
            return n;
    return nullptr;
}

}  // namespace

TEST(IMChatListFrame, TheRoleMenuFollowsTheRoles) {
    const std::vector<std::string> common{"发送即时消息", "查看资料", "加为好友", "-"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> out = common;
        out.insert(out.end(), extra.begin(), extra.end());
        return out;
    };
    // One row for each pair of own role and target's role. The chair can remove an administrator
    // and a normal member, an administrator just a normal member; the other pairs add nothing to
    // the common items.
    const struct {
        TGroupMemberType own, member;
        std::vector<std::string> items;
    } cases[] = {
        {gmChair, gmAdmin, with({"撤销管理员", "任命新群主", "删除该成员"})},
        {gmChair, gmNormal, with({"任命为管理员", "删除该成员"})},
        {gmAdmin, gmNormal, with({"删除该成员"})},
        {gmAdmin, gmAdmin, with({})},
        {gmAdmin, gmChair, with({})},
        {gmNormal, gmNormal, with({})},
        {gmNormal, gmAdmin, with({})},
        {gmNone, gmNormal, with({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemberMenuItems(c.own, c.member, false, {}), c.items) << c.own << " on " << c.member;
    // With these flags the profile and add-friend items both fall away, while the separator stays.
    EXPECT_EQ(MemberMenuItems(gmNormal, gmNormal, true, {false, true}),
              (std::vector<std::string>{"发送即时消息", "-"}));
}

TEST(IMChatListFrame, CountsMembersAndFollowsTheirMessages) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMChatListFrame frame(kUserA);
    frame.resize(200, 400);
    frame.show();
    frame.InitMembers(300001, false, TenMembers(0));
    EXPECT_EQ(frame.lblMemCount()->text(), " 群成员(3 / 10)");
    EXPECT_EQ(frame.NodeCount(), 10u);
    // The bullet's tags must come back as typed: the box takes it as plain text, not as markup.
    frame.SetBullet("<b>每周五收盘后复盘</b>");
    EXPECT_EQ(frame.mmoGrpBullet()->toPlainText(), "<b>每周五收盘后复盘</b>");

    frame.MemberJoined(MakeMember(kUserA + 120, "赵敏", STONLINE, 2));
    // The second join with the same id must raise neither the node count nor the figures in the
    // label: 4 / 11, not 5 / 12.
    frame.MemberJoined(MakeMember(kUserA + 120, "赵敏", STONLINE, 2));  // twice: one node
    EXPECT_EQ(frame.NodeCount(), 11u);
    EXPECT_EQ(frame.lblMemCount()->text(), " 群成员(4 / 11)");
    frame.MemberLeft(kUserA + 120);
    frame.MemberLeft(kUserA + 999);  // unknown: nothing
    EXPECT_EQ(frame.NodeCount(), 10u);

    frame.AdminChanged(kUserA + 103, true);
    EXPECT_EQ(frame.Member(kUserA + 103)->MemberType(), gmAdmin);
    frame.AdminChanged(kUserA + 103, false);
    EXPECT_EQ(frame.Member(kUserA + 103)->MemberType(), gmNormal);
    // The new chair comes first, the old one second. The administrator becomes chair and the own
    // user drops to a normal member, so there are never two chairs.
    frame.ChairChanged(kUserA + 101, kUserA);
    EXPECT_EQ(frame.Member(kUserA + 101)->MemberType(), gmChair);
    EXPECT_EQ(frame.Member(kUserA)->MemberType(), gmNormal);
}

TEST(IMChatListFrame, MenusForTheChairNoneOnTheOwnNodeOrInATemporaryGroupDisabledOffLine) {
    DialogRig rig(std::string(kAllRights) + ",F_IM_USER_QUERY");
    ASSERT_TRUE(rig.logOn());
    TIMChatListFrame frame(kUserA);
    frame.InitMembers(300001, false, TenMembers(0));
    ASSERT_EQ(frame.OwnRole(), gmChair);
    // The menu is built for the tree's current node, so each case selects its member first.
    frame.MemberTree().SetCurrentNode(NodeFor(frame, kUserA + 101));  // an administrator
    QMenu* menu = frame.BuildMemberMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"发送即时消息", "查看资料", "加为好友", "-", "撤销管理员",
                                                        "任命新群主", "删除该成员"}));
    frame.MemberTree().SetCurrentNode(NodeFor(frame, kUserA));
    // The own node has no menu at all, not an empty one.
    EXPECT_EQ(frame.BuildMemberMenu(), nullptr);

    // "删除该成员" asks first; a no sends nothing.
    frame.MemberTree().SetCurrentNode(NodeFor(frame, kUserA + 104));
    menu = frame.BuildMemberMenu();
    auto& service = TIMDialogService::Instance();
    // The dialog service is one shared instance: its Confirm is kept here and put back after the
    // trigger, or later tests would get this test's answer.
    const auto confirm = service.Confirm;
    std::vector<std::string> asked;
    service.Confirm = [&](const std::string& q) {
        asked.push_back(q);
        return false;
    };
    for (QAction* a : menu->actions())
        if (a->text() == "删除该成员")
            a->trigger();
    service.Confirm = confirm;
    // Exactly one question was put; a missing item in the menu would leave the list empty and fail
    // here.
    EXPECT_EQ(asked, std::vector<std::string>{"确定要删除该成员吗？"});

    // Off line the menu is still built, but with each of its actions disabled.
    frame.SetIsConnect(false);
    menu = frame.BuildMemberMenu();
    ASSERT_NE(menu, nullptr);
    for (const QAction* a : menu->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    // The same members as before, with the own user as role 0, but the second argument marks the
    // group as temporary: the own role then reads as normal.
    TIMChatListFrame temp(kUserA);
    temp.InitMembers(900001, true, TenMembers(0));
    EXPECT_EQ(temp.OwnRole(), gmNormal);
    temp.MemberTree().SetCurrentNode(NodeFor(temp, kUserA + 101));
    const auto items = Captions(temp.BuildMemberMenu());
    // The separator is the last entry, so no role items follow it even on an administrator.
    EXPECT_EQ(items.back(), "-");
}

// The question before removing a member runs a loop, in which the user can
// go: then nothing is asked of his group manager.
TEST(IMChatListFrame, AUserGoneDuringTheQuestionBeforeARemovalIsNotAskedAgain) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMChatListFrame frame(kUserA);
    frame.InitMembers(300001, false, TenMembers(0));
    frame.MemberTree().SetCurrentNode(NodeFor(frame, kUserA + 104));
    QMenu* menu = frame.BuildMemberMenu();
    ASSERT_NE(menu, nullptr);
    auto& service = TIMDialogService::Instance();
    const auto confirm = service.Confirm;
    // Frees the user while the question is still open and then answers yes, so the code after the
    // question goes on with its user gone.
    service.Confirm = [&](const std::string&) {
        rig.user.reset();
        return true;
    };
    for (QAction* a : menu->actions())
        if (a->text() == "删除该成员")
            a->trigger();
    service.Confirm = confirm;
    // Shows that the question was really asked, since the user is freed nowhere but in the Confirm
    // above.
    EXPECT_EQ(rig.user, nullptr);
}

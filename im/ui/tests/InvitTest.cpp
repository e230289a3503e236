// The invitation forms over a user logged on through the stand-in IM
// server: who can be chosen, fixed members, replies for another group,
// inviting nobody, disconnected.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "im/ui/tests/DialogRig.h"
#include "im/ui/ufrmIMInvit.h"

using namespace dialogstest;

namespace {

TGrpMemberItem Person(std::uint32_t AId, const std::string& AName) {
    TGrpMemberItem i;
    i.CRMUserID = AId;
    i.IMUserName = AName;
    i.UserStatus = STONLINE;
    return i;
}

}  // namespace

TEST(IMInvAddFormlForm, OffersAllFriendsRefusesMembersAndSendsNothingForNobody) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMInvAddFormlForm form(300001);
    EXPECT_EQ(form.windowTitle(), "选择联系人");
    EXPECT_EQ(form.lblHint()->text(), "(提示：只能邀请好友)");
    EXPECT_EQ(form.cmbSelRange()->count(), 1);
    // Makes one friend a member of the group already, which the second run uses to see the add
    // button refused.
    form.OnCheckIsGroupMember = [](std::uint32_t id) { return id == kUserA + 1; };
    auto& service = TIMDialogService::Instance();
    const auto run = service.RunModal;
    std::size_t offered = 0;
    // Replaces the modal loop: Run calls this function, which works the form as a user would and
    // answers whether OK was accepted.
    service.RunModal = [&](TIMDialogBaseForm& d) {
        offered = form.RangeIds().size();
        d.btnOK()->click();  // nobody chosen
        return d.IsOK();
    };
    // OK with nobody chosen still counts as accepted, but no message appears and the result stays
    // empty.
    EXPECT_TRUE(form.Run());
    EXPECT_GE(offered, 20u);  // offline friends too
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_TRUE(form.InvitArray().empty());

    service.RunModal = [&](TIMDialogBaseForm& d) {
        form.SetRangeCurrent(kUserA + 1);  // a member already
        EXPECT_FALSE(form.btnAdd()->isEnabled());
        form.SetRangeCurrent(kUserA + 9);
        EXPECT_TRUE(form.btnAdd()->isEnabled());
        form.AddCurrent();
        form.AddCurrent();  // once only
        EXPECT_EQ(form.ChosenIds(), std::vector<std::uint32_t>{kUserA + 9});
        d.btnOK()->click();
        return d.IsOK();
    };
    EXPECT_TRUE(form.Run());
    // The replacement captures this test's locals, and the service outlives them, so the saved
    // function is put back.
    service.RunModal = run;
    EXPECT_EQ(form.InvitArray(), std::vector<std::uint32_t>{kUserA + 9});
    EXPECT_EQ(rig.messages, std::vector<std::string>{"已发出邀请信息"});

    // Losing the connection blocks OK and shows the reason; reconnecting undoes both.
    form.SetIsConnect(false);
    EXPECT_FALSE(form.btnOK()->isEnabled());
    EXPECT_EQ(form.lblState()->text(), "与服务器断开连接。");
    form.SetIsConnect(true);
    EXPECT_TRUE(form.btnOK()->isEnabled());
    EXPECT_EQ(form.lblState()->text(), "");
}

TEST(IMInvAddTmpForm, MembersStayFixedAndFollowJoinsAndLeaves) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMInvAddTmpForm form(900001, {Person(kUserA, "王明"), Person(kUserA + 1, "李静"), Person(kUserA + 2, "张伟")});
    // The own user is never chosen.
    EXPECT_EQ(form.ChosenIds(), (std::vector<std::uint32_t>{kUserA + 1, kUserA + 2}));
    form.SetSelCurrent(kUserA + 1);
    EXPECT_FALSE(form.btnDel()->isEnabled());
    // Called directly, past the disabled button, removal still leaves a fixed member in place.
    form.RemoveCurrent();
    EXPECT_EQ(form.ChosenIds().size(), 2u);
    // Someone who joins while the form is open becomes fixed like the first members.
    form.MemberJoined(Person(kUserA + 3, "王芳"));
    form.SetSelCurrent(kUserA + 3);
    EXPECT_FALSE(form.btnDel()->isEnabled());
    // Leaving the group is the way a fixed member does go from the chosen list.
    form.MemberLeft(kUserA + 1);
    EXPECT_EQ(form.ChosenIds(), (std::vector<std::uint32_t>{kUserA + 2, kUserA + 3}));

    // A group's members arriving after another range was chosen change nothing.
    TIMInvCreateTmpForm create(0);
    // The form now shows the contacts, so the reply for group 300001 below belongs to a range that
    // is not selected and must not replace them.
    create.SelectRange(0);
    const auto contacts = create.RangeIds();
    TGrpMemberItemList late;
    late.MemberList.push_back(Person(kUserA + 7, "赵磊"));
    create.GroupMembersArrived(300001, late);
    EXPECT_EQ(create.RangeIds(), contacts);
}

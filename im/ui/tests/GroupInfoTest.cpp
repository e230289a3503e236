// The group information window over a user logged on through the stand-in
// IM server: one window per group, what the chair edits and saves, what a
// normal member only reads.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "im/ui/tests/DialogRig.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMInvit.h"
#include "im/ui/ufrmIMPersonInfo.h"

using namespace dialogstest;

TEST(IMGroupInfoForm, TheChairEditsAndSavesTheGroupsInformation) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMGroupInfoForm& form = TIMGroupInfoForm::GetGroupInfoForm(300001);
    // The addresses are compared, so a second call with the same id must hand back the very same
    // object, not an equal one.
    EXPECT_EQ(&TIMGroupInfoForm::GetGroupInfoForm(300001), &form);
    EXPECT_EQ(form.windowTitle(), "群资料");
    // The fields are filled from the server's answer, so the id field serves as the sign of its
    // arrival. Checks placed before this wait could read a window still empty.
    ASSERT_TRUE(rig.pump([&] { return form.edtGrpId()->text() == "300001"; })) << rig.journalText();
    EXPECT_EQ(form.edtGrpName()->text(), "价值投资交流群");
    EXPECT_EQ(form.edtGrpCreator()->text(), "王明");
    EXPECT_TRUE(form.Editable());
    // Even the chair can't edit the name, which is why the saved request below must carry it as
    // loaded.
    EXPECT_TRUE(form.edtGrpName()->isReadOnly());
    EXPECT_FALSE(form.mmoGrpBulletin()->isReadOnly());
    EXPECT_FALSE(form.mmoGrpDescription()->isReadOnly());
    form.ShowMemberPage();
    ASSERT_TRUE(rig.pump([&] { return form.MemberCount() == 8; })) << rig.journalText();
    EXPECT_EQ(form.SelfIndentify(), gmChair);
    EXPECT_FALSE(form.btnAdd()->isHidden());
    EXPECT_FALSE(form.btnDel()->isHidden());
    EXPECT_FALSE(form.btnDel()->isEnabled());

    form.mmoGrpBulletin()->setPlainText("周五复盘改到周六");
    // The value goes in as -5 and is expected in the request as portrait=5: the sign is dropped on
    // the way.
    form.PortraitChosen(-5);
    form.show();
    form.btnOK()->click();
    EXPECT_EQ(TIMGroupInfoForm::FindGroupInfoForm(300001), nullptr);  // closed: released
    // From here `form` refers to a released window and must not be touched. The matched line holds
    // no bulletin, so that edit is proved by opening a second window.
    ASSERT_TRUE(rig.pump([&] {
        return rig.journalText().find("1535 " + std::to_string(kUserA) +
                                      " TModifyGroupInfo group=300001 name=价值投资交流群 portrait=5") !=
               std::string::npos;
    })) << rig.journalText();
    // Stored: a new window shows the new bulletin.
    TIMGroupInfoForm& again = TIMGroupInfoForm::GetGroupInfoForm(300001);
    ASSERT_TRUE(rig.pump([&] { return again.mmoGrpBulletin()->toPlainText() == "周五复盘改到周六"; }))
        << rig.journalText();
}

// "添加成员": the chair invites friends into the group through the
// dialog made once, the members listed refused; the invitation goes out.
TEST(IMGroupInfoForm, AddMembersInvitesFriendsNotMembersIntoTheGroup) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMGroupInfoForm& form = TIMGroupInfoForm::GetGroupInfoForm(300001);
    form.ShowMemberPage();
    ASSERT_TRUE(rig.pump([&] { return form.MemberCount() == 8; })) << rig.journalText();
    ASSERT_FALSE(form.btnAdd()->isHidden());
    ASSERT_TRUE(form.btnAdd()->isEnabled());
    auto& service = TIMDialogService::Instance();
    // The service is one instance shared by the whole process, so its handler is kept here to be
    // put back. The replacement captures locals by reference and must not outlive this test.
    const auto run = service.RunModal;
    int runs = 0;
    service.RunModal = [&](TIMDialogBaseForm& d) {
        auto& invit = dynamic_cast<TIMInvAddFormlForm&>(d);
        EXPECT_EQ(invit.windowTitle(), "选择联系人");
        ++runs;
        invit.SetRangeCurrent(kUserA + 1);  // 李静, a member
        EXPECT_FALSE(invit.btnAdd()->isEnabled());
        invit.SetRangeCurrent(kUserA + 20);  // not one
        EXPECT_TRUE(invit.btnAdd()->isEnabled());
        invit.AddCurrent();
        // The click has to come before IsOK() is read, since that result is what the opener
        // receives as the outcome of the modal run.
        d.btnOK()->click();
        return d.IsOK();
    };
    form.btnAdd()->click();
    TIMInvAddFormlForm* made = form.InvitForm();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), &form);
    form.btnAdd()->click();  // the same dialog again
    service.RunModal = run;
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(form.InvitForm(), made);
    ASSERT_TRUE(rig.pump([&] {
        return rig.journalText().find("1554 " + std::to_string(kUserA) +
                                      " group=300001 ids=" + std::to_string(kUserA + 20)) != std::string::npos;
    })) << rig.journalText();
    EXPECT_NE(std::find(rig.messages.begin(), rig.messages.end(), "已发出邀请信息"), rig.messages.end());
    // This window was never closed with OK, so it is freed by id; left registered, it would be
    // handed to the next caller asking for 300001.
    TIMGroupInfoForm::FreeGroupInfoForm(300001);
}

TEST(IMGroupInfoForm, ANormalMemberOnlyReads) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMGroupInfoForm& form = TIMGroupInfoForm::GetGroupInfoForm(300002);
    // Waiting for the id first keeps the read-only checks from passing merely because nothing has
    // loaded yet.
    ASSERT_TRUE(rig.pump([&] { return form.edtGrpId()->text() == "300002"; })) << rig.journalText();
    EXPECT_FALSE(form.Editable());
    EXPECT_TRUE(form.mmoGrpBulletin()->isReadOnly());
    form.ShowMemberPage();
    ASSERT_TRUE(rig.pump([&] { return form.MemberCount() == 3; })) << rig.journalText();
    EXPECT_EQ(form.SelfIndentify(), gmNormal);
    EXPECT_TRUE(form.btnAdd()->isHidden());
    EXPECT_TRUE(form.btnDel()->isHidden());
    form.btnOK()->click();
    // The condition is never true, so this runs the full 200 ms and gives a wrongly sent save time
    // to reach the journal.
    rig.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(rig.journalText().find("1535"), std::string::npos);
    TIMGroupInfoForm::FreeGroupInfoForm(300002);
}

// The portrait picker is up when the window goes (its group left, the IM's
// end): the window takes the picker along, and no choice reaches it after.
TEST(IMGroupInfoForm, AWindowFreedWhileItsPortraitIsChosenIsLeftAlone) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMGroupInfoForm& form = TIMGroupInfoForm::GetGroupInfoForm(300001);
    ASSERT_TRUE(rig.pump([&] { return form.Editable(); })) << rig.journalText();
    form.show();
    // A QPointer turns null when its object is destroyed, so the end of the window can be seen
    // without using the dangling `form`.
    const QPointer<TIMGroupInfoForm> window = &form;
    QPointer<TIMSetPortritForm> picker;
    // Set up before the click, because the picker's modal loop runs inside it. The window is freed
    // first; if the picker outlives that call, its OK tries to deliver a choice to a window
    // already released.
    imtest::WhenModalUp up([&](QWidget* AModal) {
        picker = dynamic_cast<TIMSetPortritForm*>(AModal);
        TIMGroupInfoForm::FreeGroupInfoForm(300001);
        if (picker)
            picker->btnOK()->click();
    });
    auto* head = form.findChild<QWidget*>("imgHead");
    ASSERT_NE(head, nullptr);
    QTest::mouseClick(head, Qt::LeftButton);
    rig.pump([&] { return up.Ran() && !window; });
    // `picker` is also null if no picker ever opened, so this check is what gives the last one its
    // meaning.
    EXPECT_NE(up.Shown().find("TIMSetPortritForm"), std::string::npos) << up.Shown();
    EXPECT_FALSE(window);
    EXPECT_FALSE(picker);
}

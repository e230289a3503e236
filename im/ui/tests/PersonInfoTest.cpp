// The profile viewer, the own profile and the portrait choice over a user
// logged on through the stand-in IM server.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "im/ui/tests/DialogRig.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMPersonInfo.h"

using namespace dialogstest;

// An unsaved TFRDDetail fills the viewer first, with no server, then the same kind of dialog loads
// a profile over the wire. An empty text and the sex value 3 both read as a dash, while an age of
// 0 is shown as "0".
TEST(IMLookPersonInfoForm, DashesForWhatIsMissingAndTheServersProfile) {
    DialogRig rig;
    TIMLookPersonInfoForm form;
    EXPECT_EQ(form.windowTitle(), "查看联系人资料");
    TFRDDetail d;
    // Markup in a name must come back character for character; the PlainText check below keeps a
    // label from rendering it as bold.
    d.IMUserName = "<b>李四</b>";
    d.Sex = 3;
    d.Age = 0;
    form.Fill(d);
    EXPECT_EQ(form.Value("姓名:"), "<b>李四</b>");
    EXPECT_EQ(form.Value("性别:"), "-");
    EXPECT_EQ(form.Value("年龄:"), "0");
    EXPECT_EQ(form.Value("公司:"), "-");
    EXPECT_EQ(form.findChild<QLabel*>()->textFormat(), Qt::PlainText);

    ASSERT_TRUE(rig.logOn());
    // The dialog is returned before its profile has arrived, so the name is still a dash here and
    // changes only while the rig pumps.
    TIMLookPersonInfoForm& viewer = TIMLookPersonInfoForm::CreateLookInfoForm(kUserA + 500);
    EXPECT_EQ(viewer.Value("姓名:"), "-");
    ASSERT_TRUE(rig.pump([&] { return viewer.Value("姓名:") == "张伟"; })) << rig.journalText();
    EXPECT_EQ(viewer.Value("性别:"), "男");
}

TEST(IMSetInfoForm, TheOwnProfileIsSavedWithTheSignatureOnOneLine) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMSetInfoForm& form = TIMSetInfoForm::CreateSetInfoForm();
    EXPECT_FALSE(form.InfoReadOnly());
    EXPECT_EQ(form.windowTitle(), "设置个人信息");
    // Waits for the profile to fill the fields before any edit, because a fill arriving later
    // would overwrite what is typed below.
    ASSERT_TRUE(rig.pump([&] { return form.Edit("edtProvince")->text() == "上海"; })) << rig.journalText();
    EXPECT_TRUE(form.Edit("edtName")->isReadOnly());
    EXPECT_TRUE(form.Edit("edtEmail")->isReadOnly());
    EXPECT_EQ(form.edtAge()->value(), 35);
    form.Edit("edtCompany")->setText("价值资本");
    form.cbbGender()->setCurrentIndex(2);
    // The line break is dropped, not turned into a space: the journal shows the two halves joined
    // as one word.
    form.mmoSig()->setPlainText("长期\n持有");
    form.show();
    form.btnOK()->click();
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(rig.pump([&] {
        return rig.journalText().find("1536 " + std::to_string(kUserA) +
                                      " sex=2 age=35 company=价值资本 signature=长期持有") != std::string::npos;
    })) << rig.journalText();
    // Opened again: the stored profile, the signature on one line.
    TIMSetInfoForm& again = TIMSetInfoForm::CreateSetInfoForm();
    // The same object is handed out again, so both references name one dialog and its old field
    // texts are still there.
    EXPECT_EQ(&again, &form);
    // Cleared first, so that the company can only come back through a newly loaded profile;
    // otherwise the wait would pass at once on the leftover text.
    form.Edit("edtCompany")->clear();
    ASSERT_TRUE(rig.pump([&] { return form.Edit("edtCompany")->text() == "价值资本"; })) << rig.journalText();
    EXPECT_EQ(form.mmoSig()->toPlainText(), "长期持有");
    EXPECT_EQ(form.cbbGender()->currentIndex(), 2);
}

TEST(IMSetInfoForm, TheOwnPortraitAgainPublishesNothingDisconnectedIsReadOnly) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMSetInfoForm& form = TIMSetInfoForm::CreateSetInfoForm();
    std::vector<int> pictures;
    form.OnUpdatePic = [&](int i) { pictures.push_back(i); };
    ASSERT_TRUE(rig.pump([&] { return form.Edit("edtProvince")->text() == "上海"; })) << rig.journalText();
    const int own = form.UserInfo().HeadPotraitId;
    const std::string before = rig.journalText();
    form.PortraitChosen(own);
    // The predicate is never true, so the events run for the whole 200 ms and an unwanted publish
    // has time to reach the journal.
    rig.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(rig.journalText(), before);
    // Choosing the portrait already in use still calls OnUpdatePic, though nothing goes to the
    // server.
    EXPECT_EQ(pictures, std::vector<int>{own});
    form.PortraitChosen(own + 1);
    EXPECT_TRUE(rig.pump([&] { return rig.journalText().size() > before.size(); }));
    EXPECT_NE(rig.journalText().find("1651 " + std::to_string(kUserA)), std::string::npos) << rig.journalText();
    EXPECT_EQ(form.UserInfo().HeadPotraitId, own + 1);

    form.SetIsConnect(false);
    EXPECT_TRUE(form.InfoReadOnly());
    EXPECT_FALSE(form.btnOK()->isEnabled());
    // isHidden() asks for the label's own hidden flag; isVisible() would also depend on the dialog
    // being on screen, and this test does not show it.
    EXPECT_FALSE(form.lblConnectInfo()->isHidden());
    EXPECT_EQ(form.lblConnectInfo()->text(), "与服务器断开连接。");
    EXPECT_TRUE(form.Edit("edtCompany")->isReadOnly());
    EXPECT_FALSE(form.cbbGender()->isEnabled());
    form.SetIsConnect(true);
    EXPECT_FALSE(form.InfoReadOnly());
    EXPECT_TRUE(form.lblConnectInfo()->isHidden());
}

// The portrait picker is up when the own profile's dialog goes (the IM's
// end frees it): the dialog takes the picker along, and no choice reaches it
// after.
TEST(IMSetInfoForm, ADialogFreedWhileItsPortraitIsChosenIsLeftAlone) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMSetInfoForm& form = TIMSetInfoForm::CreateSetInfoForm();
    ASSERT_TRUE(rig.pump([&] { return form.Edit("edtProvince")->text() == "上海"; })) << rig.journalText();
    form.show();
    // QPointer turns null when its object is destroyed. The plain reference must not be used after
    // the click below, so the checks go through this pointer.
    const QPointer<TIMSetInfoForm> dialog = &form;
    QPointer<TIMSetPortritForm> picker;
    // Has to be in place before the click that opens the picker, since the callback runs while
    // that picker is up.
    imtest::WhenModalUp up([&](QWidget* AModal) {
        picker = dynamic_cast<TIMSetPortritForm*>(AModal);
        // Frees the dialog from inside the picker's modal run. The picker may go with it, hence
        // the null test before its button is pressed.
        FreePersonInfoForms();
        if (picker)
            picker->btnOK()->click();
    });
    form.lnkChoose()->click();
    rig.pump([&] { return up.Ran() && !dialog; });
    // Proves that the picker really came up; a null picker pointer alone would also result from a
    // failed cast.
    EXPECT_NE(up.Shown().find("TIMSetPortritForm"), std::string::npos) << up.Shown();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(picker);
}

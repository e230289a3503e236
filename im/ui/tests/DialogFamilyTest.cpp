// The request, result, team-name and mail-alias dialogs, over a user
// logged on through the stand-in IM server; and the tag pop-up panel.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "im/common/uIMConfiger.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "platform/paths/Paths.h"

using namespace dialogstest;

namespace {

TInviteFrdMsgInfo ZhaoMinsRequest() {
    TInviteFrdMsgInfo info;
    info.MsgID = 7001;
    info.SendTime = "20240105 093007";
    info.SendCUserID = kUserA + 510;
    info.SendUserName = "赵敏";
    info.SendUserMailAlias = "zm";
    info.MsgInfo = "你好，我是<b>赵敏</b>";
    return info;
}

void Paste(QWidget* AEditor, const QString& AText) {
    QGuiApplication::clipboard()->setText(AText);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(AEditor))
        memo->paste();
    else if (auto* edit = qobject_cast<QLineEdit*>(AEditor))
        edit->paste();
}

}  // namespace

TEST(IMFrdConfirmForm, HeadsTheStampAndShowsTheRequestAsPlainText) {
    DialogRig rig;
    // The shipped skin, for the picture below.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    TInviteFrdMsgInfo info = ZhaoMinsRequest();
    info.SendUserName = "张三";
    info.SendUserMailAlias = "zs";
    TIMFrdConfirmForm form(info);
    EXPECT_EQ(form.windowTitle(), "收到添加好友请求");
    EXPECT_EQ(form.lblInfo()->toPlainText().toStdString(), " 2024-01-05 09:30:07\n【张三】zs 想添加你为好友，请回复。");
    EXPECT_EQ(form.edtReqInfo()->toPlainText(), "你好，我是<b>赵敏</b>");
    EXPECT_TRUE(form.edtReqInfo()->isReadOnly());
    EXPECT_EQ(form.btnOK()->text(), "同意");
    EXPECT_EQ(form.btnCancel()->text(), "拒绝");
    EXPECT_FALSE(form.btnOK()->isDefault());
    // A picture of the dialog goes into the build folder.
    form.show();
    const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "friend-request.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

TEST(IMFrdConfirmForm, TheReplyHoldsAHundredCharactersTypedOrPasted) {
    DialogRig rig;
    TIMFrdConfirmForm form(ZhaoMinsRequest());
    TIMLimitedMemo* memo = form.edtRespInfo();
    TypeText(memo, QString(99, QChar(u'好')));
    TypeText(memo, "ab");
    EXPECT_EQ(memo->toPlainText().size(), 100);
    EXPECT_TRUE(memo->toPlainText().endsWith("好a"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText().size(), 99);
    Paste(memo, "<b>xyz</b>");
    EXPECT_EQ(memo->toPlainText().size(), 100);
    EXPECT_TRUE(memo->toPlainText().endsWith("<"));
    Paste(memo, "more");
    EXPECT_EQ(memo->toPlainText().size(), 100);
}

// Text that skips the key filter is refused too where it would pass the
// limit, never made room for by cutting the end: an input method's
// commit, Enter.
TEST(IMFrdConfirmForm, AnInputMethodsCommitOrEnterPastTheLimitIsRefusedWhole) {
    DialogRig rig;
    TIMLimitedMemo memo(10);
    memo.show();
    const auto commitAt = [&](int AAt, const QString& AText) {
        QTextCursor c = memo.textCursor();
        c.setPosition(AAt);
        memo.setTextCursor(c);
        QInputMethodEvent preedit(AText, {});
        QApplication::sendEvent(&memo, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(AText);
        QApplication::sendEvent(&memo, &commit);
    };
    TypeText(&memo, "01234589");
    commitAt(6, QString::fromUtf8("67"));  // fits: in the middle, where the cursor was
    EXPECT_EQ(memo.toPlainText(), "0123456789");
    commitAt(5, QString::fromUtf8("好"));
    EXPECT_EQ(memo.toPlainText(), "0123456789");
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.toPlainText(), "0123456789");
    // Room made by a selection the commit replaces: taken.
    QTextCursor c = memo.textCursor();
    c.setPosition(2);
    c.setPosition(4, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("好"));
    QApplication::sendEvent(&memo, &commit);
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("01好456789"));
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("01好\n456789"));
}

TEST(IMFrdConfirmForm, AgreeAndRefuseReachTheServerTheTitleCloseSendsNothing) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    const struct {
        bool agree;
        const char* line;
    } cases[] = {
        {true, "TAddFrdConfirm msg=7001 Approval 0 text=欢迎"},
        {false, "TAddFrdConfirm msg=7001 Approval 1 text=欢迎"},
    };
    for (const auto& c : cases) {
        TIMFrdConfirmForm form(ZhaoMinsRequest());
        TypeText(form.edtRespInfo(), "欢迎");
        QTimer::singleShot(0, &form, [&] { (c.agree ? form.btnOK() : form.btnCancel())->click(); });
        EXPECT_EQ(form.ShowOut(), c.agree);
        EXPECT_EQ(form.Approval(), c.agree);
        EXPECT_TRUE(rig.pump([&] { return rig.journalText().find(c.line) != std::string::npos; })) << rig.journalText();
        EXPECT_NE(rig.journalText().find("1509 " + std::to_string(kUserA) + " TAddFrdConfirm"), std::string::npos);
    }
    const auto before = rig.journalText();
    TIMFrdConfirmForm form(ZhaoMinsRequest());
    QTimer::singleShot(0, &form, [&] { form.btnClose()->click(); });
    EXPECT_FALSE(form.ShowOut());
    rig.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(rig.journalText(), before);
}

TEST(IMDOAddFrdApply, ShowsTheVerdict) {
    DialogRig rig;
    TDoAddFrdApplyInfo info;
    info.ConfirmTime = "20240105 093007";
    info.ConfirmUserName = "李四";
    info.ConfirmMailAlias = "ls";
    info.MsgInfo = "<i>不认识</i>";
    for (const int approval : {1, 0}) {
        info.Approval = static_cast<std::uint8_t>(approval);
        TfrmIMDOAddFrdApply form(info);
        const std::string verdict = approval ? " 拒绝了你添加好友的请求。" : " 同意了你添加好友的请求。";
        EXPECT_EQ(form.edtInfo()->toPlainText().toStdString(), " 2024-01-05 09:30:07\n【李四】ls" + verdict);
        EXPECT_EQ(form.Approval(), approval == 0);
        EXPECT_EQ(form.edtReturnInfo()->toPlainText(), "<i>不认识</i>");
        EXPECT_TRUE(form.btnCancel()->isHidden());
        EXPECT_EQ(form.btnOK()->text(), "确认");
    }
}

TEST(IMCreateFormalGrpRet, FailureHidesTheIdAndName) {
    DialogRig rig;
    TCreateGrpRetInfo info;
    info.GrpInfo.GrpID = 123;
    info.GrpInfo.GrpName = "G";
    info.RetInfo.RetCode = 3;
    {
        TfrmIMCreateFormalGrpRet form(info);
        EXPECT_FALSE(form.CreateSuccess());
        EXPECT_EQ(form.lblGrpInfo()->text(), "群创建失败！(可能超出了创建群数目的上限)");
        EXPECT_TRUE(form.pnlGrpInfo()->isHidden());
    }
    info.RetInfo.RetCode = 0;
    TfrmIMCreateFormalGrpRet form(info);
    EXPECT_TRUE(form.CreateSuccess());
    EXPECT_EQ(form.lblGrpInfo()->text(), "【G】 恭喜，群创建成功！");
    EXPECT_EQ(form.lblGrpId()->text(), "群ID号：123");
    EXPECT_EQ(form.lblGrpName()->text(), "群名称：G");
    EXPECT_FALSE(form.pnlGrpInfo()->isHidden());
}

TEST(IMTeamNameForms, CreateOpensEmptyRenameStartsWithTheName) {
    DialogRig rig;
    TIMCreateTeamForm& create = TIMCreateTeamForm::CreateTeamForm();
    EXPECT_EQ(&TIMCreateTeamForm::CreateTeamForm(), &create);
    std::string name;
    QTimer::singleShot(0, &create, [&] {
        TypeText(create.edtTeamName(), "同事");
        create.btnOK()->click();
    });
    EXPECT_TRUE(create.ShowOut(name));
    EXPECT_EQ(name, "同事");
    QTimer::singleShot(0, &create, [&] {
        EXPECT_TRUE(create.edtTeamName()->text().isEmpty());
        create.btnCancel()->click();
    });
    EXPECT_FALSE(create.ShowOut(name));

    TIMRenameTeamForm& rename = TIMRenameTeamForm::CreateIMRenameTeamForm();
    std::string caption = "同事";
    QTimer::singleShot(0, &rename, [&] {
        EXPECT_EQ(rename.edtTeamName()->text(), "同事");
        rename.edtTeamName()->setText("老同事");
        rename.btnOK()->click();
    });
    EXPECT_TRUE(rename.ShowOut(caption));
    EXPECT_EQ(caption, "老同事");
    QTimer::singleShot(0, &rename, [&] { rename.btnClose()->click(); });
    EXPECT_FALSE(rename.ShowOut(caption));
    EXPECT_EQ(rename.edtTeamName()->maxLength(), 30);
}

// The single team-name dialogs go with the IM's end, which may come while
// one runs its loop: it answers no name, and nothing of it is read after.
TEST(IMTeamNameForms, AFormFreedDuringItsLoopAnswersNoName) {
    DialogRig rig;
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename);
        imtest::WhenModalUp up([](QWidget*) { FreeIMDialogs(); });
        std::string name = "同事";
        const bool given = rename ? TIMRenameTeamForm::CreateIMRenameTeamForm().ShowOut(name)
                                  : TIMCreateTeamForm::CreateTeamForm().ShowOut(name);
        EXPECT_TRUE(up.Ran());
        EXPECT_FALSE(given);
        EXPECT_EQ(name, "同事");
    }
}

TEST(IMSetEmailAlisForm, TheAliasTakesLettersDigitsAndSomeMarksOnly) {
    DialogRig rig;
    TIMSetEmailAlisForm form;
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {{"a.b-c_1", "a.b-c_1"}, {"a@b", "ab"}, {"a b", "ab"}, {"张三", ""}};
    for (const auto& c : cases) {
        form.edtEmail()->clear();
        TypeText(form.edtEmail(), QString::fromUtf8(c.text));
        EXPECT_EQ(form.edtEmail()->text().toStdString(), c.kept) << c.text;
        form.edtEmail()->clear();
        Paste(form.edtEmail(), QString::fromUtf8(c.text));
        const std::string pasted = form.edtEmail()->text().toStdString();
        EXPECT_TRUE(pasted == c.text ? std::string(c.text) == c.kept : pasted.empty()) << c.text;
    }
    form.edtEmail()->clear();
    form.btnOK()->click();
    EXPECT_EQ(rig.messages, std::vector<std::string>{"邮箱别名为空"});
}

TEST(IMSetEmailAlisForm, ATakenAliasKeepsItOpenASetOneClosesWithOK) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMSetEmailAlisForm form;
    form.show();
    TypeText(form.edtEmail(), "wangming");
    form.btnOK()->click();
    ASSERT_TRUE(rig.pump([&] { return !form.lblHint()->text().isEmpty(); })) << rig.journalText();
    EXPECT_EQ(form.lblHint()->text(), "(别名已存在!)");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.IsOK());
    form.edtEmail()->clear();
    TypeText(form.edtEmail(), "wang.ming");
    form.btnOK()->click();
    ASSERT_TRUE(rig.pump([&] { return form.lblHint()->text() == "(成功!)"; })) << rig.journalText();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.IsOK());
    EXPECT_NE(rig.journalText().find("1529 " + std::to_string(kUserA) + " alias=wang.ming@" + IMMailDomain() + " set"),
              std::string::npos);
}

TEST(TagPopPanel, PlacesThePanelInsideItsParent) {
    EXPECT_EQ(TTagPopPanel::Layout(150, 5, QSize(200, 100), 300), QRect(78, 5, 212, 126));
    EXPECT_EQ(TTagPopPanel::Layout(10, 5, QSize(200, 100), 300), QRect(10, 5, 212, 126));
    EXPECT_EQ(TTagPopPanel::Layout(150, 5, QSize(200, 100), 0), QRect(150, 5, 212, 126));
    QWidget parent;
    parent.resize(300, 400);
    TTagPopPanel panel(&parent);
    auto* list = new QWidget;
    list->resize(200, 100);
    panel.PopUp(150, 5, list);
    EXPECT_EQ(panel.geometry(), QRect(78, 5, 212, 126));
    EXPECT_EQ(list->pos(), QPoint(6, 20));
    list->resize(220, 140);  // grown: popped again, the panel follows
    panel.PopUp(10, 5, list);
    EXPECT_EQ(panel.size(), QSize(232, 166));
    panel.EndPopUp();
    EXPECT_FALSE(panel.isVisible());
}

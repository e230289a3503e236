// The add-friend and join-group dialog, the create-group dialog and the
// settings dialog over a logged-on IM core, the stand-in IM server on
// loopback and the real messaging client; idle detection on a manual clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>

#include "im/addin/IMForms.h"
#include "im/addin/uIMAddin.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/uIMHook.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/ui/ufrmIMDialogs.h"
#include "im/user/uIMUser.h"
#include "platform/time/Clock.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/standin/ImServer.h"
#include "widgets/grid/F9DataGridView.h"

using namespace im;
using namespace im::ui;
using imtest::kUserA;

using namespace dialogstest;

TEST(IMAddFriendForm, TheRightsDecideTheTabs) {
    struct Case {
        const char* rights;
        QStringList tabs;
    };
    for (const Case& c :
         {Case{kAllRights, {"查找联系人", "查找群"}}, Case{"F_IM,F_IM_GROUP_QUERY,F_IM_GROUP_MANAGE", {"查找群"}},
          Case{"F_IM,F_IM_FRIEND_MANAGE,F_IM_GROUP_QUERY", {"查找联系人"}}, Case{"F_IM", {}}}) {
        DialogRig rig(c.rights);
        TIMAddFriendForm& form = TIMAddFriendForm::CreateAddFriendForm();
        EXPECT_EQ(TabTexts(form.PgcMain()), c.tabs) << c.rights;
        EXPECT_EQ(form.Title(), "添加好友/群");
        EXPECT_EQ(form.Principals().size(), 4u);
        EXPECT_EQ(&TIMAddFriendForm::CreateAddFriendForm(), &form);  // one per process
    }
}

TEST(IMAddFriendForm, SearchAddAndTheAgreedFriendJoinsTheList) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMAddFriendForm& form = TIMAddFriendForm::CreateAddFriendForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Nothing typed: asked for a name.
    form.btnPersonNextClick();
    EXPECT_EQ(rig.messages, std::vector<std::string>{"请输入姓名或者邮箱别名。"});
    // "张" and Enter: the stand-in's three rows.
    TypeText(form.edtName(), "张");
    QTest::keyClick(form.edtName(), Qt::Key_Return);
    EXPECT_FALSE(form.btnPersonNext()->isEnabled());
    EXPECT_EQ(form.lblsearchInfo()->text().toStdString(), "查询中，请稍候...");
    ASSERT_TRUE(rig.pump([&] { return form.PgFriend()->currentIndex() == 1; }));
    TIMSearchPersonGrid& g = form.PersonGrid();
    ASSERT_EQ(g.Nodes().Count(), 3);
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(2), "张伟");
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(5), "男");
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(9), "在线");
    EXPECT_EQ(g.Nodes().GetNode(1)->GetValue(5), "女");
    EXPECT_EQ(g.Nodes().GetNode(1)->GetValue(9), "离线");
    EXPECT_EQ(g.Nodes().GetNode(2)->GetValue(4), "-");  // 张涛 has no signature
    EXPECT_EQ(g.Nodes().GetNode(2)->GetValue(8), "-");  // nor company
    EXPECT_TRUE(form.btnPersonNext()->isEnabled());
    // The grid paints its rows as plain text; a picture of the dialog goes
    // into the build folder.
    form.PersonGridView()->paintNow();
    const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "add-friend-results.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    EXPECT_NE(rig.journalText().find("1533 20001 alias= name=张 rows=3"), std::string::npos) << rig.journalText();

    // 张伟's row, an explanation, "添加".
    g.SetCurrentNode(g.Nodes().GetNode(0));
    TypeText(form.memAddFrd(), "你好");
    form.btnAddFrdClick();
    EXPECT_EQ(rig.messages.back(), "已经提交请求，对方确认后即可添加为好友。");
    EXPECT_FALSE(form.isVisible());
    const std::uint32_t zhang = kUserA + testkit::standin::ImServer::kStrangerOffset;
    ASSERT_TRUE(rig.pump([&] {
        return rig.journalText().find("1507 20001 alias=u20501 type=1 text=你好") != std::string::npos;
    })) << rig.journalText();
    // He agrees within a second: he joins the friends with his details.
    ASSERT_TRUE(rig.pump([&] {
        const TIMFriendMember* f = rig.user->FriendManager().SearchFriend(zhang);
        return f && f->PersonBaseInfo().IMUserName == "张伟";
    }));
    EXPECT_TRUE(rig.pump([&] { return std::count(rig.seen.begin(), rig.seen.end(), WM_IM_FRIENDNODE) >= 1; }));

    // Showing it again starts the wizard anew; a search without rows still
    // shows the empty result page, and "添加" then says so.
    form.show();
    EXPECT_EQ(form.PgFriend()->currentIndex(), 0);
    EXPECT_TRUE(form.edtName()->text().isEmpty());
    TypeText(form.edtName(), "无此人");
    form.btnPersonNextClick();
    ASSERT_TRUE(rig.pump([&] { return form.PgFriend()->currentIndex() == 1; }));
    EXPECT_EQ(form.PersonGrid().Nodes().Count(), 0);
    form.btnAddFrdClick();
    EXPECT_EQ(rig.messages.back(), "没有选中用户，无法添加好友。");

    // Oneself: refused, nothing sent; a friend already there: refused too.
    form.btnForwardClick();
    form.edtName()->setText("王明");
    form.btnPersonNextClick();
    ASSERT_TRUE(rig.pump([&] { return form.PgFriend()->currentIndex() == 1; }));
    ASSERT_EQ(form.PersonGrid().Nodes().Count(), 1);
    form.btnAddFrdClick();
    EXPECT_EQ(rig.messages.back(), "无法添加自己为好友");
    form.btnForwardClick();
    form.edtName()->setText("张伟");
    form.btnPersonNextClick();
    ASSERT_TRUE(rig.pump([&] { return form.PgFriend()->currentIndex() == 1; }));
    form.btnAddFrdClick();
    EXPECT_EQ(rig.messages.back(), "此用户已经是好友或者在黑名单中，无需再次添加。");
    std::string journal = rig.journalText();
    std::size_t adds = 0;
    for (std::size_t at = journal.find("\n1507 "); at != std::string::npos; at = journal.find("\n1507 ", at + 1))
        ++adds;
    EXPECT_EQ(adds, 1u) << journal;
}

TEST(IMAddFriendForm, GroupSearchTakesDigitsOnlyAndJoins) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMAddFriendForm& form = TIMAddFriendForm::CreateAddFriendForm();
    form.show();
    form.SetPageIndex(1);
    QTest::keyClicks(form.edtGrpID(), "30a01b0c3");
    EXPECT_EQ(form.edtGrpID()->text().toStdString(), "300103");
    form.edtGrpID()->clear();
    form.btnSearchGrpClick();
    EXPECT_EQ(rig.messages.back(), "请输入群编号或者群名称。");
    TypeText(form.edtGrpName(), "投资");
    form.btnSearchGrpClick();
    ASSERT_TRUE(rig.pump([&] { return form.pgGrp()->currentIndex() == 1; }));
    ASSERT_EQ(form.GroupGrid().Nodes().Count(), 1);
    EXPECT_EQ(form.GroupGrid().Nodes().GetNode(0)->GetValue(1), "300101");
    EXPECT_EQ(form.GroupGrid().Nodes().GetNode(0)->GetValue(3), "PICID4");
    EXPECT_NE(rig.journalText().find("1534 20001 id=0 name=投资 rows=1"), std::string::npos) << rig.journalText();
    TypeText(form.memJoinGrp(), "请通过");
    form.btnJoinClick();
    EXPECT_EQ(rig.messages.back(), "已经提交请求，群管理员批准后即可正式加入。");
    EXPECT_TRUE(rig.pump([&] { return !rig.server->requestsOf(imtest::kIM + 1524).empty(); }));
}

TEST(IMCreateGroupForm, SubmitsWithPortrait19AndStartsEmptyEachTime) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TIMCreateGroupForm& form = TIMCreateGroupForm::CreateAddGroupForm();
    form.show();
    EXPECT_EQ(form.Title(), "新建群");
    EXPECT_EQ(form.btnOK()->text().toStdString(), "提交");
    form.btnOKClick();
    EXPECT_EQ(rig.messages, std::vector<std::string>{"请输入群名称。"});
    EXPECT_TRUE(form.isVisible());
    // A name of spaces is a name.
    form.edtName()->setText("   ");
    form.edtDesc()->setText("说明");
    form.edtBulletin()->setPlainText("公告");
    form.btnOKClick();
    EXPECT_EQ(rig.messages.back(), "已提交创建永久群申请。");
    EXPECT_EQ(form.CreateGrpInfo().HeadPicID, 19);
    EXPECT_EQ(form.CreateGrpInfo().GrpName, "   ");
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(rig.pump([&] { return rig.user->GroupManager().GroupExist(310001); })) << rig.journalText();
    EXPECT_NE(rig.journalText().find("1525 20001 id=310001 name=    portrait=19"), std::string::npos)
        << rig.journalText();
    form.show();
    EXPECT_TRUE(form.edtName()->text().isEmpty());
    EXPECT_TRUE(form.edtDesc()->text().isEmpty());
    EXPECT_TRUE(form.edtBulletin()->toPlainText().isEmpty());
}

TEST(IMBroadcastForm, ShowsAndHides) {
    DialogRig rig;
    TIMBroadcastForm& form = TIMBroadcastForm::CreateAddFriendForm();
    EXPECT_EQ(&TIMBroadcastForm::CreateAddFriendForm(), &form);
    form.ShowNormal();
    EXPECT_TRUE(form.isVisible());
    form.btnCloseClick();
    EXPECT_FALSE(form.isVisible());
}

TEST(IMDialogBase, OnlyThisRunsOKAnswersYes) {
    DialogRig rig;
    TIMDialogBaseForm d;
    QTimer::singleShot(0, &d, [&] { d.btnClose()->click(); });
    EXPECT_FALSE(d.ShowOut());
    QTimer::singleShot(0, &d, [&] { d.btnOK()->click(); });
    EXPECT_TRUE(d.ShowOut());
    QTimer::singleShot(0, &d, [&] { d.btnClose()->click(); });
    EXPECT_FALSE(d.ShowOut());  // reused: the title strip's close says no
    QTimer::singleShot(0, &d, [&] { d.btnCancel()->click(); });
    EXPECT_FALSE(d.ShowOut());
    // Freed during its own loop (with its owner): no answer, nothing read of it.
    auto* gone = new TIMDialogBaseForm;
    QTimer::singleShot(0, [gone] { delete gone; });
    EXPECT_FALSE(gone->ShowOut());
    // A non-modal form hides on close and comes back normal.
    TIMBaseForm f;
    f.show();
    f.btnCloseClick();
    EXPECT_FALSE(f.isVisible());
    f.ShowNormal();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.lblFormCaption()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(f.mask().isEmpty());
    // A round-cornered form clips its window on every resize.
    struct Round : TIMBaseForm {
        unsigned RunStyle() const override { return rslRoundCorner; }
    } round;
    round.show();
    round.resize(300, 200);
    QApplication::processEvents();
    const int w = round.width(), h = round.height();
    EXPECT_FALSE(round.mask().contains(QPoint(0, 0))) << w << "x" << h;
    EXPECT_FALSE(round.mask().contains(QPoint(w - 1, h - 1)));
    EXPECT_TRUE(round.mask().contains(QPoint(w / 2, 0)));
    EXPECT_TRUE(round.mask().contains(QPoint(10, 10)));
}

// The folder dialog of "文件传输" is up when the IM ends and frees the
// settings: they take the dialog along, once, and no folder reaches them.
TEST(IMSetForm, SettingsFreedWhileTheFolderIsChosenTakeTheDialogAlong) {
    DialogRig rig("F_IM");
    TIMSetForm& form = TIMSetForm::CreateIMSetForm();
    form.InitFrm();
    form.show();
    const QPointer<TIMSetForm> settings = &form;
    QPointer<QWidget> dialog;
    imtest::WhenModalUp up([&](QWidget* AModal) {
        dialog = AModal;
        FreeIMDialogs();
        if (auto* d = qobject_cast<QDialog*>(dialog.data()))
            d->accept();
    });
    auto* browse = form.findChild<QPushButton*>("edtPathButton");
    ASSERT_NE(browse, nullptr);
    browse->click();
    rig.pump([&] { return up.Ran(); });
    EXPECT_NE(up.Shown().find("QFileDialog"), std::string::npos) << up.Shown();
    EXPECT_FALSE(settings);
    EXPECT_FALSE(dialog);
}

TEST(IMSetForm, ListsTakeTheirOptionsAndSavingValidatesTheFolder) {
    DialogRig rig("F_IM");
    testkit::TempDir recv("im-recv");
    TIMSetOption& o = TIMSetOption::CreateIMSetOption();
    o.SetIntOption("MsgKey", 5);
    o.SetIntOption("ScreenCutKey", 2);
    o.SetIntOption("SortMode", -1);
    o.SetIntOption("AUTOAWAYTIME", 10);
    o.SetBooleanOption("AUTOAWAY", true);
    o.SetBooleanOption("AutoRun", false);
    o.SetBooleanOption("AutoResponse", false);
    TIMSetForm& form = TIMSetForm::CreateIMSetForm();
    form.InitFrm();
    EXPECT_EQ(form.Title(), "系统设置");
    EXPECT_EQ(form.cbbMsgKey()->currentText().toStdString(), "M");
    EXPECT_EQ(form.cbbScreenCutKey()->currentText().toStdString(), "C");
    EXPECT_EQ(form.SortModeIndex(), 0);
    EXPECT_EQ(form.edtAutoAwayTime()->currentText().toStdString(), "10");
    EXPECT_TRUE(form.edtAutoAwayTime()->isEnabled());
    EXPECT_FALSE(form.edtAutoResponseString()->isEnabled());
    // Without the auto-start right: checked and disabled; no "修改个人信息".
    EXPECT_TRUE(form.CGCommon(0)->isChecked());
    EXPECT_FALSE(form.CGCommon(0)->isEnabled());
    EXPECT_TRUE(form.pnlInfoModify()->isHidden());

    // A missing folder: "文件传输" comes up and nothing is saved.
    form.edtPath()->setText(QString::fromStdString((recv.path() / "none").string()));
    form.cbbMsgKey()->setCurrentIndex(1);
    EXPECT_FALSE(form.btnApplyClick());
    EXPECT_EQ(rig.messages.back(), "保存文件的路径不存在，请重新输入。");
    EXPECT_EQ(form.PgcSet()->tabText(form.PgcSet()->currentIndex()).toStdString(), "文件传输");
    EXPECT_EQ(o.GetIntOption("MsgKey"), 5);
    form.edtPath()->clear();
    EXPECT_FALSE(form.btnApplyClick());

    // A folder with trailing separators; an empty auto-reply: the default.
    int listMode = 0, msgKey = 0;
    form.OnListModeChange = [&] { ++listMode; };
    form.OnMsgKeyChange = [&] { ++msgKey; };
    form.edtPath()->setText(QString::fromStdString(recv.path().string() + "//"));
    form.edtAutoResponseString()->clear();
    EXPECT_TRUE(form.btnApplyClick());
    EXPECT_EQ(form.edtPath()->text().toStdString(), recv.path().string());
    EXPECT_EQ(o.GetStrOption("RecvFilePath"), recv.path().string());
    EXPECT_EQ(o.GetIntOption("MsgKey"), 1);
    EXPECT_EQ(o.GetStrOption("AutoResponseString"), "你好，我暂时不在，请留言");
    EXPECT_TRUE(o.GetBooleanOption("AutoRun"));
    EXPECT_EQ(o.GetIntOption("AUTOAWAYTIME"), 10);
    EXPECT_EQ(listMode, 1);
    EXPECT_EQ(msgKey, 1);
    // The information tab: a mail to the service, the release notes once.
    std::string opened;
    auto& service = TIMDialogService::Instance();
    const auto open = service.OpenUrl;
    service.OpenUrl = [&](const std::string& url) {
        opened = url;
        return true;
    };
    EXPECT_TRUE(form.urlEmailClick());
    EXPECT_EQ(opened.rfind("mailto:service@izelm.invalid?cc=support@izelm.invalid;feedback@izelm.invalid&subject=", 0),
              0u)
        << opened;
    service.OpenUrl = open;
    EXPECT_FALSE(open("file:///etc/passwd"));
    form.urlUpdateClick();
    ASSERT_TRUE(form.UpdateInfoWnd());
    TIMUpdateInfoForm* notes = form.UpdateInfoWnd();
    form.urlUpdateClick();
    EXPECT_EQ(form.UpdateInfoWnd(), notes);
    EXPECT_EQ(notes->Title(), "版本更新信息");
    EXPECT_TRUE(notes->Memo()->isReadOnly());
    EXPECT_EQ(notes->Memo()->toPlainText().split('\n').size(), 4);
    // "保存": the message, and it closes.
    form.show();
    form.btnOKClick();
    EXPECT_EQ(rig.messages.back(), "保存成功。");
    EXPECT_FALSE(form.isVisible());
}

// --- idle detection ------------------------------------------------------------------------------

namespace dialogstest {
// The last input on a manual clock; no input at all: unknown.
struct FakeInput : ILastInputSource {
    platform::ManualClock& clock;
    std::int64_t last;
    bool known = true;
    FakeInput(platform::ManualClock& c) : clock(c), last(c.nowMs()) {}
    std::int64_t IdleMilliseconds() override { return known ? clock.nowMs() - last : -1; }
};
}  // namespace dialogstest

TEST(IMHooker, IdleTurnsAwayAtTheNextCheckAndInputComesBack) {
    platform::ManualClock clock(1000000);
    auto input = std::make_unique<FakeInput>(clock);
    FakeInput* fake = input.get();
    bool autoAway = true;
    TIMHooker hook(
        std::move(input), [&] { return autoAway; }, [] { return 5; });
    std::vector<TIMUserState> states;
    hook.OnStateChange = [&](TIMUserState s) { states.push_back(s); };
    hook.InitHook();
    EXPECT_TRUE(hook.Valid());
    // The 2-second checks: five minutes is not yet more than five minutes.
    for (int t = 0; t < 150; ++t) {
        clock.advance(TIMHooker::kAwayInterval);
        hook.AwayCheck();
    }
    EXPECT_TRUE(states.empty());
    clock.advance(TIMHooker::kAwayInterval);  // 5 min 2 s
    hook.AwayCheck();
    EXPECT_EQ(states, std::vector<TIMUserState>{STAWAY});
    EXPECT_TRUE(hook.InAutoAway());
    hook.AwayCheck();
    EXPECT_EQ(states.size(), 1u);
    // A key press: back at the next 500 ms check.
    clock.advance(100);
    fake->last = clock.nowMs();
    clock.advance(TIMHooker::kInputInterval);
    hook.InputCheck();
    EXPECT_EQ(states, (std::vector<TIMUserState>{STAWAY, STONLINE}));
    // With the switch off nothing turns away; a user in automatic away still comes back.
    clock.advance(6 * 60000);
    hook.AwayCheck();
    autoAway = false;
    fake->last = clock.nowMs();
    clock.advance(TIMHooker::kInputInterval);
    hook.InputCheck();
    EXPECT_EQ(states.back(), STONLINE);
    clock.advance(10 * 60000);
    hook.AwayCheck();
    EXPECT_EQ(states.size(), 4u);
    // Without a source of input times nothing changes.
    fake->known = false;
    autoAway = true;
    hook.AwayCheck();
    EXPECT_EQ(states.size(), 4u);
    TIMHooker none(
        std::make_unique<FakeInput>(clock), [] { return true; }, [] { return 5; });
    none.AwayCheck();  // not started
    EXPECT_FALSE(none.InAutoAway());
}

TEST(IMHooker, TheOptionsDecideBySettingWithoutARestart) {
    DialogRig rig;
    platform::ManualClock clock(0);
    auto input = std::make_unique<FakeInput>(clock);
    TIMHooker hook(std::move(input));
    int changes = 0;
    hook.OnStateChange = [&](TIMUserState) { ++changes; };
    hook.InitHook();
    TIMSetOption& o = TIMSetOption::CreateIMSetOption();
    o.SetBooleanOption("AUTOAWAY", false);
    o.SetIntOption("AUTOAWAYTIME", 2);
    clock.advance(3 * 60000);
    hook.AwayCheck();
    EXPECT_EQ(changes, 0);
    o.SetBooleanOption("AUTOAWAY", true);
    hook.AwayCheck();
    EXPECT_EQ(changes, 1);
    // The X source answers or says it cannot (no display here): never a crash.
    std::unique_ptr<ILastInputSource> x = MakeX11LastInputSource();
    (void)x->IdleMilliseconds();
}

// The join result, group invitation and invitation result dialogs, the
// routing of system messages to their dialogs, and the stand-in's timed
// scenario reaching a user logged on through it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "im/data/IMLocalData.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMSysMsgDialogs.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMQrySysInfo.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMMainDispatch.h"
#include "im/user/uIMMessageManager.h"
#include "testkit/Paths.h"

using namespace dialogstest;

namespace {

// Builds a group admin's answer to a join request. Approval 0 means agreed and 1 refused, the
// reverse of a boolean: JoinAnswer(0) makes Approval() true.
TDoJoinGrpApplyInfo JoinAnswer(std::uint8_t AApproval) {
    TDoJoinGrpApplyInfo i;
    i.MsgID = 8101;
    i.ConfirmTime = "20240105 093007";
    i.ConfirmUserID = kUserA + 1;
    i.ConfirmUserName = "李静";
    i.Approval = AApproval;
    i.GrpID = 300002;
    i.GrpName = "港股研究";
    // Markup on purpose: the dialog has to show the tags as typed characters, so the checks expect
    // the same string back from toPlainText().
    i.MsgInfo = "<b>欢迎</b>";
    return i;
}

// Builds an invitation from kUserA + 1, which the journal later prints as inviter=20002, into
// group 300002. Message id 8201 appears in no other record here, so a journal line can be traced
// to this one.
TRecvGroupInvitInfo Invitation() {
    TRecvGroupInvitInfo i;
    i.MessageId = 8201;
    i.SendTime = "20240105 093007";
    i.InvitPersonId = kUserA + 1;
    i.InvitPersonName = "李静";
    i.InvitPersonEmail = "lj";
    i.GroupId = 300002;
    i.GroupName = "港股研究";
    i.InvitMessage = "来<i>一起</i>研究";
    return i;
}

// Builds the invited person's reply, with the same Approval coding as JoinAnswer: 0 accepted, 1
// declined. It names group 300001, not the group of the other two records.
TRecvGroupInvitResultInfo InvitationAnswer(std::uint8_t AApproval) {
    TRecvGroupInvitResultInfo i;
    i.MessageId = 8301;
    i.ConfirmTime = "20240105 100000";
    i.ConfirmUserId = kUserA + 2;
    i.ConfirmUserName = "张伟";
    i.Approval = AApproval;
    i.GroupId = 300001;
    i.GroupName = "价值投资交流群";
    i.MsgInfo = "好的";
    return i;
}

// Every dialog the routing runs, answered by a button of the test's choice.
struct ScriptedModal {
    // Initialised before the constructor body runs, so it holds the runner that was installed
    // before this object replaced it.
    std::function<bool(TIMDialogBaseForm&)> saved = TIMDialogService::Instance().RunModal;
    std::vector<std::string> shown;  // object names
    explicit ScriptedModal(std::function<void(TIMDialogBaseForm&)> AAnswer) {
        // The lambda keeps this, so the object must stay where it is while the service can still
        // call it. AAnswer is copied in and outlives the constructor's argument.
        TIMDialogService::Instance().RunModal = [this, AAnswer](TIMDialogBaseForm& d) {
            shown.push_back(d.objectName().toStdString());
            AAnswer(d);
            // Read only after the answer has clicked its button, so the caller gets the outcome of
            // that click.
            return d.IsOK();
        };
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT;
    // otherwise the next test would run its dialogs through a dead object.
    ~ScriptedModal() { TIMDialogService::Instance().RunModal = saved; }
};

}  // namespace

TEST(IMSysMsgDialogs, HeadlinesButtonsAndTitlesOfTheJoinResultInvitationAndInvitationResult) {
    DialogRig rig;
    // Both outcomes of one record are built side by side, because the headline has to change with
    // Approval while the rest stays equal.
    TfrmIMApplyJoinGrpRet refused(JoinAnswer(1)), agreed(JoinAnswer(0));
    TIMGroupInvitForm invited(Invitation());
    TIMGroupInvitResultForm declined(InvitationAnswer(1)), accepted(InvitationAnswer(0));
    const struct {
        TIMDialogBaseForm* form;
        const char* title;
        const char* ok;
        QPlainTextEdit* head;
        QPlainTextEdit* extra;
        const char* headline;
        const char* extraText;
    } cases[] = {
        {&refused, "iZelm", "确定", refused.edtInfo(), refused.edtReturnInfo(),
         " 2024-01-05 09:30:07\n【300002】港股研究 的群管理员拒绝了你加入群的请求。", "<b>欢迎</b>"},
        {&agreed, "iZelm", "确定", agreed.edtInfo(), agreed.edtReturnInfo(),
         " 2024-01-05 09:30:07\n【300002】港股研究 的群管理员同意了你加入群的请求。", "<b>欢迎</b>"},
        // The invitation's stamp stays as it came, the parts run together.
        {&invited, "提示", "同意", invited.mmoGrpBulletInfo(), invited.mmoGrpBulletReqInfo(),
         "20240105 093007李静邀请你加入群港股研究", "来<i>一起</i>研究"},
        {&declined, "邀请加入群确认窗口", "确认", declined.mmoGrpBulletInfo(), declined.mmoGrpBulletReturnInfo(),
         "20240105 100000张伟拒绝了你邀请加入群-价值投资交流群", "好的"},
        {&accepted, "邀请加入群确认窗口", "确认", accepted.mmoGrpBulletInfo(), accepted.mmoGrpBulletReturnInfo(),
         "20240105 100000张伟同意了你邀请加入群-价值投资交流群", "好的"},
    };
    // Each row compares one dialog with its expected texts; the trace prints the headline, so a
    // failure names its row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headline);
        EXPECT_EQ(c.form->windowTitle(), c.title);
        EXPECT_EQ(c.form->btnOK()->text(), c.ok);
        // Only the invitation asks for a decision, so it alone shows a second button; the other
        // four are acknowledgements with OK only.
        EXPECT_EQ(c.form->btnCancel()->isHidden(), c.form != &invited);
        EXPECT_EQ(c.head->toPlainText().toStdString(), c.headline);
        EXPECT_EQ(c.extra->toPlainText().toStdString(), c.extraText);
        // The extra text is the other side's message, so the user must not be able to edit it.
        EXPECT_TRUE(c.extra->isReadOnly());
    }
    // refused was built with 1 and agreed with 0, so this pins the inverted coding at the dialog's
    // own accessor.
    EXPECT_FALSE(refused.Approval());
    EXPECT_TRUE(agreed.Approval());
    EXPECT_EQ(invited.btnCancel()->text(), "拒绝");
    EXPECT_EQ(invited.mmoGrpBulletRespInfo()->MaxLength(), 100);
    EXPECT_EQ(invited.size(), QSize(424, 328));
    EXPECT_EQ(refused.size(), QSize(383, 229));
    // Pictures of the invitation and the join result go into the build folder.
    const std::filesystem::path folder = testkit::binDir().parent_path() / "im";
    // Has to come before the saves: writing a picture into a missing folder fails, while an
    // existing folder is no error here.
    std::filesystem::create_directories(folder);
    for (const auto& [form, name] : {std::pair<TIMDialogBaseForm*, const char*>{&invited, "group-invitation.png"},
                                     {&refused, "join-result.png"}}) {
        form->show();
        // save() answers false when the file can't be written, so an unwritable folder fails the
        // test.
        EXPECT_TRUE(form->grab().save(QString::fromStdString((folder / name).string())));
    }
}

TEST(IMSysMsgDialogs, AnswersAndAcknowledgementsReachTheServerTheTitleCloseSendsNothing) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    const std::string me = std::to_string(kUserA);
    // The rows hold factories, not dialogs: a dialog is answered once, so each case needs a fresh
    // one, made after the log-on.
    const struct {
        std::function<std::unique_ptr<TIMDialogBaseForm>()> make;
        const char* button;  // "ok", "cancel" or "close"
        bool result;
        const char* line;  // nullptr: nothing reaches the server
    } cases[] = {
        {[] { return std::make_unique<TIMGroupInvitForm>(Invitation()); }, "ok", true,
         " TDealInvitFormalGroupInfo msg=8201 inviter=20002 group=300002 Approval 0 text=欢迎"},
        {[] { return std::make_unique<TIMGroupInvitForm>(Invitation()); }, "cancel", false,
         " TDealInvitFormalGroupInfo msg=8201 inviter=20002 group=300002 Approval 1 text=欢迎"},
        {[] { return std::make_unique<TIMGroupInvitForm>(Invitation()); }, "close", false, nullptr},
        {[] { return std::make_unique<TfrmIMApplyJoinGrpRet>(JoinAnswer(0)); }, "ok", true, " seen msg=8101"},
        {[] { return std::make_unique<TfrmIMApplyJoinGrpRet>(JoinAnswer(0)); }, "close", false, nullptr},
        {[] { return std::make_unique<TIMGroupInvitResultForm>(InvitationAnswer(1)); }, "ok", true, " seen msg=8301"},
        {[] { return std::make_unique<TIMGroupInvitResultForm>(InvitationAnswer(1)); }, "close", false, nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TIMDialogBaseForm> form = c.make();
        SCOPED_TRACE(form->objectName().toStdString() + " " + c.button);
        // Of the three kinds only the invitation has a reply box. The text is typed in its close
        // case too, so closing is shown to drop a reply already written.
        if (auto* invit = dynamic_cast<TIMGroupInvitForm*>(form.get()))
            TypeText(invit->mmoGrpBulletRespInfo(), "欢迎");
        // Taken before the click, so the cases that send nothing can compare the whole journal and
        // catch an unexpected line of any kind.
        const std::string before = rig.journalText();
        const std::string button = c.button;
        // Queued ahead of ShowOut, which returns only once the dialog is answered; the click then
        // arrives from the event loop. With the form as context, the timer is dropped if the form
        // goes first.
        QTimer::singleShot(0, form.get(), [&] {
            (button == "ok"       ? static_cast<QAbstractButton*>(form->btnOK())
             : button == "cancel" ? static_cast<QAbstractButton*>(form->btnCancel())
                                  : static_cast<QAbstractButton*>(form->btnClose()))
                ->click();
        });
        EXPECT_EQ(form->ShowOut(), c.result);
        if (c.line) {
            // The search covers the journal of all earlier cases too, so the expected lines must
            // differ: OK and cancel on the same invitation differ only in Approval 0 and Approval
            // 1.
            EXPECT_TRUE(rig.pump([&] { return rig.journalText().find(c.line) != std::string::npos; }))
                << rig.journalText();
        } else {
            // The condition never holds, so this pumps for the full 200 ms and gives a stray
            // message time to reach the journal before the comparison.
            rig.pump([] { return false; }, std::chrono::milliseconds(200));
            EXPECT_EQ(rig.journalText(), before);
        }
    }
    // The invitation's answer came from the user himself, with the command of each.
    EXPECT_NE(rig.journalText().find("1555 " + me + " TDealInvitFormalGroupInfo"), std::string::npos);
    // The acknowledgements share the "seen" form but not the command: 1526 for the join result,
    // 1556 for the invitation result.
    EXPECT_NE(rig.journalText().find("1526 " + me + " seen msg=8101"), std::string::npos);
    EXPECT_NE(rig.journalText().find("1556 " + me + " seen msg=8301"), std::string::npos);
}

TEST(IMSysMsgDialogs, EachTagOpensItsDialogAndAgreementsAddTheFriendOrGroup) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    ScriptedModal modal([](TIMDialogBaseForm& d) { d.btnOK()->click(); });
    // Sender id kUserA + 510 is the key by which the friend is looked up after the loop.
    TInviteFrdMsgInfo request{7001, "20240105 093007", kUserA + 510, "赵敏", "zhaomin", "你好"};
    TCreateGrpRetInfo created;
    created.GrpInfo.GrpID = 310009;
    created.GrpInfo.GrpName = "新群";
    // Tag and record kind must both fit. Tag 2581 opens the invitation dialog with a
    // TRecvGroupInvitInfo, but nothing with a TInviteFrdMsgInfo.
    const struct {
        std::uint32_t tag;
        std::shared_ptr<TIMPayload> record;
        const char* dialog;  // nullptr: none
    } cases[] = {
        {2545, std::make_shared<TIMPayloadOf<TAskForJoinGrpMsgInfo>>(TAskForJoinGrpMsgInfo{}),
         "TfrmIMApplyJoinGrpConfirm"},
        {2546, std::make_shared<TIMPayloadOf<TDoAddFrdApplyInfo>>(TDoAddFrdApplyInfo{}), "TfrmIMDOAddFrdApply"},
        {2549, std::make_shared<TIMPayloadOf<TCreateGrpRetInfo>>(created), "TfrmIMCreateFormalGrpRet"},
        {2550, std::make_shared<TIMPayloadOf<TDoJoinGrpApplyInfo>>(JoinAnswer(0)), "TfrmIMApplyJoinGrpRet"},
        {2556, std::make_shared<TIMPayloadOf<TInviteFrdMsgInfo>>(request), "TIMFrdConfirmForm"},
        {2580, std::make_shared<TIMPayloadOf<TRecvGroupInvitResultInfo>>(InvitationAnswer(0)),
         "TIMGroupInvitResultForm"},
        {2581, std::make_shared<TIMPayloadOf<TRecvGroupInvitInfo>>(Invitation()), "TIMGroupInvitForm"},
        // A record of another kind, an unknown tag, no record: nothing shown.
        {2581, std::make_shared<TIMPayloadOf<TInviteFrdMsgInfo>>(request), nullptr},
        {2547, std::make_shared<TIMPayloadOf<TInviteFrdMsgInfo>>(request), nullptr},
        {2556, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Cleared for each row, so the comparison below proves exactly one dialog, or none, for
        // that row alone.
        modal.shown.clear();
        EXPECT_EQ(ShowSysMsgDialog(c.tag, c.record.get()), c.dialog != nullptr);
        EXPECT_EQ(modal.shown, c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
    }
    // 赵敏 joined team 0, 港股研究 is the user's (it was already: not twice).
    const TIMFriendMember* zhaomin = rig.user->FriendManager().SearchFriend(kUserA + 510);
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(zhaomin, nullptr);
    EXPECT_EQ(zhaomin->TeamPos(), 0);
    EXPECT_NE(rig.user->GroupManager().SearchGroup(300002), nullptr);

    // A notice carrying its record is routed the same way; others are not the routing's.
    modal.shown.clear();
    EXPECT_TRUE(HandleSysMsgDialogNotice(MakeIMMessage(SYS_GROUPINVITE, 0, 0, Invitation())));
    // The record is the same invitation as above; only the message number differs, so the number
    // decides whether the routing takes a notice.
    EXPECT_FALSE(HandleSysMsgDialogNotice(MakeIMMessage(WM_IM_USERSTATE, 0, 0, Invitation())));
    EXPECT_EQ(modal.shown, std::vector<std::string>{"TIMGroupInvitForm"});
}

TEST(IMSysMsgDialogs, TheNextPendingMessageIsTheNewestAndLeavesTheQueue) {
    DialogRig rig;
    // Without a logged-on user the call has to answer false and not reach for a queue.
    EXPECT_FALSE(ShowNextPendingSysMsg());  // no user
    ASSERT_TRUE(rig.logOn());
    ScriptedModal modal([](TIMDialogBaseForm& d) { d.btnClose()->click(); });
    EXPECT_FALSE(ShowNextPendingSysMsg());
    TIMMessageManager& queue = rig.user->MsgManager();
    // Stored first and expected last: the join result stored after it is the newer one and is
    // shown before it.
    queue.StoreASysMsg({SYS_GROUPINVITE, std::make_shared<TIMPayloadOf<TRecvGroupInvitInfo>>(Invitation())});
    queue.StoreASysMsg({SYS_JOINGROUP_ANSWER, std::make_shared<TIMPayloadOf<TDoJoinGrpApplyInfo>>(JoinAnswer(1))});
    EXPECT_TRUE(ShowNextPendingSysMsg());
    EXPECT_TRUE(ShowNextPendingSysMsg());
    // The third call finds the queue empty. The two before it answered true although their dialogs
    // were closed unanswered, so the result means "shown", not "agreed".
    EXPECT_FALSE(ShowNextPendingSysMsg());
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"TfrmIMApplyJoinGrpRet", "TIMGroupInvitForm"}));
    EXPECT_EQ(queue.SysCount(), 0u);
    // Closed by the title: the invitation was not answered, the group not joined twice.
    EXPECT_EQ(rig.journalText().find("1555 "), std::string::npos);
}

TEST(IMSysMsgDialogs, PendingRowsPostedToTheMainWindowOpenTheirDialogs) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    ScriptedModal modal([](TIMDialogBaseForm& d) { d.btnOK()->click(); });
    TfrmIMQrySysInfo& list = TfrmIMQrySysInfo::CreateSysMsgForm();
    // Hands each posted notice straight to the routing, in the place of the main window.
    list.SetMainWindowSink([](TIMWindowMessage m) { HandleSysMsgDialogNotice(m); });
    // The stand-in's pending list, asked at the log-on: 周琳's join request and 孙浩's answer.
    ASSERT_TRUE(rig.pump([&] { return std::count(rig.seen.begin(), rig.seen.end(), WM_IM_SYSMSG_STORED) == 1; }));
    list.SetSysInfoList(TIMLocalData::CreateInstance().SysMsgList());
    list.Init();
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Grid().GetVisibleNode(0)->GetValue(2), "周琳请求加入群-价值投资交流群");
    EXPECT_EQ(list.Grid().GetVisibleNode(1)->GetValue(2), "孙浩同意了你加好友的请求");
    // A handled row leaves the list and the next becomes current, so two identical calls work
    // through both rows in order.
    list.HandleCurrentRow();
    list.HandleCurrentRow();
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"TfrmIMApplyJoinGrpConfirm", "TfrmIMDOAddFrdApply"}));
    // The join request is answered with an approval under 1520, while the friend answer needs only
    // an acknowledgement under 1522. Both arrive asynchronously, hence the pump.
    EXPECT_TRUE(rig.pump([&] {
        const std::string j = rig.journalText();
        return j.find("1520 20001 TApprovalJoinGrp msg=5101 user=20510 group=300001 Approval 0") != std::string::npos &&
               j.find("1522 20001 seen msg=5102") != std::string::npos;
    })) << rig.journalText();
    // Handled: the next query lists neither.
    testkit::NimraRequest again;
    again.userId = kUserA;
    again.commandTag = testkit::standin::ImServer::kIM + 1501;
    again.version = 17;
    // With no message left, the body is just two zero bytes.
    EXPECT_EQ(rig.standin->answer(again)->body, std::string(2, '\0'));
}

TEST(IMStandinScenario, ZhaoMinsRequestAfterTenSecondsAndLiSiComingAndGoing) {
    // Declared before the rig, which keeps a pointer to it, so it is destroyed after the rig. It
    // starts at 1000, and the scenario's times count from there.
    platform::ManualClock clock(1000);
    DialogRig rig;
    rig.scenarioClock = &clock;
    // Passes the client's messages to the dispatcher, through which they reach the user's friend
    // list and message queue.
    rig.onMessage = [&](TIMWindowMessage& m) { TIMMainDispatcher(*rig.user).Handle(m); };
    ASSERT_TRUE(rig.logOn());
    const std::uint32_t lisi = kUserA + testkit::standin::ImServer::kLiSiOffset;
    // 李四 must be online and subscribed before the clock moves; otherwise his later changes might
    // not reach this client.
    ASSERT_TRUE(rig.pump([&] {
        const TIMFriendMember* f = rig.user->FriendManager().SearchFriend(lisi);
        return f && f->State() == STONLINE && f->IsSubcribe();
    }));
    EXPECT_EQ(rig.user->FriendManager().SearchFriend(lisi)->PersonBaseInfo().IMUserName, "李四");

    // Nothing before ten seconds; the request then, once.
    clock.advance(9999);
    rig.standin->stepScenario();
    rig.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(rig.user->MsgManager().SysCount(), 0u);
    clock.advance(1);
    rig.standin->stepScenario();
    // A second step at the same instant must not repeat the request. A duplicate would stay in the
    // queue and break the later check that SysCount is 0.
    rig.standin->stepScenario();
    ASSERT_TRUE(rig.pump([&] { return rig.user->MsgManager().SysCount() == 1; }));

    // Alt+Q's dialog: "欢迎", agreed; 赵敏 is a friend in team 0 with her details.
    ScriptedModal modal([](TIMDialogBaseForm& d) {
        auto* f = dynamic_cast<TIMFrdConfirmForm*>(&d);
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->lblInfo()->toPlainText().indexOf("【赵敏】zhaomin 想添加你为好友"), -1);
        EXPECT_EQ(f->edtReqInfo()->toPlainText(), "你好，我是赵敏");
        TypeText(f->edtRespInfo(), "欢迎");
        d.btnOK()->click();
    });
    EXPECT_TRUE(ShowNextPendingSysMsg());
    EXPECT_TRUE(rig.pump([&] {
        const TIMFriendMember* f = rig.user->FriendManager().SearchFriend(kUserA + 510);
        // The null check on f stands before its uses, since the friend may not be in the list on
        // the first rounds of the pump.
        return rig.journalText().find("TAddFrdConfirm msg=7101 Approval 0 text=欢迎") != std::string::npos && f &&
               f->PersonBaseInfo().IMUserName == "赵敏" && f->TeamPos() == 0;
    })) << rig.journalText();
    EXPECT_EQ(rig.user->MsgManager().SysCount(), 0u);

    // 李四: away at 20 s for 10 s, back at 30 s, away again at 40 s.
    const struct {
        std::int64_t at;  // ms after the log-on
        TIMUserState state;
    } steps[] = {{19999, STONLINE}, {20000, STOFFLINE}, {29999, STOFFLINE}, {30000, STONLINE}, {40000, STOFFLINE}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        // Sets an absolute time: step 20000 becomes 21000 on the clock. The pairs 19999/20000 and
        // 29999/30000 check both sides of each change.
        clock.set(1000 + s.at);
        rig.standin->stepScenario();
        // Where the state should not change, at 19999 and 29999, this holds at once; the server's
        // stored state below then shows that no change came early.
        EXPECT_TRUE(rig.pump([&] { return rig.user->FriendManager().SearchFriend(lisi)->State() == s.state; }));
        EXPECT_EQ(rig.standin->storedState(lisi).state, std::optional<std::uint8_t>(s.state));
    }
}

// The pending system messages window over a user logged on through the
// stand-in IM server: which rows it lists and what a double click does.
#include <gtest/gtest.h>

#include <QPushButton>

#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMGrid.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMQrySysInfo.h"
#include "im/user/uIMFriendManager.h"

using namespace dialogstest;

namespace {

// Builds one pending message. Sender and receiver have fixed but different names, so a row's text
// shows which side it took. Approval is left to the caller.
TSysInfoItem Item(std::uint8_t AType, std::uint32_t ASender, std::uint32_t ARecv, std::uint32_t AMsg) {
    TSysInfoItem i;
    i.MsgID = AMsg;
    i.SysInfoType = AType;
    i.SendTime = "20240105 093007";
    // Differs from SendTime so that a dialog's headline shows which of the two stamps it uses.
    i.RespTime = "20240105 100000";
    i.SendCUserID = ASender;
    i.SendIMUserName = "赵敏";
    i.SendIMUserMailAlias = "zm";
    i.RecvCUserID = ARecv;
    i.RecvIMUserName = "李四";
    i.RecvIMUserMailAlias = "ls";
    i.SysInfo = "<b>你好</b>";
    i.RemarkId = 300001;
    i.Remark = "价值投资交流群";
    return i;
}

}  // namespace

// Types 0 to 2 are requests and are listed for their receiver; 3 to 5 are answers and are listed
// for the original sender. So type 5 gives a row when me is the sender and none when me is the
// receiver. Type 9 is unknown and gives none.
TEST(IMSysInfoRow, OnlyRowsAddressedToTheUserWithTheirTextAndTag) {
    const std::uint32_t me = 20001, other = 20777;
    const struct {
        std::uint8_t type;
        std::uint32_t sender, recv;
        std::uint8_t approval;
        const char* text;  // nullptr: not listed
        const char* tag;
    } cases[] = {
        {0, other, me, 0, "赵敏请求加入群-价值投资交流群", "2"},
        {1, other, me, 0, "赵敏请求加你为好友", "0"},
        {1, other, 20888, 0, nullptr, ""},
        {2, other, me, 0, "赵敏邀请你加入群价值投资交流群", "4"},
        {3, me, other, 1, "李四拒绝了你邀请加入群-价值投资交流群", "5"},
        {4, me, other, 0, "李四同意了你加入群-价值投资交流群", "3"},
        {5, me, other, 1, "李四拒绝了你加好友的请求", "1"},
        {5, other, me, 0, nullptr, ""},
        {9, other, me, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        TSysInfoItem i = Item(c.type, c.sender, c.recv, 1);
        i.Approval = c.approval;
        const auto row = SysInfoRow(i, me);
        if (!c.text) {
            EXPECT_FALSE(row) << int(c.type);
            // Skips the checks below, which would dereference an empty result.
            continue;
        }
        ASSERT_TRUE(row) << int(c.type);
        EXPECT_EQ(row->Text, c.text);
        // The tag is not the type: types 0, 1, 2, 3, 4, 5 map to tags 2, 0, 4, 5, 3, 1.
        EXPECT_EQ(row->Tag, c.tag);
    }
}

TEST(IMQrySysInfo, ADoubleClickHandlesTheRowAndRemovesIt) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    const std::uint32_t zhaomin = kUserA + 510;
    std::vector<TIMWindowMessage> posted;
    TfrmIMQrySysInfo& form = TfrmIMQrySysInfo::CreateSysMsgForm();
    // Each call returns the same window, so list and sink are set anew here and not assumed empty.
    EXPECT_EQ(&TfrmIMQrySysInfo::CreateSysMsgForm(), &form);
    EXPECT_EQ(form.windowTitle(), "离线系统消息(双击处理)");
    form.SetMainWindowSink([&](TIMWindowMessage m) { posted.push_back(std::move(m)); });

    form.SetSysInfoList({});
    form.Init();
    EXPECT_EQ(form.RowCount(), 0);
    EXPECT_TRUE(rig.folder.logHas("1501消息条数：0"));

    // Five messages, of which 12 is addressed to kUserA + 3 and drops out. The rows are then 11,
    // 13, 14 and 15, in the order given.
    form.SetSysInfoList({Item(1, zhaomin, kUserA, 11), Item(1, zhaomin, kUserA + 3, 12), Item(4, kUserA, 20777, 13),
                         Item(2, zhaomin, kUserA, 14), Item(3, kUserA, 20777, 15)});
    form.Init();
    ASSERT_EQ(form.RowCount(), 4);  // not the one for another user
    // The message's markup reaches the grid unchanged.
    EXPECT_EQ(form.Grid().GetVisibleNode(0)->GetValue(3), "<b>你好</b>");

    // The friend request, agreed: the answer reaches the server, 赵敏 joins team 0.
    auto& service = TIMDialogService::Instance();
    // Kept so that the last line can put the service's own runner back.
    const auto run = service.RunModal;
    std::vector<std::string> shown;
    service.RunModal = [&](TIMDialogBaseForm& d) {
        shown.push_back(d.windowTitle().toStdString());
        if (auto* f = dynamic_cast<TIMFrdConfirmForm*>(&d))
            TypeText(f->edtRespInfo(), "欢迎");
        d.btnOK()->click();
        return d.IsOK();
    };
    // Init leaves the first row current, so this handles message 11. It is answered in a dialog
    // here and not posted to the main window.
    form.HandleCurrentRow();
    EXPECT_EQ(shown, std::vector<std::string>{"收到添加好友请求"});
    EXPECT_EQ(form.RowCount(), 3);
    EXPECT_TRUE(rig.pump([&] { return rig.journalText().find("msg=11 Approval 0 text=欢迎") != std::string::npos; }))
        << rig.journalText();
    const TIMFriendMember* added = rig.user->FriendManager().SearchFriend(zhaomin);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TeamPos(), 0);

    // The others go to the IM main window with their records.
    form.HandleCurrentRow();
    form.HandleCurrentRow();
    form.HandleCurrentRow();
    // Each call took one row, without any dialog being answered in this window.
    EXPECT_EQ(form.RowCount(), 0);
    ASSERT_EQ(posted.size(), 3u);
    // The posts keep the row order: 13, a join answer, goes as 2550; 14, an invitation, as 2581;
    // 15, an invitation's answer, as 2580.
    EXPECT_EQ(posted[0].Msg, 2550u);
    ASSERT_NE(posted[0].DataAs<TDoJoinGrpApplyInfo>(), nullptr);
    EXPECT_EQ(posted[0].DataAs<TDoJoinGrpApplyInfo>()->GrpID, 300001u);
    EXPECT_EQ(posted[1].Msg, 2581u);
    EXPECT_EQ(posted[1].DataAs<TRecvGroupInvitInfo>()->InvitPersonId, zhaomin);
    EXPECT_EQ(posted[2].Msg, 2580u);
    EXPECT_EQ(posted[2].DataAs<TRecvGroupInvitResultInfo>()->MessageId, 15u);
    form.HandleCurrentRow();  // nothing left: nothing happens
    EXPECT_EQ(posted.size(), 3u);
    service.RunModal = run;
}

TEST(IMQrySysInfo, ARowClosedWithoutAnAnswerStillGoes) {
    DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    TfrmIMQrySysInfo& form = TfrmIMQrySysInfo::CreateSysMsgForm();
    // One answer and one request, so both kinds of dialog are closed without a decision.
    form.SetSysInfoList({Item(5, kUserA, 20777, 21), Item(0, 20777, kUserA, 22)});
    form.Init();
    ASSERT_EQ(form.RowCount(), 2);
    auto& service = TIMDialogService::Instance();
    const auto run = service.RunModal;
    std::vector<std::string> heads;
    service.RunModal = [&](TIMDialogBaseForm& d) {
        // Each dialog keeps its headline in a differently named box, so the cast picks the one to
        // read.
        if (auto* f = dynamic_cast<TfrmIMDOAddFrdApply*>(&d))
            heads.push_back(f->edtInfo()->toPlainText().toStdString());
        if (auto* f = dynamic_cast<TfrmIMApplyJoinGrpConfirm*>(&d))
            heads.push_back(f->lblInfo()->toPlainText().toStdString());
        d.btnClose()->click();
        return d.IsOK();
    };
    form.HandleCurrentRow();
    form.HandleCurrentRow();
    service.RunModal = run;
    // A row goes once its dialog has been shown, whatever the user did with it.
    EXPECT_EQ(form.RowCount(), 0);
    // The friend answer shows RespTime, 10:00:00, and the receiver's name; the join request shows
    // SendTime, 09:30:07, and the sender's.
    EXPECT_EQ(heads,
              (std::vector<std::string>{" 2024-01-05 10:00:00\n【李四】ls 同意了你添加好友的请求。",
                                        " 2024-01-05 09:30:07\n【赵敏】zm 申请加入群 【价值投资交流群】，请批复。"}));
}

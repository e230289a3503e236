/*
 * Lists the system messages left waiting for the user and deals with each one on a double click.
 * Init turns every stored item that SysInfoRow accepts into a grid row with a hidden tag from "0"
 * to "5". HandleCurrentRow reads the item and the tag back, removes the row and passes both to
 * Handle. Handle then runs a dialog for tags 0 to 2 or sends a message to the main window sink for
 * tags 3 to 5.
 */
#include "im/ui/ufrmIMQrySysInfo.h"

#include <QTimer>
#include <QVBoxLayout>

#include "im/common/uZrIMLog.h"
#include "im/ui/uIMGrid.h"
#include "im/ui/uIMSysMsgDialogs.h"
#include "im/user/uIMUser.h"
#include "widgets/grid/F9DataGridView.h"

namespace im::ui {

namespace {

// Must stay the position of the "Tag" column in BuildGrid: Init writes the tag there and
// HandleCurrentRow reads it back.
constexpr int kTagColumn = 4;

// Zero means agreed; any other value reads as refused.
std::string Verdict(std::uint8_t AApproval) { return AApproval ? "拒绝" : "同意"; }

}  // namespace

// Types 0 to 2 are requests, so the user must be the receiver; types 3 to 5 are answers, so he
// must be the original sender. The tag is not the type: type 0 gives tag "2", type 3 gives tag
// "5". A message whose direction does not fit gives nullopt, and Init then adds no row for it.
std::optional<TSysInfoRow> SysInfoRow(const TSysInfoItem& I, std::uint32_t AOwn) {
    const bool toMe = I.RecvCUserID == AOwn;
    const bool fromMe = I.SendCUserID == AOwn;
    switch (I.SysInfoType) {
        case 0:
            if (toMe)
                return TSysInfoRow{I.SendIMUserName + "请求加入群-" + I.Remark, "2"};
            break;
        case 1:
            if (toMe)
                return TSysInfoRow{I.SendIMUserName + "请求加你为好友", "0"};
            break;
        case 2:
            if (toMe)
                return TSysInfoRow{I.SendIMUserName + "邀请你加入群" + I.Remark, "4"};
            break;
        case 3:
            if (fromMe)
                return TSysInfoRow{I.RecvIMUserName + Verdict(I.Approval) + "了你邀请加入群-" + I.Remark, "5"};
            break;
        case 4:
            if (fromMe)
                return TSysInfoRow{I.RecvIMUserName + Verdict(I.Approval) + "了你加入群-" + I.Remark, "3"};
            break;
        case 5:
            if (fromMe)
                return TSysInfoRow{I.RecvIMUserName + Verdict(I.Approval) + "了你加好友的请求", "1"};
            break;
        default:
            break;
    }
    return std::nullopt;
}

TfrmIMQrySysInfo::TfrmIMQrySysInfo() {
    setObjectName("TfrmIMQrySysInfo");
    resize(463 + 4, 230 + 25 + 4);
    QFont f("宋体");
    f.setPixelSize(12);
    pnlMiddle()->setFont(f);
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(0, 0, 0, 0);
    FView = new widgets::TZrF9DataGridView(pnlMiddle(), std::make_unique<TIMGrid>());
    FView->setObjectName("MsgGrid");
    l->addWidget(FView);
    btnCancel()->hide();
    // The timer has this form as its context, so a pending call is dropped when the form is
    // destroyed first.
    Grid().OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*,
                                       widgets::TZrF9DataGridNode*) {
        // Handled once the grid is done with its click: the row goes away.
        QTimer::singleShot(0, this, [this] { HandleCurrentRow(); });
    };
    BuildGrid();
    FinishCreate();
}

TfrmIMQrySysInfo::~TfrmIMQrySysInfo() = default;

TfrmIMQrySysInfo& TfrmIMQrySysInfo::CreateSysMsgForm() {
    // When no dialog is found, the factory is registered and the same lookup repeated, which then
    // makes the form.
    TfrmIMQrySysInfo* form = IMDialogs().DialogAs<TfrmIMQrySysInfo>(TIMDialogKind::SysMsg);
    if (!form) {
        TIMFormManager::Instance().SetDialogFactory(TIMDialogKind::SysMsg,
                                                    [] { return std::make_unique<TfrmIMQrySysInfo>(); });
        form = IMDialogs().DialogAs<TfrmIMQrySysInfo>(TIMDialogKind::SysMsg);
    }
    return *form;
}

// The cast holds because the constructor hands the view a TIMGrid.
TIMGrid& TfrmIMQrySysInfo::Grid() const { return static_cast<TIMGrid&>(FView->grid()); }

int TfrmIMQrySysInfo::RowCount() const { return Grid().VisibleNodeCount(); }

// Clears rows and columns before adding them, so repeated calls do not pile up columns. The order
// of the AddGridColumn calls fixes the indexes 0 to 4 that Init writes to.
void TfrmIMQrySysInfo::BuildGrid() {
    TIMGrid& g = Grid();
    g.LockUpdate();
    g.ClearRecords();
    g.Columns().Clear();
    g.SetDefaultRowHeight(25);
    g.AddGridColumn("序号", 35, true, widgets::gctSerNo);
    g.AddGridColumn("时间", 80, true);
    g.AddGridColumn("消息", 160, true);
    g.AddGridColumn("附带消息", 160, true);
    g.AddGridColumn("Tag", 160, false);
    g.UnlockUpdate();
    g.AutoFixClumns(FView->viewport()->width());
    FView->refresh();
}

void TfrmIMQrySysInfo::Init() {
    FThread.check();
    BuildGrid();
    WriteIMLog("1501消息条数：" + std::to_string(FSysInfoList.size()));
    // Without a logged-in user nobody can be matched as sender or receiver, so the grid stays
    // empty.
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    TIMGrid& g = Grid();
    g.LockUpdate();
    for (const TSysInfoItem& item : FSysInfoList) {
        const auto row = SysInfoRow(item, user->CRMUserId());
        if (!row)
            continue;
        // The item becomes the node's record; HandleCurrentRow casts Data back to this very type,
        // so rows must not carry another one.
        widgets::TZrF9DataGridNode* n = g.AddRecordNode(item);
        n->SetValue(1, item.SendTime);
        n->SetValue(2, row->Text);
        n->SetValue(3, item.SysInfo);
        n->SetValue(kTagColumn, row->Tag);
    }
    g.UnlockUpdate();
    FView->refresh();
}

// Clears only the grid; FSysInfoList keeps its items until SetSysInfoList replaces them.
void TfrmIMQrySysInfo::ShowGrid() {
    FThread.check();
    BuildGrid();
    ShowNormal();
}

void TfrmIMQrySysInfo::HandleCurrentRow() {
    FThread.check();
    TIMGrid& g = Grid();
    if (g.VisibleNodeCount() == 0)
        return;
    widgets::TZrF9DataGridNode* n = g.CurrentNode() ? g.CurrentNode() : g.GetVisibleNode(0);
    if (!n || !n->Data)
        return;
    // Item and tag are copied out before the node is removed, so that nothing below reads through
    // n.
    const TSysInfoItem item = *static_cast<const TSysInfoItem*>(n->Data);
    const std::string tag = n->GetValue(kTagColumn);
    // Handle looks at ATag[0] unchecked, so the tag must be exactly one character here. A row with
    // any other tag stays in the grid.
    if (tag.size() != 1 || tag[0] < '0' || tag[0] > '5')
        return;
    // The row goes whatever the user chose.
    g.SetCurrentNode(nullptr);
    g.Nodes().RemoveNode(n);
    FView->refresh();
    // Comes last, when the grid no longer holds the row, so a dialog that is opened here cannot
    // meet it again.
    Handle(item, tag);
}

// Requests and invitations (tags 0, 2, 4) take the Send fields, SendTime and SysInfo; answers
// (tags 1, 3, 5) take the Recv fields, RespTime and RespSysInfo, since there the other person is
// the receiver.
void TfrmIMQrySysInfo::Handle(const TSysInfoItem& I, const std::string& ATag) {
    // Does nothing while no sink is set.
    const auto post = [this](std::uint32_t AMsg, auto ARecord) {
        if (FMain)
            FMain(MakeIMMessage(AMsg, 0, 0, std::move(ARecord)));
    };
    switch (ATag[0]) {
        case '0':
            RunSysMsgDialog(TInviteFrdMsgInfo{I.MsgID, I.SendTime, I.SendCUserID, I.SendIMUserName,
                                              I.SendIMUserMailAlias, I.SysInfo});
            break;
        case '1':
            RunSysMsgDialog(TDoAddFrdApplyInfo{I.MsgID, I.RespTime, I.RecvCUserID, I.RecvIMUserName,
                                               I.RecvIMUserMailAlias, I.Approval, I.RespSysInfo});
            break;
        case '2':
            RunSysMsgDialog(TAskForJoinGrpMsgInfo{I.MsgID, I.SendTime, I.SendCUserID, I.SendIMUserName,
                                                  I.SendIMUserMailAlias, I.RemarkId, I.Remark, I.SysInfo});
            break;
        case '3': {
            TDoJoinGrpApplyInfo info;
            info.MsgID = I.MsgID;
            info.ConfirmTime = I.RespTime;
            info.ConfirmUserID = I.RecvCUserID;
            info.ConfirmUserName = I.RecvIMUserName;
            info.ConfirmMailAlias = I.RecvIMUserMailAlias;
            info.Approval = I.Approval;
            info.GrpID = I.RemarkId;
            info.GrpName = I.Remark;
            info.MsgInfo = I.RespSysInfo;
            post(SYS_JOINGROUP_ANSWER, std::move(info));
            break;
        }
        case '4': {
            TRecvGroupInvitInfo info{I.MsgID,    I.SendTime, I.SendCUserID, I.SendIMUserName, I.SendIMUserMailAlias,
                                     I.RemarkId, I.Remark,   I.SysInfo};
            post(SYS_GROUPINVITE, std::move(info));
            break;
        }
        case '5': {
            TRecvGroupInvitResultInfo info{
                I.MsgID,    I.RespTime, I.RecvCUserID, I.RecvIMUserName, I.RecvIMUserMailAlias,
                I.Approval, I.RemarkId, I.Remark,      I.RespSysInfo};
            post(SYS_GROUPINVITE_ANSWER, std::move(info));
            break;
        }
        default:
            break;
    }
}

}  // namespace im::ui

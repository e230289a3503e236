#include "im/ui/uIMSysMsgDialogs.h"

#include "im/common/uZrIMLog.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMDialogs.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMMessageManager.h"
#include "im/user/uIMUser.h"
#include "platform/thread/ThreadAffinity.h"

namespace im::ui {

namespace {

platform::ThreadAffinity& RoutingThread() {
    static platform::ThreadAffinity single;
    return single;
}

bool Run(TIMDialogBaseForm& AForm) {
    RoutingThread().check();
    return TIMDialogService::Instance().RunModal(AForm);
}

template <class T>
const T* RecordAs(const TIMPayload* ARecord) {
    auto* p = dynamic_cast<const TIMPayloadOf<T>*>(ARecord);
    return p ? &p->Value : nullptr;
}

template <class T>
bool RunRecord(const TIMPayload* ARecord) {
    const T* info = RecordAs<T>(ARecord);
    if (!info) {
        WriteIMLog("系统消息的记录不符，不显示");
        return false;
    }
    RunSysMsgDialog(*info);
    return true;
}

}  // namespace

bool RunSysMsgDialog(const TInviteFrdMsgInfo& AInfo) {
    TIMFrdConfirmForm form(AInfo);
    Run(form);
    const bool agreed = form.Approval();
    if (agreed)
        if (TIMUser* user = GetIMUser(); user && !user->FriendManager().SearchPerson(AInfo.SendCUserID))
            user->FriendManager().AddAFriend(AInfo.SendCUserID, 0);
    return agreed;
}

void RunSysMsgDialog(const TDoAddFrdApplyInfo& AInfo) {
    TfrmIMDOAddFrdApply form(AInfo);
    Run(form);
}

bool RunSysMsgDialog(const TAskForJoinGrpMsgInfo& AInfo) {
    TfrmIMApplyJoinGrpConfirm form(AInfo);
    return Run(form);
}

void RunSysMsgDialog(const TDoJoinGrpApplyInfo& AInfo) {
    TfrmIMApplyJoinGrpRet form(AInfo);
    Run(form);
}

bool RunSysMsgDialog(const TRecvGroupInvitInfo& AInfo) {
    TIMGroupInvitForm form(AInfo);
    Run(form);
    const bool agreed = form.Approved();
    if (agreed)
        if (TIMUser* user = GetIMUser())
            user->GroupManager().AddAGroup(AInfo);
    return agreed;
}

void RunSysMsgDialog(const TRecvGroupInvitResultInfo& AInfo) {
    TIMGroupInvitResultForm form(AInfo);
    Run(form);
}

void RunSysMsgDialog(const TCreateGrpRetInfo& AInfo) {
    TfrmIMCreateFormalGrpRet form(AInfo);
    Run(form);
}

bool ShowSysMsgDialog(std::uint32_t ATag, const TIMPayload* ARecord) {
    switch (ATag) {
        case SYS_JOINGROUP_ASK:
            return RunRecord<TAskForJoinGrpMsgInfo>(ARecord);
        case SYS_ADDFRIEND_ANSWER:
            return RunRecord<TDoAddFrdApplyInfo>(ARecord);
        case WM_IM_CREATEGROUP_RESULT:
            return RunRecord<TCreateGrpRetInfo>(ARecord);
        case SYS_JOINGROUP_ANSWER:
            return RunRecord<TDoJoinGrpApplyInfo>(ARecord);
        case SYS_ADDFRIEND_ASK:
            return RunRecord<TInviteFrdMsgInfo>(ARecord);
        case SYS_GROUPINVITE_ANSWER:
            return RunRecord<TRecvGroupInvitResultInfo>(ARecord);
        case SYS_GROUPINVITE:
            return RunRecord<TRecvGroupInvitInfo>(ARecord);
        default:
            return false;
    }
}

bool HandleSysMsgDialogNotice(const TIMWindowMessage& AMessage) {
    return ShowSysMsgDialog(AMessage.Msg, AMessage.Data.get());
}

bool ShowNextPendingSysMsg() {
    RoutingThread().check();
    TIMUser* user = GetIMUser();
    if (!user)
        return false;
    std::optional<TIMSysQueueEntry> entry = user->MsgManager().AttainASysMsg();
    if (!entry)
        return false;
    // The record stays alive for the dialog's run even if its notice goes meanwhile.
    const std::shared_ptr<TIMPayload> record = entry->Data;
    ShowSysMsgDialog(entry->Tag, record.get());
    user->MsgManager().RefreshTray();
    return true;
}

}  // namespace im::ui

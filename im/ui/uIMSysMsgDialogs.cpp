/*
 * Matches a system message to its modal dialog and carries out what the user agreed to. A tag
 * chooses the record type in ShowSysMsgDialog, RunRecord checks the payload against it, and the
 * type then selects the RunSysMsgDialog overload. Window notices and the pending queue both go
 * through that one switch. Because a dialog runs its own loop, the logged-on user is looked up
 * again after it rather than kept across it.
 */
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

// Each dialog is made with new and watched through its loop: the IM may end
// while it is up (the panel freed, its windows with it), which leaves the
// holder empty and nothing more is done.
template <class Form>
class TSysMsgRun : public TIMWatchedDialog<Form> {
public:
    using TIMWatchedDialog<Form>::TIMWatchedDialog;
    bool Run() {
        RoutingThread().check();
        return TIMWatchedDialog<Form>::Run();
    }
};

// Gives null both for a null record and for one holding another type, since dynamic_cast passes
// null through. The result points into the caller's record and is good only as long as that record
// lives.
template <class T>
const T* RecordAs(const TIMPayload* ARecord) {
    auto* p = dynamic_cast<const TIMPayloadOf<T>*>(ARecord);
    return p ? &p->Value : nullptr;
}

// True means the dialog was run, not that the user agreed: an overload's own answer is dropped
// here.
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
    TSysMsgRun<TIMFrdConfirmForm> form(AInfo);
    form.Run();
    // An emptied holder counts as a refusal, so it is tested before the form is read.
    const bool agreed = form && form->Approval();
    // Someone SearchPerson already finds is not added a second time, yet the result stays true.
    if (agreed)
        if (TIMUser* user = GetIMUser(); user && !user->FriendManager().SearchPerson(AInfo.SendCUserID))
            user->FriendManager().AddAFriend(AInfo.SendCUserID, 0);
    return agreed;
}

void RunSysMsgDialog(const TDoAddFrdApplyInfo& AInfo) {
    TSysMsgRun<TfrmIMDOAddFrdApply> form(AInfo);
    form.Run();
}

bool RunSysMsgDialog(const TAskForJoinGrpMsgInfo& AInfo) {
    TSysMsgRun<TfrmIMApplyJoinGrpConfirm> form(AInfo);
    return form.Run();
}

void RunSysMsgDialog(const TDoJoinGrpApplyInfo& AInfo) {
    TSysMsgRun<TfrmIMApplyJoinGrpRet> form(AInfo);
    form.Run();
}

bool RunSysMsgDialog(const TRecvGroupInvitInfo& AInfo) {
    TSysMsgRun<TIMGroupInvitForm> form(AInfo);
    form.Run();
    const bool agreed = form && form->Approved();
    // With no user left after the loop nothing is added, though the agreement is still returned.
    if (agreed)
        if (TIMUser* user = GetIMUser())
            user->GroupManager().AddAGroup(AInfo);
    return agreed;
}

void RunSysMsgDialog(const TRecvGroupInvitResultInfo& AInfo) {
    TSysMsgRun<TIMGroupInvitResultForm> form(AInfo);
    form.Run();
}

void RunSysMsgDialog(const TCreateGrpRetInfo& AInfo) {
    TSysMsgRun<TfrmIMCreateFormalGrpRet> form(AInfo);
    form.Run();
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
        // An unknown tag is turned down silently, while a known tag with the wrong record is also
        // logged by RunRecord.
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
    // The entry leaves the queue before its dialog opens, so a call made from within that dialog's
    // loop gets the next one.
    std::optional<TIMSysQueueEntry> entry = user->MsgManager().AttainASysMsg();
    if (!entry)
        return false;
    // The record stays alive for the dialog's run even if its notice goes meanwhile.
    const std::shared_ptr<TIMPayload> record = entry->Data;
    ShowSysMsgDialog(entry->Tag, record.get());
    // The dialog ran a loop: the IM may have ended and freed the user.
    if (TIMUser* now = GetIMUser())
        now->MsgManager().RefreshTray();
    // Says that an entry was taken, even if its tag or record led to no dialog.
    return true;
}

}  // namespace im::ui

/*
 * Routes the window notices that concern the core to the managers held by the user object. Handle
 * switches on the message kind, reads the id from WParam and the payload by type, and hands both
 * to the chat, friend, group or message manager. Some branches move the payload out of the
 * message, so a caller that gets true back should not expect to find it still filled.
 */
#include "im/user/uIMMainDispatch.h"

#include "im/common/IMCommon.h"
#include "im/common/uIMSetOption.h"
#include "im/user/uIMUser.h"

namespace im {

// The marker is appended before the colouring, so it is shown in the same colour as the text. An
// unset option falls back to the built-in sentence, so the answer is never just the marker.
std::string AutoAnswerText() {
    std::string text = TIMSetOption::CreateIMSetOption().GetStrOption("AutoResponseString");
    if (text.empty())
        text = "你好，我暂时不在，请留言";
    return WrapChatText(ColorFontText(text + "[自动回复]", "#02D1EF"));
}

// The state is read when the notice is handled, so a user who is no longer away by then sends
// nothing.
void TIMMainDispatcher::AutoAnswer(std::uint32_t AUserId) {
    if (FUser.UserState() != STAWAY)
        return;
    // Tag 1: the peer never answers an automatic answer again.
    FUser.ChatManager().SendPersonMsgEvent(AUserId, GetNowStamp(), AutoAnswerText(), 1);
}

bool TIMMainDispatcher::Handle(TIMWindowMessage& AMessage) {
    const auto id = static_cast<std::uint32_t>(AMessage.WParam);
    // Moves the chat record out of the message into its own allocation for DispatchChat. It gives
    // null when the payload is not a chat record, and a second call on the same message would find
    // only a moved-from record.
    auto record = [&]() -> std::unique_ptr<TIMSendMsgInfoRec> {
        TIMSendMsgInfoRec* r = AMessage.DataAs<TIMSendMsgInfoRec>();
        return r ? std::make_unique<TIMSendMsgInfoRec>(std::move(*r)) : nullptr;
    };
    // The result tells whether the kind of notice belongs here, not whether anything was done: a
    // missing payload or an unknown id still returns true.
    switch (AMessage.Msg) {
        case WM_IM_SELFINFO:
            FUser.DoLogStepEvent(SUpdateSelfInfo, true);
            return true;
        case WM_IM_SYSMSG:
            if (TIMSysQueueEntryData* d = AMessage.DataAs<TIMSysQueueEntryData>())
                FUser.MsgManager().StoreASysMsg({id, d->Record});
            return true;
        case WM_IM_USERSTATE:
            if (const TSubPersonStateValue* v = AMessage.DataAs<TSubPersonStateValue>()) {
                if (id == FUser.CRMUserId())
                    FUser.CheckUserState(*v);
                else if (TIMFriendMember* f = FUser.FriendManager().SearchFriend(id))
                    f->UpdateState(*v);
            }
            return true;
        case WM_IM_PERSON_CHAT:
            // A sender that SearchPerson does not find is dispatched as ctNone instead of
            // ctPerson.
            FUser.ChatManager().DispatchChat(id, record(), FUser.FriendManager().SearchPerson(id) ? ctPerson : ctNone);
            return true;
        case WM_IM_GROUP_CHAT:
            FUser.ChatManager().DispatchChat(id, record(), ctGroup);
            return true;
        case WM_IM_TEMPGROUP_MSG:
            FUser.ChatManager().DispatchChat(id, record(), ctTemp);
            return true;
        case WM_IM_GROUPINFO:
            // The group's window shows the new portrait or bulletin; the
            // main window's lists may still want the notice (not handled).
            if (const TSubGrpInfoValue* v = AMessage.DataAs<TSubGrpInfoValue>())
                if (IIMChatForm* form = FUser.ChatManager().SearchAChat(id))
                    form->PostMessage(MakeIMMessage(WM_IM_GROUPINFO, id, 0, *v));
            return false;
        case WM_IM_AUTOANSWER:
            AutoAnswer(id);
            return true;
        case WM_IM_MEMBER_CHAT:
            FUser.ChatManager().DoCommonPersonChat(id);
            return true;
        case WM_IM_TEMPGROUP_CREATED: {
            TGrpDetailInfo info;
            info.GrpID = id;
            info.GrpName = "临时聊天组";
            info.CreateUser = FUser.CRMUserId();
            // The group enters the list before its chat form is created, so a lookup by this id
            // can already find it.
            FUser.GroupManager().AddGrp(std::make_unique<TIMGroup>(info, GTTEMP, true));
            FUser.ChatManager().CreateChatForm(ctTemp, id);
            if (TInvitTmpGrpInfo* invitation = AMessage.DataAs<TInvitTmpGrpInfo>())
                FUser.ChatManager().DoInitTempChat(std::make_unique<TInvitTmpGrpInfo>(std::move(*invitation)));
            return true;
        }
        case WM_IM_TEMPGROUP_INVITED: {
            TGrpDetailInfo info;
            info.GrpID = id;
            info.GrpName = "临时聊天组";
            info.CreateUser = static_cast<std::uint32_t>(AMessage.LParam);
            FUser.GroupManager().AddGrp(std::make_unique<TIMGroup>(info, GTTEMP, false));
            // AddGrp has taken ownership of the group, so it is looked up again by id before
            // subscribing.
            if (TIMGroup* g = FUser.GroupManager().SearchGroup(id))
                g->Subcribe();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace im

#include "im/ui/ufrmIMMainForm.h"

#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <string>

#include "im/common/IMCommon.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMChatListFrame.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMHotKey.h"
#include "im/ui/uIMRiser.h"
#include "im/ui/uIMScreenCut.h"
#include "im/ui/uIMSysMsgDialogs.h"
#include "im/ui/uIMTray.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMGroupChat.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmIMPersonChat.h"
#include "im/ui/ufrmIMQrySysInfo.h"
#include "im/ui/ufrmSearchSmart.h"
#include "im/user/uIMMainDispatch.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

struct TIMMainFormEntry {
    std::uint32_t Msg;
    TfrmIMMainForm::TMessageHandler Handler;
};

}  // namespace

// --- the message table ----------------------------------------------------------------

TfrmIMMainForm::TMessageHandler TfrmIMMainForm::HandlerOf(std::uint32_t AMsg) {
    // Sorted by number; one entry per notice the window takes.
    static constexpr TIMMainFormEntry kTable[] = {
        {WM_HOTKEY, &TfrmIMMainForm::DoHotKey},
        {WM_IM_TRAYICON, &TfrmIMMainForm::DoTray},
        {WM_IM_SELFINFO, &TfrmIMMainForm::DoSelfInfo},
        {WM_IM_FRIENDLIST, &TfrmIMMainForm::DoFriendList},
        {WM_IM_FRIENDNODE, &TfrmIMMainForm::DoFriendNode},
        {WM_IM_GROUPNODE, &TfrmIMMainForm::DoGroupNode},
        {WM_IM_BLACKLIST, &TfrmIMMainForm::DoBlackList},
        {WM_IM_TEMPGROUP_CREATED, &TfrmIMMainForm::DoCore},
        {WM_IMMAIN_FRIENDCHAT, &TfrmIMMainForm::DoPersonChat},
        {WM_IM_GROUP_GONE, &TfrmIMMainForm::DoGroupGone},
        {WM_IMMAIN_FRIEND_GONE, &TfrmIMMainForm::DoFriendGone},
        {WM_IM_FRIENDSTATES, &TfrmIMMainForm::DoFriendStates},
        {WM_IM_AUTOANSWER, &TfrmIMMainForm::DoAutoAnswer},
        {WM_IM_TEMPGROUP_MSG, &TfrmIMMainForm::DoCore},
        {WM_IM_RECENT_LOADED, &TfrmIMMainForm::DoRecentLoaded},
        {WM_IM_RECENT_DROPPED, &TfrmIMMainForm::DoRecentDropped},
        {WM_IM_RECENT_ADDED, &TfrmIMMainForm::DoRecentAdded},
        {WM_IM_STRANGER_DETAIL, &TfrmIMMainForm::DoStrangerDetail},
        {WM_IM_MEMBER_CHAT, &TfrmIMMainForm::DoCore},
        {WM_IM_TEMPGROUP_INVITED, &TfrmIMMainForm::DoCore},
        {WM_IM_FRIENDDETAIL, &TfrmIMMainForm::DoFriendDetail},
        {WM_IMMAIN_UNDOSUBS, &TfrmIMMainForm::DoUndoSubs},
        {WM_IM_SEARCH_LOCATE, &TfrmIMMainForm::DoLocateFriend},
        {WM_IM_SEARCH_CHAT, &TfrmIMMainForm::DoSearchChat},
        {WM_IMMAIN_GROUP_OPEN, &TfrmIMMainForm::DoGroupChat},
        {WM_IM_SCREENCUT, &TfrmIMMainForm::DoScreenCut},
        {WM_IM_POPUP, &TfrmIMMainForm::DoPopup},
        {WM_IM_SYSMSG, &TfrmIMMainForm::DoCore},
        {WM_IM_SETINFO_CHANGED, &TfrmIMMainForm::DoModifyInfo},
        {WM_IM_CHAT_ABOUT_TO_SHOW, &TfrmIMMainForm::DoChatAboutToShow},
        {WM_IM_FRONT_CHAT_MSG, &TfrmIMMainForm::DoFrontChatMsg},
        {WM_IMMAIN_CLEAR_FRONT_POP, &TfrmIMMainForm::DoClearFrontPop},
        {WM_IM_SYSMSG_STORED, &TfrmIMMainForm::DoPendingList},
        {WM_IM_GROUPLIST, &TfrmIMMainForm::DoGroupList},
        {WM_IM_TEAM_CREATED, &TfrmIMMainForm::DoTeamCreated},
        {WM_IMMAIN_DELETE_TEAM, &TfrmIMMainForm::DoDeleteTeam},
        {WM_IM_PERSON_CHAT, &TfrmIMMainForm::DoCore},
        {SYS_JOINGROUP_ASK, &TfrmIMMainForm::DoSysMsgDialog},
        {SYS_ADDFRIEND_ANSWER, &TfrmIMMainForm::DoSysMsgDialog},
        {WM_IM_CREATEGROUP_RESULT, &TfrmIMMainForm::DoSysMsgDialog},
        {SYS_JOINGROUP_ANSWER, &TfrmIMMainForm::DoSysMsgDialog},
        {WM_IMMAIN_MAIL_ALIAS, &TfrmIMMainForm::DoMailAlias},
        {SYS_ADDFRIEND_ASK, &TfrmIMMainForm::DoSysMsgDialog},
        {SYS_GROUPINVITE_ANSWER, &TfrmIMMainForm::DoSysMsgDialog},
        {SYS_GROUPINVITE, &TfrmIMMainForm::DoSysMsgDialog},
        {WM_IM_GROUP_CHAT, &TfrmIMMainForm::DoCore},
        {WM_IM_OWNSTATE, &TfrmIMMainForm::DoOwnState},
        {WM_IM_DISCONNECTED, &TfrmIMMainForm::DoDisconnected},
        {WM_IM_RECONNECTED, &TfrmIMMainForm::DoReconnected},
        {WM_IM_RECONNECT_FAILED, &TfrmIMMainForm::DoReconnectFailed},
        {WM_IM_LOGGED_ON, &TfrmIMMainForm::DoLoggedOn},
        {WM_IMMAIN_STARTDRAG, &TfrmIMMainForm::DoStartDrag},
        {WM_IMMAIN_ACTIVATED, &TfrmIMMainForm::DoActivated},
        {WM_IM_TRAY, &TfrmIMMainForm::DoRefreshTray},
        {WM_IMMAIN_PENDING, &TfrmIMMainForm::DoPendingMessage},
        {WM_IM_HOTKEY_CHANGED, &TfrmIMMainForm::DoHotKeyChanged},
        {WM_IM_IDCHANGE, &TfrmIMMainForm::DoIdChange},
        {WM_IM_USERSTATE, &TfrmIMMainForm::DoUserState},
        {WM_IM_GROUPINFO, &TfrmIMMainForm::DoGroupInfo},
        {WM_IMMAIN_FILE_OFFER, &TfrmIMMainForm::DoCore},
        {WM_IMMAIN_PICTURE_OFFER, &TfrmIMMainForm::DoCore},
        {WM_SCREENCUT_DONE, &TfrmIMMainForm::DoCaptureDone},
    };
    static_assert(std::ranges::is_sorted(kTable, {}, &TIMMainFormEntry::Msg), "the table is searched by halves");
    const auto it = std::ranges::lower_bound(kTable, AMsg, {}, &TIMMainFormEntry::Msg);
    return it != std::end(kTable) && it->Msg == AMsg ? it->Handler : nullptr;
}

void TfrmIMMainForm::WndProc(TIMWindowMessage& AMessage) {
    FThread.check();
    const TMessageHandler handler = HandlerOf(AMessage.Msg);
    if (!handler) {
        WriteIMLog("TfrmIMMainForm: unknown message " + std::to_string(AMessage.Msg) + " dropped");
        return;
    }
    // The record stays the message's: whatever the handler leaves of it
    // goes with the message, also when it throws.
    try {
        (this->*handler)(AMessage);
    } catch (const std::exception& e) {
        WriteIMLog("TfrmIMMainForm(" + std::to_string(AMessage.Msg) + "): " + e.what());
    } catch (...) {
        WriteIMLog("TfrmIMMainForm(" + std::to_string(AMessage.Msg) + "): unknown exception");
    }
}

void TfrmIMMainForm::PostMessage(TIMWindowMessage AMessage) { FSink(std::move(AMessage)); }

// --- the handlers ----------------------------------------------------------------------

void TfrmIMMainForm::DoCore(TIMWindowMessage& AMessage) {
    if (TIMUser* user = GetIMUser())
        TIMMainDispatcher(*user).Handle(AMessage);
}

void TfrmIMMainForm::DoSelfInfo(TIMWindowMessage& AMessage) {
    if (FIMInfoDisplay) {
        const TIMSelfInfo& own = TIMLocalData::CreateInstance().LocalUserInfo();
        FIMInfoDisplay->InitInfo(own.IMUserName, own.Signature, own.HeadPotraitId, StatusAfterLogOn());
    }
    DoCore(AMessage);
}

void TfrmIMMainForm::DoUndoSubs(TIMWindowMessage&) {
    if (FIMInfoDisplay)
        FIMInfoDisplay->UndoSubs();
}

void TfrmIMMainForm::DoScreenCut(TIMWindowMessage& AMessage) {
    if (TIMHintWindow::Exists())
        TIMHintWindow::CreateHintWindow().Close();
    TScreenCutForm::CreateScreenCutForm().InitScreen(Sink(), static_cast<std::uint32_t>(AMessage.WParam));
}

void TfrmIMMainForm::DoCaptureDone(TIMWindowMessage& AMessage) {
    const auto id = static_cast<std::uint32_t>(AMessage.WParam);
    TIMUser* user = GetIMUser();
    if (!user || !IMDialogs().Exists(TIMDialogKind::ScreenCut))
        return;
    const gfx::Bitmap& data = TScreenCutForm::CreateScreenCutForm().GetScreenCutData();
    if (!CaptureHandedOn(id, data.width(), data.height()))
        return;
    if (auto* chat = ChatWindowOf<TfrmIMPersonChat>(user->ChatManager().SearchAChat(id)))
        chat->DealScreenCutData(ToQImage(data));
}

void TfrmIMMainForm::DoPopup(TIMWindowMessage& AMessage) {
    auto item = std::make_unique<TRiserItemStruct>();
    item->RiserType = static_cast<std::uint16_t>(AMessage.LParam & 0xFFFF);
    if (const auto* v = AMessage.DataAs<TOnlineRiserStruct>())
        item->RiserData = *v;
    else if (const auto* v = AMessage.DataAs<TTextRiserStruct>())
        item->RiserData = *v;
    else if (const auto* v = AMessage.DataAs<TSysRiserStruct>())
        item->RiserData = *v;
    else if (const auto* v = AMessage.DataAs<TScheduleRiserStruct>())
        item->RiserData = *v;
    TIMRiserManager::ShowRiserWindow(std::move(item));
}

void TfrmIMMainForm::DoModifyInfo(TIMWindowMessage&) {
    if (FIMInfoDisplay)
        FIMInfoDisplay->ModifyInfoEvent();
}

void TfrmIMMainForm::DoChatAboutToShow(TIMWindowMessage&) {
    if (ChangeCurrentEvent)
        ChangeCurrentEvent();
}

void TfrmIMMainForm::DoFrontChatMsg(TIMWindowMessage& AMessage) {
    if (!CheckMainFront || CheckMainFront())
        return;
    if (TIMUser* user = GetIMUser())
        user->ChatManager().AddAFlashTrayChat(static_cast<std::uint32_t>(AMessage.WParam),
                                              static_cast<TIMChatType>(AMessage.LParam & 0xFF));
}

void TfrmIMMainForm::DoClearFrontPop(TIMWindowMessage&) {
    if (TIMUser* user = GetIMUser())
        user->ChatManager().ClearFrontPopTrayMsg();
}

void TfrmIMMainForm::DoOwnState(TIMWindowMessage&) {
    if (TIMUser* user = GetIMUser())
        ShowTrayStateIcon(user->UserState());
}

void TfrmIMMainForm::DoDisconnected(TIMWindowMessage&) {
    if (TIMHintWindow::Exists())
        TIMHintWindow::CreateHintWindow().Close();
    if (FPanes)
        FPanes->Disconnect();
    if (FIMInfoDisplay)
        FIMInfoDisplay->Disconnect();
}

void TfrmIMMainForm::DoReconnected(TIMWindowMessage&) {
    if (FPanes)
        FPanes->AutoReConnected();
    if (FIMInfoDisplay)
        FIMInfoDisplay->AutoReConnected();
}

void TfrmIMMainForm::DoReconnectFailed(TIMWindowMessage&) {
    if (FPanes)
        FPanes->AutoReConnectFailed();
}

void TfrmIMMainForm::DoLoggedOn(TIMWindowMessage&) {
    if (FPanes)
        FPanes->EndLog();
}

void TfrmIMMainForm::DoStartDrag(TIMWindowMessage&) {
    if (windowHandle())
        windowHandle()->startSystemMove();
}

void TfrmIMMainForm::DoActivated(TIMWindowMessage&) {
    if (FPanes && FPanes->MainFrame() && FPanes->MainFrame()->isVisible())
        FPanes->FocusList();
}

void TfrmIMMainForm::DoRefreshTray(TIMWindowMessage&) { RefreshTrayNotice(); }

void TfrmIMMainForm::DoPendingMessage(TIMWindowMessage&) { ShowNextPendingMessage(); }

void TfrmIMMainForm::DoHotKeyChanged(TIMWindowMessage& AMessage) {
    if (AMessage.WParam == 0)
        RegisterMsgHotKey();
    else if (AMessage.WParam == 1)
        RegisterScreenCutHotKey();
}

void TfrmIMMainForm::DoIdChange(TIMWindowMessage& AMessage) {
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    const auto oldId = static_cast<std::uint32_t>(AMessage.WParam);
    const auto newId = static_cast<std::uint32_t>(AMessage.LParam);
    user->FriendManager().CheckIdChange(oldId, newId);
    user->RecentManager().CheckIdChange(oldId, newId);
    user->GroupManager().CheckIdChange(oldId, newId);
    user->ChatManager().CheckIdChange(oldId, newId);
    user->MsgManager().CheckIdChange(oldId, newId);
}

void TfrmIMMainForm::DoPersonChat(TIMWindowMessage& AMessage) {
    if (TIMUser* user = GetIMUser())
        user->ChatManager().CreateChatForm(ctPerson, static_cast<std::uint32_t>(AMessage.WParam));
}

void TfrmIMMainForm::DoFriendGone(TIMWindowMessage& AMessage) {
    TIMUser* user = GetIMUser();
    const auto id = static_cast<std::uint32_t>(AMessage.WParam);
    if (IIMChatForm* form = user ? user->ChatManager().SearchAChat(id) : nullptr)
        form->PostMessage(MakeIMMessage(WM_IMMAIN_FRIEND_GONE, id));
}

void TfrmIMMainForm::DoAutoAnswer(TIMWindowMessage& AMessage) {
    TIMUser* user = GetIMUser();
    if (!user || user->UserState() != STAWAY)
        return;
    const auto friendId = static_cast<std::uint32_t>(AMessage.WParam);
    TIMSendMsgInfoRec rec;
    rec.MsgSendTime = GetNowStamp();
    rec.MsgInfo = AutoAnswerText();
    rec.MsgSendId = user->CRMUserId();
    const std::string time = rec.MsgSendTime, text = rec.MsgInfo;
    // Shown in the friend's chat, then sent; tag 1: the peer never answers it automatically.
    PostMessage(MakeIMMessage(WM_IM_PERSON_CHAT, friendId, 0, std::move(rec)));
    user->ChatManager().SendPersonMsgEvent(friendId, time, text, 1);
}

void TfrmIMMainForm::DoStrangerDetail(TIMWindowMessage& AMessage) {
    TIMUser* user = GetIMUser();
    const TFRDDetail* detail = AMessage.DataAs<TFRDDetail>();
    if (!user || !detail)
        return;
    const std::uint32_t id = detail->CRMUserID;
    if (auto* stranger = ChatWindowOf<TIMStrangerChat>(user->ChatManager().SearchAChat(id))) {
        auto person = std::make_unique<TIMPerson>(id, ptGrpMember);
        person->SetPersonDetailInfo(*detail);
        stranger->UpdateInfo(std::move(person));
    }
    if (FPanes)
        FPanes->UpdateRecentDetail(*detail);
}

void TfrmIMMainForm::DoSearchChat(TIMWindowMessage& AMessage) {
    if (TIMUser* user = GetIMUser())
        user->ChatManager().CreateChatForm(AMessage.WParam == 0 ? ctGroup : ctPerson,
                                           static_cast<std::uint32_t>(AMessage.LParam));
    if (FPanes)
        FPanes->HideSearchForm();
}

void TfrmIMMainForm::DoGroupChat(TIMWindowMessage& AMessage) {
    if (TIMUser* user = GetIMUser())
        user->ChatManager().CreateChatForm(ctGroup, static_cast<std::uint32_t>(AMessage.WParam));
}

void TfrmIMMainForm::DoGroupInfo(TIMWindowMessage& AMessage) {
    const auto id = static_cast<std::uint32_t>(AMessage.WParam);
    const TSubGrpInfoValue* value = AMessage.DataAs<TSubGrpInfoValue>();
    if (!value)
        return;
    if (FPanes && FPanes->HasGroupList())
        FPanes->UpdateGroupInfo(id);
    // The open window takes the record; with none it goes with this message.
    TIMUser* user = GetIMUser();
    if (IIMChatForm* form = user ? user->ChatManager().SearchAChat(id) : nullptr)
        form->PostMessage(MakeIMMessage(WM_IM_GROUPINFO, id, 0, *value));
}

void TfrmIMMainForm::DoFriendList(TIMWindowMessage&) {
    if (FPanes)
        FPanes->InitFrdList();
}

void TfrmIMMainForm::DoFriendNode(TIMWindowMessage& AMessage) {
    if (FPanes)
        FPanes->AddFriend(static_cast<std::uint32_t>(AMessage.WParam),
                          static_cast<std::uint16_t>(AMessage.LParam & 0xFFFF));
}

void TfrmIMMainForm::DoGroupNode(TIMWindowMessage& AMessage) {
    if (FPanes && FPanes->HasGroupList())
        FPanes->AddAGroup(static_cast<std::uint32_t>(AMessage.WParam));
}

void TfrmIMMainForm::DoBlackList(TIMWindowMessage&) {
    if (FPanes)
        FPanes->InitBlackList();
}

void TfrmIMMainForm::GroupGone(std::uint32_t AGrpId) {
    TIMUser* user = GetIMUser();
    TIMGroup* group = user ? user->GroupManager().SearchGroup(AGrpId) : nullptr;
    if (!group)
        return;
    if (group->IsSubsribe())
        group->UnSubcribe();
    if (group->IsMemberSub())
        group->UnSubcribeMembers();
    if (FPanes && FPanes->HasGroupList())
        FPanes->RemoveGroup(AGrpId);
    if (auto* chat = ChatWindowOf(user->ChatManager().SearchAChat(AGrpId)))
        chat->CloseChat();
    TIMGroupInfoForm::FreeGroupInfoForm(AGrpId);
    user->GroupManager().RemoveAGroup(AGrpId);
}

void TfrmIMMainForm::DoGroupGone(TIMWindowMessage& AMessage) { GroupGone(static_cast<std::uint32_t>(AMessage.WParam)); }

void TfrmIMMainForm::DoFriendStates(TIMWindowMessage&) {
    if (FPanes)
        FPanes->UpdateAllTeam();
}

void TfrmIMMainForm::DoRecentLoaded(TIMWindowMessage&) {
    if (FPanes)
        FPanes->InitRecent();
}

void TfrmIMMainForm::DoRecentDropped(TIMWindowMessage& AMessage) {
    if (FPanes)
        FPanes->DelRecentMember(static_cast<std::uint32_t>(AMessage.WParam));
}

void TfrmIMMainForm::DoRecentAdded(TIMWindowMessage& AMessage) {
    if (!FPanes)
        return;
    if (AMessage.LParam != 0)
        FPanes->UpdateRecentMembers();
    else
        FPanes->AddRecentMember();
}

void TfrmIMMainForm::DoFriendDetail(TIMWindowMessage& AMessage) {
    const auto id = static_cast<std::uint32_t>(AMessage.WParam);
    if (FPanes)
        FPanes->UpdateFriendState(id);
    NotifyChatPerson(id, id, true);
}

void TfrmIMMainForm::DoLocateFriend(TIMWindowMessage& AMessage) {
    if (FPanes)
        FPanes->LocateFriend(static_cast<std::uint32_t>(AMessage.WParam));
}

void TfrmIMMainForm::DoPendingList(TIMWindowMessage&) {
    TfrmIMQrySysInfo& form = TfrmIMQrySysInfo::CreateSysMsgForm();
    form.SetSysInfoList(TIMLocalData::CreateInstance().SysMsgList());
    form.SetMainWindowSink(Sink());
    form.Init();
    form.ShowNormal();
}

void TfrmIMMainForm::DoGroupList(TIMWindowMessage&) {
    if (FPanes && FPanes->HasGroupList())
        FPanes->InitGroups();
}

void TfrmIMMainForm::DoTeamCreated(TIMWindowMessage& AMessage) {
    if (AMessage.LParam == 0) {
        if (FPanes)
            FPanes->AddTeam(static_cast<std::uint16_t>(AMessage.WParam));
    } else {
        TIMFormManager::Instance().ShowMessage("创建分组失败");
    }
}

void TfrmIMMainForm::DoDeleteTeam(TIMWindowMessage& AMessage) {
    const auto& confirm = TIMDialogService::Instance().Confirm;
    const std::uint8_t team = static_cast<std::uint8_t>(AMessage.WParam & 0xFF);
    // The question runs a loop, in which the IM may end and free this window.
    const QPointer<TfrmIMMainForm> self(this);
    if (confirm && confirm("确定要删除该分组吗?\n\r分组中的成员将被移动到我的好友中。") && self && FPanes)
        FPanes->DeleteTeam(team);
}

void TfrmIMMainForm::NotifyChatPerson(std::uint32_t AChatId, std::uint32_t APersonId, bool AState) {
    TIMUser* user = GetIMUser();
    IIMChatForm* form = user ? user->ChatManager().SearchAChat(AChatId) : nullptr;
    if (!form)
        return;
    if (auto* group = ChatWindowOf<TfrmIMFixGroupChat>(form)) {
        if (AState)
            group->UpdatePersonState(AChatId, APersonId);
        else
            group->UpdatePersonInfo(AChatId, APersonId);
        return;
    }
    auto* chat = ChatWindowOf<TfrmIMPersonChat>(form);
    if (!chat)
        return;
    // A friend as the friend manager has him; a stranger as his window does,
    // or as a group of the user lists him.
    std::optional<TIMPeerInfo> peer;
    auto* stranger = dynamic_cast<TIMStrangerChat*>(chat);
    if (const TIMFriendMember* person = user->FriendManager().SearchPerson(APersonId))
        peer = TIMPeerInfo::Of(*person);
    else if (stranger && stranger->Person())
        peer = TIMPeerInfo::Of(*stranger->Person());
    else if (const TIMGroupMember* member = user->GroupManager().SearchAGroupMember(APersonId))
        peer = TIMPeerInfo::Of(*member);
    if (!peer)
        return;
    if (AState)
        chat->UpdatePersonState(*peer);
    else
        chat->UpdatePersonInfo(*peer);
}

void TfrmIMMainForm::DoUserState(TIMWindowMessage& AMessage) {
    TIMUser* user = GetIMUser();
    const TSubPersonStateValue* value = AMessage.DataAs<TSubPersonStateValue>();
    if (!user || !value)
        return;
    const auto id = static_cast<std::uint32_t>(AMessage.WParam);
    if (id == user->CRMUserId())
        user->CheckUserState(*value);
    if (TIMFriendMember* f = user->FriendManager().SearchFriend(id)) {
        const bool wasAvailable = f->IsPersonAvailable();
        f->UpdateState(*value);
        if (value->IsUserStateChange && !wasAvailable && f->IsPersonAvailable() && FPanes &&
            TIMSetOption::CreateIMSetOption().GetBooleanOption("LogOnHint"))
            FPanes->FriendLoggedOn(id);
        if (FPanes) {
            if (value->IsUserStateChange)
                FPanes->UpdateFriendState(id);
            FPanes->UpdateFriendPersonInfo(id);
        }
    } else if (auto* stranger = ChatWindowOf<TIMStrangerChat>(user->ChatManager().SearchAChat(id));
               stranger && stranger->Person()) {
        // A stranger's state reaches his open chat.
        stranger->Person()->UpdateState(*value);
    }
    NotifyChatPerson(id, id, value->IsUserStateChange);
    for (const std::uint32_t grpId : user->GroupManager().GetAllSubGroupId()) {
        TIMGroup* group = user->GroupManager().SearchGroup(grpId);
        TIMGroupMember* member = group && group->IsMemberSub() ? group->SearchGroupMember(id) : nullptr;
        if (!member)
            continue;
        member->UpdateState(*value);
        NotifyChatPerson(grpId, id, value->IsUserStateChange);
    }
}

void TfrmIMMainForm::DoSysMsgDialog(TIMWindowMessage& AMessage) {
    // From the queue the record is shared with its pop-up notice; from the
    // core it is the message's own. Either way it goes when this is done.
    if (const TIMQueuedSysRecord* shared = AMessage.DataAs<TIMQueuedSysRecord>()) {
        ShowSysMsgDialog(AMessage.Msg, shared->get());
        return;
    }
    HandleSysMsgDialogNotice(AMessage);
}

void TfrmIMMainForm::DoMailAlias(TIMWindowMessage&) {
    const QPointer<TfrmIMMainForm> self(this);
    TIMWatchedDialog<TIMSetEmailAlisForm> form;
    const bool set = form.Run();
    // The IM ended meanwhile (this window and its user freed): nothing follows.
    if (!self)
        return;
    if (!set)
        WriteIMLog("取消设定邮箱别名");
    if (TIMUser* user = GetIMUser())
        user->DoAfterSetEmailElias();
}

}  // namespace im::ui

/*
 * Routes chat records between the server client, the open chat windows and the message manager's
 * queue. An incoming person message becomes a notice to the main window; DispatchChat then takes a
 * record and hands it to the chat's window or queues it, and CreateChatForm drains the queue into
 * the window it opens. FChatFormList owns the windows under their chat ids, while the displayer
 * decides how they show and frees the closed ones. Server replies and window events can arrive
 * after the manager is gone, so those that touch it hold a copy of FAlive and test it first.
 * Offline messages sit in a separate cache, posted as samples by DealMsg and drained chat by chat.
 */
#include "im/user/uIMChatManager.h"

#include "im/addin/IMForms.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMMessageManager.h"

namespace im {

// --- TChatMsgDictionary -------------------------------------------------------------------

void TChatMsgDictionary::AddAPersonMsg(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    // Indexing creates the queue on the first message, so a chat has an entry only once it has a
    // message; FeachAMsg erases the entry again when it runs dry.
    FPersonMsgCache[AChatId].push_back(std::move(AMsg));
}

void TChatMsgDictionary::AddAGroupMsg(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    FGroupMsgCache[AChatId].push_back(std::move(AMsg));
}

// Announces each waiting chat once, persons before groups. A person chat 7 with three cached
// messages gives a single 2541 notice with WParam 7 that holds its oldest message.
void TChatMsgDictionary::DealMsg(const TIMWindowSink& AMain) const {
    if (!AMain)
        return;
    auto post = [&](const std::map<std::uint32_t, TQueue>& ACache, std::uint32_t AMsg) {
        for (const auto& [id, queue] : ACache)
            if (!queue.empty()) {
                // Copied, not moved: FeachAMsg must still hand out the stored record later, and
                // the offline mark belongs on the copy alone.
                TIMSendMsgInfoRec first = *queue.front();
                first.MsgAtraInfo = MARK_OFFLINE;
                AMain(MakeIMMessage(AMsg, id, 0, std::move(first)));
            }
    };
    post(FPersonMsgCache, WM_IM_PERSON_CHAT);
    post(FGroupMsgCache, WM_IM_GROUP_CHAT);
}

// Looks in the person cache before the group cache. If id 5 has two person messages and one group
// message, three calls return them in that order and a fourth returns null.
std::unique_ptr<TIMSendMsgInfoRec> TChatMsgDictionary::FeachAMsg(std::uint32_t AChatId) {
    for (auto* cache : {&FPersonMsgCache, &FGroupMsgCache}) {
        auto it = cache->find(AChatId);
        if (it == cache->end())
            continue;
        std::unique_ptr<TIMSendMsgInfoRec> m;
        if (!it->second.empty()) {
            m = std::move(it->second.front());
            it->second.pop_front();
        }
        // An emptied queue must go: left behind, it would hide a group queue of the same id and
        // keep IsMsgDicEmpty false, so FetchOfflineMsgs would not release the cache.
        if (it->second.empty())
            cache->erase(it);
        return m;
    }
    WriteIMLog("ChatId not Exist!");
    return nullptr;
}

// --- TIMSingleChatFormsDisplayer -------------------------------------------------------------

TIMFlashResult TIMSingleChatFormsDisplayer::FlashInBar(IIMChatForm& AChatForm) {
    AChatForm.FlashWindow();
    // Both flags stay false, so FlashChat neither queues a tray flash nor posts the front-chat
    // notice for a window of its own.
    return {};
}

// The posted lambda has an empty body and exists to hold the window, which is destroyed along with
// it. A shared pointer keeps the lambda copyable, which a unique pointer would not.
void TIMSingleChatFormsDisplayer::Close(std::unique_ptr<IIMChatForm> AChatForm) {
    // Freed once the window's own handler has returned.
    if (AChatForm)
        IMMainTarget().post([doomed = std::shared_ptr<IIMChatForm>(std::move(AChatForm))] {});
}

// --- TIMChatManager ---------------------------------------------------------------------------

TIMChatManager::TIMChatManager(TIMWindowSink AMain, TIMFriendManager& AFriendManager, TIMGroupManager& AGroupManager,
                               TIMRecentManager& ARecentManager, TIMMessageManager& AMsgManager)
    : FMain(std::move(AMain)),
      FFriendManager(AFriendManager),
      FGroupManager(AGroupManager),
      FRecentManager(ARecentManager),
      FMsgManager(AMsgManager) {
    // Null selects the single-window displayer, so FChatFormDisplayer is set from construction on;
    // ChatMode and Displayer dereference it without a check.
    AssociateDiplay(nullptr);
}

// The handlers made in InitCallBack capture this without testing FAlive, so their tokens are
// dropped before anything else. Query replies and window events cannot be withdrawn that way and
// see the cleared flag instead.
TIMChatManager::~TIMChatManager() {
    FClientHandlers.clear();
    *FAlive = false;
    // The windows first, then the displayer with the container they sat in.
    FChatFormList.clear();
    FChatFormDisplayer.reset();
}

void TIMChatManager::AssociateDiplay(std::unique_ptr<IIMChatDisplayManager> ADisplayer) {
    if (!ADisplayer)
        ADisplayer = std::make_unique<TIMSingleChatFormsDisplayer>();
    // The flag is captured as a shared pointer, so it can still be read after the manager is
    // destroyed; SearchAChat is reached only while it is true.
    ADisplayer->FindChatForm = [this, alive = FAlive](std::uint32_t AChatId) -> IIMChatForm* {
        return *alive ? SearchAChat(AChatId) : nullptr;
    };
    ADisplayer->TakeChatForm = [this, alive = FAlive](std::uint32_t AChatId) -> std::unique_ptr<IIMChatForm> {
        if (!*alive)
            return nullptr;
        auto it = FChatFormList.find(AChatId);
        if (it == FChatFormList.end())
            return nullptr;
        // The window is moved out before its entry is erased, because the erase would destroy it.
        // Dropping the entry as well keeps the list free of null windows, which its users do not
        // check for.
        std::unique_ptr<IIMChatForm> form = std::move(it->second.Form);
        FChatFormList.erase(it);
        return form;
    };
    FChatFormDisplayer = std::move(ADisplayer);
}

void TIMChatManager::FlashChat(std::uint32_t AChatId) {
    auto it = FChatFormList.find(AChatId);
    if (it == FChatFormList.end())
        return;
    // Read before the displayer runs, since a displayer may call TakeChatForm and remove the entry
    // that the iterator points to.
    const TIMChatType type = it->second.Type;
    const TIMFlashResult r = FChatFormDisplayer->FlashInBar(*it->second.Form);
    if (r.TabFlashed)
        AddAFlashTrayChat(AChatId, type);
    // The front chat gets no tray record; the main window is told its id in WParam and its type in
    // LParam.
    if (r.IsFront)
        Post(MakeIMMessage(WM_IM_FRONT_CHAT_MSG, AChatId, type));
}

// The reference holds only until FetchOfflineMsgs empties the cache and destroys it, so fetch it
// anew for each batch.
TChatMsgDictionary& TIMChatManager::ChatMsgDic() {
    if (!FChatMsgDic)
        FChatMsgDic = std::make_unique<TChatMsgDictionary>();
    return *FChatMsgDic;
}

void TIMChatManager::InitCallBack() {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // Old tokens are dropped before new handlers are registered, so a second call replaces the
    // handlers and a message is not processed twice. Without a client the earlier ones stay as
    // they are.
    FClientHandlers.clear();
    FClientHandlers.push_back(client->SetOnRecvBroadCastChatEvent(
        [this](std::uint32_t ASender, const std::string&, const std::string& AMsgInfo, std::uint32_t ATag) {
            // A standard exception ends here in the log and does not travel up into the client
            // that raised the event.
            try {
                WriteIMLog("接收到1517聊天消息");
                std::uint16_t setting = 0;
                // A friend set to trfNotRec is dropped before a record is built, which also skips
                // the automatic answer. A sender who is not a friend passes with setting 0.
                if (const TIMFriendMember* f = FFriendManager.SearchPerson(ASender)) {
                    if (f->RecMsgSet() == trfNotRec)
                        return;
                    setting = f->GetMsgSetData();
                }
                TIMSendMsgInfoRec rec;
                // The sender's clock is not trusted: the stamp is ours.
                rec.MsgSendTime = GetNowStamp();
                rec.MsgInfo = AMsgInfo;
                rec.MsgSendId = ASender;
                rec.MsgSetInfo = setting;
                Post(MakeIMMessage(WM_IM_PERSON_CHAT, ASender, 0, std::move(rec)));
                // Tag 1 suppresses the automatic answer whatever the option says. The answer is
                // only requested here, after the message itself has been posted.
                if (ATag != 1 && TIMSetOption::CreateIMSetOption().GetBooleanOption("AutoResponse"))
                    Post(MakeIMMessage(WM_IM_AUTOANSWER, ASender));
            } catch (const std::exception& e) {
                WriteIMLog(e.what());
            }
        }));
    // Goes straight to the window and is never queued: without an open chat for that user the
    // event is simply dropped.
    FClientHandlers.push_back(client->SetOnRecInputMsgEvent([this](std::uint32_t AUserId, std::uint8_t) {
        if (IIMChatForm* form = SearchAChat(AUserId))
            form->PostMessage(MakeIMMessage(2051));
    }));
    FClientHandlers.push_back(client->SetOnRecvTestMsgEvent([this](std::uint32_t AFormat, const std::string& AText) {
        Post(MakeIMMessage(WM_IM_POPUP, 0, 2, TTextRiserStruct{AFormat, AText}));
    }));
    FClientHandlers.push_back(
        client->SetOnRecvInviteJoinTmpGrpEvent([this](std::uint32_t AInviter, std::uint32_t AGrp) {
            WriteIMLog("接收邀请加入临时群信息(1659)");
            // Two notices in a fixed order: first the invitation, with the group in WParam and the
            // inviter in LParam, then a chat line marked 2038 that names the inviter as its
            // sender.
            Post(MakeIMMessage(WM_IM_TEMPGROUP_INVITED, AGrp, AInviter));
            TIMSendMsgInfoRec rec;
            rec.MsgSendId = AInviter;
            rec.MsgSendTime = GetNowStamp();
            rec.MsgAtraInfo = MARK_NOTICE;
            rec.MsgInfo = "邀请你加入了该讨论组";
            Post(MakeIMMessage(WM_IM_TEMPGROUP_MSG, AGrp, 0, std::move(rec)));
        }));
}

// The pointer is borrowed from the list and is good only until the window closes; look it up again
// after anything that may close it.
IIMChatForm* TIMChatManager::SearchAChat(std::uint32_t AChatId) const {
    auto it = FChatFormList.find(AChatId);
    return it == FChatFormList.end() ? nullptr : it->second.Form.get();
}

// Takes the chat's queued entries until none is left and shows them in one go. Tray-flash entries
// and those without a record are taken too but dropped, which is how ClearPopChatTrayMsg gets rid
// of them.
void TIMChatManager::ShowQueued(std::uint32_t AChatId, IIMChatForm& AForm) {
    int pos = -1;
    while (std::optional<TIMChatQueueEntry> e = FMsgManager.AttainAChatMsg(AChatId, pos))
        if (e->Msg && e->Msg->MsgAtraInfo != MARK_TRAYFLASH)
            AForm.AddACommonMsg(std::move(e->Msg));
    // Called once after the loop, and even when nothing was queued, so records that DispatchChat
    // left pending in the window are flushed as well.
    AForm.DealAllCommonMsg();
}

// Brings the chat's window forward, or builds one and fills it from the queue. An open window is
// reused even while disconnected; a new one needs the connection. Returns null when disconnected,
// for an unknown group, for a type outside the enum or when the factory yields no window. The
// pointer returned is borrowed.
IIMChatForm* TIMChatManager::CreateChatForm(TIMChatType AChatType, std::uint32_t AChatId) {
    // Sent before the outcome is known, so it also precedes the calls that end in null.
    Post(MakeIMMessage(WM_IM_CHAT_ABOUT_TO_SHOW));
    if (IIMChatForm* open = SearchAChat(AChatId)) {
        FChatFormDisplayer->ShowFront(*open);
        ShowQueued(AChatId, *open);
        // Posted after the drain, so a handler that reads the queue no longer finds this chat's
        // entries there.
        Post(MakeIMMessage(WM_IM_TRAY));
        return open;
    }
    if (!FIsConnect) {
        TIMFormManager::Instance().ShowMessage("与服务器断开连接。");
        return nullptr;
    }
    TIMChatFormInfo info{AChatId, AChatType, {}, {}, ChatMode()};
    // Group members and complete strangers both end up as ctNone; this flag keeps them apart for
    // the last step, where one is subscribed and the other queried.
    bool knownMember = false;
    if (AChatType == ctGroup || AChatType == ctTemp) {
        TIMGroup* g = FGroupManager.SearchGroup(AChatId);
        if (!g)
            return nullptr;
        info.Name = AChatType == ctTemp ? "临时聊天组" : g->GrpInfo().GrpName;
        info.Sign = g->GrpInfo().GrpBulletin;
        // A group set to trfNotRec still gets its window, but is not subscribed.
        if (g->MsgSet() != trfNotRec)
            g->Subcribe();
    } else if (AChatType == ctPerson || AChatType == ctNone) {
        // The caller's type is only a hint for persons. A friend becomes ctPerson even if ctNone
        // was asked for, and an id asked for as ctPerson but not among the friends becomes ctNone.
        // The steps below therefore read info.ChatType.
        if (const TIMFriendMember* f = FFriendManager.SearchPerson(AChatId)) {
            info.ChatType = ctPerson;
            info.Name = f->PersonBaseInfo().IMUserName;
            info.Sign = f->PersonStateInfo().Signature;
        } else if (const TIMGroupMember* m = FGroupManager.SearchAGroupMember(AChatId)) {
            info.ChatType = ctNone;
            info.Name = m->PersonBaseInfo().IMUserName;
            WriteIMLog("person <> nil");
            knownMember = true;
        } else {
            info.ChatType = ctNone;
            info.Name = "临时会话";
        }
    } else {
        return nullptr;
    }
    std::unique_ptr<IIMChatForm> form = TIMFormManager::Instance().CreateChatForm(info);
    if (!form)
        return nullptr;
    // Kept because the window moves into the list further down. The events use this address to
    // recognise the window, not to own it.
    IIMChatForm* raw = form.get();
    // The window's id may change (CheckIdChange): it is found by itself.
    auto idOf = [this](const IIMChatForm* AForm) -> std::optional<std::uint32_t> {
        // A window opened as 10 and later renamed to 12 is found under 12; a captured 10 would
        // miss it or hit another chat.
        for (const auto& [chatId, chat] : FChatFormList)
            if (chat.Form.get() == AForm)
                return chatId;
        return std::nullopt;
    };
    // idOf itself reads the manager's list, so the flag has to be tested before idOf is called.
    // The same order holds in the events below.
    form->SetCloseEvent([this, alive = FAlive, raw, idOf] {
        if (!*alive)
            return;
        // No id means the window has already left the list, for instance through TakeChatForm; its
        // new owner frees it and nothing is left to do here.
        const std::optional<std::uint32_t> at = idOf(raw);
        if (!at)
            return;
        auto it = FChatFormList.find(*at);
        // This event belongs to the window being closed, so destroying the window here would
        // destroy the running lambda. It leaves the list first, so SearchAChat no longer finds it,
        // and the displayer frees it later.
        std::unique_ptr<IIMChatForm> closing = std::move(it->second.Form);
        FChatFormList.erase(it);
        FChatFormDisplayer->Close(std::move(closing));
    });
    form->SetFlashEvent([this, alive = FAlive, raw, idOf] {
        if (!*alive)
            return;
        if (const std::optional<std::uint32_t> at = idOf(raw))
            FlashChat(*at);
    });
    form->SetNameChangeEvent([this, alive = FAlive, raw, idOf] {
        if (*alive && idOf(raw))
            FChatFormDisplayer->ChangeCaption(*raw);
    });
    form->SetClearPopEvent([this, alive = FAlive, raw, idOf] {
        if (!*alive)
            return;
        if (const std::optional<std::uint32_t> at = idOf(raw))
            ClearPopChatTrayMsg(*at);
    });
    if (info.ChatType == ctGroup)
        form->SetMemberChatEvent([this, alive = FAlive](std::uint32_t AMemberId) {
            if (*alive)
                Post(MakeIMMessage(WM_IM_MEMBER_CHAT, AMemberId));
        });
    // The id to send to comes from the window at the moment of sending, not from this call. Groups
    // drop the tag, as SendGroupMsgEvent has no use for it.
    if (info.ChatType == ctGroup || info.ChatType == ctTemp)
        form->SetSendEvent([this, alive = FAlive](std::uint32_t AChatId, const std::string& ATime,
                                                  const std::string& AText, std::uint32_t) {
            if (*alive)
                SendGroupMsgEvent(AChatId, ATime, AText);
        });
    else
        form->SetSendEvent([this, alive = FAlive](std::uint32_t AChatId, const std::string& ATime,
                                                  const std::string& AText, std::uint32_t ATag) {
            if (*alive)
                SendPersonMsgEvent(AChatId, ATime, AText, ATag);
        });
    // Stored before ShowFront, because the displayer may look the window up through FindChatForm
    // and the events above find it only in this list.
    FChatFormList[AChatId] = TOpenChat{info.ChatType, std::move(form)};
    FChatFormDisplayer->ShowFront(*raw);
    ShowQueued(AChatId, *raw);
    Post(MakeIMMessage(WM_IM_TRAY));
    if (AChatType == ctGroup || AChatType == ctTemp) {
        QueryMembers(AChatId);
    } else if (info.ChatType == ctNone) {
        // A member's state comes by its topic; a stranger's details are asked.
        if (knownMember) {
            if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
                subs->SubscribeItems({AChatId}, SUBTYPE_FRD);
        } else {
            QueryStranger(AChatId);
        }
    }
    return raw;
}

void TIMChatManager::QueryMembers(std::uint32_t AGrpId) {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // The group is searched again in the reply, since it may have gone while the query ran.
    // Members are stored before the window gets 2034, so it finds them when it handles that
    // notice.
    client->QryGrpMembers(AGrpId,
                          [this, alive = FAlive, AGrpId](std::uint32_t, std::unique_ptr<TGrpMemberItemList> AList) {
                              if (!*alive)
                                  return;
                              WriteIMLog("查询系统/永久/临时群成员(1503)返回");
                              TIMGroup* g = FGroupManager.SearchGroup(AGrpId);
                              if (!g)
                                  return;
                              g->InitMembers(*AList);
                              if (IIMChatForm* form = SearchAChat(AGrpId))
                                  form->PostMessage(MakeIMMessage(2034));
                          });
}

void TIMChatManager::QueryStranger(std::uint32_t AUserId) {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // The details go to the main window and not to the chat, keyed by the user id found in the
    // reply. A late or empty reply is only logged.
    client->QryFRDDetailInfo(AUserId, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TFRDDetail> ADetail) {
        WriteIMLog("查询陌生人详细信息返回(1506)");
        if (*alive && ADetail)
            Post(MakeIMMessage(WM_IM_STRANGER_DETAIL, ADetail->CRMUserID, 0, std::move(*ADetail)));
    });
}

// An open window takes the record unless its setting is trfNotRec. Without a window only trfRec is
// queued; what fits neither case is freed with AMsg. Example: a setting other than these two shows
// in an open window but leaves no trace in the queue when the chat is closed.
void TIMChatManager::DispatchChat(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> AMsg, TIMChatType AType) {
    if (!AMsg)
        return;
    IIMChatForm* form = SearchAChat(AChatId);
    if (form && AMsg->MsgSetInfo != trfNotRec) {
        if (AType == ctGroup || AType == ctTemp) {
            const TIMGroup* g = FGroupManager.SearchGroup(AChatId);
            // Until QueryMembers has filled the group, records wait inside the window as pending;
            // afterwards they are posted to it directly.
            if (g && g->HasMembers())
                form->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, std::move(*AMsg)));
            else
                form->AddACommonMsg(std::move(AMsg));
        } else {
            form->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, std::move(*AMsg)));
        }
        return;
    }
    // No notice or not received: shown only in an open window.
    if (AMsg->MsgSetInfo != trfRec)
        return;
    // Must come before the AutoMsg step, which opens whatever chat the queue names as most recent.
    FMsgManager.StoreAChatMsg({AChatId, std::move(AMsg), AType});
    if (TIMSetOption::CreateIMSetOption().GetBooleanOption("AutoMsg"))
        DisplayAllChatForm();
}

// Opens one chat, the most recent in the queue, despite the name. True means that an entry was
// queued, not that a window opened: CreateChatForm may still have returned null.
bool TIMChatManager::DisplayAllChatForm() {
    const TIMChatQueueEntry* e = FMsgManager.GetRecentChatMsg();
    if (!e)
        return false;
    // Type and id are passed by value, which matters because CreateChatForm drains the queue and
    // the entry behind e may vanish during the call.
    CreateChatForm(e->ChatType, e->ChatId);
    return true;
}

bool TIMChatManager::IsHasMessageInTray() const { return FMsgManager.ChatCount() != 0; }

void TIMChatManager::DoCommonPersonChat(std::uint32_t AUserId) {
    if (AUserId == FSelfId)
        return;
    // Only picks the starting type; CreateChatForm checks the friend list again and tells members
    // from strangers.
    CreateChatForm(FFriendManager.SearchPerson(AUserId) ? ctPerson : ctNone, AUserId);
}

void TIMChatManager::SendPersonMsgEvent(std::uint32_t ARecvUserID, const std::string& ASendTime,
                                        const std::string& AMsgInfo, std::uint32_t AMsgTag) {
    if (!FIsConnect) {
        TIMFormManager::Instance().ShowMessage("与服务器断开连接。");
        return;
    }
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // The message goes out twice: this copy to the log server, then the broadcast to the receiver.
    // The reply captures nothing of the manager, so it needs no FAlive test.
    client->SendInfoToLog(ARecvUserID, ASendTime, AMsgInfo, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
        WriteIMLog("发送单聊信息至日志服务器返回(1800)" + r->RetMsg);
    });
    WriteIMLog("发送1800消息至" + std::to_string(ARecvUserID));
    client->BroadCastMsg(ARecvUserID, {ASendTime, AMsgInfo, AMsgTag});
    WriteIMLog("发送1517消息" + std::to_string(ARecvUserID));
    // The recent list grows only for a friend whose window is open; strangers and group members
    // are not added.
    if (SearchAChat(ARecvUserID))
        if (const TIMFriendMember* f = FFriendManager.SearchPerson(ARecvUserID))
            FRecentManager.AddRecent(f);
}

// Unlike a person message this is a single request, with no separate log copy and no change to the
// recent list.
void TIMChatManager::SendGroupMsgEvent(std::uint32_t AGrpId, const std::string& ASendTime,
                                       const std::string& AMsgInfo) {
    WriteIMLog("发送群聊天信息(1650)");
    if (!FIsConnect) {
        TIMFormManager::Instance().ShowMessage("与服务器断开连接。");
        return;
    }
    if (TIMClient* client = GetIMClient())
        client->SendGrpMsg({AGrpId, ASendTime, AMsgInfo}, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            WriteIMLog("发送群聊天信息返回(1650)" + r->RetMsg);
        });
}

// Users can be invited only once the group has an id, so the receivers wait in FInvitInfoList
// while the group is created. The reply posts them with 2032, and DoInitTempChat takes such a
// record to send the invitations.
void TIMChatManager::InvitToChat(const std::vector<std::uint32_t>& AUserIds, std::uint8_t AAttraInfo) {
    auto invitation = std::make_unique<TInvitTmpGrpInfo>();
    invitation->RecvUserIDList = AUserIds;
    invitation->AttraInfo = AAttraInfo;
    FInvitInfoList.push_back(std::move(invitation));
    WriteIMLog("创建临时群(1654)");
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    client->CreateTmpGrp([this, alive = FAlive](std::uint32_t, std::unique_ptr<TCreateTmpRetData> r) {
        if (!*alive)
            return;
        WriteIMLog("创建临时群返回(1654)" + r->RetMsg);
        if (r->RetCode != 0) {
            TIMFormManager::Instance().ShowMessage("会话失败");
            return;
        }
        if (FInvitInfoList.empty())
            return;
        std::unique_ptr<TInvitTmpGrpInfo> oldest = std::move(FInvitInfoList.front());
        FInvitInfoList.pop_front();
        // The id exists only from this reply on; DoInitTempChat reads it from the record to
        // address the group.
        oldest->GrpID = r->TmpGroupId;
        Post(MakeIMMessage(WM_IM_TEMPGROUP_CREATED, r->TmpGroupId, 0, std::move(*oldest)));
    });
}

void TIMChatManager::DoInitTempChat(std::unique_ptr<TInvitTmpGrpInfo> AJoinInfo) {
    if (!AJoinInfo || AJoinInfo->RecvUserIDList.empty())
        return;
    WriteIMLog("邀请个数" + std::to_string(AJoinInfo->RecvUserIDList.size()));
    WriteIMLog("邀请加入临时群(1655)");
    // Copied out because AJoinInfo is freed when this method returns, while the reply still needs
    // the id.
    const std::uint32_t grp = AJoinInfo->GrpID;
    if (TIMClient* client = GetIMClient())
        client->InviteJoinTmpGrp({AJoinInfo->RecvUserIDList, grp},
                                 [this, alive = FAlive, grp](std::uint32_t, std::unique_ptr<TCreateTmpRetData> r) {
                                     if (!*alive)
                                         return;
                                     WriteIMLog("邀请加入临时群(1655)返回" + r->RetMsg);
                                     // Members are reloaded only for an open window; a window
                                     // opened later queries them itself in CreateChatForm.
                                     if (r->RetCode == 0 && SearchAChat(grp))
                                         QueryMembers(grp);
                                 });
}

void TIMChatManager::LookHistory(TIMChatType AChatType, std::uint32_t AChatId) {
    if (IIMChatForm* form = CreateChatForm(AChatType, AChatId))
        form->DisplayHistoryMsg();
}

void TIMChatManager::QueryHistory(std::uint32_t AChatId, std::uint8_t AQryType, const std::string& ABegin,
                                  const std::string& AEnd) {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    THistoryMsgQuery q;
    q.ChatId = AChatId;
    q.QryType = AQryType;
    q.BeginTime = ABegin;
    q.EndTime = AEnd;
    // The window is looked up by id when the reply comes, not held across the query, so a chat
    // closed meanwhile costs only a log line.
    client->QryHistoryMsg(q, [this, alive = FAlive, AChatId](std::uint32_t, std::unique_ptr<THistoryMsgStruct> r) {
        if (!*alive)
            return;
        WriteIMLog("查询历史聊天消息(1804)返回" + std::to_string(r->MsgList.size()));
        if (IIMChatForm* form = SearchAChat(AChatId))
            form->PostMessage(MakeIMMessage(2828, 0, 0, std::move(*r)));
        else
            WriteIMLog("找不到已经打开的聊天窗体，ID：" + std::to_string(AChatId));
    });
}

std::vector<std::unique_ptr<TIMSendMsgInfoRec>> TIMChatManager::FetchOfflineMsgs(std::uint32_t AChatId) {
    std::vector<std::unique_ptr<TIMSendMsgInfoRec>> out;
    // Tests the pointer instead of calling ChatMsgDic, which would create a cache just to find it
    // empty.
    if (!FChatMsgDic)
        return out;
    // Runs until null, so a chat with three messages takes four calls, and the last one logs that
    // the chat does not exist. That line is the normal end of a drain.
    while (std::unique_ptr<TIMSendMsgInfoRec> m = FChatMsgDic->FeachAMsg(AChatId))
        out.push_back(std::move(m));
    if (FChatMsgDic->IsMsgDicEmpty())
        FChatMsgDic.reset();
    return out;
}

// The record has no text or sender, just the 2073 marker: it makes the chat count as queued for
// the tray, and ShowQueued discards it.
void TIMChatManager::AddAFlashTrayChat(std::uint32_t AChatId, TIMChatType AChatType) {
    auto rec = std::make_unique<TIMSendMsgInfoRec>();
    rec->MsgAtraInfo = MARK_TRAYFLASH;
    FMsgManager.StoreAChatMsg({AChatId, std::move(rec), AChatType});
}

// Without an open window the queue is left as it is, but the tray notice still goes out.
void TIMChatManager::ClearPopChatTrayMsg(std::uint32_t AChatId) {
    if (IIMChatForm* form = SearchAChat(AChatId))
        ShowQueued(AChatId, *form);
    Post(MakeIMMessage(WM_IM_TRAY));
}

void TIMChatManager::ClearFrontPopTrayMsg() {
    if (ChatMode() != twInplace)
        return;
    // Id 0 means that no chat is in front, so nothing is cleared then.
    if (const std::uint32_t id = FChatFormDisplayer->GetFrontChatId())
        ClearPopChatTrayMsg(id);
}

std::optional<TIMTrayTip> TIMChatManager::GetLastChatIcon() const {
    const TIMChatQueueEntry* e = FMsgManager.GetRecentChatMsg();
    if (!e)
        return std::nullopt;
    switch (e->ChatType) {
        case ctPerson:
            if (const TIMFriendMember* f = FFriendManager.SearchPerson(e->ChatId))
                return TIMTrayTip{f->PersonStateInfo().HeadPicID, f->PersonBaseInfo().IMUserName};
            return std::nullopt;
        case ctNone:
            if (const TIMGroupMember* m = FGroupManager.SearchAGroupMember(e->ChatId))
                return TIMTrayTip{m->PersonStateInfo().HeadPicID, m->PersonBaseInfo().IMUserName};
            // A stranger still gets a tip, with portrait 0 and a fixed name, whereas a missing
            // friend or group gives none.
            return TIMTrayTip{0, "iZelm"};
        case ctGroup:
        case ctTemp:
            if (const TIMGroup* g = FGroupManager.SearchGroup(e->ChatId))
                return TIMTrayTip{g->GrpInfo().HeadPicID, g->GrpInfo().GrpName};
            return std::nullopt;
    }
    return std::nullopt;
}

// Renames a person's window, and swaps the two if the new id is open as well. With 10 and 20 open,
// a change from 10 to 20 leaves the former 10 under 20 and the former 20 under 10. Group windows
// keep their ids, and if the old id has no window the list is not touched.
void TIMChatManager::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    if (AOldId == ANewId)
        return;
    auto it = FChatFormList.find(AOldId);
    if (it != FChatFormList.end() && (it->second.Type == ctPerson || it->second.Type == ctNone)) {
        // Taken out of the map first, as a key cannot be changed in place and the old slot must be
        // free for the window that held the new id.
        TOpenChat first = std::move(it->second);
        FChatFormList.erase(it);
        if (auto second = FChatFormList.find(ANewId); second != FChatFormList.end()) {
            TOpenChat b = std::move(second->second);
            FChatFormList.erase(second);
            b.Form->UpdateChatId(AOldId);
            FChatFormList[AOldId] = std::move(b);
        }
        // Done last, when the new id's slot has been vacated; earlier, the assignment would have
        // destroyed the window still stored there.
        first.Form->UpdateChatId(ANewId);
        FChatFormList[ANewId] = std::move(first);
    }
    // The pages and tabs follow in any case.
    if (ChatMode() == twInplace)
        FChatFormDisplayer->CheckIdChange(AOldId, ANewId);
}

// The flag gates new windows and both send methods. Open windows are told on each call, even if
// the value has not changed.
void TIMChatManager::SetIsConnect(bool AValue) {
    FIsConnect = AValue;
    for (auto& [id, chat] : FChatFormList)
        chat.Form->SetIsConnect(AValue);
}

}  // namespace im

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "im/common/IMHandlerToken.h"
#include "im/user/IMMessages.h"

// The router between chat traffic and the chat windows: the open windows by
// chat id, incoming messages to a window or the tray queue, sending person
// and group messages, temporary groups for invitations, history, id
// changes and the offline messages fetched at log-on. Main thread (the IM
// core's target).
namespace im {

class TIMFriendManager;
class TIMGroupManager;
class TIMRecentManager;
class TIMMessageManager;
class TIMPerson;

// A chat window as the manager drives it (the windows come with the user
// interface, which registers their factory).
class IIMChatForm {
public:
    using TSendEvent = std::function<void(std::uint32_t AChatId, const std::string& ASendTime,
                                          const std::string& AMsgInfo, std::uint32_t ATag)>;
    virtual ~IIMChatForm() = default;
    // 2035 (a TIMSendMsgInfoRec), 2034, 2051, 2828 (a THistoryMsgStruct).
    virtual void PostMessage(TIMWindowMessage AMessage) = 0;
    // Pending messages, shown by DealAllCommonMsg (or when the members arrive).
    virtual void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) = 0;
    virtual void DealAllCommonMsg() = 0;
    virtual void UpdateChatId(std::uint32_t AChatId) = 0;
    virtual void SetIsConnect(bool AValue) = 0;
    virtual void ShowFront() = 0;
    virtual void SetSendEvent(TSendEvent AEvent) = 0;
    // The user closed the window.
    virtual void SetCloseEvent(std::function<void()> AEvent) = 0;
    // A group window's request to chat with one of its members.
    virtual void SetMemberChatEvent(std::function<void(std::uint32_t AMemberId)> AEvent) = 0;
    virtual void DisplayHistoryMsg() = 0;
};

// What the tray shows for the newest queued chat: the portrait (colour) and
// the name.
struct TIMTrayTip {
    std::uint16_t HeadPicId = 0;
    std::string Name;
};

struct TIMChatFormInfo {
    std::uint32_t ChatId = 0;
    TIMChatType ChatType = ctPerson;
    std::string Name;
    std::string Sign;
};
using TIMChatFormFactory = std::function<std::unique_ptr<IIMChatForm>(const TIMChatFormInfo& AInfo)>;

// The offline messages fetched at log-on, by chat, oldest first.
class TChatMsgDictionary {
public:
    void AddAPersonMsg(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    void AddAGroupMsg(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    // Posts a copy of every chat's first message (marked 2057): 2541 for
    // persons, 2674 for groups. The messages stay.
    void DealMsg(const TIMWindowSink& AMain) const;
    // The oldest message of a chat, taken out; null (logged) for an unknown chat.
    std::unique_ptr<TIMSendMsgInfoRec> FeachAMsg(std::uint32_t AChatId);
    bool IsMsgDicEmpty() const { return FPersonMsgCache.empty() && FGroupMsgCache.empty(); }

private:
    using TQueue = std::deque<std::unique_ptr<TIMSendMsgInfoRec>>;
    std::map<std::uint32_t, TQueue> FPersonMsgCache;
    std::map<std::uint32_t, TQueue> FGroupMsgCache;
};

struct TInvitTmpGrpInfo {
    std::vector<std::uint32_t> RecvUserIDList;
    std::uint32_t GrpID = 0;
    std::uint8_t AttraInfo = 0;
};

class TIMChatManager {
public:
    TIMChatManager(TIMWindowSink AMain, TIMFriendManager& AFriendManager, TIMGroupManager& AGroupManager,
                   TIMRecentManager& ARecentManager, TIMMessageManager& AMsgManager);
    ~TIMChatManager();
    TIMChatManager(const TIMChatManager&) = delete;
    TIMChatManager& operator=(const TIMChatManager&) = delete;

    void SetSelfId(std::uint32_t AId) { FSelfId = AId; }
    void InitCallBack();
    IIMChatForm* CreateChatForm(TIMChatType AChatType, std::uint32_t AChatId);
    IIMChatForm* SearchAChat(std::uint32_t AChatId) const;
    void DispatchChat(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> AMsg, TIMChatType AType);
    bool DisplayAllChatForm();
    bool IsHasMessageInTray() const;
    void DoCommonPersonChat(std::uint32_t AUserId);
    void SendPersonMsgEvent(std::uint32_t ARecvUserID, const std::string& ASendTime, const std::string& AMsgInfo,
                            std::uint32_t AMsgTag);
    void SendGroupMsgEvent(std::uint32_t AGrpId, const std::string& ASendTime, const std::string& AMsgInfo);
    void InvitToChat(const std::vector<std::uint32_t>& AUserIds, std::uint8_t AAttraInfo);
    void DoInitTempChat(std::unique_ptr<TInvitTmpGrpInfo> AJoinInfo);
    // Opens the chat and shows its history.
    void LookHistory(TIMChatType AChatType, std::uint32_t AChatId);
    void QueryHistory(std::uint32_t AChatId, std::uint8_t AQryType, const std::string& ABegin, const std::string& AEnd);
    // The offline messages of a chat, drained (the cache goes once empty).
    std::vector<std::unique_ptr<TIMSendMsgInfoRec>> FetchOfflineMsgs(std::uint32_t AChatId);
    void AddAFlashTrayChat(std::uint32_t AChatId, TIMChatType AChatType);
    void ClearPopChatTrayMsg(std::uint32_t AChatId);
    // The chat in front of the displayer when it shows chats in place (none
    // otherwise); the displayer registers it.
    void SetFrontChatSource(std::function<std::optional<std::uint32_t>()> ASource) { FFrontChat = std::move(ASource); }
    void ClearFrontPopTrayMsg();
    // The newest queued chat's portrait and name; none for an unknown chat.
    std::optional<TIMTrayTip> GetLastChatIcon() const;
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);
    void SetIsConnect(bool AValue);
    bool IsConnect() const { return FIsConnect; }
    // The offline cache, made on demand: a later batch always finds one.
    TChatMsgDictionary& ChatMsgDic();
    bool HasChatMsgDic() const { return FChatMsgDic != nullptr; }
    std::size_t PendingInvitations() const { return FInvitInfoList.size(); }

private:
    struct TOpenChat {
        TIMChatType Type = ctPerson;
        std::unique_ptr<IIMChatForm> Form;
    };
    void ShowQueued(std::uint32_t AChatId, IIMChatForm& AForm);
    void QueryMembers(std::uint32_t AGrpId);
    void QueryStranger(std::uint32_t AUserId);
    void Post(TIMWindowMessage AMessage) {
        if (FMain)
            FMain(std::move(AMessage));
    }

    TIMWindowSink FMain;
    TIMFriendManager& FFriendManager;
    TIMGroupManager& FGroupManager;
    TIMRecentManager& FRecentManager;
    TIMMessageManager& FMsgManager;
    std::unique_ptr<TChatMsgDictionary> FChatMsgDic;
    std::map<std::uint32_t, TOpenChat> FChatFormList;
    std::deque<std::unique_ptr<TInvitTmpGrpInfo>> FInvitInfoList;
    std::function<std::optional<std::uint32_t>()> FFrontChat;
    bool FIsConnect = true;
    std::uint32_t FSelfId = 0;
    // Withdrawn first when the manager goes (the client lives on).
    TIMHandlerTokens FClientHandlers;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im

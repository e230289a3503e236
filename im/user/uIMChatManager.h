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

// How the chat windows show: each a window of its own, or all as pages of
// one tabbed container in place.
enum TChatWndMode { twSingle, twInplace };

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
    // A received message or picture came while the window had no focus.
    virtual void SetFlashEvent(std::function<void()>) {}
    // The window's name changed (a stranger's details came).
    virtual void SetNameChangeEvent(std::function<void()>) {}
    // The container brought the chat forward: its tray notices go (2073).
    virtual void SetClearPopEvent(std::function<void()>) {}
    // Flashes the window's task-bar entry (a window of its own).
    virtual void FlashWindow() {}
};

// What a displayer did with a flash: the chat's tab flashed (it was in the
// background), or the chat is the one in front.
struct TIMFlashResult {
    bool TabFlashed = false;
    bool IsFront = false;
};

// Where the chat windows show. The manager owns the windows and hands one
// over to be freed when it closes; a displayer frees it once the window's
// own handler has returned.
class IIMChatDisplayManager {
public:
    virtual ~IIMChatDisplayManager() = default;
    virtual void ShowFront(IIMChatForm& AChatForm) = 0;
    virtual TIMFlashResult FlashInBar(IIMChatForm& AChatForm) = 0;
    virtual void Close(std::unique_ptr<IIMChatForm> AChatForm) = 0;
    virtual void ChangeCaption(IIMChatForm& AChatForm) = 0;
    // The chat in front (0: none, or windows of their own).
    virtual std::uint32_t GetFrontChatId() const = 0;
    virtual void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) = 0;
    virtual TChatWndMode ChatMode() const = 0;
    // The manager's windows by chat id: found, or taken over (the displayer
    // then frees it).
    std::function<IIMChatForm*(std::uint32_t AChatId)> FindChatForm;
    std::function<std::unique_ptr<IIMChatForm>(std::uint32_t AChatId)> TakeChatForm;
};

// Each chat a window of its own: brought forward by the window itself, a
// flash on its task-bar entry, freed from the loop once it closed.
class TIMSingleChatFormsDisplayer : public IIMChatDisplayManager {
public:
    void ShowFront(IIMChatForm& AChatForm) override { AChatForm.ShowFront(); }
    TIMFlashResult FlashInBar(IIMChatForm& AChatForm) override;
    void Close(std::unique_ptr<IIMChatForm> AChatForm) override;
    void ChangeCaption(IIMChatForm&) override {}
    std::uint32_t GetFrontChatId() const override { return 0; }
    void CheckIdChange(std::uint32_t, std::uint32_t) override {}
    TChatWndMode ChatMode() const override { return twSingle; }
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
    // The displayer's: a window of its own or a page in place.
    TChatWndMode ChatMode = twSingle;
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
    // Where the windows show from now on (windows of their own until one is
    // given); the windows open stay where they are.
    void AssociateDiplay(std::unique_ptr<IIMChatDisplayManager> ADisplayer);
    IIMChatDisplayManager& Displayer() { return *FChatFormDisplayer; }
    TChatWndMode ChatMode() const { return FChatFormDisplayer->ChatMode(); }
    // The window of a chat flashed: its tab (a tray notice of its own), or a
    // notice to the main window when it is the one in front (2074).
    void FlashChat(std::uint32_t AChatId);
    // The front chat's tray notices go (in place only).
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
    // Before the windows, so it goes after them with the container they sat in.
    std::unique_ptr<IIMChatDisplayManager> FChatFormDisplayer;
    std::map<std::uint32_t, TOpenChat> FChatFormList;
    std::deque<std::unique_ptr<TInvitTmpGrpInfo>> FInvitInfoList;
    bool FIsConnect = true;
    std::uint32_t FSelfId = 0;
    // Withdrawn first when the manager goes (the client lives on).
    TIMHandlerTokens FClientHandlers;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im

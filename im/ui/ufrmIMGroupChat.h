#pragma once
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ui/ufrmIMChatBase.h"
#include "im/user/IMMessages.h"
#include "im/user/uIMChatManager.h"
#include "platform/msgwin/MsgTarget.h"

namespace im {
class TIMGroup;
class TIMGroupManager;
struct TFRDDetail;
struct TSubGrpInfoValue;
}  // namespace im

// The chat windows of a group: a permanent group's and a temporary chat
// group's (made by inviting several users). Over the chat base they add the
// member list (a page of the side pane, or a pop-up panel in place), the
// group's notices (joined, left, removed, administrators, a new chair, the
// group's portrait and bulletin), holding back what senders without a known
// name said until the name comes, leaving and dismissing, inviting, and the
// commands the own role allows. Only emoticons travel in group messages.
// The window keeps the group's id, never the group: it is looked up in the
// group manager each time (a left group is gone from there). Replies and
// notices run on the main thread, so the held records and the join queue
// take no lock. Main thread only.
namespace im::ui {

class TIMChatListFrame;
class TIMInvitForm;
class TTagPopPanel;

// The notice text of a group action (3124 to 3132); empty for what has none.
std::string GetGroupActionText(std::uint32_t AAction, bool ATemporary);

// Where the member list shows.
class IGroupListDisplayer {
public:
    virtual ~IGroupListDisplayer() = default;
    virtual void SetListContainer(TIMChatListFrame& AFrame) = 0;
    // Shows or hides it (the pop-up only).
    virtual void ShowGroupList() = 0;
};

// A page "群信息" of the window's side pane (a window of its own).
class TGroupListPageDisplayer : public IGroupListDisplayer {
public:
    TGroupListPageDisplayer(TIMChatBaseForm& AWindow, const std::function<void()>& AInitPageEvent);
    ~TGroupListPageDisplayer() override;
    void SetListContainer(TIMChatListFrame& AFrame) override;
    void ShowGroupList() override {}
    QWidget* Sheet() const { return FGroupInfoSheet; }

private:
    QPointer<QWidget> FGroupInfoSheet;
};

// A pop-up panel over the window, toggled from the header (in place).
class TGroupListPopDisplayer : public IGroupListDisplayer {
public:
    TGroupListPopDisplayer(QWidget& AParent, int AX, int AY, int AWidth, int AHeight,
                           const std::function<void()>& AInitPageEvent);
    ~TGroupListPopDisplayer() override;
    void SetListContainer(TIMChatListFrame& AFrame) override;
    void ShowGroupList() override;
    bool IsPop() const { return FIsPop; }
    TTagPopPanel* Panel() const { return FTagPopUpPanel; }

private:
    int FOrgX, FOrgY;
    QPointer<TTagPopPanel> FTagPopUpPanel;
    int FFrameWidth, FFrameHeight;
    QPointer<TIMChatListFrame> FDisplayFrame;
    bool FIsPop = false;
};

class TfrmIMFixGroupChat : public TIMChatBaseForm, public IIMChatForm {
public:
    // AMain: the IM main window (notices for the display, a group left).
    TfrmIMFixGroupChat(const TChatInfo& AChatInfo, TIMWindowSink AMain, TChatWndMode AChatMode = twSingle);
    ~TfrmIMFixGroupChat() override;

    // Where the groups are (the logged-on user's unless a test says).
    std::function<TIMGroupManager*()> Groups;
    // The offline messages of the chat (2057: the chat manager's).
    std::function<std::vector<std::unique_ptr<TIMSendMsgInfoRec>>(std::uint32_t AChatId)> OnFearchOfflineMsg;

    void SetGroupData(std::uint32_t AGrpId);
    // The group while it is known (null before SetGroupData or once gone).
    TIMGroup* GroupData() const;
    void SetOnIMGrpMemChatEvent(std::function<void(std::uint32_t)> AEvent);
    void InitGrpChat();
    void InitExitGrpButton();

    // --- what the chat manager drives ---------------------------------------------
    // 2034, 2035, 2061, 2828, 3128 and the notices 3124 to 3132, handled
    // from the window's own target in order.
    void PostMessage(TIMWindowMessage AMessage) override;
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) override;
    void DealAllCommonMsg() override;
    void UpdateChatId(std::uint32_t) override {}
    void SetIsConnect(bool AValue) override;
    void ShowFront() override;
    void SetSendEvent(TSendEvent AEvent) override { OnSendChatMsg = std::move(AEvent); }
    void SetCloseEvent(std::function<void()> AEvent) override { OnCloseForm = std::move(AEvent); }
    void SetMemberChatEvent(std::function<void(std::uint32_t)> AEvent) override {
        SetOnIMGrpMemChatEvent(std::move(AEvent));
    }
    void DisplayHistoryMsg() override;

    // --- the group's commands --------------------------------------------------------
    virtual void ShowGroupInfo();
    virtual void DismissGroup();
    virtual void ExitGroup();
    virtual void InviteToChat();
    void SwitchMemberList();
    // The picture button's answer: pictures do not travel in groups.
    void SelectPicture();
    void ClearDisplay();
    void UpdatePersonInfo(std::uint32_t AChatId, std::uint32_t APersonId);
    void UpdatePersonState(std::uint32_t AChatId, std::uint32_t APersonId);

    bool GetNeedImage() const override { return false; }
    bool IsTemporary() const { return FTemporary; }

    // --- for the window's own messages and tests ---------------------------------
    void HandleMessage(TIMWindowMessage& AMessage);
    // The group's fetch-member event: the details of a user asked for.
    void MemberInfoArrived(const TFRDDetail& ADetail);
    TIMChatListFrame* MemberListFrame() const { return FMermberListFrame; }
    IGroupListDisplayer* GroupListDisplayer() const { return FGroupListDisplayer.get(); }
    std::size_t HeldCount() const { return FMsgCache.size(); }
    std::size_t JoinQueueSize() const { return FFastMsgQue.size(); }
    std::size_t PendingCount() const { return FMsgCommonCache.size(); }
    int ExitButtonIndex() const { return FExitFireGrpButtonTag; }
    TIMInvitForm* InvitForm() const;
    // Handles what the window's target holds now (tests without a Qt loop).
    void PumpMessages() { FTarget.pump(); }

protected:
    TfrmIMFixGroupChat(const TChatInfo& AChatInfo, TIMWindowSink AMain, TChatWndMode AChatMode, bool ATemporary);
    virtual void ReportGroupNotice(std::unique_ptr<TIMSendMsgInfoRec> ANotice);
    virtual void NotifyMemberChange(std::uint32_t AUserId, std::uint32_t AAction);
    void AdjustInfoPanel() override;

private:
    // A join notice on its way to the display, by its stamp.
    struct TJoinEntry {
        std::uint64_t Seq = 0;
        std::uint32_t SenderId = 0;
        // A message of the joining member came first: the notice shows its time.
        std::string SendTime;
    };
    void Build();
    void RegistToolInfoButtons();
    void RegistPageButtons();
    void PostToSelf(TIMWindowMessage AMessage);
    std::string UserNameOf(std::uint32_t AMemberId) const;
    void ChatMessageArrived(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    void GroupNoticeArrived(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    void NoticeHandler(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    void Display(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    void ReleaseHeld(std::uint32_t ASenderId, const std::string& AName);
    void MembersArrived();
    void ReleaseNamed();
    void DealCommonMsgs();
    void GroupInfoChanged(const TSubGrpInfoValue& AValue);
    void ReleaseMembers();
    bool IsHistoryOpen() const;
    TJoinEntry* JoinEntryOf(std::uint64_t ASeq);

    TIMWindowSink FMain;
    bool FTemporary = false;
    std::unique_ptr<IGroupListDisplayer> FGroupListDisplayer;
    // Held records: their senders' names are not known yet.
    std::vector<std::unique_ptr<TIMSendMsgInfoRec>> FMsgCache;
    // The join notices between their arrival and their display, by stamp
    // (the records travel through the main window; the queue never points at them).
    std::deque<TJoinEntry> FFastMsgQue;
    std::uint64_t FNextSeq = 0;
    // The chat manager's pending list, shown once the members are known.
    std::vector<std::unique_ptr<TIMSendMsgInfoRec>> FMsgCommonCache;
    QPointer<TIMChatListFrame> FMermberListFrame;
    std::function<void(std::uint32_t)> FOnIMGrpMemChatEvent;
    int FExitFireGrpButtonTag = -1;
    // The window's child: freed with it, also while it runs its loop.
    QPointer<TIMInvitForm> FInvitForm;
    std::uint32_t FGrpId = 0;
    bool FHasGroupData = false;
    platform::MsgTarget FTarget;
};

// A temporary chat group: no history, no group information, member changes
// reach the invitation form; leaving closes the window, and the window's end
// leaves the group on the server.
class TIMTempChatFrom : public TfrmIMFixGroupChat {
public:
    TIMTempChatFrom(const TChatInfo& AChatInfo, TIMWindowSink AMain, TChatWndMode AChatMode = twSingle);
    void ExitGroup() override;

protected:
    void InitForm() override;
    void NotifyMemberChange(std::uint32_t AUserId, std::uint32_t AAction) override;
};

// The group chat window the chat manager asks for (a permanent group or a
// temporary one of the logged-on user's); null for other chats.
std::unique_ptr<IIMChatForm> CreateGroupChatForm(const TIMChatFormInfo& AInfo, TIMWindowSink AMain);
// Adds the group windows to the form manager's chat window factory; other
// chats still go to the factory registered before.
void RegisterGroupChatForms(TIMWindowSink AMain);

}  // namespace im::ui

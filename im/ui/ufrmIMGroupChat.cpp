/*
 * Runs the chat windows of permanent and temporary groups, from posted message to displayed line.
 * HandleMessage receives what PostMessage queued and passes it to the handler for notices, chat
 * lines, members or history. Records from senders without a known name wait in FMsgCache, and
 * FFastMsgQue tracks join notices still under way, so that a newcomer's words do not appear before
 * the notice. A notice passes through twice: first it changes the group, then it returns as an
 * ordinary line with its text. A new window needs SetGroupData before InitGrpChat and
 * InitExitGrpButton, which read the group.
 */
#include "im/ui/ufrmIMGroupChat.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/QtLoop.h"
#include "im/addin/IMForms.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMChatListFrame.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMTree.h"
#include "im/ui/ufrmIMChatContainer.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMInvit.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// Records held back per window: what a server keeps sending for senders
// it never names cannot grow without end.
constexpr std::size_t kMaxHeld = 500;
// The two widths between which AdjustInfoPanel switches the side pane.
constexpr int kGroupPaneWidth = 200;
constexpr int kHistoryPaneWidth = 275;

// Tests a record's MsgAtraInfo as well as the number of a window message, since notices are posted
// under their own code. MARK_NOTICE and MARK_OFFLINE are not in the list, so records with those
// marks take the chat path.
bool IsGroupNotice(std::uint32_t ACode) {
    switch (ACode) {
        case MARK_JOINED:
        case MARK_LEFT:
        case MARK_DISMISSED:
        case MARK_REMOVED:
        case MARK_ADMIN:
        case MARK_ADMIN_REVOKED:
        case MARK_CHAIR:
            return true;
        default:
            return false;
    }
}

// Takes over the record and keeps the order of arrival. With 500 records held, the next one pushes
// out the one at index 0. That shifts all the indexes, so a loop over the same cache must not call
// this without checking its index again.
void Hold(std::vector<std::unique_ptr<TIMSendMsgInfoRec>>& ACache, std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    if (ACache.size() >= kMaxHeld) {
        WriteIMLog("群消息缓存已满，丢弃最早的一条");
        ACache.erase(ACache.begin());
    }
    ACache.push_back(std::move(AMsg));
}

// Turns a missing portrait into an empty optional, so that callers leave the present icon and
// picture alone.
std::optional<gfx::Bitmap> GroupPortrait(std::uint16_t APicId) {
    if (const gfx::Bitmap* b = TIMPortrait::CreatePortraitFrame().GetPortrait(APicId))
        return *b;
    return std::nullopt;
}

}  // namespace

// Gives the words for a notice's line. A temporary group gets an empty text for the administrator
// and chair events, as does an unknown code in either kind of group.
std::string GetGroupActionText(std::uint32_t AAction, bool ATemporary) {
    switch (AAction) {
        case MARK_JOINED:
            return ATemporary ? "加入了该讨论组" : "加入了该群";
        case MARK_LEFT:
            return ATemporary ? "退出了该讨论组" : "退出了该群";
        case MARK_DISMISSED:
            return ATemporary ? "解散了该讨论组" : "解散了该群";
        case MARK_REMOVED:
            return ATemporary ? "被踢出该讨论组" : "被踢出该群";
        case MARK_ADMIN:
            return ATemporary ? "" : "被任命为管理员";
        case MARK_ADMIN_REVOKED:
            return ATemporary ? "" : "管理员的身份被撤销";
        case MARK_CHAIR:
            return ATemporary ? "" : "被邀请为群主";
        default:
            return {};
    }
}

// --- the member list's places ---------------------------------------------------------------

TGroupListPageDisplayer::TGroupListPageDisplayer(TIMChatBaseForm& AWindow,
                                                 const std::function<void()>& AInitPageEvent) {
    // Created without a parent; opening it as a side page below hands it to the tab widget.
    FGroupInfoSheet = new QWidget;
    FGroupInfoSheet->setAutoFillBackground(true);
    QPalette p = FGroupInfoSheet->palette();
    p.setColor(QPalette::Window, QColor(220, 223, 228));
    FGroupInfoSheet->setPalette(p);
    auto* layout = new QVBoxLayout(FGroupInfoSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    AWindow.OpenSidePage(FGroupInfoSheet, QString::fromUtf8("群信息"));
    // Called last, when the page is already open: AdjustInfoPanel, passed in by Build, returns
    // early while the side pane is hidden.
    if (AInitPageEvent)
        AInitPageEvent();
}

TGroupListPageDisplayer::~TGroupListPageDisplayer() {
    // The tab widget owns the sheet while it shows it; one taken off goes here.
    if (FGroupInfoSheet && !FGroupInfoSheet->parent())
        delete FGroupInfoSheet.data();
}

// Moves the member list into the sheet, and does nothing once the sheet is gone.
void TGroupListPageDisplayer::SetListContainer(TIMChatListFrame& AFrame) {
    if (!FGroupInfoSheet)
        return;
    AFrame.setParent(FGroupInfoSheet);
    FGroupInfoSheet->layout()->addWidget(&AFrame);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    AFrame.show();
}

// Only keeps the position and size for later; nothing pops up here. The callback lets the window
// register the toolbar button that opens the list.
TGroupListPopDisplayer::TGroupListPopDisplayer(QWidget& AParent, int AX, int AY, int AWidth, int AHeight,
                                               const std::function<void()>& AInitPageEvent)
    : FOrgX(AX), FOrgY(AY), FTagPopUpPanel(new TTagPopPanel(&AParent)), FFrameWidth(AWidth), FFrameHeight(AHeight) {
    if (AInitPageEvent)
        AInitPageEvent();
}

TGroupListPopDisplayer::~TGroupListPopDisplayer() = default;

// Has to run before ShowGroupList, which does nothing as long as no frame is set.
void TGroupListPopDisplayer::SetListContainer(TIMChatListFrame& AFrame) {
    FDisplayFrame = &AFrame;
    AFrame.setFixedSize(FFrameWidth, FFrameHeight);
    AFrame.setParent(FTagPopUpPanel);
    AFrame.CloaseBullet();
}

// Works as a toggle on FIsPop: the first call opens the panel at the stored position, the second
// closes it, the third opens it again.
void TGroupListPopDisplayer::ShowGroupList() {
    if (!FTagPopUpPanel || !FDisplayFrame)
        return;
    if (FIsPop) {
        FTagPopUpPanel->EndPopUp();
        FIsPop = false;
    } else {
        FTagPopUpPanel->PopUp(FOrgX, FOrgY, FDisplayFrame);
        FIsPop = true;
    }
}

// --- the permanent group's window -------------------------------------------------------------

TfrmIMFixGroupChat::TfrmIMFixGroupChat(const TChatInfo& AChatInfo, TIMWindowSink AMain, TChatWndMode AChatMode)
    : TfrmIMFixGroupChat(AChatInfo, std::move(AMain), AChatMode, false) {}

// Both kinds of window are built here. The public constructor passes false, the temporary window
// true, and the flag must be set before Build because the choice of buttons depends on it.
TfrmIMFixGroupChat::TfrmIMFixGroupChat(const TChatInfo& AChatInfo, TIMWindowSink AMain, TChatWndMode AChatMode,
                                       bool ATemporary)
    : TIMChatBaseForm(AChatInfo, nullptr, AChatMode), FMain(std::move(AMain)), FTemporary(ATemporary) {
    // Looks the user up on every call and stores no pointer, so the result can become null later
    // and each use has to check it.
    Groups = []() -> TIMGroupManager* {
        TIMUser* user = GetIMUser();
        return user ? &user->GroupManager() : nullptr;
    };
    // Gives an empty list when there is no user, so Display can loop over the result without a
    // test.
    OnFearchOfflineMsg = [](std::uint32_t AChatId) {
        TIMUser* user = GetIMUser();
        return user ? user->ChatManager().FetchOfflineMsgs(AChatId) : std::vector<std::unique_ptr<TIMSendMsgInfoRec>>{};
    };
    GetUserName = [this](std::uint32_t AMemberId) { return UserNameOf(AMemberId); };
    // Set before anything is posted, so that an exception from queued work ends up in the log.
    FTarget.setExceptionHandler([](std::exception_ptr AError) { WriteIMLogException("TfrmIMFixGroupChat", AError); });
    // Without an application object there is no Qt loop to post to, so the executor is set only
    // when one exists.
    if (QCoreApplication::instance())
        FTarget.setHostExecutor(core::QtLoopHostPost, nullptr);
    Build();
}

// The member list's holder goes first, then the members are released while the window can still
// find its group, and the caches follow. An exception leaving a destructor would end the program,
// hence the catch around it all. Deleting the invite form is harmless when there is none, since
// deleting null does nothing.
TfrmIMFixGroupChat::~TfrmIMFixGroupChat() {
    try {
        FGroupListDisplayer.reset();
        ReleaseMembers();
        FMsgCache.clear();
        FFastMsgQue.clear();
        FMsgCommonCache.clear();
        delete FInvitForm.data();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("TfrmIMFixGroupChat.Destroy Error:") + e.what());
    }
}

// A window of its own shows the members as a side page. In the other modes they pop up from an
// extra toolbar button, at x 340, y 80, in a panel 180 wide and 300 high.
void TfrmIMFixGroupChat::Build() {
    RegistToolInfoButtons();
    RegistPageButtons();
    if (ChatMode() == twSingle) {
        FGroupListDisplayer = std::make_unique<TGroupListPageDisplayer>(*this, [this] { AdjustInfoPanel(); });
    } else {
        FGroupListDisplayer = std::make_unique<TGroupListPopDisplayer>(*this, 340, 80, 180, 300, [this] {
            Header().RegistToolButton("img_groupmember", true, "群成员",
                                      [this](const void*, int) { SwitchMemberList(); });
        });
    }
}

void TfrmIMFixGroupChat::RegistToolInfoButtons() {
    if (!FTemporary)
        Header().RegistToolButton("img_lookInfo", false, "查看资料", [this](const void*, int) { ShowGroupInfo(); });
    // The tag is kept because InitExitGrpButton later changes this button's caption and action for
    // the group's creator.
    FExitFireGrpButtonTag =
        Header().RegistToolButton("img_groupfire", false, "退出该群", [this](const void*, int) { ExitGroup(); });
    Header().RegistToolButton("img_groupchat", false, "邀请多人聊天", [this](const void*, int) { InviteToChat(); });
}

void TfrmIMFixGroupChat::RegistPageButtons() {
    // Temporary groups get no history button, in line with DisplayHistoryMsg, which ignores them.
    if (!FTemporary)
        ToolStrip().AddAButton(
            ChatStripButton("img_log", "消息记录", true, [this](const void*, int) { ToggleHistory(); }));
    ToolStrip().AddAButton(ChatStripButton("img_clear", "清屏", false, [this](const void*, int) { ClearDisplay(); }));
}

// Keeps only the id; the group itself is searched again at each use. An id that is not found is
// still stored, so the window can pick the group up once the manager knows it.
void TfrmIMFixGroupChat::SetGroupData(std::uint32_t AGrpId) {
    FThread.check();
    FGrpId = AGrpId;
    FHasGroupData = true;
    if (const TIMGroup* g = GroupData(); g && !FTemporary) {
        // The group's portrait is the window's icon and the header's picture.
        if (std::optional<gfx::Bitmap> b = GroupPortrait(g->GrpInfo().HeadPicID)) {
            setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(*b))));
            // Starts from the header's present values and replaces the picture only; tcfImg names
            // the part that changed.
            TIMChatToolInfo info = Header().ChatInfo();
            info.Image = b;
            Header().UpdateInfo(info, tcfImg);
        }
    }
}

// Null before SetGroupData, without a manager, or when the manager does not know the id. Leaving a
// group removes it, so callers test the result and must not keep it past such a call.
TIMGroup* TfrmIMFixGroupChat::GroupData() const {
    if (!FHasGroupData)
        return nullptr;
    TIMGroupManager* m = Groups ? Groups() : nullptr;
    return m ? m->SearchGroup(FGrpId) : nullptr;
}

void TfrmIMFixGroupChat::SetOnIMGrpMemChatEvent(std::function<void(std::uint32_t)> AEvent) {
    FOnIMGrpMemChatEvent = std::move(AEvent);
}

// Runs once; a second call returns because the list frame exists. The creator's id is read here,
// so the group must be set before. Without a group the creator counts as 0 and the bulletin is
// just two spaces.
void TfrmIMFixGroupChat::InitGrpChat() {
    FThread.check();
    if (FMermberListFrame)
        return;
    const TIMGroup* g = GroupData();
    FMermberListFrame = new TIMChatListFrame(g ? g->GrpInfo().CreateUser : 0, this);
    // Reads the stored handler when the event happens, so SetOnIMGrpMemChatEvent may be called
    // before or after this.
    FMermberListFrame->OnIMGrpMemChatEvent = [this](std::uint32_t AUserId) {
        if (FOnIMGrpMemChatEvent)
            FOnIMGrpMemChatEvent(AUserId);
    };
    FMermberListFrame->OnLookPersonInfo = [](std::uint32_t AUserId) {
        TIMLookPersonInfoForm::CreateLookInfoForm(AUserId).ShowNormal();
    };
    FGroupListDisplayer->SetListContainer(*FMermberListFrame);
    FMermberListFrame->SetBullet("  " + (g ? g->GrpInfo().GrpBulletin : std::string{}));
}

// The creator gets the button that dismisses the group, everyone else the one that leaves it.
// SelfId has to be set before: with creator 7 and SelfId 7 the caption becomes "解散该群". Nothing
// happens without a group or when the tag is negative.
void TfrmIMFixGroupChat::InitExitGrpButton() {
    FThread.check();
    const TIMGroup* g = GroupData();
    if (!g || FExitFireGrpButtonTag < 0)
        return;
    if (g->GrpInfo().CreateUser != SelfId)
        Header().UpdateAToolButton(FExitFireGrpButtonTag, "img_groupfire", "退出该群",
                                   [this](const void*, int) { ExitGroup(); });
    else
        Header().UpdateAToolButton(FExitFireGrpButtonTag, "img_groupfire", "解散该群",
                                   [this](const void*, int) { DismissGroup(); });
    Header().InvalidateAll();
}

// --- what the chat manager drives -------------------------------------------------------------

void TfrmIMFixGroupChat::PostMessage(TIMWindowMessage AMessage) {
    // The target goes with the window: what it still holds then is dropped with its record.
    FTarget.post([this, m = std::make_shared<TIMWindowMessage>(std::move(AMessage))] { HandleMessage(*m); });
}

// Uses the same queue as messages from outside, so the work runs after the current handler has
// returned and behind what is already waiting.
void TfrmIMFixGroupChat::PostToSelf(TIMWindowMessage AMessage) { PostMessage(std::move(AMessage)); }

// Only stores the record; DealCommonMsgs shows it once the group has members. A null record is
// ignored.
void TfrmIMFixGroupChat::AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    FThread.check();
    if (AMsg)
        Hold(FMsgCommonCache, std::move(AMsg));
}

// Posts the request instead of emptying the cache here, so it keeps its place behind messages
// queued earlier.
void TfrmIMFixGroupChat::DealAllCommonMsg() { PostToSelf(MakeIMMessage(2061)); }

// The invite form and the member list may not exist yet. A form created later gets the state in
// InviteToChat.
void TfrmIMFixGroupChat::SetIsConnect(bool AValue) {
    FThread.check();
    TIMChatBaseForm::SetIsConnect(AValue);
    Header().SetEnable(AValue);
    if (FInvitForm)
        FInvitForm->SetIsConnect(AValue);
    if (FMermberListFrame)
        FMermberListFrame->SetIsConnect(AValue);
}

// Only a window of its own is brought up here; in the other modes it is merely entered.
void TfrmIMFixGroupChat::ShowFront() {
    FThread.check();
    if (ChatMode() == twSingle)
        ShowNormal();
    Enter();
}

void TfrmIMFixGroupChat::DisplayHistoryMsg() {
    if (!FTemporary)
        ToggleHistory();
}

// Runs each posted message on the window's thread. The raw notices come in as WM_IM_CHAT_SHOW;
// once the sender has a name they come back under their own code and reach the default branch.
void TfrmIMFixGroupChat::HandleMessage(TIMWindowMessage& AMessage) {
    FThread.check();
    // Moves the record out of the message, so it can be taken only once. It gives null when the
    // message carries no such record, and each caller tests for that.
    auto record = [&]() -> std::unique_ptr<TIMSendMsgInfoRec> {
        TIMSendMsgInfoRec* r = AMessage.DataAs<TIMSendMsgInfoRec>();
        return r ? std::make_unique<TIMSendMsgInfoRec>(std::move(*r)) : nullptr;
    };
    switch (AMessage.Msg) {
        case 2034:
            MembersArrived();
            return;
        case WM_IM_CHAT_SHOW:
            if (std::unique_ptr<TIMSendMsgInfoRec> r = record()) {
                if (IsGroupNotice(r->MsgAtraInfo))
                    GroupNoticeArrived(std::move(r));
                else
                    ChatMessageArrived(std::move(r));
            }
            return;
        case 2061:
            DealCommonMsgs();
            return;
        case 2828:
            if (THistoryMsgStruct* h = AMessage.DataAs<THistoryMsgStruct>())
                ReceiveHistory(std::make_unique<THistoryMsgStruct>(std::move(*h)));
            return;
        case WM_IM_GROUPINFO:
            if (const TSubGrpInfoValue* v = AMessage.DataAs<TSubGrpInfoValue>())
                GroupInfoChanged(*v);
            return;
        default:
            if (IsGroupNotice(AMessage.Msg))
                if (std::unique_ptr<TIMSendMsgInfoRec> r = record()) {
                    // The message number decides which notice this is, so it is written into the
                    // record that NoticeHandler switches on.
                    r->MsgAtraInfo = AMessage.Msg;
                    NoticeHandler(std::move(r));
                }
            return;
    }
}

// An empty result means that the name is not known yet; callers then hold the record instead of
// showing it nameless.
std::string TfrmIMFixGroupChat::UserNameOf(std::uint32_t AMemberId) const {
    if (const TIMGroup* g = GroupData())
        if (const TIMGroupMember* m = g->SearchGroupMember(AMemberId))
            return m->PersonBaseInfo().IMUserName;
    return {};
}

// Number 0 marks a record that was never numbered and matches nothing. The pointer leads into the
// queue and is good only until the queue changes.
TfrmIMFixGroupChat::TJoinEntry* TfrmIMFixGroupChat::JoinEntryOf(std::uint64_t ASeq) {
    if (ASeq == 0)
        return nullptr;
    for (TJoinEntry& e : FFastMsgQue)
        if (e.Seq == ASeq)
            return &e;
    return nullptr;
}

// First pass of a notice. With a known sender it is posted on under its own code, otherwise it
// waits in FMsgCache while the server is asked for the member.
void TfrmIMFixGroupChat::GroupNoticeArrived(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    if (AMsg->MsgAtraInfo == MARK_JOINED) {
        // Counting up before use makes the first number 1, as 0 means unnumbered. The entry in the
        // queue makes the newcomer's messages wait until the notice with this number has come
        // back.
        AMsg->MsgSeq = ++FNextSeq;
        if (FFastMsgQue.size() >= kMaxHeld)
            FFastMsgQue.pop_front();
        FFastMsgQue.push_back({AMsg->MsgSeq, AMsg->MsgSendId, {}});
    }
    if (std::string name = UserNameOf(AMsg->MsgSendId); !name.empty()) {
        AMsg->MsgSendName = std::move(name);
        // Read out before the record is moved, since the order in which a call's arguments are
        // evaluated is not fixed.
        const std::uint32_t code = AMsg->MsgAtraInfo;
        PostToSelf(MakeIMMessage(code, 0, 0, std::move(*AMsg)));
        return;
    }
    // Who did it is not known yet: held until the server tells.
    const std::uint32_t sender = AMsg->MsgSendId;
    Hold(FMsgCache, std::move(AMsg));
    if (TIMGroup* g = GroupData()) {
        // The answer can arrive after the window has closed, so the callback holds a guarded
        // pointer. It is set before the request, so that even an immediate answer finds it.
        g->SetFearchMemberEvent([self = QPointer<TfrmIMFixGroupChat>(this)](const TFRDDetail& ADetail) {
            if (self)
                self->MemberInfoArrived(ADetail);
        });
        g->FearchMemberInfoFromServer(sender);
    }
}

// Shows a line or holds it. Say user 5 joins and the notice gets number 1. A "hi" from user 5 then
// finds the entry for 5, lends it its time and waits. When the notice returns with number 1, it
// meets its own entry, takes over that time, removes the entry and is shown; ReleaseHeld then
// brings out the "hi".
void TfrmIMFixGroupChat::ChatMessageArrived(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    // A join notice of the sender still on its way: the message waits for it,
    // and the notice shows the message's time.
    for (auto it = FFastMsgQue.rbegin(); it != FFastMsgQue.rend(); ++it) {
        // This record is the tracked notice itself and must not wait for its own entry.
        if (AMsg->MsgSeq != 0 && it->Seq == AMsg->MsgSeq)
            break;
        if (it->SenderId != AMsg->MsgSendId)
            continue;
        if (!AMsg->MsgSendTime.empty()) {
            // The notice may already be posted or may still be held for want of a name, so the
            // time goes into the entry and into the held record.
            it->SendTime = AMsg->MsgSendTime;
            for (const auto& held : FMsgCache)
                if (held->MsgSeq == it->Seq)
                    held->MsgSendTime = AMsg->MsgSendTime;
        }
        Hold(FMsgCache, std::move(AMsg));
        return;
    }
    if (TJoinEntry* own = JoinEntryOf(AMsg->MsgSeq)) {
        if (!own->SendTime.empty())
            AMsg->MsgSendTime = own->SendTime;
        // Copied first, because own points into the queue that is changed next. The search is
        // bound to succeed, as the entry was just found there.
        const std::uint64_t seq = own->Seq;
        FFastMsgQue.erase(
            std::find_if(FFastMsgQue.begin(), FFastMsgQue.end(), [seq](const TJoinEntry& e) { return e.Seq == seq; }));
    }
    WriteIMLog("NORMAL--" + std::to_string(AMsg->MsgSeq));
    if (AMsg->MsgSendName.empty())
        AMsg->MsgSendName = UserNameOf(AMsg->MsgSendId);
    // Still nobody to show as the sender: the record waits for the member list or for the server's
    // answer.
    if (AMsg->MsgSendName.empty()) {
        Hold(FMsgCache, std::move(AMsg));
        return;
    }
    // Both are copied because Display takes the record, while ReleaseHeld still needs them.
    const std::uint32_t sender = AMsg->MsgSendId;
    const std::string name = AMsg->MsgSendName;
    // A notice goes before the lines that waited for it. An ordinary message goes after the held
    // ones, which arrived earlier.
    if (AMsg->MsgAtraInfo == MARK_NOTICE) {
        Display(std::move(AMsg));
        ReleaseHeld(sender, name);
    } else {
        ReleaseHeld(sender, name);
        Display(std::move(AMsg));
    }
}

// An offline mark is not a line but a request to fetch the stored messages, each of which then
// takes the normal path with its name and join checks. Offline marks inside the fetched batch are
// skipped, otherwise this could call itself without end.
void TfrmIMFixGroupChat::Display(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    if (AMsg->MsgAtraInfo == MARK_OFFLINE) {
        if (OnFearchOfflineMsg)
            for (std::unique_ptr<TIMSendMsgInfoRec>& m : OnFearchOfflineMsg(ChatInfo().ChatId))
                if (m && m->MsgAtraInfo != MARK_OFFLINE)
                    ChatMessageArrived(std::move(m));
        return;
    }
    DisplayAMsg(std::move(AMsg), true);
}

// Gives the sender's held records their name. Notices are posted for their second pass, the rest
// is displayed. An empty name releases nothing.
void TfrmIMFixGroupChat::ReleaseHeld(std::uint32_t ASenderId, const std::string& AName) {
    if (AName.empty() || FMsgCache.empty())
        return;
    // Newest first, as they are taken from the end.
    for (std::size_t i = FMsgCache.size(); i-- > 0;) {
        // Display can lead back into this method through an offline fetch and shrink the cache, so
        // the index is checked on each round.
        if (i >= FMsgCache.size() || FMsgCache[i]->MsgSendId != ASenderId)
            continue;
        std::unique_ptr<TIMSendMsgInfoRec> m = std::move(FMsgCache[i]);
        // The record leaves the cache before it is shown, so a nested call cannot come across an
        // emptied pointer.
        FMsgCache.erase(FMsgCache.begin() + static_cast<std::ptrdiff_t>(i));
        m->MsgSendName = AName;
        if (IsGroupNotice(m->MsgAtraInfo)) {
            const std::uint32_t code = m->MsgAtraInfo;
            PostToSelf(MakeIMMessage(code, 0, 0, std::move(*m)));
        } else {
            Display(std::move(m));
        }
    }
}

// Receives the server's answer to the question asked in GroupNoticeArrived. The held records of
// this member get their name, and a newcomer is entered into the group before the join notice goes
// on.
void TfrmIMFixGroupChat::MemberInfoArrived(const TFRDDetail& ADetail) {
    FThread.check();
    WriteIMLog(ADetail.IMUserName + std::to_string(ADetail.CRMUserID));
    const std::uint32_t id = ADetail.CRMUserID;
    const bool joining =
        std::any_of(FFastMsgQue.begin(), FFastMsgQue.end(), [id](const TJoinEntry& e) { return e.SenderId == id; });
    // Lines are collected first and shown after the loop, because displaying them can change the
    // cache that the loop is indexing.
    std::vector<std::unique_ptr<TIMSendMsgInfoRec>> shown;
    for (std::size_t i = FMsgCache.size(); i-- > 0;) {
        if (FMsgCache[i]->MsgSendId != id)
            continue;
        const std::uint32_t code = FMsgCache[i]->MsgAtraInfo;
        // What the member said while the join notice is on its way waits for
        // the notice (its display releases it); nothing said is dropped.
        if (!IsGroupNotice(code) && joining)
            continue;
        std::unique_ptr<TIMSendMsgInfoRec> m = std::move(FMsgCache[i]);
        FMsgCache.erase(FMsgCache.begin() + static_cast<std::ptrdiff_t>(i));
        m->MsgSendName = ADetail.IMUserName;
        // The record is already out of the cache, so a dismissal ends here without a line.
        if (code == MARK_DISMISSED)
            continue;
        if (code == MARK_JOINED) {
            TIMGroup* g = GroupData();
            // Only a member the group does not have yet is added, so a second join notice for the
            // same person makes no duplicate.
            if (g && !g->SearchGroupMember(id)) {
                TGrpMemberItem item;
                item.CRMUserID = id;
                item.IMUserName = ADetail.IMUserName;
                item.IMUserMailAlias = ADetail.IMUserMailAlias;
                item.UserStatus = ADetail.UserStatus;
                item.HeadPicID = ADetail.HeadPicId;
                item.Signature = ADetail.Signature;
                item.GroupId = FGrpId;
                item.MemberType = 2;
                auto member = std::make_unique<TIMGroupMember>(id, ptGrpMember);
                member->SetGrpMemberStateInfo(item);
                // Two objects with the same data: the group takes one and the list frame the
                // other, and each owner frees its own.
                auto copy = std::make_unique<TIMGroupMember>(id, ptGrpMember);
                copy->SetGrpMemberStateInfo(item);
                g->AddGrpMember(std::move(member));
                if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
                    subs->SubscribeItems({id}, SUBTYPE_FRD);
                if (FMermberListFrame)
                    FMermberListFrame->MemberJoined(std::move(copy));
            }
        }
        // Posted and not handled at once, so NoticeHandler finds the newcomer already in the
        // group.
        if (IsGroupNotice(code))
            PostToSelf(MakeIMMessage(code, 0, 0, std::move(*m)));
        else
            shown.push_back(std::move(m));
    }
    // A sender that is no joining member: what it said shows under the name it has now.
    for (std::unique_ptr<TIMSendMsgInfoRec>& m : shown)
        Display(std::move(m));
}

// Second pass of a notice, now with the sender's name. It updates the group and the member list,
// then turns the record into a plain line and sends it round again. Without a group the line is
// still produced.
void TfrmIMFixGroupChat::NoticeHandler(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    const std::uint32_t code = AMsg->MsgAtraInfo, user = AMsg->MsgSendId;
    TIMGroup* g = GroupData();
    switch (code) {
        case MARK_JOINED:
            NotifyMemberChange(user, MARK_JOINED);
            break;
        case MARK_LEFT:
        case MARK_REMOVED:
            // Leaving and being removed are the same for the invite form, so both are passed on as
            // MARK_LEFT; the text below still tells them apart by the code. A member who is no
            // longer in the group is not deleted twice.
            NotifyMemberChange(user, MARK_LEFT);
            if (g && g->SearchGroupMember(user)) {
                g->DelGrpMember(user);
                if (FMermberListFrame)
                    FMermberListFrame->MemberLeft(user);
            }
            break;
        // Returns before the text is made, so this notice produces no line.
        case MARK_DISMISSED:
            return;
        case MARK_ADMIN:
        case MARK_ADMIN_REVOKED:
            if (g)
                if (TIMGroupMember* m = g->SearchGroupMember(user))
                    m->UpdateMemberType(code == MARK_ADMIN ? gmAdmin : gmNormal);
            if (FMermberListFrame)
                FMermberListFrame->AdminChanged(user, code == MARK_ADMIN);
            break;
        case MARK_CHAIR: {
            // For a change of chair this field carries the previous chair's id. It has to be read
            // here, as it is set to 0 further down.
            const auto previous = static_cast<std::uint32_t>(AMsg->MsgAtraData);
            if (g) {
                if (TIMGroupMember* m = g->SearchGroupMember(user))
                    m->UpdateMemberType(gmChair);
                // The previous chair is set back only while still marked as chair, so a type
                // changed in the meantime stays.
                if (TIMGroupMember* m = g->SearchGroupMember(previous); m && m->MemberType() == gmChair)
                    m->UpdateMemberType(gmNormal);
            }
            if (FMermberListFrame)
                FMermberListFrame->ChairChanged(user, previous);
            break;
        }
        default:
            return;
    }
    AMsg->MsgInfo = GetGroupActionText(code, FTemporary);
    AMsg->MsgSetInfo = 0;
    // IsGroupNotice does not accept this mark, so on its return the record goes to
    // ChatMessageArrived and not through here again. MsgSeq is left untouched, which lets a join
    // notice find its entry in the queue.
    AMsg->MsgAtraInfo = MARK_NOTICE;
    AMsg->MsgAtraData = 0;
    ReportGroupNotice(std::move(AMsg));
    if (code == MARK_CHAIR)
        InitExitGrpButton();
}

// The message number differs for temporary and permanent groups. With no main window set, the line
// is posted straight back to this window.
void TfrmIMFixGroupChat::ReportGroupNotice(std::unique_ptr<TIMSendMsgInfoRec> ANotice) {
    // Back through the main window and the chat manager, in order with the chat.
    if (FMain)
        FMain(MakeIMMessage(FTemporary ? WM_IM_TEMPGROUP_MSG : WM_IM_GROUP_CHAT, ChatInfo().ChatId, 0,
                            std::move(*ANotice)));
    else
        PostToSelf(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, std::move(*ANotice)));
}

// Does nothing for a permanent group; the temporary window has a version that tells its invite
// form.
void TfrmIMFixGroupChat::NotifyMemberChange(std::uint32_t, std::uint32_t) {}

// Once the members are known, the list is filled and their states subscribed, and the held records
// that now have a name are let go. The stored common messages follow by a posted 2061, behind the
// notices posted by ReleaseNamed.
void TfrmIMFixGroupChat::MembersArrived() {
    TIMGroup* g = GroupData();
    if (!g)
        return;
    if (FMermberListFrame)
        FMermberListFrame->InitMembers(FGrpId, FTemporary, g->Members());
    g->SubcribeMembers();
    ReleaseNamed();
    PostToSelf(MakeIMMessage(2061));
}

void TfrmIMFixGroupChat::ReleaseNamed() {
    // Held for a sender the list now names: notices go on under their own
    // number, lines show (those of a joining member wait for the notice).
    std::vector<std::uint32_t> senders;
    // Going from the end keeps the remaining indexes right when an entry is erased.
    for (std::size_t i = FMsgCache.size(); i-- > 0;) {
        const std::uint32_t sender = FMsgCache[i]->MsgSendId;
        std::string name = UserNameOf(sender);
        if (name.empty())
            continue;
        if (IsGroupNotice(FMsgCache[i]->MsgAtraInfo)) {
            std::unique_ptr<TIMSendMsgInfoRec> m = std::move(FMsgCache[i]);
            FMsgCache.erase(FMsgCache.begin() + static_cast<std::ptrdiff_t>(i));
            m->MsgSendName = std::move(name);
            const std::uint32_t code = m->MsgAtraInfo;
            PostToSelf(MakeIMMessage(code, 0, 0, std::move(*m)));
        } else if (std::find(senders.begin(), senders.end(), sender) == senders.end() &&
                   std::none_of(FFastMsgQue.begin(), FFastMsgQue.end(),
                                [sender](const TJoinEntry& e) { return e.SenderId == sender; })) {
            // Each sender is listed once; one with a join notice under way is left out, since that
            // notice will release the lines itself.
            senders.push_back(sender);
        }
    }
    // Done after the loop, because ReleaseHeld removes entries from the same cache.
    for (std::uint32_t sender : senders)
        ReleaseHeld(sender, UserNameOf(sender));
}

// Until the group has members the records stay where they are, and a later 2061 tries again.
void TfrmIMFixGroupChat::DealCommonMsgs() {
    const TIMGroup* g = GroupData();
    if (!g || FMsgCommonCache.empty() || !g->HasMembers())
        return;
    // The records are taken out first, so one that is added while these are shown lands in an
    // empty cache and does not disturb the loop.
    std::vector<std::unique_ptr<TIMSendMsgInfoRec>> pending = std::move(FMsgCommonCache);
    FMsgCommonCache.clear();
    for (std::unique_ptr<TIMSendMsgInfoRec>& m : pending) {
        if (m->MsgSendName.empty())
            m->MsgSendName = UserNameOf(m->MsgSendId);
        // Only plain lines and finished notices with a known name are shown directly. The others,
        // such as raw notices or unnamed senders, take the normal way through WM_IM_CHAT_SHOW and
        // can wait there.
        if (!m->MsgSendName.empty() && (m->MsgAtraInfo == 0 || m->MsgAtraInfo == MARK_NOTICE))
            DisplayAMsg(std::move(m), true);
        else
            PostToSelf(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, std::move(*m)));
    }
}

void TfrmIMFixGroupChat::GroupInfoChanged(const TSubGrpInfoValue& AValue) {
    const TIMGroup* g = GroupData();
    if (!g)
        return;
    // Collects the parts that really changed. A picture flag without a portrait adds nothing, and
    // the bulletin counts only when the member list exists.
    TChatInfoTypes parts = 0;
    TIMChatToolInfo info = Header().ChatInfo();
    if (AValue.IsGrpPicChange) {
        if (std::optional<gfx::Bitmap> b = GroupPortrait(g->GrpInfo().HeadPicID)) {
            setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(*b))));
            info.Image = std::move(b);
            parts |= tcfImg;
        }
    }
    if (AValue.IsGrpBullenceChange && FMermberListFrame) {
        FMermberListFrame->SetBullet("  " + g->GrpInfo().GrpBulletin);
        info.Sign = g->GrpInfo().GrpBulletin;
        parts |= tcfSign;
    }
    Header().UpdateInfo(info, parts);
}

// The chat id is not used, as the window knows its group. The member must be in the group and in
// the list frame, otherwise nothing is updated.
void TfrmIMFixGroupChat::UpdatePersonInfo(std::uint32_t, std::uint32_t APersonId) {
    FThread.check();
    const TIMGroup* g = GroupData();
    if (!g || !FMermberListFrame)
        return;
    // The frame keeps its own copies: the member's news goes into its copy.
    if (const TIMGroupMember* m = g->SearchGroupMember(APersonId))
        if (TIMGroupMember* shown = FMermberListFrame->Member(APersonId)) {
            shown->SetGrpMemberStateInfo(m->GrpMemberStateInfo());
            if (FTemporary)
                shown->UpdateMemberType(gmNormal);
            FMermberListFrame->MemberTree().UpdateNodeByData(shown);
        }
}

// A change of state can alter the figures shown for the group, so they are refreshed after the
// member's node.
void TfrmIMFixGroupChat::UpdatePersonState(std::uint32_t AChatId, std::uint32_t APersonId) {
    UpdatePersonInfo(AChatId, APersonId);
    if (FMermberListFrame)
        FMermberListFrame->UpdateGroupMemCount();
}

// Widens or narrows the window along with the pane, so the chat area keeps its width. Opening the
// history takes the pane from 200 to 275, and a window 800 wide becomes 875. A maximised window
// keeps its size.
void TfrmIMFixGroupChat::AdjustInfoPanel() {
    if (ChatMode() != twSingle || SidePane().isHidden())
        return;
    const int want = IsHistoryOpen() ? kHistoryPaneWidth : kGroupPaneWidth;
    // setFixedWidth sets the minimum and the maximum alike, so the maximum tells which width was
    // set last. If it is already right, returning here keeps the window from growing with each
    // call.
    const int have = SidePane().maximumWidth();
    if (have == want)
        return;
    SidePane().setFixedWidth(want);
    if (!isMaximized())
        resize(width() + want - have, height());
}

// Recognises the history page by its tab caption, so this text has to match the one the page was
// opened with. The cast is needed because SidePages is not const; nothing is changed through it.
bool TfrmIMFixGroupChat::IsHistoryOpen() const {
    auto& pages = const_cast<TfrmIMFixGroupChat*>(this)->SidePages();
    for (int i = 0; i < pages.count(); ++i)
        if (pages.tabText(i) == QString::fromUtf8("消息记录"))
            return true;
    return false;
}

// --- commands ---------------------------------------------------------------------------------

void TfrmIMFixGroupChat::ShowGroupInfo() {
    FThread.check();
    if (FHasGroupData)
        TIMGroupInfoForm::GetGroupInfoForm(FGrpId).ShowNormal();
}

void TfrmIMFixGroupChat::ExitGroup() {
    FThread.check();
    // The question is asked while other events are processed, so the window may be gone when the
    // answer comes. The guard is tested before any member is touched.
    QPointer<TfrmIMFixGroupChat> self(this);
    if (!TIMDialogService::Instance().Confirm("确定要退出该群？") || !self)
        return;
    TIMGroupManager* m = Groups ? Groups() : nullptr;
    if (!m || !GroupData())
        return;
    // The members' state topics go before the group does (it takes its members along).
    ReleaseMembers();
    m->ExitAGrp(FGrpId);
    // The main window is told last, when the group has already been left, and nothing in this
    // method follows.
    if (FMain)
        FMain(MakeIMMessage(WM_IM_GROUP_GONE, ChatInfo().ChatId));
}

// Takes the same steps in the same order as ExitGroup, but ends the group with FireAGrp.
// InitExitGrpButton offers it to the creator only.
void TfrmIMFixGroupChat::DismissGroup() {
    FThread.check();
    QPointer<TfrmIMFixGroupChat> self(this);
    if (!TIMDialogService::Instance().Confirm("确定要解散该群?") || !self)
        return;
    TIMGroupManager* m = Groups ? Groups() : nullptr;
    if (!m || !GroupData())
        return;
    ReleaseMembers();
    m->FireAGrp(FGrpId);
    if (FMain)
        FMain(MakeIMMessage(WM_IM_GROUP_GONE, ChatInfo().ChatId));
}

TIMInvitForm* TfrmIMFixGroupChat::InvitForm() const { return FInvitForm.data(); }

// The invite form is made at the first call and reused after that, for as long as it exists.
void TfrmIMFixGroupChat::InviteToChat() {
    FThread.check();
    if (!FInvitForm) {
        // A temporary group invites into itself, so its form gets the present members. That list
        // is a snapshot, which NotifyMemberChange later keeps up to date. A permanent group starts
        // a new temporary chat instead.
        if (FTemporary) {
            std::vector<TGrpMemberItem> members;
            if (const TIMGroup* g = GroupData())
                for (const auto& [id, m] : g->Members())
                    members.push_back(m->GrpMemberStateInfo());
            FInvitForm = new TIMInvAddTmpForm(ChatInfo().ChatId, members, this);
        } else {
            FInvitForm = new TIMInvCreateTmpForm(ChatInfo().ChatId, invCreate, this);
        }
        // SetIsConnect reaches only a form that exists, so a new one has to be given the present
        // state.
        FInvitForm->SetIsConnect(IsConnect());
    }
    // The run's loop may free this window (its group gone): nothing follows it.
    FInvitForm->Run();
}

void TfrmIMFixGroupChat::SwitchMemberList() {
    FThread.check();
    if (FGroupListDisplayer)
        FGroupListDisplayer->ShowGroupList();
}

void TfrmIMFixGroupChat::SelectPicture() { ShowNotice("[请谅解，群图片功能暂未开放！]"); }

void TfrmIMFixGroupChat::ClearDisplay() {
    FThread.check();
    HtmlSender().ClearMsg();
}

// Runs from the destructor as well as from ExitGroup and DismissGroup. After those the group is no
// longer found, so the second run returns without doing anything.
void TfrmIMFixGroupChat::ReleaseMembers() {
    TIMGroupManager* manager = Groups ? Groups() : nullptr;
    TIMGroup* g = GroupData();
    if (!manager || !g)
        return;
    if (FTemporary) {
        if (TIMSubscribeManagement* subs = GetIMSubscribeManagement(); subs && g->HasMembers())
            subs->UnSubscribeItems(g->GetGrpMemberIDList(), SUBTYPE_FRD);
        // The temporary group ends with its window: left on the server (1656).
        manager->ExitAGrp(FGrpId);
        return;
    }
    // The subscriptions are dropped while the members are still there to name them, then the list
    // is emptied. The permanent group itself stays with the manager.
    if (g->IsMemberSub() && g->HasMembers())
        g->UnSubcribeMembers();
    g->ClearAllMembers();
}

// --- the temporary chat group ----------------------------------------------------------------

TIMTempChatFrom::TIMTempChatFrom(const TChatInfo& AChatInfo, TIMWindowSink AMain, TChatWndMode AChatMode)
    : TfrmIMFixGroupChat(AChatInfo, std::move(AMain), AChatMode, true) {
    // Named with its class because virtual calls do not reach further derived classes from a
    // constructor; this says which version runs.
    TIMTempChatFrom::InitForm();
}

void TIMTempChatFrom::InitForm() {
    // The base version goes first, so the caption set after it is the one that stays.
    TfrmIMFixGroupChat::InitForm();
    SetFormCaption("临时聊天组");
}

// Asks nothing and only closes the window. The group is left in ReleaseMembers, which the
// destructor calls.
void TIMTempChatFrom::ExitGroup() { CloseChat(); }

void TIMTempChatFrom::NotifyMemberChange(std::uint32_t AUserId, std::uint32_t AAction) {
    // The cast gives null for a missing form as well as for one of another kind, and then there is
    // nobody to tell.
    auto* form = dynamic_cast<TIMInvAddTmpForm*>(InvitForm());
    if (!form)
        return;
    const TIMGroup* g = GroupData();
    const TIMGroupMember* m = g ? g->SearchGroupMember(AUserId) : nullptr;
    // A newcomer is reported only when the group has the member with a name. A departure needs
    // just the id, as the member may already be gone.
    if (AAction == MARK_JOINED && m && !m->PersonBaseInfo().IMUserName.empty())
        form->MemberJoined(m->GrpMemberStateInfo());
    else if (AAction == MARK_LEFT)
        form->MemberLeft(AUserId);
}

// --- the factory ------------------------------------------------------------------------------

std::unique_ptr<IIMChatForm> CreateGroupChatForm(const TIMChatFormInfo& AInfo, TIMWindowSink AMain) {
    // Null tells the caller that this factory does not handle the chat type.
    if (AInfo.ChatType != ctGroup && AInfo.ChatType != ctTemp)
        return nullptr;
    TIMUser* user = GetIMUser();
    TChatInfo info;
    info.ChatId = AInfo.ChatId;
    info.ChatType = AInfo.ChatType;
    info.ChatName = AInfo.Name;
    info.ChatSign = AInfo.Sign;
    std::unique_ptr<TfrmIMFixGroupChat> form;
    if (AInfo.ChatType == ctTemp)
        form = std::make_unique<TIMTempChatFrom>(info, std::move(AMain), AInfo.ChatMode);
    else
        form = std::make_unique<TfrmIMFixGroupChat>(info, std::move(AMain), AInfo.ChatMode);
    // Looks the user up when the query is made, so it does nothing when there is no user at that
    // time.
    form->OnQryHistoryMsg = [](std::uint32_t AChat, const std::string& ABegin, const std::string& AEnd,
                               std::uint32_t ATag) {
        if (TIMUser* u = GetIMUser())
            u->ChatManager().QueryHistory(AChat, static_cast<std::uint8_t>(ATag), ABegin, AEnd);
    };
    if (user) {
        // Has to be set before InitExitGrpButton, which compares it with the group's creator.
        form->SelfId = user->CRMUserId();
        form->OwnName = [] { return TIMLocalData::CreateInstance().LocalUserInfo().IMUserName; };
    }
    // The order matters: the member list reads the group that is set here, and so does the exit
    // button after it.
    form->SetGroupData(AInfo.ChatId);
    form->InitGrpChat();
    if (AInfo.ChatType == ctGroup)
        form->InitExitGrpButton();
    // From here the unique_ptr no longer frees the window; until this point an exception would
    // have destroyed the half-prepared one.
    TfrmIMFixGroupChat* window = form.release();
    return std::make_unique<TIMChatFormRef>(window, window);
}

// Puts itself in front of the factory registered so far and passes other chat types on to it, so
// forms registered earlier keep working. Each further call adds another layer on top.
void RegisterGroupChatForms(TIMWindowSink AMain) {
    TIMFormManager& forms = TIMFormManager::Instance();
    TIMChatFormFactory before = forms.ChatFormFactory();
    forms.SetChatFormFactory([before, AMain](const TIMChatFormInfo& AInfo) -> std::unique_ptr<IIMChatForm> {
        if (AInfo.ChatType == ctGroup || AInfo.ChatType == ctTemp)
            return CreateGroupChatForm(AInfo, AMain);
        // With no earlier factory, an unhandled type gives null.
        return before ? before(AInfo) : nullptr;
    });
}

}  // namespace im::ui

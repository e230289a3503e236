#pragma once

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "im/ui/IMDocking.h"
#include "im/ui/IMMainFormPanes.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMUserInfoFrame.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"
#include "platform/msgwin/MsgTarget.h"

class QLabel;
class QTimer;

// The engine window of instant messaging: it owns the logged-on user, the
// idle detection, the tray icon and the two global hot keys, and its
// message target is where the IM core posts every notice. One table maps
// the notices' numbers to handlers; each runs behind a catch boundary and
// the record a notice carries is owned by the message, so it goes with it
// whatever the handler did; an unknown number is logged and dropped. It
// hosts the own-user band, the main frame with the lists and, until the
// log-on completes, the log-on frame: inside the event panel's controls
// (BuidUI, the window itself stays hidden) or inside its own client area
// (BuildUI, the stand-alone window that docks at screen edges). Main
// thread only.
namespace core {
class IZrKeyGrabber;
}

namespace im {
class TIMUser;
class TIMFileManager;
}  // namespace im

namespace im::ui {

class TIMChatTransfers;
class TIMHooker;
class TIMIdleWatch;
class IIMTrayEvent;
class TIMTray;
class TIMHotKeys;

// The notices of the engine window's table that no other header names.
enum TIMMainFormNotice : std::uint32_t {
    WM_IMMAIN_FRIENDCHAT = 2033,
    WM_IMMAIN_FRIEND_GONE = 2041,
    WM_IMMAIN_UNDOSUBS = 2054,
    WM_IMMAIN_CLEAR_FRONT_POP = 2075,
    WM_IMMAIN_STARTDRAG = 3031,
    WM_IMMAIN_ACTIVATED = 3032,
    WM_IMMAIN_PENDING = 3034,
    WM_IMMAIN_GROUP_OPEN = 2060,
    WM_IMMAIN_DELETE_TEAM = 2539,
    WM_IMMAIN_MAIL_ALIAS = 2553,
    WM_IMMAIN_FILE_OFFER = 3224,
    WM_IMMAIN_PICTURE_OFFER = 3230,
};

// A system message taken out of the queue travels to the table under its
// tag with the record it shares with its pop-up notice.
using TIMQueuedSysRecord = std::shared_ptr<TIMPayload>;

struct TIMState {
    bool IsHidden = true;
    bool IsShutdowning = false;
    bool IsAPPClosing = false;
    bool IsCloseMin = true;
};

// The window commands the hiding rules decide on.
enum TIMSysCommand { scMinimize, scClose, scRestore };

struct TIMMainFormSettings {
    TIMDockSettings Dock;
    int FlashIntervalMs = 500;
    // Docking needs a window system that lets programs place windows: off
    // on Wayland (logged once).
    bool DockingAllowed = true;
    // Grabs the hot keys (null: the X11 display's).
    std::shared_ptr<core::IZrKeyGrabber> KeyGrabber;
};

// The tray picture for a user state; an unknown one shows on line.
TIMTrayIndex TrayIconIndexOfState(int AState);

// The own status after log-on from the options: on line, or with
// "CurStatus" the last one ("LASTSTATUS"), off-line-like ones on line.
TIMUserState StatusAfterLogOn();

// Whether a capture of that size goes to the chat of that id: a chat, and
// at least 2 x 2 pixels.
bool CaptureHandedOn(std::uint32_t AChatId, int AWidth, int AHeight);

class TfrmIMMainForm : public TIMBaseForm {
public:
    using TMessageHandler = void (TfrmIMMainForm::*)(TIMWindowMessage&);
    // What the tray shows besides the tray list's pictures (TIMTrayIndex).
    static constexpr int kTrayBlank = -1;
    static constexpr int kTrayPortrait = -2;

    explicit TfrmIMMainForm(TIMMainFormSettings ASettings = {}, QWidget* AParent = nullptr);
    ~TfrmIMMainForm() override;

    // The panes inside the event panel's controls; ATileParent is not used.
    void BuidUI(QWidget* AInfoParent, QWidget* AFunParent, QWidget* ADetailParent, QWidget* ATileParent);
    // The stand-alone layout inside the window's own client panel.
    void BuildUI();
    // Starts the log-on.
    void Run();
    bool TryExit();
    // Raises a modal IM window (true) or answers false when none is open.
    bool CheckAllModalForm();
    void DoMainFormMove();
    // Where the host adds its own tray items; null without a tray.
    IIMTrayEvent* GetTrayEventInf() const;
    // Activation changed: deactivated towards AOther, which is not the search window.
    void InformActiveMsg(bool AActive, QWidget* AOther);

    // The target the core posts to, and a sink posting there.
    platform::MsgTarget::Handle Handle() const { return FTarget.handle(); }
    TIMWindowSink Sink() const { return FSink; }
    void PostMessage(TIMWindowMessage AMessage);
    // The table's dispatch (also what the target runs).
    void WndProc(TIMWindowMessage& AMessage);
    static TMessageHandler HandlerOf(std::uint32_t AMsg);

    void SetIsConnect(bool AValue) override;
    void SysCommand(TIMSysCommand ACommand);
    void btnMinimizeClick();
    void btnRestoreMaxClick();
    void RestoreMainWindow();
    void ActivateMainWindow();
    void ShowHideToggle();

    bool ShowNextPendingMessage();
    void RefreshTrayNotice();
    void ShowTrayStateIcon(TIMUserState AState);
    void ChangeOwnStatus(TIMUserState AState);
    void PublishOwnState(TIMStates AStates, const TStateValue& AStateValue);
    void tmrFlashTrayTimer();
    // The tray-message handlers (true: the message is taken, result −1).
    bool TrayDoubleClick(std::int64_t AMouseMessage);
    bool StandAloneTrayDoubleClick(std::int64_t AMouseMessage);
    void RegisterMsgHotKey();
    void RegisterScreenCutHotKey();

    std::function<void()> NotifyExitEvent;
    std::function<void()> ChangeCurrentEvent;
    std::function<bool()> CheckMainFront;
    // Builds the panes (the real ones unless a test hands in others).
    TIMMainFormPanesFactory PanesFactory;

    const TIMState& State() const { return FIMState; }
    TIMState& MutableState() { return FIMState; }
    QLabel* imgLogo() const { return FLogo; }
    TIMDocking& Docking() { return *FDocking; }
    bool DockingActive() const { return FDockingActive; }
    IIMMainFormPanes* Panes() const { return FPanes.get(); }
    IIMUserInfoDisplay* InfoDisplay() const { return FIMInfoDisplay.get(); }
    TIMUser* User() const { return FUser.get(); }
    TIMTray* Tray() const { return FTray.get(); }
    TIMHotKeys* HotKeys() const { return FHotKeys.get(); }
    TIMChatTransfers* Transfers() const { return FTransfers.get(); }
    // What the tray shows: its hint and picture (the tray list's index, −1
    // the blank phase of flashing, −2 a sender's portrait).
    const std::string& TrayHint() const { return FTrayHint; }
    int TrayIconIndex() const { return FTrayIcon; }
    bool TrayFlashing() const;
    // The ids of the tray's status items (on line, hidden, busy, do not disturb, away).
    const std::array<std::int32_t, 5>& TrayStateMenuItemIds() const { return FTrayStateMenuItemId; }
    std::int32_t TrayStateParentId() const { return FTrayStateParentId; }
    const std::vector<std::int32_t>& TrayMessageEventIds() const { return FTrayMessageEventId; }
    std::int32_t ChatKeyId() const { return FRegistChatKeyId; }
    std::int32_t ScreenCutKeyId() const { return FRegistScreenCutId; }
    // The tray status item with that menu id was chosen.
    void TrayStateItemClick(std::int32_t AMenuId);

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;
    void changeEvent(QEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    friend class TIMMainDockWindow;
    void ApplyCaptionSkin();
    void CreateTray();
    void CreatePanes(QWidget* AFunParent);
    void CreateFileTransfers();
    void StartLogOn();
    void SetTrayPicture(int AIndex);
    void UpdateTrayStatusItems();
    void AutoResponse(std::uint32_t AFriendId);
    void StrangerDetail(TIMWindowMessage& AMessage);
    void PersonState(TIMWindowMessage& AMessage);
    void GroupGone(std::uint32_t AGrpId);
    // A person's state or details changed: the chat of that id shows it.
    void NotifyChatPerson(std::uint32_t AChatId, std::uint32_t APersonId, bool AState);
    void TrayShow();
    void CaptureDone(std::uint32_t AChatId);
    void CloseAllIMForms();
    void RegisterChatFormFactories();
    void AddStandAloneTrayItems();
    void FormClose();
    void PlaceWindow(const gfx::Rect& ABounds, bool ATopmost);

    // The table's handlers.
    void DoTray(TIMWindowMessage& AMessage);
    void DoHotKey(TIMWindowMessage& AMessage);
    void DoSelfInfo(TIMWindowMessage& AMessage);
    void DoUndoSubs(TIMWindowMessage& AMessage);
    void DoScreenCut(TIMWindowMessage& AMessage);
    void DoPopup(TIMWindowMessage& AMessage);
    void DoCore(TIMWindowMessage& AMessage);
    void DoModifyInfo(TIMWindowMessage& AMessage);
    void DoChatAboutToShow(TIMWindowMessage& AMessage);
    void DoFrontChatMsg(TIMWindowMessage& AMessage);
    void DoClearFrontPop(TIMWindowMessage& AMessage);
    void DoOwnState(TIMWindowMessage& AMessage);
    void DoDisconnected(TIMWindowMessage& AMessage);
    void DoReconnected(TIMWindowMessage& AMessage);
    void DoReconnectFailed(TIMWindowMessage& AMessage);
    void DoLoggedOn(TIMWindowMessage& AMessage);
    void DoStartDrag(TIMWindowMessage& AMessage);
    void DoActivated(TIMWindowMessage& AMessage);
    void DoRefreshTray(TIMWindowMessage& AMessage);
    void DoPendingMessage(TIMWindowMessage& AMessage);
    void DoHotKeyChanged(TIMWindowMessage& AMessage);
    void DoIdChange(TIMWindowMessage& AMessage);
    void DoCaptureDone(TIMWindowMessage& AMessage);
    void DoPersonChat(TIMWindowMessage& AMessage);
    void DoFriendGone(TIMWindowMessage& AMessage);
    void DoAutoAnswer(TIMWindowMessage& AMessage);
    void DoStrangerDetail(TIMWindowMessage& AMessage);
    void DoSearchChat(TIMWindowMessage& AMessage);
    void DoGroupChat(TIMWindowMessage& AMessage);
    void DoGroupInfo(TIMWindowMessage& AMessage);
    void DoFriendList(TIMWindowMessage& AMessage);
    void DoFriendNode(TIMWindowMessage& AMessage);
    void DoGroupNode(TIMWindowMessage& AMessage);
    void DoBlackList(TIMWindowMessage& AMessage);
    void DoGroupGone(TIMWindowMessage& AMessage);
    void DoFriendStates(TIMWindowMessage& AMessage);
    void DoRecentLoaded(TIMWindowMessage& AMessage);
    void DoRecentDropped(TIMWindowMessage& AMessage);
    void DoRecentAdded(TIMWindowMessage& AMessage);
    void DoFriendDetail(TIMWindowMessage& AMessage);
    void DoLocateFriend(TIMWindowMessage& AMessage);
    void DoPendingList(TIMWindowMessage& AMessage);
    void DoGroupList(TIMWindowMessage& AMessage);
    void DoTeamCreated(TIMWindowMessage& AMessage);
    void DoDeleteTeam(TIMWindowMessage& AMessage);
    void DoUserState(TIMWindowMessage& AMessage);
    void DoSysMsgDialog(TIMWindowMessage& AMessage);
    void DoMailAlias(TIMWindowMessage& AMessage);

    TIMMainFormSettings FSettings;
    std::unique_ptr<IIMMainFormPanes> FPanes;
    std::unique_ptr<IIMUserInfoDisplay> FIMInfoDisplay;
    TIMState FIMState;
    std::unique_ptr<TIMHooker> FHooker;
    TIMIdleWatch* FIdleWatch = nullptr;
    std::unique_ptr<TIMUser> FUser;
    std::unique_ptr<TIMChatTransfers> FTransfers;
    std::unique_ptr<TIMFileManager> FFileManager;
    std::unique_ptr<TIMTray> FTray;
    std::unique_ptr<TIMHotKeys> FHotKeys;
    std::string FTrayHint = "iZelm";
    int FTrayIcon = 0;
    int FFlashIcon = 0;
    std::uint16_t FFlashPortrait = 0;
    bool FFlash = false;
    std::int32_t FRegistChatKeyId = -1;
    std::int32_t FRegistScreenCutId = -1;
    std::int32_t FTrayStateParentId = -1;
    std::array<std::int32_t, 5> FTrayStateMenuItemId{-1, -1, -1, -1, -1};
    std::vector<std::int32_t> FTrayMessageEventId;
    QLabel* FLogo = nullptr;
    QTimer* tmrFlashTray = nullptr;
    QTimer* tmrShrink = nullptr;
    QTimer* tmrRefresh = nullptr;
    std::unique_ptr<IIMDockTimer> FShrinkTimer;
    std::unique_ptr<IIMDockWindow> FDockWindow;
    std::unique_ptr<TIMDocking> FDocking;
    bool FDockingActive = false;
    bool FPlacing = false;
    std::optional<bool> FPendingTopmost;
    bool FUserOwned = false;
    // Posts to the target: what it posts once the target is gone is dropped.
    TIMWindowSink FSink;
    // Last: the target goes first, dropping what it still holds with its records.
    platform::MsgTarget FTarget;
};

}  // namespace im::ui
